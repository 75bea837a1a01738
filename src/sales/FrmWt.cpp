#include "sales/FrmWt.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <tuple>

#include "core/Numbers.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "reports/Report.h"
#include "sales/ClearList.h"

using namespace cc;

namespace {
// A caption and its box on one line: the caption takes labelWidth twips, the
// box stands right after it.
QLineEdit* box(QWidget* parent, const char* name, const QString& caption, int left, int top, int labelWidth,
               int width, bool readOnly = true)
{
    auto* l = new QLabel(caption, parent);
    ui::place(l, left, top + 45, labelWidth, 270);
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(readOnly);
    ui::place(b, left + labelWidth, top, width, 330);
    return b;
}
// A weight frame ("毛重：", "净重："): the weight of one carton and the total.
std::pair<QLineEdit*, QLineEdit*> weightFrame(QWidget* parent, const QString& caption, const char* perCarton,
                                              const char* total, int left, int top)
{
    auto* frame = new QGroupBox(caption, parent);
    ui::place(frame, left, top, 5200, 780);
    QLineEdit* one = box(frame, perCarton, QStringLiteral("公斤/件："), 120, 300, 850, 1100);
    QLineEdit* all = box(frame, total, QStringLiteral("合计："), 2250, 300, 600, 1500);
    ui::labelAfter(all, QStringLiteral("公斤"));
    return {one, all};
}
QPushButton* button(QWidget* parent, const QString& caption, const char* name, int left, int top, int width = 1400)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::place(b, left, top, width, 420);
    return b;
}
}  // namespace

FrmWt::FrmWt(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmWt"));
    setWindowTitle(QStringLiteral("海运出口委托登记单"));
    setAttribute(Qt::WA_DeleteOnClose);

    TxtBh = box(this, "TxtBh", QStringLiteral("货  号："), 120, 120, 1100, 2000, false);
    // The details: the carton figures on the first line, the gross and net
    // weight frames on the second, size and volume on the third.
    Fr1 = new QGroupBox(QStringLiteral("明细："), this);
    Fr1->setObjectName(QStringLiteral("Fr1"));
    ui::place(Fr1, 60, 600, 11000, 2100);
    Txtjs = box(Fr1, "Txtjs", QStringLiteral("件数及包装："), 120, 300, 1100, 1200);
    TxtBzl = box(Fr1, "TxtBzl", QStringLiteral("包装率："), 2600, 300, 750, 1000);
    TxtBzhj = box(Fr1, "TxtBzhj", QStringLiteral("合计数量："), 4550, 300, 950, 1200, false);
    Txtdw = box(Fr1, "Txtdw", QStringLiteral("单位："), 6900, 300, 600, 800);
    Txtdj = box(Fr1, "Txtdj", QStringLiteral("单价："), 8500, 300, 600, 1000);
    std::tie(TxtMz, TxtMzhj) = weightFrame(Fr1, QStringLiteral("毛重："), "TxtMz", "TxtMzhj", 120, 750);
    std::tie(TxtJz, TxtJzhj) = weightFrame(Fr1, QStringLiteral("净重："), "TxtJz", "TxtJzhj", 5500, 750);
    TxtCm = box(Fr1, "TxtCm", QStringLiteral("尺码："), 120, 1650, 600, 2200);
    ui::labelAfter(TxtCm, QStringLiteral("CM"));
    TxtTj = box(Fr1, "TxtTj", QStringLiteral("体积："), 3600, 1650, 600, 1200);
    ui::labelAfter(TxtTj, QStringLiteral("立方米"));
    CmdXls = button(Fr1, QStringLiteral("导出Excel报表"), "CmdXls", 7600, 1600, 2000);

    CmdAdd = button(this, QStringLiteral("   添  加"), "CmdAdd", 11300, 120);
    CmdDelete = button(this, QStringLiteral("   删  除"), "CmdDelete", 11300, 600);
    CmdPrint = button(this, QStringLiteral("   打  印"), "CmdPrint", 11300, 1080);
    CmdExit = button(this, QStringLiteral("  退  出"), "CmdExit", 11300, 1560);
    CmdCls = button(this, QStringLiteral("清空原有数据[&L]"), "CmdCls", 11300, 2040, 2000);

    Adodc1 = listSource(this, session.db, QStringLiteral("出口委托"));
    DataGrid1 = listGrid(this, Adodc1);
    for (const char* c : {"件数", "包装率", "合计数量", "件毛重", "毛重合计", "件净重", "净重合计"})
        DataGrid1->column(QString::fromUtf8(c)).displayFormat(QStringLiteral("0"));
    DataGrid1->column(QStringLiteral("单价")).displayFormat(QStringLiteral("\"￥\"#,##0.00"));
    ui::place(DataGrid1, 0, 2800, 14850, 5600);

    connect(TxtBh, &QLineEdit::textChanged, this, &FrmWt::itemTyped);
    connect(TxtBzhj, &QLineEdit::textChanged, this, &FrmWt::quantityTyped);
    TxtBh->installEventFilter(this);
    TxtBzhj->installEventFilter(this);
    connect(CmdAdd, &QPushButton::clicked, this, &FrmWt::addLine);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmWt::deleteItem);
    connect(CmdCls, &QPushButton::clicked, this, &FrmWt::clearAll);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmWt::printList);
    connect(CmdXls, &QPushButton::clicked, this, &FrmWt::exportWorkbook);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    resize(ui::px(15000), ui::px(8800));
    Adodc1->open(ListQuery::from(QStringLiteral("出口委托")).orderBy({QStringLiteral("id")}));
    WheelPaging::install(this);
}

ConsignmentStore FrmWt::store() const { return ConsignmentStore(Adodc1->db()); }

void FrmWt::itemTyped()
{
    const QString item = TxtBh->text();
    packing_.reset();
    try {
        const Db db = Adodc1->db();
        if (!item.trimmed().isEmpty())
            packing_ = packing::find(db, item);
        TxtBzl->setText(packing_ ? num::show(packing_->rate) : QString());
        Txtdw->setText(packing_ ? packing_->unit.trimmed() : QString());
        Txtdj->setText(packing_ && packing_->price != 0 ? num::show(packing_->price) : QString());
        TxtMz->setText(packing_ ? num::show(packing_->grossWeight) : QString());
        TxtJz->setText(packing_ ? num::show(packing_->netWeight) : QString());
        // Only a complete number moves on: no longer stored number begins with it.
        if (packing_ && !packing::longerExists(db, item) && TxtBh->hasFocus())
            TxtBzhj->setFocus();
    } catch (const DbError&) {
    }
    // The figures follow the item in hand; an emptied item box leaves none.
    if (item.isEmpty()) {
        for (QLineEdit* b : {Txtjs, TxtMzhj, TxtJzhj, TxtCm, TxtTj})
            b->clear();
        return;
    }
    quantityTyped();
}

void FrmWt::quantityTyped()
{
    if (TxtBh->text().isEmpty()) {
        if (!TxtBzhj->text().isEmpty()) {
            msg::box(this, QStringLiteral("请先录入货号！"), msg::Icon::Information);
            TxtBh->setFocus();
        }
        return;
    }
    const ConsignmentFigures f = ConsignmentStore::figures(packing_, TxtBzhj->text());
    Txtjs->setText(f.cartons);
    TxtMzhj->setText(f.gross);
    TxtJzhj->setText(f.net);
    TxtCm->setText(f.size);
    TxtTj->setText(f.volume);
}

bool FrmWt::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == TxtBh || watched == TxtBzhj) && event->type() == QEvent::FocusIn)
        static_cast<QLineEdit*>(watched)->clear();
    return QWidget::eventFilter(watched, event);
}

void FrmWt::addLine()
{
    if (TxtBh->text().trimmed().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入要登记的货号!"));
        TxtBh->setFocus();
        return;
    }
    if (!packing_) {
        msg::warn(this, QStringLiteral("未查询到任何记录，请重新输入货号！"));
        TxtBh->setFocus();
        return;
    }
    if (TxtBzhj->text().trimmed().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入“合计数量”！"));
        TxtBzhj->setFocus();
        return;
    }
    if (packing_->rate == 0) {
        msg::warn(this, ConsignmentStore::ZeroRateMessage);
        TxtBh->setFocus();
        return;
    }
    try {
        store().add(TxtBh->text(), *packing_, TxtBzhj->text());
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    TxtBzhj->clear();
    TxtBh->setFocus();
    Adodc1->requery();
}

void FrmWt::deleteItem()
{
    const int row = Adodc1->currentRow();
    if (row < 0)
        return;
    const QString item = Adodc1->value(row, QStringLiteral("货号")).toString();
    if (!msg::ask(this, QStringLiteral("确实要删除货号为：") + item + QStringLiteral("的数据吗？")))
        return;
    try {
        store().removeItem(item);
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    Adodc1->requery();
}

void FrmWt::clearAll()
{
    if (clearWholeList(
            this, [this] { return store().isEmpty(); }, [this] { store().clear(); },
            QStringLiteral("确实要清楚所有数据吗？")))
        Adodc1->requery();
}

void FrmWt::printList()
{
    report::printRequest(this, Adodc1->db(), {QStringLiteral("出口委托书.rpt"), QStringLiteral("SELECT * FROM 出口委托 ORDER BY id")});
}

QString FrmWt::workbookPath() { return programPath(QStringLiteral("EXCReport/海运出口委托书.xlsx")); }

Workbook FrmWt::workbookOf(const QList<QVariantMap>& lines)
{
    Workbook book(QStringLiteral("Sheet1"));
    book.merge(0, 0, 0, 11, QStringLiteral("海运出口委托书"));
    book.rowFont(0, QStringLiteral("隶书"), 26, true, true);
    const QStringList tall = {QStringLiteral("单号"), QStringLiteral("件数"), QStringLiteral("包装率"),
                              QStringLiteral("合计数量"), QStringLiteral("单位"), QStringLiteral("单价")};
    for (int c = 0; c < tall.size(); ++c)
        book.merge(2, c, 3, c, tall[c]);
    book.merge(2, 6, 2, 7, QStringLiteral("毛重（公斤）"));
    book.merge(2, 8, 2, 9, QStringLiteral("净重（公斤）"));
    for (int c : {6, 8}) {
        book.text(3, c, QStringLiteral("每件"));
        book.text(3, c + 1, QStringLiteral("合计"));
    }
    book.merge(2, 10, 3, 10, QStringLiteral("尺码"));
    book.merge(2, 11, 3, 11, QStringLiteral("体积"));
    int row = 4;
    for (const QVariantMap& l : lines) {
        book.text(row, 0, l.value(QStringLiteral("货号")).toString());
        int col = 1;
        for (const char* c : {"件数", "包装率", "合计数量", "单位", "单价", "件毛重", "毛重合计", "件净重", "净重合计", "尺码", "体积"}) {
            const QString name = QString::fromUtf8(c);
            const QVariant v = l.value(name);
            const bool asText = name == QStringLiteral("单位") || name == QStringLiteral("尺码") || name == QStringLiteral("体积");
            if (asText)
                book.text(row, col, v.toString());
            else if (!v.isNull())
                book.number(row, col, v.toDouble());
            ++col;
        }
        ++row;
    }
    book.centreOnPage();
    book.printGridlines();
    return book;
}

void FrmWt::exportWorkbook()
{
    QList<QVariantMap> lines;
    try {
        lines = store().lines();
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    const QString path = workbookPath();
    QString error;
    if (!workbookOf(lines).save(path, &error)) {
        msg::critical(this, error);
        return;
    }
    Workbook::showFile(path);
}

void FrmWt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width() - ui::px(180), h = height() - Fr1->height() - ui::px(1260);
    if (w > 0 && h > 0) {
        DataGrid1->resize(w, h);
        Fr1->resize(w, Fr1->height());
    }
}

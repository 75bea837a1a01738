/*
 * Turns a typed item number and total quantity into a preview of cartons, weights, size and
 * volume, and stores the pair as a line of 出口委托. Typing the item looks up its packaging data into
 * packing_; the preview and the stored line both work from that copy, so the lookup has to come
 * first. Writes go through a store on the list's own connection, and the list is requeried after a
 * successful one. The workbook export reads the stored lines afresh, not from the grid.
 */
#include "sales/FrmWt.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/Numbers.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/WheelPaging.h"
#include "reports/Report.h"
#include "sales/ClearList.h"
#include "sales/ItemFirst.h"
#include "ui_FrmWt.h"

using namespace cc;

FrmWt::FrmWt(const Session& session, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FrmWt>())
{
    ui->setupUi(this);
    // Closing destroys the window, so it has to be created with new and not used after close().
    setAttribute(Qt::WA_DeleteOnClose);

    Adodc1 = listSource(this, session.db, QStringLiteral("出口委托"));
    ui->DataGrid1->setSource(Adodc1);
    for (const char* c : {"件数", "包装率", "合计数量", "件毛重", "毛重合计", "件净重", "净重合计"})
        ui->DataGrid1->column(QString::fromUtf8(c)).displayFormat(QStringLiteral("0"));
    ui->DataGrid1->column(QStringLiteral("单价")).displayFormat(QStringLiteral("\"￥\"#,##0.00"));

    connect(ui->TxtBh, &QLineEdit::textChanged, this, &FrmWt::itemTyped);
    connect(ui->TxtBzhj, &QLineEdit::textChanged, this, &FrmWt::quantityTyped);
    ui->TxtBh->installEventFilter(this);
    ui->TxtBzhj->installEventFilter(this);
    connect(ui->CmdAdd, &QPushButton::clicked, this, &FrmWt::addLine);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &FrmWt::deleteItem);
    connect(ui->CmdCls, &QPushButton::clicked, this, &FrmWt::clearAll);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmWt::printList);
    connect(ui->CmdXls, &QPushButton::clicked, this, &FrmWt::exportWorkbook);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    // The same id order as in printList, so screen and paper list the lines alike.
    Adodc1->open(ListQuery::from(QStringLiteral("出口委托")).orderBy({QStringLiteral("id")}));
    WheelPaging::install(this);
}

// Defined here because unique_ptr needs the complete Ui::FrmWt to delete it, and the header only
// declares that type.
FrmWt::~FrmWt() = default;

ConsignmentStore FrmWt::store() const { return ConsignmentStore(Adodc1->db()); }

void FrmWt::itemTyped()
{
    const QString item = ui->TxtBh->text();
    // Dropped before the lookup, so a failed or empty search leaves no data of the previous item
    // for addLine to store.
    packing_.reset();
    try {
        const Db db = Adodc1->db();
        if (!item.trimmed().isEmpty())
            packing_ = packing::find(db, item);
        // With items A1 and A12 stored, typing A1 fills these boxes but keeps the focus, and A12
        // moves on to the quantity. That move raises FocusIn, which empties the old quantity.
        ui->TxtBzl->setText(packing_ ? num::show(packing_->rate) : QString());
        ui->Txtdw->setText(packing_ ? packing_->unit.trimmed() : QString());
        ui->Txtdj->setText(packing_ && packing_->price != 0 ? num::show(packing_->price) : QString());
        ui->TxtMz->setText(packing_ ? num::show(packing_->grossWeight) : QString());
        ui->TxtJz->setText(packing_ ? num::show(packing_->netWeight) : QString());
        // Only a complete number moves on: no longer stored number begins with it.
        if (packing_ && !packing::longerExists(db, item) && ui->TxtBh->hasFocus())
            ui->TxtBzhj->setFocus();
    } catch (const DbError&) {
        // A lookup that fails while typing leaves the boxes as they are.
    }
    // The figures follow the item in hand; an emptied item box leaves none.
    if (item.isEmpty()) {
        // Returns before quantityTyped, whose item check is meant for a quantity typed without an
        // item. An item box holding only spaces does not count as empty here and goes on with
        // packing_ unset.
        for (QLineEdit* b : {ui->Txtjs, ui->TxtMzhj, ui->TxtJzhj, ui->TxtCm, ui->TxtTj})
            b->clear();
        return;
    }
    quantityTyped();
}

void FrmWt::quantityTyped()
{
    // When the check fails, the figures on show stay untouched.
    if (!itemNumberFirst(this, ui->TxtBh, ui->TxtBzhj))
        return;
    const ConsignmentFigures f = ConsignmentStore::figures(packing_, ui->TxtBzhj->text());
    ui->Txtjs->setText(f.cartons);
    ui->TxtMzhj->setText(f.gross);
    ui->TxtJzhj->setText(f.net);
    ui->TxtCm->setText(f.size);
    ui->TxtTj->setText(f.volume);
}

bool FrmWt::eventFilter(QObject* watched, QEvent* event)
{
    // Entering either box starts a fresh entry. Clearing emits textChanged if there was text, so
    // itemTyped or quantityTyped runs at once, and emptying the item also drops packing_. The
    // event is still passed on, as the box needs it to take the focus.
    if ((watched == ui->TxtBh || watched == ui->TxtBzhj) && event->type() == QEvent::FocusIn)
        static_cast<QLineEdit*>(watched)->clear();
    return QWidget::eventFilter(watched, event);
}

void FrmWt::addLine()
{
    if (ui->TxtBh->text().trimmed().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入要登记的货号!"));
        ui->TxtBh->setFocus();
        return;
    }
    // Has to stand before the rate check and the store call, which both dereference packing_.
    if (!packing_) {
        msg::warn(this, QStringLiteral("未查询到任何记录，请重新输入货号！"));
        ui->TxtBh->setFocus();
        return;
    }
    if (ui->TxtBzhj->text().trimmed().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入“合计数量”！"));
        ui->TxtBzhj->setFocus();
        return;
    }
    if (packing_->rate == 0) {
        msg::warn(this, ConsignmentStore::ZeroRateMessage);
        ui->TxtBh->setFocus();
        return;
    }
    // On failure the boxes keep their contents, so the line can be tried again.
    if (!cc::ui::attempt(this, [&] { store().add(ui->TxtBh->text(), *packing_, ui->TxtBzhj->text()); },
                         QStringLiteral("错误")))
        return;
    // The quantity goes first, while the item is still in its box. Focusing the item box then
    // empties that one through eventFilter; in the other order quantityTyped would run without an
    // item.
    ui->TxtBzhj->clear();
    ui->TxtBh->setFocus();
    Adodc1->requery();
}

void FrmWt::deleteItem()
{
    const int row = Adodc1->currentRow();
    if (row < 0)
        return;
    // Read before the question, so the number confirmed is the number deleted. The store gets this
    // item number and not the line's id, so the deletion is not tied to the selected row.
    const QString item = Adodc1->value(row, QStringLiteral("货号")).toString();
    if (!msg::ask(this, QStringLiteral("确实要删除货号为：") + item + QStringLiteral("的数据吗？")))
        return;
    if (!cc::ui::attempt(this, [&] { store().removeItem(item); }, QStringLiteral("错误")))
        return;
    Adodc1->requery();
}

void FrmWt::clearAll()
{
    // The list is reread only when clearWholeList reports true.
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
    // Rows and columns count from 0: the title spans columns 0 to 11 of row 0, row 1 stays empty,
    // rows 2 and 3 hold the headings and the lines start at row 4.
    Workbook book(QStringLiteral("Sheet1"));
    book.merge(0, 0, 0, 11, QStringLiteral("海运出口委托书"));
    book.rowFont(0, QStringLiteral("隶书"), 26, true, true);
    const QStringList tall = {QStringLiteral("单号"), QStringLiteral("件数"), QStringLiteral("包装率"),
                              QStringLiteral("合计数量"), QStringLiteral("单位"), QStringLiteral("单价")};
    for (int c = 0; c < tall.size(); ++c)
        book.merge(2, c, 3, c, tall[c]);
    book.merge(2, 6, 2, 7, QStringLiteral("毛重（公斤）"));
    book.merge(2, 8, 2, 9, QStringLiteral("净重（公斤）"));
    // 6 and 8 are the first columns of the two weight pairs, so the subheadings land in columns 6
    // to 9.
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
        // The order of these names has to match the headings: 件数 goes to column 1, 单价 to 5, 件毛重 to
        // 6 and 体积 to 11.
        for (const char* c : {"件数", "包装率", "合计数量", "单位", "单价", "件毛重", "毛重合计", "件净重", "净重合计", "尺码", "体积"}) {
            const QString name = QString::fromUtf8(c);
            const QVariant v = l.value(name);
            const bool asText = name == QStringLiteral("单位") || name == QStringLiteral("尺码") || name == QStringLiteral("体积");
            if (asText)
                book.text(row, col, v.toString());
            else if (!v.isNull())
                book.number(row, col, v.toDouble());
            // Advances for a null value too, which leaves its cell blank without shifting the
            // later ones.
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
    // A failed read ends the export, whereas an empty list still gives a workbook with its
    // headings.
    const auto lines = cc::ui::attempt(this, [&] { return store().lines(); }, QStringLiteral("错误"));
    if (!lines)
        return;
    const QString path = workbookPath();
    QString error;
    // The file is opened only after a successful save, so a failure never shows an older workbook.
    if (!workbookOf(*lines).save(path, &error)) {
        msg::critical(this, error);
        return;
    }
    Workbook::showFile(path);
}

#include "production/FrmScd.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/BackgroundRead.h"
#include "core/Clock.h"
#include "core/Values.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "production/FrmModiyScd.h"
#include "reports/Report.h"
#include "shell/MainWindow.h"

using namespace cc;

namespace {
const QString Lines = QStringLiteral("生产单");
const QString StaffHint = QStringLiteral("提示：输入名称第一个字母后自动检索！");

QLineEdit* labelledBox(QWidget* parent, const QString& name, const QString& label, int left, int top, int labelWidth,
                       int width)
{
    auto* l = new QLabel(label, parent);
    ui::place(l, left, top + 60, labelWidth, 300);
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    ui::place(box, left + labelWidth, top, width, 360);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width = 1000)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    ui::place(b, left, top, width, 380);
    return b;
}
}  // namespace

FrmScd::FrmScd(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmScd"));
    setWindowTitle(QStringLiteral("生产单"));
    setAttribute(Qt::WA_DeleteOnClose);

    TxtHyh = labelledBox(this, QStringLiteral("TxtHyh"), QStringLiteral("合约号："), 120, 120, 900, 1800);
    TxtRq = labelledBox(this, QStringLiteral("TxtRq"), QStringLiteral("发货日期："), 3000, 120, 1100, 1500);
    Cmdrq = button(this, QStringLiteral("Cmdrq"), QStringLiteral("∨"), 5620, 120, 360);
    TxtDh = labelledBox(this, QStringLiteral("TxtDh"), QStringLiteral("单号："), 6200, 120, 700, 1500);
    TxtDh->setReadOnly(true);
    CmdDh = button(this, QStringLiteral("CmdDh"), QStringLiteral("新增单号"), 8500, 110, 1100);

    TxtBh = labelledBox(this, QStringLiteral("TxtBh"), QStringLiteral("货  号："), 120, 600, 900, 1800);
    Txtsl = labelledBox(this, QStringLiteral("Txtsl"), QStringLiteral("数    量："), 3000, 600, 1100, 1500);
    auto* labJs = new QLabel(QStringLiteral("件数："), this);
    ui::place(labJs, 6200, 660, 700, 300);
    Txtjs = new QLineEdit(this);
    Txtjs->setObjectName(QStringLiteral("Txtjs"));
    Txtjs->setReadOnly(true);
    ui::place(Txtjs, 6900, 600, 1500, 360);
    ui::labelAfter(Txtjs, QStringLiteral("件"));

    TxtYg = labelledBox(this, QStringLiteral("TxtYg"), QStringLiteral("负责人："), 120, 1080, 900, 1200);
    TxtYg->setToolTip(StaffHint);
    CmdAnd = button(this, QStringLiteral("CmdAnd"), QStringLiteral("AND"), 2240, 1070, 560);
    Txtyg2 = new QLineEdit(this);
    Txtyg2->setObjectName(QStringLiteral("Txtyg2"));
    Txtyg2->setToolTip(StaffHint);
    ui::place(Txtyg2, 2840, 1080, 1200, 360);
    Txtyg2->hide();
    TxtBz = labelledBox(this, QStringLiteral("TxtBz"), QStringLiteral("备注："), 4200, 1080, 700, 4200);

    CmdAdd = button(this, QStringLiteral("CmdAdd"), QStringLiteral("添加"), 120, 1560);
    CmdDelete = button(this, QStringLiteral("CmdDelete"), QStringLiteral("删除"), 1220, 1560);
    CmdPrint = button(this, QStringLiteral("CmdPrint"), QStringLiteral("打印"), 2320, 1560);
    CmdExit = button(this, QStringLiteral("CmdExit"), QStringLiteral("退出"), 3420, 1560);

    // The item's unit, held in a label the list covers.
    Labdw = new QLabel(this);
    Labdw->setObjectName(QStringLiteral("Labdw"));
    ui::place(Labdw, 120, 2100, 1000, 300);

    Adodc1 = listSource(this, session.db, Lines, QStringLiteral("Adodc1"));
    DataGrid1 = new DataGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setToolTip(QStringLiteral("按键盘上的Delete键删除选中项"));
    DataGrid1->setSource(Adodc1);
    DataGrid1->setEditable(true);
    ui::place(DataGrid1, 0, 2040, 12000, 5400);

    // A QCalendarWidget over the date box: ship dates lie in the future, so
    // every day may be picked (a past one after a question).
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setGridVisible(true);
    MonthView1->hide();
    connect(MonthView1, &QCalendarWidget::clicked, this, &FrmScd::pickDate);
    connect(MonthView1, &QCalendarWidget::activated, this, &FrmScd::pickDate);

    connect(Cmdrq, &QPushButton::clicked, this, &FrmScd::showMonthView);
    connect(CmdDh, &QPushButton::clicked, this, &FrmScd::newNumber);
    connect(TxtBh, &QLineEdit::textChanged, this, &FrmScd::itemChanged);
    connect(TxtBh, &QLineEdit::editingFinished, this, &FrmScd::itemLeft);
    connect(Txtsl, &QLineEdit::textChanged, this, &FrmScd::quantityChanged);
    // Initials typed into a staff box become the one employee's name once
    // typing pauses, looked up off the window's thread.
    staffPause_ = new TypingPause(this, [] {});
    for (QLineEdit* box : {TxtYg, Txtyg2})
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (!quiet_ && !fillingStaff_)
                staffPause_->typed([this, box] { staffChanged(box); });
        });
    connect(CmdAnd, &QPushButton::clicked, this, [this] {
        Txtyg2->show();
        Txtyg2->setFocus();
    });
    connect(CmdAdd, &QPushButton::clicked, this, &FrmScd::add);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmScd::deleteLine);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmScd::print);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(DataGrid1, &DataGrid::clicked, this, [this](const QModelIndex& index) { lineClicked(index.row()); });
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmScd::lineDoubleClicked);
    for (QWidget* w : std::initializer_list<QWidget*>{TxtRq, TxtBh, TxtYg})
        w->installEventFilter(this);

    resize(ui::px(12200), ui::px(8000));
    listLines();
    WheelPaging::install(this);
}

ProductionOrderStore FrmScd::store() const { return ProductionOrderStore(Adodc1->db()); }

void FrmScd::listLines()
{
    Adodc1->open(ListQuery::from(Lines).orderBy({QStringLiteral("id")}));
}

QDate FrmScd::shipDate() const
{
    const QVariant d = values::fromText(TxtRq->text().trimmed(), schema::ColType::Date);
    return d.typeId() == QMetaType::QDate ? d.toDate() : QDate();
}

void FrmScd::showMonthView()
{
    MonthView1->setSelectedDate(clock::today());
    MonthView1->adjustSize();
    MonthView1->move(TxtRq->pos());
    MonthView1->raise();
    MonthView1->show();
}

void FrmScd::pickDate(const QDate& date)
{
    TxtRq->setText(MonthView::dateText(date));
    newNumber();
    MonthView1->hide();
    if (date <= clock::today() &&
        msg::box(this, PastDateQuestion, msg::Icon::Question, msg::Buttons::YesNo) != msg::Answer::Yes)
        showMonthView();
}

void FrmScd::newNumber()
{
    const QDate date = shipDate();
    if (!date.isValid()) {
        msg::warn(this, QStringLiteral("请先选择发货日期！"));
        showMonthView();
        return;
    }
    QString number;
    try {
        number = store().newNumber(date);
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    numberPending_ = !number.isEmpty();
    TxtDh->setText(number);
    if (number.isEmpty())
        msg::warn(this, ProductionOrderStore::NumbersUsedUp);
}

void FrmScd::itemChanged(const QString& text)
{
    if (quiet_)
        return;
    packing_ = {};
    if (!text.isEmpty()) {
        try {
            packing_ = store().packing(text);
        } catch (const DbError& e) {
            msg::dbError(this, e, QStringLiteral("错误"));
        }
    }
    if (packing_.rows == 1) {
        Txtsl->setFocus();
        TxtYg->setText(packing_.staff1);
        if (!packing_.staff2.isEmpty()) {
            Txtyg2->setText(packing_.staff2);
            Txtyg2->show();
        } else {
            Txtyg2->hide();
            Txtyg2->clear();
        }
    } else {
        TxtYg->clear();
        Txtyg2->hide();
        Txtyg2->clear();
    }
}

void FrmScd::itemLeft()
{
    if (packing_.rows > 0) {
        unit_ = packing_.unit;
        Labdw->setText(unit_);
    }
}

void FrmScd::quantityChanged()
{
    if (quiet_)
        return;
    if (TxtBh->text().isEmpty()) {
        msg::info(this, QStringLiteral("请先录入货号！"));
        TxtBh->setFocus();
        return;
    }
    // No packaging row or a rate of 0 leaves the carton box empty (件数 0).
    Txtjs->setText(ProductionOrderStore::cartonsText(Txtsl->text(), packing_.rate));
}

void FrmScd::staffChanged(QLineEdit* box)
{
    const QString typed = box->text();
    if (typed.isEmpty())
        return;
    const Db db = Adodc1->db();
    QVariantList params;
    const QString sql = ProductionOrderStore::staffNameStatement(db, typed, params);
    const QPointer<QLineEdit> target = box;
    BackgroundRead::start(db, sql, params, this, [this, target, typed](const BackgroundRead::Result& r) {
        if (!target || target->text() != typed)
            return;  // typed on meanwhile: that text's lookup follows
        QString name;
        if (r.ok) {
            name = r.rows.size() == 1 ? r.rows.first().value(0).toString() : QString();
        } else {
            try {  // read again here, where the failure is told
                name = store().staffName(typed);
            } catch (const DbError& e) {
                msg::dbError(this, e, QStringLiteral("错误"));
                return;
            }
        }
        if (name.isEmpty())
            return;
        fillingStaff_ = true;
        target->setText(name);
        fillingStaff_ = false;
    });
}

void FrmScd::add()
{
    staffPause_->flush();  // the name of the initials just typed
    if (TxtBh->text().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入要登记的货号!"));
        TxtBh->setFocus();
        return;
    }
    if (Txtsl->text().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入“合计数量”！"));
        Txtsl->setFocus();
        return;
    }
    const QDate date = shipDate();
    if (!date.isValid()) {
        msg::warn(this, QStringLiteral("请先选择发货日期！"));
        showMonthView();
        return;
    }
    if (TxtDh->text().trimmed().isEmpty()) {
        msg::warn(this, NoNumberMessage);
        return;
    }
    ProductionOrderLine line;
    line.number = TxtDh->text();
    line.date = date;
    line.item = TxtBh->text();
    line.contract = TxtHyh->text();
    line.cartons = Txtjs->text();
    line.quantity = Txtsl->text();
    line.unit = unit_;
    line.staff1 = TxtYg->text();
    line.staff2 = Txtyg2->text();
    line.secondStaffShown = !Txtyg2->isHidden();
    line.remark = TxtBz->text();
    ProductionOrderStore::Added added;
    try {
        added = store().add(line, numberPending_);
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    if (added.number.isEmpty()) {
        numberPending_ = false;
        TxtDh->clear();
        msg::warn(this, ProductionOrderStore::NumbersUsedUp);
        return;
    }
    const QString wanted = TxtDh->text().trimmed();
    numberPending_ = false;
    TxtDh->setText(added.number);
    if (added.number != wanted)
        msg::info(this, QStringLiteral("单号") + wanted + QStringLiteral("已被其他用户使用，此明细已存入单号") + added.number +
                            QStringLiteral("！"));

    // The window empties the boxes for the next line: none of their rules run.
    quiet_ = true;
    for (QLineEdit* box : {TxtBh, TxtHyh, Txtsl, TxtBz, TxtYg, Txtyg2, Txtjs})
        box->clear();
    Txtyg2->hide();
    packing_ = {};
    quiet_ = false;
    TxtBh->setFocus();
    listLines();
    Adodc1->moveLast();
}

void FrmScd::deleteLine()
{
    if (Adodc1->currentRow() >= 0)
        Adodc1->remove();
}

void FrmScd::print()
{
    const QString number = TxtDh->text().trimmed();
    if (number.isEmpty()) {
        msg::warn(this, QStringLiteral("请手工录入要打印的单号或双击列表中的单号！"));
        return;
    }
    bool known = false;
    try {
        known = store().exists(number);
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    if (!known) {
        msg::warn(this, QStringLiteral("此单号尚未启用，请重新录入您要打印的有效单号！"));
        return;
    }
    report::printRequest(this, session_.db, {QStringLiteral("生产单.rpt"),
                                QStringLiteral("SELECT * FROM 生产单 WHERE 单号 = ? ORDER BY id"), {number}});
}

void FrmScd::lineClicked(int row)
{
    if (row < 0)
        return;
    const QString number = Adodc1->value(row, QStringLiteral("单号")).toString();
    // A listed number joins its order: the next line is added to it.
    TxtDh->setText(number);
    numberPending_ = false;
}

FrmModiyScd* FrmScd::lineDoubleClicked(int row)
{
    if (row < 0)
        return nullptr;
    lineClicked(row);
    auto* editor = new FrmModiyScd(session_, Adodc1->rowId(row), Adodc1->value(row, QStringLiteral("单号")).toString(),
                                   Adodc1->value(row, QStringLiteral("货号")).toString(), this);
    // However the editor closes, the list is read again.
    connect(editor, &FrmModiyScd::closed, this, &FrmScd::listLines);
    ui::showModal(editor);
    return editor;
}

bool FrmScd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtRq && event->type() == QEvent::MouseButtonPress)
        showMonthView();
    if (watched == TxtBh && event->type() == QEvent::FocusIn && !quiet_)
        TxtBh->clear();
    if (watched == TxtYg && event->type() == QEvent::Enter)
        SetStatusHint(this, StaffHint);
    return QWidget::eventFilter(watched, event);
}

void FrmScd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width() - ui::px(150), h = height() - DataGrid1->y() - ui::px(600);
    if (w > 0 && h > 0)
        DataGrid1->resize(w, h);
}

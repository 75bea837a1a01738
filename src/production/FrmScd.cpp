/*
 * Takes in production order lines: a ship date yields an order number, an item number brings
 * staff, unit and carton rate from its packaging data, and add() stores the line and lists it.
 * Control runs mainly through the change signals of the boxes, so packing_ must be current before
 * unit and cartons are worked out from it. numberPending_ goes from newNumber() to the store with
 * the line and says whether the number was only proposed. quiet_ and fillingStaff_ keep text set
 * by the window from being handled as typing. A listed line can be clicked to reuse its number or
 * double-clicked to edit it.
 */
#include "production/FrmScd.h"

#include <QCalendarWidget>
#include <QEvent>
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
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "production/FrmModiyScd.h"
#include "reports/Report.h"
#include "shell/MainWindow.h"
#include "ui_FrmScd.h"

using namespace cc;

namespace {
const QString Lines = QStringLiteral("生产单");
const QString StaffHint = QStringLiteral("提示：输入名称第一个字母后自动检索！");

}  // namespace

FrmScd::FrmScd(const Session& session, QWidget* parent)
    : QWidget(parent), session_(session), ui(std::make_unique<Ui::FrmScd>())
{
    ui::scrollable(this, *ui);
    setAttribute(Qt::WA_DeleteOnClose);
    // The second staff box shows once "AND" asks for it; the unit label only
    // keeps the item's unit for the window.
    ui->Txtyg2->hide();
    ui->Labdw->hide();

    Adodc1 = listSource(this, session.db, Lines, QStringLiteral("Adodc1"));
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid1->setEditable(true);

    // A calendar popping up below the date box: ship dates lie in the future,
    // so every day may be picked (a past one after a question).
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setWindowFlags(Qt::Popup);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setGridVisible(true);
    MonthView1->hide();
    connect(MonthView1, &QCalendarWidget::clicked, this, &FrmScd::pickDate);
    // activated covers a day confirmed with the Enter key, which clicked does not report.
    connect(MonthView1, &QCalendarWidget::activated, this, &FrmScd::pickDate);

    connect(ui->Cmdrq, &QPushButton::clicked, this, &FrmScd::showMonthView);
    connect(ui->CmdDh, &QPushButton::clicked, this, &FrmScd::newNumber);
    connect(ui->TxtBh, &QLineEdit::textChanged, this, &FrmScd::itemChanged);
    connect(ui->TxtBh, &QLineEdit::editingFinished, this, &FrmScd::itemLeft);
    connect(ui->Txtsl, &QLineEdit::textChanged, this, &FrmScd::quantityChanged);
    // Initials typed into a staff box become the one employee's name once
    // typing pauses, looked up off the window's thread.
    staffPause_ = new TypingPause(this, [] {});
    // The pause is created with an empty action because each typed() call brings its own, bound to
    // the box being typed in.
    for (QLineEdit* box : {ui->TxtYg, ui->Txtyg2})
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (!quiet_ && !fillingStaff_)
                staffPause_->typed([this, box] { staffChanged(box); });
        });
    connect(ui->CmdAnd, &QPushButton::clicked, this, [this] {
        ui->Txtyg2->show();
        ui->Txtyg2->setFocus();
    });
    connect(ui->CmdAdd, &QPushButton::clicked, this, &FrmScd::add);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &FrmScd::deleteLine);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmScd::print);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->DataGrid1, &DataGrid::clicked, this, [this](const QModelIndex& index) { lineClicked(index.row()); });
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmScd::lineDoubleClicked);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->TxtRq, ui->TxtBh, ui->TxtYg})
        w->installEventFilter(this);

    listLines();
    WheelPaging::install(this);
}

FrmScd::~FrmScd() = default;

ProductionOrderStore FrmScd::store() const { return ProductionOrderStore(Adodc1->db()); }

void FrmScd::listLines()
{
    Adodc1->open(ListQuery::from(Lines).orderBy({QStringLiteral("id")}));
}

// Empty or unreadable text gives an invalid QDate, so callers test isValid() and need not look at
// the text.
QDate FrmScd::shipDate() const
{
    const QVariant d = values::fromText(ui->TxtRq->text().trimmed(), schema::ColType::Date);
    return d.typeId() == QMetaType::QDate ? d.toDate() : QDate();
}

QDate FrmScd::chosenShipDate()
{
    const QDate date = shipDate();
    if (!date.isValid()) {
        msg::warn(this, QStringLiteral("请先选择发货日期！"));
        showMonthView();
    }
    return date;
}

void FrmScd::showMonthView()
{
    MonthView1->setSelectedDate(clock::today());
    MonthView1->adjustSize();
    // A pop-up window of its own, placed just below the date box.
    MonthView1->move(ui->TxtRq->mapToGlobal(QPoint(0, ui->TxtRq->height())));
    MonthView1->show();
}

// The date and a new number are in their boxes before the question about the past is asked. With
// today the 10th, picking the 9th or the 10th asks and picking the 11th does not. Any answer but
// Yes opens the calendar again, and the boxes keep the refused date and its number until another
// day is picked.
void FrmScd::pickDate(const QDate& date)
{
    ui->TxtRq->setText(MonthView::dateText(date));
    newNumber();
    MonthView1->hide();
    if (date <= clock::today() &&
        msg::box(this, PastDateQuestion, msg::Icon::Question, msg::Buttons::YesNo) != msg::Answer::Yes)
        showMonthView();
}

void FrmScd::newNumber()
{
    const QDate date = chosenShipDate();
    if (!date.isValid())
        return;
    const auto number = cc::ui::attempt(this, [&] { return store().newNumber(date); }, QStringLiteral("错误"));
    if (!number)
        return;
    // An empty number means the day has none left: the box is emptied, nothing is pending, and
    // add() then stops for want of a number.
    numberPending_ = !number->isEmpty();
    ui->TxtDh->setText(*number);
    if (number->isEmpty())
        msg::warn(this, ProductionOrderStore::NumbersUsedUp);
}

void FrmScd::itemChanged(const QString& text)
{
    if (quiet_)
        return;
    // The old packing is dropped before the read, so neither an empty box nor a failed read can
    // leave another item's rate and staff behind.
    packing_ = {};
    if (!text.isEmpty()) {
        // A failed read is told and leaves no packing: the staff boxes are emptied.
        if (const auto p = cc::ui::attempt(this, [&] { return store().packing(text); }, QStringLiteral("错误")))
            packing_ = *p;
    }
    // Staff are filled in for exactly one packaging row. With none or several, both staff boxes
    // are emptied and the second is hidden.
    if (packing_.rows == 1) {
        // Moving the focus out of the item box ends its editing and so runs itemLeft(), which
        // reads packing_. The packing must therefore be in place before this line.
        ui->Txtsl->setFocus();
        ui->TxtYg->setText(packing_.staff1);
        if (!packing_.staff2.isEmpty()) {
            ui->Txtyg2->setText(packing_.staff2);
            ui->Txtyg2->show();
        } else {
            ui->Txtyg2->hide();
            ui->Txtyg2->clear();
        }
    } else {
        ui->TxtYg->clear();
        ui->Txtyg2->hide();
        ui->Txtyg2->clear();
    }
}

void FrmScd::itemLeft()
{
    // One or more packaging rows are enough for the unit, unlike the staff, which need exactly
    // one.
    if (packing_.rows > 0) {
        unit_ = packing_.unit;
        ui->Labdw->setText(unit_);
    }
}

void FrmScd::quantityChanged()
{
    if (quiet_)
        return;
    if (ui->TxtBh->text().isEmpty()) {
        msg::info(this, QStringLiteral("请先录入货号！"));
        ui->TxtBh->setFocus();
        return;
    }
    // No packaging row or a rate of 0 leaves the carton box empty (件数 0).
    ui->Txtjs->setText(ProductionOrderStore::cartonsText(ui->Txtsl->text(), packing_.rate));
}

// Looks the typed text up in the background and replaces it only when exactly one employee
// matches. With no match or several, the text stays as typed.
void FrmScd::staffChanged(QLineEdit* box)
{
    const QString typed = box->text();
    if (typed.isEmpty())
        return;
    const Db db = Adodc1->db();
    QVariantList params;
    const QString sql = ProductionOrderStore::staffNameStatement(db, typed, params);
    // The answer comes later: this pointer turns null if the box is destroyed meanwhile, and the
    // captured text shows whether the answer still belongs to what the box holds.
    const QPointer<QLineEdit> target = box;
    BackgroundRead::start(db, sql, params, this, [this, target, typed](const BackgroundRead::Result& r) {
        if (!target || target->text() != typed)
            return;  // typed on meanwhile: that text's lookup follows
        QString name;
        if (r.ok) {
            name = r.rows.size() == 1 ? r.rows.first().value(0).toString() : QString();
        } else {
            // read again here, where the failure is told
            const auto again = cc::ui::attempt(this, [&] { return store().staffName(typed); }, QStringLiteral("错误"));
            if (!again)
                return;
            name = *again;
        }
        if (name.isEmpty())
            return;
        // setText() emits textChanged. Without the flag the completed name would be looked up in
        // its turn as if it were typed initials.
        fillingStaff_ = true;
        target->setText(name);
        fillingStaff_ = false;
    });
}

// The checks run in the order item, quantity, ship date, number. The first gap found ends the call
// with nothing stored, and the boxes keep their text.
void FrmScd::add()
{
    staffPause_->flush();  // the name of the initials just typed
    if (ui->TxtBh->text().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入要登记的货号!"));
        ui->TxtBh->setFocus();
        return;
    }
    if (ui->Txtsl->text().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入“合计数量”！"));
        ui->Txtsl->setFocus();
        return;
    }
    const QDate date = chosenShipDate();
    if (!date.isValid())
        return;
    if (ui->TxtDh->text().trimmed().isEmpty()) {
        msg::warn(this, NoNumberMessage);
        return;
    }
    ProductionOrderLine line;
    line.number = ui->TxtDh->text();
    line.date = date;
    line.item = ui->TxtBh->text();
    line.contract = ui->TxtHyh->text();
    line.cartons = ui->Txtjs->text();
    line.quantity = ui->Txtsl->text();
    line.unit = unit_;
    line.staff1 = ui->TxtYg->text();
    line.staff2 = ui->Txtyg2->text();
    // isHidden() tells whether the box itself was hidden. isVisible() would also be false whenever
    // the window around it is not on screen.
    line.secondStaffShown = !ui->Txtyg2->isHidden();
    line.remark = ui->TxtBz->text();
    // Three results are told apart: no value means the call failed and was reported by attempt(),
    // an empty number means the day's numbers are used up, and otherwise the number the line was
    // really stored under comes back, which may differ from the one shown.
    const auto stored = cc::ui::attempt(this, [&] { return store().add(line, numberPending_); }, QStringLiteral("错误"));
    if (!stored)
        return;
    const ProductionOrderStore::Added& added = *stored;
    if (added.number.isEmpty()) {
        numberPending_ = false;
        ui->TxtDh->clear();
        msg::warn(this, ProductionOrderStore::NumbersUsedUp);
        return;
    }
    const QString wanted = ui->TxtDh->text().trimmed();
    // The returned number now has a stored line, so the next line joins that order and the number
    // no longer counts as proposed.
    numberPending_ = false;
    ui->TxtDh->setText(added.number);
    if (added.number != wanted)
        msg::info(this, QStringLiteral("单号") + wanted + QStringLiteral("已被其他用户使用，此明细已存入单号") + added.number +
                            QStringLiteral("！"));

    // The window empties the boxes for the next line: none of their rules run.
    quiet_ = true;
    for (QLineEdit* box : {ui->TxtBh, ui->TxtHyh, ui->Txtsl, ui->TxtBz, ui->TxtYg, ui->Txtyg2, ui->Txtjs})
        box->clear();
    ui->Txtyg2->hide();
    packing_ = {};
    // Lifted before the focus returns to the item box. The event filter then clears a box that is
    // already empty, which emits no change.
    quiet_ = false;
    ui->TxtBh->setFocus();
    listLines();
    // The list is ordered by id, so a line with a newly given, highest id stands at its end.
    Adodc1->moveLast();
}

void FrmScd::deleteLine()
{
    if (Adodc1->currentRow() >= 0)
        Adodc1->remove();
}

void FrmScd::print()
{
    const QString number = ui->TxtDh->text().trimmed();
    if (number.isEmpty()) {
        msg::warn(this, QStringLiteral("请手工录入要打印的单号或双击列表中的单号！"));
        return;
    }
    // An empty result is a failed check, already reported. A result of false means the check ran
    // and did not find the number, and only then is the user told that it is not in use.
    const auto known = cc::ui::attempt(this, [&] { return store().exists(number); }, QStringLiteral("错误"));
    if (!known)
        return;
    if (!*known) {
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
    ui->TxtDh->setText(number);
    numberPending_ = false;
}

FrmModiyScd* FrmScd::lineDoubleClicked(int row)
{
    if (row < 0)
        return nullptr;
    lineClicked(row);
    // The editor shows the lines that share this order and item number; the id only decides which
    // of them it opens on.
    auto* editor = new FrmModiyScd(session_, Adodc1->rowId(row), Adodc1->value(row, QStringLiteral("单号")).toString(),
                                   Adodc1->value(row, QStringLiteral("货号")).toString(), this);
    // However the editor closes, the list is read again.
    connect(editor, &FrmModiyScd::closed, this, &FrmScd::listLines);
    ui::showModal(editor);
    return editor;
}

// The filter only watches: the base class result is returned, so the boxes still receive the event
// and handle it themselves.
bool FrmScd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TxtRq && event->type() == QEvent::MouseButtonPress)
        showMonthView();
    // Entering the item box starts a new item. Clearing its text runs itemChanged() with an empty
    // string, which drops the packing and staff of the previous one.
    if (watched == ui->TxtBh && event->type() == QEvent::FocusIn && !quiet_)
        ui->TxtBh->clear();
    // QEvent::Enter is the mouse pointer coming over the box, not the Enter key.
    if (watched == ui->TxtYg && event->type() == QEvent::Enter)
        SetStatusHint(this, StaffHint);
    return QWidget::eventFilter(watched, event);
}

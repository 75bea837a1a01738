/*
 * Enters production lines for stock under an order number and lists the stored ones. newLine()
 * unlocks and empties the boxes, store() checks and writes them, and deleteLine() removes the
 * current row unless it was issued. Adodc2 holds the stored lines; Adodc1 holds the terms
 * remembered for an item, which pickHousehold() copies into the boxes. The number and its
 * confirmed flag are shared between AddDh() and store().
 */
#include "production/FrmKc.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "datacontrols/Ui.h"
#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/WheelPaging.h"
#include "production/StockOrderStore.h"
#include "ui_FrmKc.h"

using namespace cc;

namespace {
const QString Lines = QStringLiteral("库存生产单");
const QString Memory = QStringLiteral("日常生产信息");
}  // namespace

FrmKc::FrmKc(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmKc>())
{
    ui::scrollable(this, *ui);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->Toolbar1, &DataFormToolbar::exitClicked, this, &QWidget::close);
    connect(ui->Toolbar1, &DataFormToolbar::newClicked, this, &FrmKc::newLine);
    connect(ui->Toolbar1, &DataFormToolbar::deleteClicked, this, &FrmKc::deleteLine);
    connect(ui->Toolbar1, &DataFormToolbar::storeClicked, this, &FrmKc::store);

    Adodc1 = listSource(this, session.db, Memory, QStringLiteral("Adodc1"));
    Adodc2 = listSource(this, session.db, Lines, QStringLiteral("Adodc2"));
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid2->setSource(Adodc2);

    // The remembered households follow typing after the pause, read off the window's thread.
    householdPause_ = new TypingPause(this, [this] { listHouseholds(); });
    householdPause_->watch(ui->TxtPm);
    householdPause_->watch(ui->TxtJgh);
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmKc::pickHousehold);

    Adodc2->open(ListQuery::from(Lines).orderBy({QStringLiteral("id")}));
    // LockTxt() applies this flag, so it is set first; AddDh() in turn needs Adodc2 for its
    // connection.
    locked_ = true;
    LockTxt();
    AddDh();
    WheelPaging::install(this);
}

FrmKc::~FrmKc() = default;

void FrmKc::AddDh()
{
    // A failed read is told and leaves no number shown.
    number_ = cc::ui::attempt(this, [&] { return StockOrderStore(Adodc2->db()).draw(); }, QStringLiteral("错误"))
                  .value_or(QString());
    // A freshly drawn number is only a proposal: store() passes this flag along and may get a
    // different number back.
    numberConfirmed_ = false;
    ui->LabDh->setText(QStringLiteral("单号：") + number_);
}

void FrmKc::LockTxt()
{
    for (QWidget* b : std::initializer_list<QWidget*>{ui->TxtPm, ui->TxtJgh, ui->Txtsl, ui->TxtDw, ui->Txtdj, ui->TxtTc,
                                                      ui->TxtZg, ui->TxtBz})
        b->setEnabled(!locked_);
}

// TxtZg keeps its text, so the next line starts with the same entry there.
void FrmKc::Set_Empty()
{
    for (QLineEdit* b : {ui->TxtPm, ui->TxtJgh, ui->Txtsl, ui->TxtDw, ui->Txtdj, ui->TxtTc})
        b->clear();
    ui->TxtBz->clear();
}

void FrmKc::newLine()
{
    locked_ = false;
    LockTxt();
    Set_Empty();
    ui->TxtPm->setFocus();
    ui->Toolbar1->enterNewState();
}

void FrmKc::store()
{
    StockOrderEntry e{ui->TxtPm->text(), ui->TxtJgh->text(), ui->Txtsl->text(),  ui->TxtDw->text(),
                      ui->Txtdj->text(), ui->TxtTc->text(),  ui->TxtZg->text(),  ui->TxtBz->toPlainText()};
    if (const auto missing = StockOrderStore::firstMissing(e)) {
        // The order must follow the numeric values of StockField, which index this array: value 2
        // puts the focus on Txtsl. TxtZg stands before TxtTc here, unlike in the entry above.
        QLineEdit* boxes[] = {ui->TxtPm, ui->TxtJgh, ui->Txtsl, ui->TxtDw, ui->Txtdj, ui->TxtZg, ui->TxtTc};
        msg::box(this, StockOrderStore::missingMessage(*missing),
                 *missing == StockField::Unit ? msg::Icon::None : msg::Icon::Exclamation);
        boxes[int(*missing)]->setFocus();
        return;
    }
    const auto stored = cc::ui::attempt(
        this, [&] { return StockOrderStore(Adodc2->db()).store(number_, e, numberConfirmed_); }, QStringLiteral("错误"));
    // After a failure the number, the flag and the typed text stay as they were, so storing can be
    // tried again.
    if (!stored)
        return;
    const QString shown = number_;
    number_ = stored->number;
    // newLine() draws no new number, so further lines from this window are passed to the store
    // with this one, now as confirmed.
    numberConfirmed_ = true;
    ui->LabDh->setText(QStringLiteral("单号：") + number_);
    if (number_ != shown)
        msg::info(this, QStringLiteral("单号") + shown + QStringLiteral("已被其他用户使用，本单改用单号") + number_ +
                            QStringLiteral("！"));
    ui->Toolbar1->enterStoredState();
    // The new line shows at the end of the list.
    Adodc2->requery();
    Adodc2->moveLast();
}

void FrmKc::deleteLine()
{
    const int row = Adodc2->currentRow();
    if (row < 0)
        return;
    // A line issued on a voucher has its payable booked: it stays.
    if (Adodc2->value(row, QStringLiteral("是否开单")).toInt() == 1) {
        msg::critical(this, StockOrderStore::IssuedMessage);
        return;
    }
    if (!msg::ask(this, DeleteQuestion))
        return;
    const auto r = cc::ui::attempt(
        this, [&] { return StockOrderStore(Adodc2->db()).remove(Adodc2->rowId(row)); }, QStringLiteral("错误"));
    if (!r)
        return;
    // The check above used the listed value, which may be out of date by now; the store's answer
    // counts, and the list is read again either way.
    if (*r == StockOrderStore::Removal::Issued)
        msg::critical(this, StockOrderStore::IssuedMessage);
    Adodc2->requery();
}

void FrmKc::listHouseholds()
{
    QVariantList params;
    // Within the item: its index finds the few rows, compared as they are.
    const QString household = Adodc1->db().contains(QStringLiteral("加工户"), ui->TxtJgh->text(), params);
    // Distinct works over the six selected columns: two entries with the same terms show as one
    // row, but a different price or remark gives a row of its own.
    Adodc1->openLater(ListQuery::from(Memory)
                          .select({QStringLiteral("货号"), QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("提成"),
                              QStringLiteral("加工户"), QStringLiteral("备注")})
                     .where(QStringLiteral("货号 = ?"), {ui->TxtPm->text()})
                     .where(household, params)
                     .distinct());
}

// Takes over the terms of a remembered row, then moves to the quantity, which is left for the user
// to type. While the boxes are locked a double click changes nothing.
void FrmKc::pickHousehold(int row)
{
    if (row < 0 || !ui->TxtJgh->isEnabled())
        return;
    // Read before the boxes change: the household's change lists anew.
    QStringList v;
    // The order of these columns fixes the indexes used below: the price is v[1] and the unit
    // v[2].
    for (const char* c : {"加工户", "单价", "单位", "提成", "备注"})
        v << Adodc1->value(row, QString::fromUtf8(c)).toString().trimmed();
    ui->TxtJgh->setText(v[0]);
    ui->Txtdj->setText(v[1]);
    ui->TxtDw->setText(v[2]);
    ui->TxtTc->setText(v[3]);
    ui->TxtBz->setPlainText(v[4]);
    ui->Txtsl->setFocus();
}

/*
 * Enters, lists and prints statement lines (核账单). A number is drawn into CurDh when the window
 * opens, and lines reach the table under it through storeLines, either typed one at a time by
 * addLine or taken from an order by importOrder. While an item number is typed its packaging data
 * is looked up; settleItem then fetches the unit and, for bucket goods, asks for the bucket count
 * that addLine turns into a second line. The number box is separate from CurDh: it follows the
 * list's current row and decides what is printed.
 */
#include "sales/FrmHzd.h"

#include <QEvent>
#include <QKeyEvent>

#include "core/Clock.h"
#include "core/Numbers.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/WheelPaging.h"
#include "reports/Report.h"
#include "sales/ClearList.h"
#include "sales/FrmRHZD.h"
#include "sales/ItemFirst.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"
#include "ui_FrmHzd.h"

using namespace cc;

FrmHzd::FrmHzd(const Session& session, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FrmHzd>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The drop-down button of the date box is square; the unit label keeps
    // room for a unit such as "PCS" whether or not an item is in hand.
    ui->CmdRq->setMaximumWidth(ui->CmdRq->sizeHint().height());
    ui->Labdw->setMinimumWidth(ui->Labdw->fontMetrics().horizontalAdvance(QStringLiteral("PCS")));

    Adodc1 = listSource(this, session.db, QStringLiteral("核账单"));
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid1->setMouseTracking(true);
    ui->DataGrid1->installEventFilter(this);

    MonthView1 = new MonthView(this);
    connect(ui->CmdRq, &QPushButton::clicked, this,
            [this] { MonthView1->showAt(ui->Txtrq->mapTo(this, QPoint(0, ui->Txtrq->height()))); });
    connect(MonthView1, &MonthView::picked, this, [this](const QDate& d) { ui->Txtrq->setText(MonthView::dateText(d)); });

    connect(ui->CmdDh, &QPushButton::clicked, this, &FrmHzd::numbering);
    connect(ui->CmdAdd, &QPushButton::clicked, this, &FrmHzd::addLine);
    connect(ui->CmdInsertDd, &QPushButton::clicked, this, &FrmHzd::importOrder);
    connect(ui->CmdFind, &QPushButton::clicked, this, &FrmHzd::findContract);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &FrmHzd::deleteLine);
    connect(ui->CmdCls, &QPushButton::clicked, this, &FrmHzd::clearAll);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmHzd::printStatement);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
    // Moving through the list changes the number box alone; CurDh stays, so new lines still go
    // under the number drawn for this window.
    connect(ui->DataGrid1, &DataGrid::rowChanged, this, [this](int row) {
        if (row >= 0)
            ui->TxtDh->setText(Adodc1->value(row, QStringLiteral("单号")).toString());
    });
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmHzd::editLine);

    connect(ui->TxtBh, &QLineEdit::textChanged, this, &FrmHzd::itemTyped);
    connect(ui->TxtBh, &QLineEdit::editingFinished, this, &FrmHzd::settleItem);
    connect(ui->Txtsl, &QLineEdit::textChanged, this, &FrmHzd::quantityTyped);
    connect(ui->TxtDj, &QLineEdit::textChanged, this, &FrmHzd::recomputeAmount);
    for (QLineEdit* b : {ui->TxtBh, ui->Txtsl, ui->TxtDj})
        b->installEventFilter(this);

    showAll();
    ui->Txtrq->setText(MonthView::dateText(clock::today()));
    WheelPaging::install(this);
    // Comes after showAll, because opening the list may put the number of a listed row into the
    // box; the window should start with the number just drawn.
    numbering();
}

FrmHzd::~FrmHzd() = default;

StatementStore FrmHzd::store() const { return StatementStore(Adodc1->db()); }

void FrmHzd::showAll()
{
    // Imported lines in their order, lines typed by hand (no 序号) first, on
    // every engine: an order an index of the table reads as it stands, so
    // the first page and the last are read without sorting the table.
    Adodc1->open(ListQuery::from(QStringLiteral("核账单"))
                     .orderBy({schema::nullsFirstOrder(QStringLiteral("序号"), Adodc1->db().engine()),
                               QStringLiteral("id")}));
}

// ---------------------------------------------------------------- numbering

void FrmHzd::numbering()
{
    // A failed draw returns before anything is changed, so the earlier number and its confirmed
    // state stay valid together.
    const auto number = cc::ui::attempt(this, [&] { return store().nextNumber(clock::today()); }, QStringLiteral("错误"));
    if (!number)
        return;
    if (!number->isEmpty())
        ui->TxtDh->setText(*number);
    // When the store has no number to offer, the text already in the box is adopted as the current
    // number.
    CurDh = ui->TxtDh->text();
    // Until a store succeeds the number is merely proposed; storeLines passes this on as
    // !confirmed_.
    confirmed_ = false;
}

// ---------------------------------------------------------------- item, quantity, price

void FrmHzd::itemTyped()
{
    // Forgetting the settled item lets settleItem ask for the bucket count again, even if the same
    // number is retyped.
    settledItem_.clear();
    const QString item = ui->TxtBh->text().trimmed();
    packing_.reset();
    // Bucket values belong to the item in hand: a new text starts without them.
    TongPrice = 0;
    TongCount = 0;
    if (item.isEmpty())
        return;
    try {
        const Db db = Adodc1->db();
        packing_ = packing::find(db, item);
        // The focus moves on only for a complete number: no longer stored
        // number begins with the text (A1 typed while A12 exists).
        if (packing_ && !packing::longerExists(db, item) && ui->TxtBh->hasFocus()) {
            // Settled before the focus moves: leaving the box calls settleItem again, and that
            // call then finds the item already dealt with.
            settleItem();
            ui->Txtsl->setFocus();
        }
    } catch (const DbError&) {
        // A lookup that fails while typing leaves the boxes as they are.
    }
}

// Called when a number is complete, when the item box is left or confirmed, and once more by
// addLine. settledItem_ makes the repeated calls harmless, so the bucket question comes once for
// each number typed.
void FrmHzd::settleItem()
{
    const QString item = ui->TxtBh->text().trimmed();
    if (!packing_ || settledItem_ == item)
        return;
    // Recorded before the question below, because its dialog takes the focus from the item box and
    // that can call this method again.
    settledItem_ = item;
    ui->Labdw->setText(packing_->unit.trimmed());
    if (!packing_->tong) {
        TongPrice = 0;
        TongCount = 0;
        return;
    }
    TongPrice = packing_->tongPrice;
    // Cancel gives no bucket line.
    TongCount = askBucketCount(QStringLiteral("请输入此桶数量！")).value_or(0);
}

// Repeats the question until StatementStore::bucketCount accepts the answer; an empty result
// therefore means that the user cancelled, not that the input was bad.
std::optional<qint16> FrmHzd::askBucketCount(const QString& prompt)
{
    for (;;) {
        bool ok = false;
        const QString answer = msg::input(this, prompt, QStringLiteral("录入提示！"), {}, &ok);
        if (!ok)
            return std::nullopt;
        if (const auto count = StatementStore::bucketCount(answer))
            return count;
    }
}

void FrmHzd::quantityTyped()
{
    if (!itemNumberFirst(this, ui->TxtBh, ui->Txtsl))
        return;
    const auto cartons = StatementStore::cartons(packing_, num::val(ui->Txtsl->text().trimmed()));
    // The carton box is emptied when no count can be worked out, so a figure from an earlier
    // quantity does not linger.
    ui->Txtjs->setText(cartons ? num::show(*cartons) : QString());
    recomputeAmount();
}

void FrmHzd::recomputeAmount()
{
    // With both boxes empty the amount is blank instead of zero, which is how the boxes look after
    // a line has been stored.
    if (ui->TxtDj->text().trimmed().isEmpty() && ui->Txtsl->text().trimmed().isEmpty()) {
        ui->TxtJe->clear();
        return;
    }
    // A product that num::amount cannot deliver is taken as 0 here while typing goes on; addLine
    // tests the same product and refuses the line.
    ui->TxtJe->setText(num::show(num::amount(num::val(ui->TxtDj->text().trimmed()), num::val(ui->Txtsl->text().trimmed())).value_or(0.0)));
}

bool FrmHzd::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the box starts a new item. Clearing a filled box runs itemTyped, which also drops
    // the packaging data and the bucket values.
    if (watched == ui->TxtBh && event->type() == QEvent::FocusIn)
        ui->TxtBh->clear();
    // Covers numbers that itemTyped does not finish by itself: with A1 and A12 both stored, typing
    // A1 leaves the focus in place, and the item is settled on leaving the box.
    if (watched == ui->TxtBh && event->type() == QEvent::FocusOut)
        settleItem();
    if (watched == ui->TxtDj && event->type() == QEvent::FocusIn)
        ui->TxtDj->clear();
    // Right moves on to the price only from the end of the text; elsewhere it still moves the
    // cursor. Returning true keeps the box from handling the key as well.
    if (watched == ui->Txtsl && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right && ui->Txtsl->cursorPosition() == ui->Txtsl->text().size()) {
        ui->TxtDj->setFocus();
        return true;
    }
    if (watched == ui->DataGrid1 && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        SetStatusHint(this, QStringLiteral("提示：双击指定字段修改当前选项！"));
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- storing

bool FrmHzd::storeLines(const QList<StatementLine>& lines)
{
    // Two failures are told apart: no value means the call itself failed, an empty text means that
    // no number was left to use. In both cases CurDh and confirmed_ stay as they were and the
    // caller must keep its input.
    const auto used = cc::ui::attempt(
        this,
        [&] { return store().store(CurDh, !confirmed_, MonthView::fromText(ui->Txtrq->text()), lines, clock::today()); },
        QStringLiteral("错误"));
    if (!used)
        return false;
    if (used->isEmpty()) {
        msg::warn(this, StatementStore::AllNumbersUsedMessage);
        return false;
    }
    // Another workstation may have taken the number shown: the one used is shown.
    if (*used != CurDh) {
        CurDh = *used;
        ui->TxtDh->setText(CurDh);
    }
    // From now on further lines join this same number, until numbering() draws another.
    confirmed_ = true;
    // The list now has at least one line to delete; deleteLine disables the button when the last
    // one goes.
    ui->CmdDelete->setEnabled(true);
    return true;
}

void FrmHzd::addLine()
{
    if (ui->TxtBh->text().trimmed().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入要登记的货号!"));
        ui->TxtBh->setFocus();
        return;
    }
    if (!StatementStore::isNumber(ui->Txtsl->text())) {
        msg::warn(this, QStringLiteral("请输入“合计数量”！"));
        ui->Txtsl->setFocus();
        return;
    }
    if (!packing_) {
        msg::warn(this, QStringLiteral("未查询到任何记录，请重新输入货号！"));
        ui->TxtBh->setFocus();
        return;
    }
    // The price has to be a number, and price and quantity together must give an amount within
    // range, since each can be acceptable alone while the product is not.
    if (const auto price = num::typedNumber(ui->TxtDj->text());
        !price || !num::amount(num::val(ui->Txtsl->text().trimmed()), *price)) {
        msg::warn(this, num::outOfRangeMessage());
        ui->TxtDj->setFocus();
        return;
    }
    // Must come before the line is filled in: it may still set the unit label and the bucket
    // count, both read below. The amount is then worked out afresh from the boxes.
    settleItem();
    recomputeAmount();
    StatementLine l;
    l.contract = ui->TxtHyh->text().trimmed();
    l.itemNo = ui->TxtBh->text().trimmed();
    // When no carton count can be derived, the field keeps the default of StatementLine.
    if (const auto c = StatementStore::cartons(packing_, num::val(ui->Txtsl->text())))
        l.cartons = *c;
    l.quantity = num::val(ui->Txtsl->text());
    l.unit = ui->Labdw->text().trimmed();
    l.price = num::val(ui->TxtDj->text());
    l.amount = num::val(ui->TxtJe->text());
    l.remark = ui->TxtBz->text().trimmed();
    // The item and its buckets go to the store in one call and share one number: a bucket count of
    // 3 gives two lines here, a count of 0 gives one.
    QList<StatementLine> lines{l};
    if (TongCount > 0)
        lines << StatementStore::bucketLine(l.contract, l.unit, l.remark, TongPrice, TongCount);
    // After a failed store the boxes and bucket values are left filled, so the user can try again.
    if (!storeLines(lines))
        return;
    // The bucket values served this line only.
    TongPrice = 0;
    TongCount = 0;
    // The item box is left until last, because clearing the quantity runs quantityTyped, which
    // consults the item box through itemNumberFirst.
    for (QLineEdit* b : {ui->TxtHyh, ui->Txtsl, ui->TxtDj, ui->TxtJe, ui->TxtBz})
        b->clear();
    ui->TxtBh->setFocus();
    ui->TxtBh->clear();
    // Reading the list again can change its current row, whose handler writes into the number box,
    // so the box is set only after this.
    Adodc1->requery();
    // The number box shows the statement just written, ready for "打印".
    ui->TxtDh->setText(CurDh);
}

void FrmHzd::importOrder()
{
    if (ui->TxtHyh->text().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入合约号。"));
        return;
    }
    const auto orderLines =
        cc::ui::attempt(this, [&] { return store().orderLines(ui->TxtHyh->text()); }, QStringLiteral("错误"));
    if (!orderLines)
        return;
    if (orderLines->isEmpty()) {
        msg::warn(this, QStringLiteral("合约号不存在，请核实。"));
        return;
    }
    if (ui->TxtDh->text().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入单号"));
        ui->TxtDh->setFocus();
        return;
    }
    // Every bucket question first, in line order; then one write.
    const auto lines = cc::ui::attempt(
        this,
        [&] {
            return store().importLines(ui->TxtHyh->text(), *orderLines, [this](const QString& item) {
                return askBucketCount(QStringLiteral("请输入货号") + item + QStringLiteral("所含桶数量！"));
            });
        },
        QStringLiteral("错误"));
    // An empty outer value means the preparation failed, an empty inner one that importLines gave
    // nothing to store; either way nothing is written and the list stays.
    if (!lines || !*lines || !storeLines(**lines))
        return;
    Adodc1->requery();
    ui->TxtDh->setText(CurDh);
    msg::box(this, QStringLiteral("引入成功"), msg::Icon::Information);
}

// ---------------------------------------------------------------- list

void FrmHzd::findContract()
{
    // The contract must equal the typed text exactly, spaces included. This query takes the place
    // of the one opened by showAll.
    Adodc1->open(ListQuery::from(QStringLiteral("核账单"))
                     .where(QStringLiteral("合约号 = ?"), {ui->TxtHyh->text()})
                     .orderBy({QStringLiteral("id")}));
    if (Adodc1->isEmpty())
        msg::warn(this, QStringLiteral("查无此单，请核实。"));
}

void FrmHzd::deleteLine()
{
    // rowCount covers only the rows read so far, so a single row counts as the last one only when
    // no more can be fetched.
    if (Adodc1->rowCount() == 1 && !Adodc1->canFetchMore())
        ui->CmdDelete->setEnabled(false);
    const int row = Adodc1->currentRow();
    if (row < 0)
        return;
    if (!cc::ui::attempt(this, [&] { store().remove(Adodc1->rowId(row)); }, QStringLiteral("错误")))
        return;
    Adodc1->requery();
}

void FrmHzd::clearAll()
{
    // The emptiness check and the clearing are handed over as callbacks, and the list is read
    // again only if clearWholeList returns true.
    if (clearWholeList(
            this, [this] { return store().isEmpty(); }, [this] { store().clear(); },
            QStringLiteral("确实要清除所有数据吗？")))
        Adodc1->requery();
}

void FrmHzd::printStatement()
{
    const QString number = ui->TxtDh->text().trimmed();
    if (number.isEmpty()) {
        msg::warn(this, QStringLiteral("请手工录入要打印的单号或双击列表中的单号！"));
        return;
    }
    // Prints whatever number the box holds, so an earlier statement can be printed too. No value
    // means the check failed; false means that no statement uses the number.
    const auto used = cc::ui::attempt(this, [&] { return store().numberUsed(number); }, QStringLiteral("错误"));
    if (!used)
        return;
    if (!*used) {
        msg::warn(this, QStringLiteral("此单号尚未启用，请重新录入您要打印的有效单号！"));
        return;
    }
    // Lines typed by hand (no 序号) first, then the imported ones in their order.
    report::printRequest(this, Adodc1->db(), {QStringLiteral("岚峰核账单.rpt"),
                                QStringLiteral("SELECT * FROM 核账单 WHERE 单号 = ? "
                                               "ORDER BY CASE WHEN 序号 IS NULL THEN 0 ELSE 1 END, 序号, id"),
                                {number}});
}

void FrmHzd::editLine(int row)
{
    if (row < 0)
        return;
    // The id and the connection are copied first because close() gives this window up for deletion
    // (WA_DeleteOnClose). Nothing below may use its members, and the dialog is not made its child.
    const QVariant id = Adodc1->rowId(row);
    const Db db = Adodc1->db();
    // The window closes while its line dialog is open and opens afresh after it.
    close();
    FrmRHZD dialog(db, id);
    dialog.exec();
    // Opened afresh; the number box then shows the number of the list's
    // current line (the first) instead of the number just drawn.
    if (auto* again = qobject_cast<FrmHzd*>(windows().open(QStringLiteral("FrmHzd"))))
        again->showCurrentLineNumber();
}

void FrmHzd::showCurrentLineNumber()
{
    const int row = Adodc1->currentRow();
    // With an empty list the box keeps the number just drawn. CurDh is untouched either way, so
    // lines added next still go under the drawn number.
    if (row >= 0)
        ui->TxtDh->setText(Adodc1->value(row, QStringLiteral("单号")).toString().trimmed());
}

#include "sales/FrmDd.h"

#include <QCloseEvent>
#include <QTimer>

#include "core/Clock.h"
#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "core/Numbers.h"
#include "reports/Report.h"
#include "sales/CustomerList.h"
#include "core/SharedState.h"
#include "datacontrols/WheelPaging.h"
#include "ui_FrmDd.h"

using namespace cc;

namespace {
const QString Bucket = QStringLiteral("桶");
}  // namespace

FrmDd::FrmDd(const Session& session, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FrmDd>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->DT1->setDate(clock::today());

    connect(ui->Toolbar1, &DataFormToolbar::exitClicked, this, &QWidget::close);
    connect(ui->Toolbar1, &DataFormToolbar::newClicked, this, &FrmDd::newLine);
    connect(ui->Toolbar1, &DataFormToolbar::deleteClicked, this, &FrmDd::deleteLine);
    connect(ui->Toolbar1, &DataFormToolbar::queryClicked, this, &FrmDd::findOrder);
    connect(ui->Toolbar1, &DataFormToolbar::storeClicked, this, &FrmDd::store);
    connect(ui->Toolbar1, &DataFormToolbar::printClicked, this, &FrmDd::printOrder);

    // Customers on the right, order lines across the bottom.
    Adodc4 = listSource(this, session.db, QStringLiteral("petkh"));
    ui->DataGrid1->setSource(Adodc4);
    showCustomerColumns(ui->DataGrid1);
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmDd::customerPicked);
    // The customer boxes filter the list once typing pauses, off the window's thread.
    customerPause_ = new TypingPause(this, [] {});
    connect(ui->TxtKhbh, &QLineEdit::textChanged, this, [this](const QString& t) {
        customerPause_->typed([this, t] { showCustomers(QStringLiteral("客户编号"), t); });
    });
    connect(ui->TxtKhmc, &QLineEdit::textChanged, this, [this](const QString& t) {
        customerPause_->typed([this, t] { showCustomers(QStringLiteral("公司名称"), t); });
    });
    ui->TxtKhbh->installEventFilter(this);
    ui->TxtKhmc->installEventFilter(this);

    Adodc1 = listSource(this, session.db, QStringLiteral("订单"));
    // An edited line carries its change into its own ledger line, in the same transaction.
    ui->DataGrid2->setSource(Adodc1);
    ui->DataGrid2->setShownColumns(schema::findTable(QStringLiteral("订单"))->columnNames().mid(0, 12));
    ui->DataGrid2->column(QStringLiteral("客户名称")).width(CompanyNameTwips);
    ui->DataGrid2->setEditable(true);
    // A cell edit goes to the store: 数量 and 单价 compute the line's amount
    // and its receivable again, and the ledger line follows the row.
    Adodc1->setCellWriter([](const Db& db, const QVariant& id, const QString& column, const QVariant& value) {
        OrderStore(db).editCell(id, column, value);
    });
    connect(ui->DataGrid2, &DataGrid::rowChanged, this, [this](int row) {
        GridDh = row < 0 ? QString() : Adodc1->value(row, QStringLiteral("单号")).toString().trimmed();
        GridHh = row < 0 ? QString() : Adodc1->value(row, QStringLiteral("货号")).toString().trimmed();
    });
    // The wheel pages the order list until the list first loses the focus.
    ui->DataGrid2->installEventFilter(this);

    // Enter moves on to the next box, as Tab does.
    for (QLineEdit* b : findChildren<QLineEdit*>())
        connect(b, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    connect(ui->TxtHh, &QLineEdit::textChanged, this, &FrmDd::itemTyped);
    connect(ui->TxtHh, &QLineEdit::editingFinished, this, [this] { askAboutRepeat(); });
    connect(ui->Txtsl, &QLineEdit::textChanged, this, &FrmDd::quantityTyped);
    connect(ui->Txtdj, &QLineEdit::textChanged, this, &FrmDd::recomputeAmount);
    connect(ui->TxtDh, &QLineEdit::editingFinished, this, &FrmDd::orderNoLeft);
    // A changed order number is a new question for the repeated item.
    connect(ui->TxtDh, &QLineEdit::textEdited, this, [this] {
        repeatConfirmed_ = false;
        askedItem_.clear();
    });
    ui->TxtNbz->installEventFilter(this);

    showOrderLines({});
    EntryLocked = true;
    Lock_Text();
    WheelPaging::install(this);
}

FrmDd::~FrmDd() = default;

OrderStore FrmDd::orderStore() const { return OrderStore(db()); }

Db FrmDd::db() const { return Adodc1->db(); }

// ---------------------------------------------------------------- boxes

void FrmDd::Set_Empty()
{
    for (QLineEdit* b : {ui->TxtHh, ui->Txtsl, ui->Txtdj, ui->TxtJs, ui->TxtJe})
        b->clear();
}

void FrmDd::Lock_Text()
{
    const bool on = !EntryLocked;
    if (EntryLocked) {
        for (QWidget* w : {static_cast<QWidget*>(ui->TxtDh), static_cast<QWidget*>(ui->TxtKhbh), static_cast<QWidget*>(ui->TxtKhmc)})
            w->setEnabled(false);
    } else if (ui->TxtKhmc->text().isEmpty()) {
        // First line of this opening: the header is still open.
        for (QWidget* w : {static_cast<QWidget*>(ui->TxtDh), static_cast<QWidget*>(ui->TxtKhbh), static_cast<QWidget*>(ui->TxtKhmc),
                           static_cast<QWidget*>(ui->DataGrid1)})
            w->setEnabled(true);
    } else {
        ui->DataGrid1->setEnabled(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->TxtJhdd), static_cast<QWidget*>(ui->DT1), static_cast<QWidget*>(ui->TxtHh),
                       static_cast<QWidget*>(ui->Txtsl), static_cast<QWidget*>(ui->TxtDw), static_cast<QWidget*>(ui->Txtdj),
                       static_cast<QWidget*>(ui->TxtJs), static_cast<QWidget*>(ui->TxtBz), static_cast<QWidget*>(ui->TxtNbz)})
        w->setEnabled(on);
}

void FrmDd::setCustomer(const QString& customerNo, const QString& customerName)
{
    ui->TxtKhbh->setText(customerNo);
    ui->TxtKhmc->setText(customerName);
    ui->TxtJhdd->setFocus();
}

void FrmDd::itemTyped()
{
    // A new item number: the repeat question is asked again for it, and a
    // repeat confirmed for the previous one no longer holds.
    askedItem_.clear();
    if (repeatConfirmed_) {
        repeatConfirmed_ = false;
        ui->TxtDh->setText(repeatBase_);
    }
    const QString item = ui->TxtHh->text().trimmed();
    packing_.reset();
    if (item.isEmpty())
        return;
    try {
        const Db db = Adodc1->db();
        if (item != Bucket) {
            packing_ = packing::find(db, item);
            // With a packing rate the cartons are computed, otherwise typed.
            ui->TxtJs->setEnabled(!(packing_ && packing_->rate != 0));
            if (packing_) {
                ui->TxtDw->setText(packing_->unit.trimmed());
                ui->TxtNbz->setText(packing_->innerPacking.trimmed());
            }
        }
        // Move on only when no longer stored item number begins with what is
        // typed, so A12 can be typed while A1 exists.
        if ((item == Bucket || packing_) && !packing::longerExists(db, item) && ui->TxtHh->hasFocus())
            ui->Txtsl->setFocus();
    } catch (const DbError&) {
        // A lookup that fails while typing only leaves the boxes as they are.
    }
}

bool FrmDd::askAboutRepeat()
{
    const QString item = ui->TxtHh->text().trimmed();
    const QString base = BaseDh.isEmpty() ? (repeatConfirmed_ ? repeatBase_ : ui->TxtDh->text().trimmed()) : BaseDh;
    if (item.isEmpty() || item == Bucket || base.isEmpty() || askedItem_ == item)
        return true;
    askedItem_ = item;
    std::optional<QVariantMap> stored;
    try {
        stored = orderStore().firstLineWithItem(base, item);
    } catch (const DbError&) {
        // Nothing to ask about when the lines cannot be read; storing tells its own failure.
        return true;
    }
    if (!stored)
        return true;
    const QString question = QStringLiteral("此订单内已存在此货号，数量为：") +
                             num::show(stored->value(QStringLiteral("数量")).toDouble()) +
                             stored->value(QStringLiteral("单位")).toString().trimmed() +
                             QStringLiteral("，是否还要继续添加？");
    if (!msg::ask(this, question)) {
        ui->TxtHh->clear();
        ui->Txtsl->clear();
        ui->TxtHh->setFocus();
        // Asked while the focus was leaving the box: take it back once that is done.
        QTimer::singleShot(0, ui->TxtHh, [box = ui->TxtHh] { box->setFocus(); });
        return false;
    }
    repeatConfirmed_ = true;
    repeatBase_ = base;
    ui->TxtDh->setText(base + OrderStore::RepeatSuffix);
    return true;
}

void FrmDd::quantityTyped()
{
    const QString item = ui->TxtHh->text().trimmed();
    if (item == Bucket)
        ui->TxtJs->setText(QStringLiteral("0"));
    else if (!item.isEmpty() && packing_ && packing_->rate != 0)
        ui->TxtJs->setText(num::show(num::val(ui->Txtsl->text().trimmed()) / packing_->rate));
    recomputeAmount();
}

void FrmDd::recomputeAmount()
{
    if (ui->Txtsl->text().trimmed().isEmpty())
        return;
    ui->TxtJe->setText(num::shownAmount(num::val(ui->Txtsl->text().trimmed()), num::val(ui->Txtdj->text().trimmed())));
}

void FrmDd::orderNoLeft()
{
    if (!ui->TxtDh->isEnabled() || repeatConfirmed_)
        return;
    const auto ruled =
        cc::ui::attempt(this, [&] { return orderStore().withYearRule(ui->TxtDh->text()); }, QStringLiteral("错误"));
    if (ruled && *ruled != ui->TxtDh->text())
        ui->TxtDh->setText(*ruled);
}

bool FrmDd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TxtNbz && event->type() == QEvent::FocusIn)
        ui->LabNbz->setText(QStringLiteral("个/") + ui->TxtDw->text().trimmed());
    if ((watched == ui->TxtKhbh || watched == ui->TxtKhmc) && event->type() == QEvent::FocusIn)
        showCustomers({}, {});
    if (watched == ui->DataGrid2 && event->type() == QEvent::FocusOut)
        WheelPaging::remove(this);
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- toolbar

void FrmDd::newLine()
{
    EntryLocked = false;
    Lock_Text();
    Set_Empty();
    repeatConfirmed_ = false;
    askedItem_.clear();
    if (ui->TxtDh->text().isEmpty())
        ui->TxtDh->setFocus();
    else
        ui->TxtHh->setFocus();
    ui->Toolbar1->enterNewState();
}

OrderLineInput FrmDd::typedLine() const
{
    OrderLineInput l;
    l.orderNo = repeatConfirmed_ ? repeatBase_ : ui->TxtDh->text().trimmed();
    l.repeat = repeatConfirmed_;
    l.customerNo = ui->TxtKhbh->text();
    l.customerName = ui->TxtKhmc->text();
    l.place = ui->TxtJhdd->text();
    l.deliveryDate = ui->DT1->date();
    l.itemNo = ui->TxtHh->text();
    l.quantity = ui->Txtsl->text();
    l.unit = ui->TxtDw->text();
    l.price = ui->Txtdj->text();
    l.cartons = ui->TxtJs->text();
    l.innerPacking = ui->TxtNbz->text();
    l.remark = ui->TxtBz->text();
    l.payFirst = ui->Opt2->isChecked();
    return l;
}

QWidget* FrmDd::boxOf(OrderField field) const
{
    switch (field) {
    case OrderField::OrderNo: return ui->TxtDh;
    case OrderField::CustomerName: return ui->TxtKhmc;
    case OrderField::Place: return ui->TxtJhdd;
    case OrderField::ItemNo: return ui->TxtHh;
    case OrderField::Quantity: return ui->Txtsl;
    case OrderField::Price: return ui->Txtdj;
    case OrderField::Cartons: return ui->TxtJs;
    }
    return nullptr;
}

void FrmDd::store()
{
    if (!ui->Toolbar1->isAdding())
        return;
    recomputeAmount();
    if (const auto missing = OrderStore::firstMissing(typedLine())) {
        msg::box(this, OrderStore::missingMessage(*missing),
                 OrderStore::missingIsWarning(*missing) ? msg::Icon::Exclamation : msg::Icon::None);
        boxOf(*missing)->setFocus();
        return;
    }
    if (!askAboutRepeat())
        return;
    // On failure nothing was stored; the typed line stays for another try.
    const auto stored =
        cc::ui::attempt(this, [&] { return orderStore().store(typedLine(), OrderPzh); }, QStringLiteral("错误"));
    if (!stored)
        return;
    OrderPzh = stored->voucher;
    if (BaseDh.isEmpty())
        BaseDh = typedLine().orderNo;
    repeatConfirmed_ = false;
    askedItem_.clear();
    ui->TxtDh->setText(BaseDh);
    ui->Toolbar1->enterStoredState();
    EntryLocked = true;
    Lock_Text();
    showOrderLines(BaseDh);
}

void FrmDd::deleteLine()
{
    const int row = Adodc1->currentRow();
    if (row < 0)
        return;
    // The last line when no second one is listed: read from the rows at
    // hand, never by counting the order's lines.
    const bool lastLine = Adodc1->rowCount() < 2 && !Adodc1->canFetchMore();
    const auto result =
        cc::ui::attempt(this, [&] { return orderStore().deleteLine(Adodc1->rowId(row)); }, QStringLiteral("错误"));
    if (!result)
        return;
    ui->Toolbar1->button(DataFormToolbar::Delete)->setEnabled(!lastLine);
    Adodc1->requery();
    if (*result == OrderStore::DeleteResult::DeletedWithoutLedger)
        msg::box(this, QStringLiteral("生产总账中未发现相关信息！"));
}

void FrmDd::findOrder()
{
    bool ok = false;
    const QString answer = msg::input(this, QStringLiteral("请输入欲查询合同号。"), {}, {}, &ok);
    showOrderLines(ok ? answer : QString());
}

void FrmDd::printOrder()
{
    // The order of the current list line; without one there is no order to print.
    const int row = Adodc1->currentRow();
    if (row < 0)
        return;
    const QString orderNo = Adodc1->value(row, QStringLiteral("单号")).toString().trimmed();
    report::printRequest(this, Adodc1->db(), {QStringLiteral("客户订单.rpt"),
                                QStringLiteral("SELECT * FROM 订单 WHERE 单号 = ? ORDER BY id"), {orderNo}});
}

void FrmDd::showOrderLines(const QString& orderNo)
{
    if (orderNo.isEmpty())
        Adodc1->open(ListQuery::from(QStringLiteral("订单")).orderBy({QStringLiteral("id")}));
    else
        Adodc1->open(ListQuery::from(QStringLiteral("订单"))
                         .where(QStringLiteral("单号 = ?"), {orderNo})
                         .orderBy({QStringLiteral("id")}));
}

void FrmDd::showCustomers(const QString& column, const QString& text)
{
    QVariantList params;
    const QString where = column.isEmpty() ? QString() : Adodc4->db().contains(QStringLiteral("petkh"), column, text, params);
    Adodc4->openLater(ListQuery::from(QStringLiteral("petkh"))
                          .select({QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("id")})
                          .where(where, params));
}

void FrmDd::customerPicked()
{
    // Once the first line is stored the customer of this opening is fixed:
    // the list stays clickable but may not change the locked header.
    const int row = Adodc4->currentRow();
    if (!Adodc4->isOpen() || row < 0 || !ui->TxtKhmc->isEnabled())
        return;
    setCustomer(Adodc4->value(row, QStringLiteral("客户编号")).toString(),
                Adodc4->value(row, QStringLiteral("公司名称")).toString());
}

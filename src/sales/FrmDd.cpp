#include "sales/FrmDd.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>

#include "core/Clock.h"
#include "datacontrols/DataFormToolbar.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/MessageBox.h"
#include "core/Numbers.h"
#include "reports/Report.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"

using namespace cc;

namespace {
const QString Bucket = QStringLiteral("桶");

QLineEdit* box(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
void label(QWidget* parent, const QString& text, int left, int top)
{
    auto* l = new QLabel(text, parent);
    ui::place(l, left, top + 45, 1000, 270);
}
}  // namespace

FrmDd::FrmDd(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDd"));
    setWindowTitle(QStringLiteral("客户订单"));
    setAttribute(Qt::WA_DeleteOnClose);

    Toolbar1 = new DataFormToolbar(this);
    ui::place(Toolbar1, 0, 0, 9000, 420);
    connect(Toolbar1, &DataFormToolbar::exitClicked, this, &QWidget::close);
    connect(Toolbar1, &DataFormToolbar::newClicked, this, &FrmDd::newLine);
    connect(Toolbar1, &DataFormToolbar::deleteClicked, this, &FrmDd::deleteLine);
    connect(Toolbar1, &DataFormToolbar::queryClicked, this, &FrmDd::findOrder);
    connect(Toolbar1, &DataFormToolbar::storeClicked, this, &FrmDd::store);
    connect(Toolbar1, &DataFormToolbar::printClicked, this, &FrmDd::printOrder);

    // Order header on the left.
    const int hl = 120, hb = 1100, hw = 2700;
    TxtDh = box(this, "TxtDh");
    TxtKhbh = box(this, "TxtKhbh");
    TxtKhmc = box(this, "TxtKhmc");
    TxtJhdd = box(this, "TxtJhdd");
    DT1 = new QDateEdit(clock::today(), this);
    DT1->setObjectName(QStringLiteral("DT1"));
    DT1->setCalendarPopup(true);
    DT1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    const QList<QPair<QString, QWidget*>> header = {
        {QStringLiteral("单号"), TxtDh},         {QStringLiteral("客户编号"), TxtKhbh},
        {QStringLiteral("客户名称"), TxtKhmc},   {QStringLiteral("交货地点"), TxtJhdd},
        {QStringLiteral("交货时间"), DT1},
    };
    for (int i = 0; i < header.size(); ++i) {
        label(this, header[i].first, hl, 600 + i * 420);
        ui::place(header[i].second, hb, 600 + i * 420, hw, 330);
    }
    Opt1 = new QRadioButton(QStringLiteral("后付款订单"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt2 = new QRadioButton(QStringLiteral("先付款订单"), this);
    Opt2->setObjectName(QStringLiteral("Opt2"));
    ui::place(Opt1, hl, 2750, 1700, 330);
    ui::place(Opt2, hl + 1800, 2750, 1700, 330);
    Opt1->setChecked(true);

    // Line boxes in the middle.
    const int ll = 4100, lb = 4900, lw = 1900;
    TxtHh = box(this, "TxtHh");
    Txtsl = box(this, "Txtsl");
    TxtDw = box(this, "TxtDw");
    Txtdj = box(this, "Txtdj");
    TxtJs = box(this, "TxtJs");
    TxtNbz = box(this, "TxtNbz");
    TxtJe = box(this, "TxtJe");
    TxtJe->setReadOnly(true);
    TxtBz = box(this, "TxtBz");
    const QList<QPair<QString, QLineEdit*>> lineBoxes = {
        {QStringLiteral("货号"), TxtHh}, {QStringLiteral("数量"), Txtsl}, {QStringLiteral("单位"), TxtDw},
        {QStringLiteral("单价"), Txtdj}, {QStringLiteral("件数"), TxtJs}, {QStringLiteral("内包装"), TxtNbz},
        {QStringLiteral("金额"), TxtJe}, {QStringLiteral("备注"), TxtBz},
    };
    for (int i = 0; i < lineBoxes.size(); ++i) {
        label(this, lineBoxes[i].first, ll, 600 + i * 420);
        ui::place(lineBoxes[i].second, lb, 600 + i * 420, lw, 330);
    }
    LabNbz = new QLabel(QStringLiteral("个/PCS"), this);
    LabNbz->setObjectName(QStringLiteral("LabNbz"));
    ui::place(LabNbz, lb + lw + 60, 600 + 5 * 420 + 45, 1200, 270);

    // Customers on the right, order lines across the bottom.
    Adodc4 = listSource(this, session.db, QStringLiteral("petkh"));
    DataGrid1 = listGrid(this, Adodc4);
    DataGrid1->setShownColumns({QStringLiteral("客户编号"), QStringLiteral("公司名称")});
    DataGrid1->column(QStringLiteral("客户编号")).width(1000);
    DataGrid1->column(QStringLiteral("公司名称")).width(6000);
    // Right of the inner-packing label ("个/" + unit), which must stay readable.
    ui::place(DataGrid1, 8200, 600, 6600, 3300);
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmDd::customerPicked);
    // The customer boxes filter the list once typing pauses, off the window's thread.
    customerPause_ = new TypingPause(this, [] {});
    connect(TxtKhbh, &QLineEdit::textChanged, this, [this](const QString& t) {
        customerPause_->typed([this, t] { showCustomers(QStringLiteral("客户编号"), t); });
    });
    connect(TxtKhmc, &QLineEdit::textChanged, this, [this](const QString& t) {
        customerPause_->typed([this, t] { showCustomers(QStringLiteral("公司名称"), t); });
    });
    TxtKhbh->installEventFilter(this);
    TxtKhmc->installEventFilter(this);

    Adodc1 = listSource(this, session.db, QStringLiteral("订单"));
    // An edited line carries its change into its own ledger line, in the same transaction.
    Adodc1->setAfterCellWrite([](const Db& db, const QVariant& id) { OrderStore(db).copyIntoLedger(id); });
    DataGrid2 = new DataGrid(this);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setSource(Adodc1);
    DataGrid2->setShownColumns(schema::findTable(QStringLiteral("订单"))->columnNames().mid(0, 12));
    DataGrid2->column(QStringLiteral("客户名称")).width(CompanyNameTwips);
    DataGrid2->setEditable(true);
    ui::place(DataGrid2, 0, 4100, 14850, 4350);
    connect(DataGrid2, &DataGrid::rowChanged, this, [this](int row) {
        GridDh = row < 0 ? QString() : Adodc1->value(row, QStringLiteral("单号")).toString().trimmed();
        GridHh = row < 0 ? QString() : Adodc1->value(row, QStringLiteral("货号")).toString().trimmed();
    });
    // The wheel pages the order list until the list first loses the focus.
    DataGrid2->installEventFilter(this);

    // Enter moves on to the next box, as Tab does.
    for (QLineEdit* b : findChildren<QLineEdit*>())
        connect(b, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    connect(TxtHh, &QLineEdit::textChanged, this, &FrmDd::itemTyped);
    connect(TxtHh, &QLineEdit::editingFinished, this, [this] { askAboutRepeat(); });
    connect(Txtsl, &QLineEdit::textChanged, this, &FrmDd::quantityTyped);
    connect(Txtdj, &QLineEdit::textChanged, this, &FrmDd::recomputeAmount);
    connect(TxtDh, &QLineEdit::editingFinished, this, &FrmDd::orderNoLeft);
    // A changed order number is a new question for the repeated item.
    connect(TxtDh, &QLineEdit::textEdited, this, [this] {
        repeatConfirmed_ = false;
        askedItem_.clear();
    });
    TxtNbz->installEventFilter(this);

    resize(ui::px(15000), ui::px(9000));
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
    for (QLineEdit* b : {TxtHh, Txtsl, Txtdj, TxtJs, TxtJe})
        b->clear();
}

void FrmDd::Lock_Text()
{
    const bool on = !EntryLocked;
    if (EntryLocked) {
        for (QWidget* w : {static_cast<QWidget*>(TxtDh), static_cast<QWidget*>(TxtKhbh), static_cast<QWidget*>(TxtKhmc)})
            w->setEnabled(false);
    } else if (TxtKhmc->text().isEmpty()) {
        // First line of this opening: the header is still open.
        for (QWidget* w : {static_cast<QWidget*>(TxtDh), static_cast<QWidget*>(TxtKhbh), static_cast<QWidget*>(TxtKhmc),
                           static_cast<QWidget*>(DataGrid1)})
            w->setEnabled(true);
    } else {
        DataGrid1->setEnabled(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(TxtJhdd), static_cast<QWidget*>(DT1), static_cast<QWidget*>(TxtHh),
                       static_cast<QWidget*>(Txtsl), static_cast<QWidget*>(TxtDw), static_cast<QWidget*>(Txtdj),
                       static_cast<QWidget*>(TxtJs), static_cast<QWidget*>(TxtBz), static_cast<QWidget*>(TxtNbz)})
        w->setEnabled(on);
}

void FrmDd::setCustomer(const QString& customerNo, const QString& customerName)
{
    TxtKhbh->setText(customerNo);
    TxtKhmc->setText(customerName);
    TxtJhdd->setFocus();
}

void FrmDd::itemTyped()
{
    // A new item number: the repeat question is asked again for it, and a
    // repeat confirmed for the previous one no longer holds.
    askedItem_.clear();
    if (repeatConfirmed_) {
        repeatConfirmed_ = false;
        TxtDh->setText(repeatBase_);
    }
    const QString item = TxtHh->text().trimmed();
    packing_.reset();
    if (item.isEmpty())
        return;
    try {
        const Db db = Adodc1->db();
        if (item != Bucket) {
            packing_ = packing::find(db, item);
            // With a packing rate the cartons are computed, otherwise typed.
            TxtJs->setEnabled(!(packing_ && packing_->rate != 0));
            if (packing_) {
                TxtDw->setText(packing_->unit.trimmed());
                TxtNbz->setText(packing_->innerPacking.trimmed());
            }
        }
        // Move on only when no longer stored item number begins with what is
        // typed, so A12 can be typed while A1 exists.
        if ((item == Bucket || packing_) && !packing::longerExists(db, item) && TxtHh->hasFocus())
            Txtsl->setFocus();
    } catch (const DbError&) {
        // A lookup that fails while typing only leaves the boxes as they are.
    }
}

bool FrmDd::askAboutRepeat()
{
    const QString item = TxtHh->text().trimmed();
    const QString base = BaseDh.isEmpty() ? (repeatConfirmed_ ? repeatBase_ : TxtDh->text().trimmed()) : BaseDh;
    if (item.isEmpty() || item == Bucket || base.isEmpty() || askedItem_ == item)
        return true;
    askedItem_ = item;
    std::optional<QVariantMap> stored;
    try {
        stored = orderStore().firstLineWithItem(base, item);
    } catch (const DbError&) {
        return true;
    }
    if (!stored)
        return true;
    const QString question = QStringLiteral("此订单内已存在此货号，数量为：") +
                             num::show(stored->value(QStringLiteral("数量")).toDouble()) +
                             stored->value(QStringLiteral("单位")).toString().trimmed() +
                             QStringLiteral("，是否还要继续添加？");
    if (!msg::ask(this, question)) {
        TxtHh->clear();
        Txtsl->clear();
        TxtHh->setFocus();
        // Asked while the focus was leaving the box: take it back once that is done.
        QTimer::singleShot(0, TxtHh, [box = TxtHh] { box->setFocus(); });
        return false;
    }
    repeatConfirmed_ = true;
    repeatBase_ = base;
    TxtDh->setText(base + OrderStore::RepeatSuffix);
    return true;
}

void FrmDd::quantityTyped()
{
    const QString item = TxtHh->text().trimmed();
    if (item == Bucket)
        TxtJs->setText(QStringLiteral("0"));
    else if (!item.isEmpty() && packing_ && packing_->rate != 0)
        TxtJs->setText(num::show(num::val(Txtsl->text().trimmed()) / packing_->rate));
    recomputeAmount();
}

void FrmDd::recomputeAmount()
{
    if (Txtsl->text().trimmed().isEmpty())
        return;
    TxtJe->setText(num::show(num::val(Txtsl->text().trimmed()) * num::val(Txtdj->text().trimmed())));
}

void FrmDd::orderNoLeft()
{
    if (!TxtDh->isEnabled() || repeatConfirmed_)
        return;
    try {
        const QString ruled = orderStore().withYearRule(TxtDh->text());
        if (ruled != TxtDh->text())
            TxtDh->setText(ruled);
    } catch (const DbError& e) {
        msg::box(this, e.boxText(), msg::Icon::Critical, msg::Buttons::Ok, QStringLiteral("错误"));
    }
}

bool FrmDd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtNbz && event->type() == QEvent::FocusIn)
        LabNbz->setText(QStringLiteral("个/") + TxtDw->text().trimmed());
    if ((watched == TxtKhbh || watched == TxtKhmc) && event->type() == QEvent::FocusIn)
        showCustomers({}, {});
    if (watched == DataGrid2 && event->type() == QEvent::FocusOut)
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
    if (TxtDh->text().isEmpty())
        TxtDh->setFocus();
    else
        TxtHh->setFocus();
    Toolbar1->enterNewState();
}

OrderLineInput FrmDd::typedLine() const
{
    OrderLineInput l;
    l.orderNo = repeatConfirmed_ ? repeatBase_ : TxtDh->text().trimmed();
    l.repeat = repeatConfirmed_;
    l.customerNo = TxtKhbh->text();
    l.customerName = TxtKhmc->text();
    l.place = TxtJhdd->text();
    l.deliveryDate = DT1->date();
    l.itemNo = TxtHh->text();
    l.quantity = Txtsl->text();
    l.unit = TxtDw->text();
    l.price = Txtdj->text();
    l.cartons = TxtJs->text();
    l.innerPacking = TxtNbz->text();
    l.remark = TxtBz->text();
    l.payFirst = Opt2->isChecked();
    return l;
}

QWidget* FrmDd::boxOf(OrderField field) const
{
    switch (field) {
    case OrderField::OrderNo: return TxtDh;
    case OrderField::CustomerName: return TxtKhmc;
    case OrderField::Place: return TxtJhdd;
    case OrderField::ItemNo: return TxtHh;
    case OrderField::Quantity: return Txtsl;
    case OrderField::Price: return Txtdj;
    case OrderField::Cartons: return TxtJs;
    }
    return nullptr;
}

void FrmDd::store()
{
    if (!Toolbar1->isAdding())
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
    OrderStore::Stored stored;
    try {
        stored = orderStore().store(typedLine(), OrderPzh);
    } catch (const DbError& e) {
        // Nothing was stored; the typed line stays for another try.
        msg::box(this, e.boxText(), msg::Icon::Critical, msg::Buttons::Ok, QStringLiteral("错误"));
        return;
    }
    OrderPzh = stored.voucher;
    if (BaseDh.isEmpty())
        BaseDh = typedLine().orderNo;
    repeatConfirmed_ = false;
    askedItem_.clear();
    TxtDh->setText(BaseDh);
    Toolbar1->enterStoredState();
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
    OrderStore::DeleteResult result;
    try {
        result = orderStore().deleteLine(Adodc1->rowId(row));
    } catch (const DbError& e) {
        msg::box(this, e.boxText(), msg::Icon::Critical, msg::Buttons::Ok, QStringLiteral("错误"));
        return;
    }
    Toolbar1->button(DataFormToolbar::Delete)->setEnabled(!lastLine);
    Adodc1->requery();
    if (result == OrderStore::DeleteResult::DeletedWithoutLedger)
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
    if (!Adodc4->isOpen() || row < 0 || !TxtKhmc->isEnabled())
        return;
    setCustomer(Adodc4->value(row, QStringLiteral("客户编号")).toString(),
                Adodc4->value(row, QStringLiteral("公司名称")).toString());
}

void FrmDd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sizes that come out negative (a minimised window) are skipped.
    const int w1 = width() - DataGrid1->x() - ui::px(150);
    if (w1 > 0)
        DataGrid1->resize(w1, DataGrid1->height());
    const int w2 = width() - ui::px(150), h2 = height() - DataGrid2->y() - ui::px(550);
    if (w2 > 0 && h2 > 0)
        DataGrid2->resize(w2, h2);
}


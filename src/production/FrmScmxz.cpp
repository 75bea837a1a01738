/*
 * Records processing work or stock use against one order line, which postLine() hands over. From
 * there the boxes drive one another through their change signals: item and step bring a default
 * unit, factor and price, the unit settles the factor, and the quantity is converted and held to a
 * limit. The household text decides whether households or stock are listed. SaveMx() gathers the
 * boxes into one entry, lets the store check and write it, and lists what this window has stored
 * so far. Since setText() sets off the same rules as typing, the order in which boxes are filled
 * matters.
 */
#include "production/FrmScmxz.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>

#include "core/Numbers.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "production/FrmJgxq.h"
#include "ui_FrmScmxz.h"

using namespace cc;

namespace {
// The remark each step puts after the item number.
const QStringList StepRemarks = {QStringLiteral("加工"), QStringLiteral("打包装"), QString(),
                                 QStringLiteral("附件加工"), QStringLiteral("包装材料")};
}  // namespace

FrmScmxz::FrmScmxz(const Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      session_(session),
      ui(std::make_unique<Ui::FrmScmxz>())
{
    ui->setupUi(this);
    // Taken right after setupUi(), while the window still has the form's own size; sizeHint() uses
    // it as the lower bound.
    formSize_ = size();
    setAttribute(Qt::WA_DeleteOnClose);

    const QList<QPair<int, QString>> tools = {{Exit, QStringLiteral("退出")},  {New, QStringLiteral("新增")},
                                              {Delete, QStringLiteral("删除")}, {Modify, QStringLiteral("修改")},
                                              {Store, QStringLiteral("存储")}, {Print, QStringLiteral("打印")}};
    // The same index keys buttons_ and names the action, so handlers and setStoredState() do not
    // depend on the order of the toolbar.
    for (const auto& [index, caption] : tools) {
        if (index == New)
            ui->Toolbar1->addSeparator();
        QAction* a = ui->Toolbar1->addAction(caption);
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        buttons_[index] = a;
    }
    connect(buttons_[Exit], &QAction::triggered, this, &QWidget::close);
    connect(buttons_[New], &QAction::triggered, this, [this] {
        AddNewMx();
        setStoredState(false);
    });
    connect(buttons_[Store], &QAction::triggered, this, &FrmScmxz::SaveMx);

    Opt[0] = ui->Opt1;
    Opt[1] = ui->Opt2;
    Opt[2] = ui->Opt3;
    Opt[3] = ui->Opt4;
    Opt[4] = ui->Opt5;
    // The position of a button is also the index into production::Steps and StepRemarks, so all
    // three must keep the same order.
    for (int i = 0; i < 5; ++i)
        connect(Opt[i], &QRadioButton::clicked, this, [this, i] { stepChosen(i); });
    ui->TxtPm->hide();
    // The older voucher path: in the form, never shown.
    ui->Check1->hide();
    ui->CmdSave->hide();
    connect(ui->CmdSave, &QPushButton::clicked, this, &FrmScmxz::SaveMx);

    Adodc2 = listSource(this, session.db, QStringLiteral("日常生产信息"));
    ui->DataGrid1->setSource(Adodc2);
    ui->DataGrid1->setShownColumns({QStringLiteral("货号"), QStringLiteral("单位"), QStringLiteral("单价"),
                                    QStringLiteral("提成"), QStringLiteral("加工户"), QStringLiteral("备注")});
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmScmxz::householdPicked);

    AdoKC = listSource(this, session.db, QStringLiteral("库存表"));
    ui->DGKC->setSource(AdoKC);
    ui->DGKC->setShownColumns({QStringLiteral("代号"), QStringLiteral("品名"), QStringLiteral("现存数量"),
                               QStringLiteral("单位"), QStringLiteral("已用数量"), QStringLiteral("主管"),
                               QStringLiteral("备注"), QStringLiteral("ID")});
    ui->DGKC->hide();
    connect(ui->DGKC, &DataGrid::rowDoubleClicked, this, &FrmScmxz::stockPicked);

    Adodc1 = listSource(this, session.db, QStringLiteral("生产明细账"));
    ui->DataGrid2->setSource(Adodc1);
    ui->DataGrid2->setShownColumns({QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("货号"),
                                    QStringLiteral("订单数量"), QStringLiteral("加工户"), QStringLiteral("加工数量"),
                                    QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("是否开单"),
                                    QStringLiteral("备注"), QStringLiteral("凭证号"), QStringLiteral("id")});

    connect(ui->TxtSl, &QLineEdit::textChanged, this, &FrmScmxz::quantityTyped);
    connect(ui->TxtDw, &QLineEdit::textChanged, this, &FrmScmxz::unitTyped);
    connect(ui->TxtDwhs, &QLineEdit::textChanged, this, &FrmScmxz::factorTyped);
    connect(ui->TxtJgh, &QLineEdit::textChanged, this, &FrmScmxz::householdTyped);
    connect(ui->TxtPm, &QLineEdit::textChanged, this, &FrmScmxz::stockTyped);
    connect(ui->TxtHh, &QLineEdit::textChanged, this, &FrmScmxz::itemDefaults);
    connect(ui->CmdXq, &QPushButton::clicked, this, [this] {
        ui::showModal(new FrmJgxq(ui->TxtDh->text().trimmed(), ui->TxtHh->text(), session_, this));
    });
    ui->TxtPm->installEventFilter(this);
    ui->TxtTc->installEventFilter(this);
    ui->TxtBz->installEventFilter(this);

    // A condition that is never true opens the ledger list without rows; showEntries() replaces
    // the query after the first save.
    Adodc1->open(ListQuery::from(QStringLiteral("生产明细账")).where(QStringLiteral("1 = 0")));
    AddNewMx();
    setStoredState(false);
    WheelPaging::install(this);
}

FrmScmxz::~FrmScmxz() = default;

// Built from the scrolled content and not from the scroll area, with room added for the toolbar
// and the vertical scroll bar. expandedTo() takes the larger value in each direction: a sum of 700
// by 500 against a form of 800 by 400 gives 800 by 500.
QSize FrmScmxz::sizeHint() const
{
    QSize whole = ui->content->sizeHint();
    whole.rheight() += ui->Toolbar1->sizeHint().height();
    whole.rwidth() += ui->scroll->verticalScrollBar()->sizeHint().width();
    return whole.expandedTo(formSize_);
}

ProductionStore FrmScmxz::store() const { return ProductionStore(Adodc1->db()); }

QString FrmScmxz::orderUnit() const { return orderUnit_; }

// Stock mode is not a stored flag. It is read from the household box on each call, so it changes
// as soon as the text becomes or stops being the stock word.
bool FrmScmxz::stockMode() const { return ui->TxtJgh->text().trimmed() == production::Stock; }

void FrmScmxz::postLine(const QString& orderNo, const QString& itemNo, const QString& unit, double quantity,
                        const QString& innerPacking)
{
    ui->TxtDh->setText(orderNo);
    // A changed item text runs itemDefaults() at once, so the lists are read and the step's
    // default unit, factor and price are filled in before the next line runs.
    ui->TxtHh->setText(itemNo);
    // Defaults brought in by the item box above were still fitted to the previous order unit. That
    // is why the unit rule runs once more at the end, with this one.
    orderUnit_ = unit.trimmed();
    orderQuantity_ = quantity;
    ui->TxtDds->setText(num::show(quantity));
    ui->TxtBz->setPlainText(itemNo.trimmed() + QStringLiteral("加工"));
    // A blank inner packing leaves its box as it was.
    if (!innerPacking.trimmed().isEmpty())
        ui->TxtNbz->setText(innerPacking);
    // What activation does: the unit rule with this line's order unit.
    ui->LabDW1->setText(orderUnit());
    applyUnitRule(true);
}

void FrmScmxz::Lock_Text()
{
    for (QWidget* w : {static_cast<QWidget*>(ui->TxtJgh), static_cast<QWidget*>(ui->TxtSl), static_cast<QWidget*>(ui->TxtDj),
                       static_cast<QWidget*>(ui->Check1), static_cast<QWidget*>(ui->TxtBz)})
        w->setEnabled(!locked_);
}

void FrmScmxz::AddNewMx()
{
    locked_ = false;
    Lock_Text();
    // Only the quantity is emptied: order, household, unit and price stay in place for the next
    // line.
    ui->TxtSl->clear();
}

// New and Store are opposites, so after a save the same entry cannot be stored again until New is
// pressed. Delete, Modify and Print are off in both states.
void FrmScmxz::setStoredState(bool stored)
{
    buttons_[New]->setEnabled(stored);
    buttons_[Store]->setEnabled(!stored);
    for (int b : {Delete, Modify, Print})
        buttons_[b]->setEnabled(false);
}

// ---------------------------------------------------------------- defaults and units

void FrmScmxz::itemDefaults()
{
    // Lists only: entering the stock item box would empty the item picked.
    showHouseholds();
    applyStepDefault();
}

void FrmScmxz::applyStepDefault()
{
    std::optional<QVariantMap> d;
    try {
        d = store().stepDefault(ui->TxtHh->text(), step_);
    } catch (const DbError&) {
        return;  // a default only: one that cannot be read leaves the boxes as they are, untold
    }
    if (!d)
        return;
    // The unit goes first because its change signal runs unitTyped(), which sets the factor and
    // perhaps the price. Written afterwards, the step's own values win: for 打 without a unit
    // default the factor becomes 12, and a step factor of 10 then replaces it. If 打 is also the
    // order unit, the factor is held at 1 instead.
    ui->TxtDw->setText(d->value(QStringLiteral("生产单位")).toString().trimmed());
    ui->TxtDwhs->setText(num::show(d->value(QStringLiteral("单位换算")).toDouble()));
    ui->TxtDj->setText(num::show(d->value(QStringLiteral("生产单价")).toDouble()));
}

void FrmScmxz::stepChosen(int index)
{
    // Set before anything else, because the default and the limit are both looked up by step_.
    step_ = production::Steps[index];
    // For item A12, index 1 gives the remark "A12打包装"; index 2 has no text of its own and leaves
    // just "A12".
    ui->TxtBz->setPlainText(ui->TxtHh->text().trimmed() + StepRemarks[index]);
    applyStepDefault();
    // 加工, 包装 and 其它 are held to the limit again for the quantity typed.
    if (index <= 2)
        quantityTyped();
    // Taking the focus makes the event filter move the cursor to the end, so typing continues
    // after the prepared text.
    ui->TxtBz->setFocus();
}

// A stored default for item and unit supplies both factor and price. Without one only the factor
// changes, to 12 for 打 and to empty for other units, and the price stays.
void FrmScmxz::unitTyped()
{
    std::optional<QVariantMap> d;
    try {
        d = store().unitDefault(ui->TxtHh->text(), ui->TxtDw->text());
    } catch (const DbError&) {
        // a default only: one that cannot be read falls back to the unit's own rule, untold
    }
    if (d) {
        ui->TxtDwhs->setText(num::show(d->value(QStringLiteral("单位换算")).toDouble()));
        ui->TxtDj->setText(num::show(d->value(QStringLiteral("生产单价")).toDouble()));
    } else {
        ui->TxtDwhs->setText(ui->TxtDw->text().trimmed() == QStringLiteral("打") ? QStringLiteral("12") : QString());
    }
    // The rule has the last word on the factor: if 打 is the order unit as well, the 12 set above
    // ends up as 1.
    applyUnitRule(true);
}

// Equal units need no conversion, so the factor is forced to 1. Different units are labelled as
// order unit per typed unit: 个 and 打 give "个/打". With switchBox false, as factorTyped() calls it,
// the factor box is neither enabled nor disabled while it is being edited.
void FrmScmxz::applyUnitRule(bool switchBox)
{
    const QString unit = ui->TxtDw->text().trimmed();
    const QString order = orderUnit();
    if (unit == order) {
        ui->LabHsDw->setText(order);
        ui->LabDw2->setText(order);
        if (switchBox)
            ui->TxtDwhs->setEnabled(false);
        if (ui->TxtDwhs->text() != QStringLiteral("1"))
            ui->TxtDwhs->setText(QStringLiteral("1"));
    } else {
        if (switchBox)
            ui->TxtDwhs->setEnabled(true);
        ui->LabHsDw->setText(order + QLatin1Char('/') + unit);
        ui->LabDw2->setText(unit);
    }
}

void FrmScmxz::factorTyped()
{
    if (settingFactor_)
        return;
    // applyUnitRule() may put 1 into the factor box, which emits the same signal again. The flag
    // makes that nested call return at once.
    settingFactor_ = true;
    applyUnitRule(false);
    settingFactor_ = false;
    // Worked out after the rule, from the factor as it then stands, which may no longer be the one
    // typed.
    ui->TxtHjsl->setText(production::conversionTotalText(ui->TxtSl->text(), ui->TxtDwhs->text()));
}

// ---------------------------------------------------------------- quantity and limit

void FrmScmxz::quantityTyped()
{
    // Written before the check for an empty box, so that clearing the quantity also resets the
    // total. The limit check below reads the total back from this box.
    ui->TxtHjsl->setText(production::conversionTotalText(ui->TxtSl->text(), ui->TxtDwhs->text()));
    if (ui->TxtSl->text().isEmpty())
        return;  // an emptied box: a total of 0 passes every rule
    // The result has two layers: checked is empty when the call failed, which attempt() has
    // reported, and *checked is empty when the limit allows the quantity.
    const auto checked = cc::ui::attempt(
        this,
        [&] {
            return store().limitRefusal(ui->TxtDh->text(), ui->TxtHh->text(), step_, orderQuantity_, orderUnit(),
                                        num::val(ui->TxtHjsl->text()));
        },
        QStringLiteral("错误"));
    if (!checked)
        return;
    if (const std::optional<QString>& refusal = *checked) {
        // The refusal text decides whether the box is emptied before or after the message. Either
        // way clear() enters this method again with an empty box, which resets the total and
        // returns.
        const bool nothingStored = *refusal == production::firstLimitMessage(step_);
        if (nothingStored)
            ui->TxtSl->clear();
        msg::box(this, *refusal);
        if (!nothingStored)
            ui->TxtSl->clear();
        return;
    }
    if (!stockMode())
        return;
    if (ui->TxtPm->text().isEmpty()) {
        msg::info(this, QStringLiteral("请先输入库存品名！"));
        ui->TxtPm->setFocus();
        return;
    }
    const int row = AdoKC->currentRow();
    // The typed quantity is compared, not the converted total: with 40 in stock, 40 passes and 41
    // is refused. Without a current stock row nothing is compared here, and SaveMx() still handles
    // a NotEnoughStock answer from the store.
    if (row >= 0 && num::val(ui->TxtSl->text()) > AdoKC->value(row, QStringLiteral("现存数量")).toDouble()) {
        msg::box(this, QStringLiteral("现存数量不够所需！"));
        ui->TxtSl->clear();
    }
}

// ---------------------------------------------------------------- households and stock

void FrmScmxz::householdTyped()
{
    showHouseholds();
    // The focus moves only when the household text itself changes. The event filter empties the
    // stock name box on entry, so a fresh search begins.
    if (stockMode())
        ui->TxtPm->setFocus();
}

// Switches between two layouts. A household shows the household grid with price and commission;
// stock shows the stock grid and the name box. Label5 serves both, as the caption of the price or
// of the stock name.
void FrmScmxz::showHouseholds()
{
    const bool stock = stockMode();
    ui->DataGrid1->setVisible(!stock);
    ui->DGKC->setVisible(stock);
    ui->TxtPm->setVisible(stock);
    for (QWidget* w : {static_cast<QWidget*>(ui->TxtDj), static_cast<QWidget*>(ui->LabDw2), static_cast<QWidget*>(ui->Label12),
                       static_cast<QWidget*>(ui->TxtTc), static_cast<QWidget*>(ui->LabDw3)})
        w->setVisible(!stock);
    ui->Label5->setText(stock ? QStringLiteral("品  名") : QStringLiteral("单  价"));
    if (stock) {
        // The stock grid is filled by its own search, and the household query below is left out.
        stockTyped();
        return;
    }
    QVariantList params;
    // Within the item: its index finds the few rows, compared as they are.
    const QString byHousehold = Adodc2->db().contains(QStringLiteral("加工户"), ui->TxtJgh->text().trimmed(), params);
    Adodc2->open(ListQuery::from(QStringLiteral("日常生产信息"))
                     .select(QStringLiteral("货号, 单位, 单价, 提成, 加工户, 主管, 备注").split(QStringLiteral(", ")))
                     .distinct()
                     .where(QStringLiteral("货号 = ?"), {ui->TxtHh->text()})
                     .where(byHousehold, params));
}

void FrmScmxz::householdPicked()
{
    const int row = Adodc2->currentRow();
    if (row < 0)
        return;
    auto text = [&](const char* c) { return Adodc2->value(row, QString::fromUtf8(c)).toString().trimmed(); };
    auto number = [&](const char* c) {
        const QVariant v = Adodc2->value(row, QString::fromUtf8(c));
        // A null price or commission gives an empty box, so it is not mistaken for a stored 0.
        return v.isNull() ? QString() : num::show(v.toDouble());
    };
    // The values are copied out before the first box is set. Setting the household box runs
    // householdTyped(), which opens Adodc2 again with a new filter, and the row number would then
    // no longer point to the picked line.
    const QString household = text("加工户"), price = number("单价"), unit = text("单位"),
                  commission = number("提成"), remark = text("备注");
    ui->TxtJgh->setText(household);
    ui->TxtDj->setText(price);
    ui->TxtDw->setText(unit);
    ui->TxtTc->setText(commission);
    ui->TxtBz->setPlainText(remark);
    ui->TxtSl->setFocus();
}

void FrmScmxz::stockTyped()
{
    QVariantList params;
    const Db db = AdoKC->db();
    const QString text = ui->TxtPm->text();
    // Both calls fill the same params list, so the conditions must be joined in the order they
    // were built: name first, then code.
    const QString byName = db.contains(QStringLiteral("库存表"), QStringLiteral("品名"), text, params);
    const QString byCode = db.contains(QStringLiteral("库存表"), QStringLiteral("代号"), text, params);
    AdoKC->open(ListQuery::from(QStringLiteral("库存表"))
                    .where(byName + QStringLiteral(" OR ") + byCode, params)
                    .orderBy({db.id(QStringLiteral("ID"))}));
}

void FrmScmxz::stockPicked()
{
    const int row = AdoKC->currentRow();
    if (row < 0)
        return;
    // Setting the name runs stockTyped(), so the stock list is read again, filtered by the picked
    // name.
    ui->TxtPm->setText(AdoKC->value(row, QStringLiteral("品名")).toString().trimmed());
    ui->TxtSl->setFocus();
}

bool FrmScmxz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TxtPm && event->type() == QEvent::FocusIn)
        ui->TxtPm->clear();
    if (watched == ui->TxtPm && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter picks the item without the mouse once the search has left exactly one row. That
        // row is made current first because stockPicked() works on the current row, and returning
        // true keeps the key from the box.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && AdoKC->count() == 1) {
            AdoKC->setCurrentRow(0);
            stockPicked();
            return true;
        }
    }
    // The unit beside the commission is copied when its box is entered, so it follows the unit
    // shown for the price at that moment.
    if (watched == ui->TxtTc && event->type() == QEvent::FocusIn)
        ui->LabDw3->setText(ui->LabDw2->text());
    if (watched == ui->TxtBz && event->type() == QEvent::FocusIn)
        ui->TxtBz->moveCursor(QTextCursor::End);
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- save

DetailEntry FrmScmxz::typedEntry() const
{
    DetailEntry e;
    e.orderNo = ui->TxtDh->text();
    e.itemNo = ui->TxtHh->text();
    e.orderQuantity = orderQuantity_;
    e.orderUnit = orderUnit();
    e.household = ui->TxtJgh->text();
    // The quantity goes in as typed, with its unit and factor beside it. The converted total on
    // the window is not passed on.
    e.quantity = ui->TxtSl->text();
    e.unit = ui->TxtDw->text();
    e.price = ui->TxtDj->text();
    e.commission = ui->TxtTc->text();
    e.factor = ui->TxtDwhs->text();
    e.remark = ui->TxtBz->toPlainText();
    e.step = step_;
    e.stockItem = ui->TxtPm->text();
    return e;
}

// A new DetailField needs its own case here: SaveMx() sets the focus on the returned box without
// testing for null.
QWidget* FrmScmxz::boxOf(DetailField field) const
{
    switch (field) {
    case DetailField::Household: return ui->TxtJgh;
    case DetailField::Quantity: return ui->TxtSl;
    case DetailField::Price: return ui->TxtDj;
    case DetailField::Factor: return ui->TxtDwhs;
    case DetailField::Commission: return ui->TxtTc;
    }
    return nullptr;
}

void FrmScmxz::SaveMx()
{
    // The hidden CmdSave is connected here too, so the state of the toolbar button is what keeps
    // an entry from being stored twice.
    if (!buttons_[Store]->isEnabled())
        return;
    const DetailEntry e = typedEntry();
    // Only the first gap is reported, and the focus goes to its box. This comes before any call
    // that needs the database connection.
    if (const auto missing = ProductionStore::firstMissing(e)) {
        msg::box(this, ProductionStore::missingMessage(*missing));
        boxOf(*missing)->setFocus();
        return;
    }
    // A failure stores nothing; the window stays as it was.
    const ProductionStore s = store();
    const auto repeat = cc::ui::attempt(this, [&] { return s.firstRepeat(e); }, QStringLiteral("错误"));
    // No value is a failed check and ends the save. A repeat that was found needs the user's yes,
    // and when there is none the save goes on without a question.
    if (!repeat || (*repeat && !msg::ask(this, ProductionStore::repeatQuestion(e, **repeat))))
        return;
    const auto stored = cc::ui::attempt(this, [&] { return s.store(e); }, QStringLiteral("错误"));
    if (!stored)
        return;
    const ProductionStore::Result& r = *stored;
    // The refusals return before setStoredState(), so Store stays enabled and the entry can be
    // corrected and sent again. Only a refused limit empties the quantity; the others keep what
    // was typed.
    switch (r.outcome) {
    case ProductionStore::Outcome::LimitRefused:
        msg::box(this, r.message);
        ui->TxtSl->clear();
        return;
    case ProductionStore::Outcome::NoStockItem:
        msg::warn(this, r.message);
        ui->TxtPm->setFocus();
        return;
    case ProductionStore::Outcome::NotEnoughStock:
        msg::warn(this, r.message);
        ui->TxtSl->setFocus();
        return;
    case ProductionStore::Outcome::Invalid:
        msg::box(this, r.message);
        return;
    case ProductionStore::Outcome::Stored:
        break;
    }
    // The id must be in the list before showEntries() builds its query from it. itemDefaults()
    // then reads the household or stock list again and puts the step's defaults back.
    storedIds_ << r.id;
    showEntries();
    itemDefaults();
    setStoredState(true);
    // The older voucher path (ui->Check1, never shown) opens nothing until the
    // voucher splash exists.
}

void FrmScmxz::showEntries()
{
    // One placeholder is made for each stored id: three ids give "id IN (?,?,?)". At least one id
    // is needed for a valid list, which holds because SaveMx() adds one before calling.
    QStringList marks;
    for (int i = 0; i < storedIds_.size(); ++i)
        marks << QStringLiteral("?");
    Adodc1->open(ListQuery::from(QStringLiteral("生产明细账"))
                     .where(QStringLiteral("id IN (%1)").arg(marks.join(QLatin1Char(','))), storedIds_)
                     .orderBy({QStringLiteral("id")}));
}

// ---------------------------------------------------------------- window

void FrmScmxz::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This event comes when the window loses activation as well, so isActiveWindow() limits the
    // work to becoming active. The window is centred again each time.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ui::centre(this);
        ui->LabDW1->setText(orderUnit());
        applyUnitRule(true);
    }
}

void FrmScmxz::closeEvent(QCloseEvent* event)
{
    // Nothing here asks or refuses, so the signal goes out on each close event, before the base
    // class handles it.
    emit closed();
    QWidget::closeEvent(event);
}

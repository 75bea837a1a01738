#include "production/FrmScmxz.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include "core/Numbers.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "production/FrmJgxq.h"

using namespace cc;

namespace {
QLineEdit* box(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}
QLabel* unitLabel(QWidget* parent, const char* name)
{
    QLabel* l = label(parent, {}, name);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}
// The remark each step puts after the item number.
const QStringList StepRemarks = {QStringLiteral("加工"), QStringLiteral("打包装"), QString(),
                                 QStringLiteral("附件加工"), QStringLiteral("包装材料")};
}  // namespace

FrmScmxz::FrmScmxz(const Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session)
{
    setObjectName(QStringLiteral("FrmScmxz"));
    setWindowTitle(QStringLiteral("生产明细账"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::px(13560), ui::px(9705));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    ui::place(Toolbar1, 0, 0, 9000, 420);
    const QList<QPair<int, QString>> tools = {{Exit, QStringLiteral("退出")},  {New, QStringLiteral("新增")},
                                              {Delete, QStringLiteral("删除")}, {Modify, QStringLiteral("修改")},
                                              {Store, QStringLiteral("存储")}, {Print, QStringLiteral("打印")}};
    for (const auto& [index, caption] : tools) {
        if (index == New)
            Toolbar1->addSeparator();
        QAction* a = Toolbar1->addAction(caption);
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        buttons_[index] = a;
    }
    connect(buttons_[Exit], &QAction::triggered, this, &QWidget::close);
    connect(buttons_[New], &QAction::triggered, this, [this] {
        AddNewMx();
        setStoredState(false);
    });
    connect(buttons_[Store], &QAction::triggered, this, &FrmScmxz::SaveMx);

    TxtDh = box(this, "TxtDh");
    TxtHh = box(this, "TxtHh");
    TxtDds = box(this, "TxtDds");
    TxtJgh = box(this, "TxtJgh");
    TxtNbz = box(this, "TxtNbz");
    TxtSl = box(this, "TxtSl");
    TxtDw = box(this, "TxtDw");
    TxtDwhs = box(this, "TxtDwhs");
    TxtDj = box(this, "TxtDj");
    TxtPm = box(this, "TxtPm");
    TxtTc = box(this, "TxtTc");
    TxtHjsl = box(this, "TxtHjsl");
    TxtBz = new QPlainTextEdit(this);
    TxtBz->setObjectName(QStringLiteral("TxtBz"));
    for (QWidget* w : {TxtDh, TxtHh, TxtDds, TxtHjsl})
        w->setEnabled(false);
    LabDW1 = unitLabel(this, "LabDW1");
    LabDw2 = unitLabel(this, "LabDw2");
    LabDw3 = unitLabel(this, "LabDw3");
    LabHsDw = unitLabel(this, "LabHsDw");
    Label5 = label(this, QStringLiteral("单  价"), "Label5");
    Label12 = label(this, QStringLiteral("提  成"), "Label12");

    // Boxes on the left, two columns.
    struct Row {
        QString caption;
        QWidget* box;
        QLabel* unit;
        QLabel* own;
    };
    const QList<Row> rows = {
        {QStringLiteral("单  号"), TxtDh, nullptr, nullptr},   {QStringLiteral("货  号"), TxtHh, nullptr, nullptr},
        {QStringLiteral("订单数"), TxtDds, LabDW1, nullptr},   {QStringLiteral("加工户"), TxtJgh, nullptr, nullptr},
        {QStringLiteral("内包装"), TxtNbz, nullptr, nullptr},  {QStringLiteral("数  量"), TxtSl, nullptr, nullptr},
        {QStringLiteral("单  位"), TxtDw, nullptr, nullptr},   {QStringLiteral("单位换算"), TxtDwhs, LabHsDw, nullptr},
        {QString(), TxtDj, LabDw2, Label5},                   {QString(), TxtTc, LabDw3, Label12},
        {QStringLiteral("换算合计"), TxtHjsl, nullptr, nullptr},
    };
    for (int i = 0; i < rows.size(); ++i) {
        const int top = 600 + i * 400;
        QLabel* l = rows[i].own ? rows[i].own : label(this, rows[i].caption);
        ui::place(l, 120, top + 45, 1000, 270);
        ui::place(rows[i].box, 1150, top, 2200, 330);
        if (rows[i].unit)
            ui::place(rows[i].unit, 3400, top + 45, 1500, 270);
    }
    ui::place(TxtPm, 1150, 600 + 8 * 400, 2200, 330);
    TxtPm->hide();
    label(this, QStringLiteral("备  注"))->setGeometry(ui::twipsRect(120, 5045, 1000, 270));
    ui::place(TxtBz, 1150, 5000, 3750, 700);

    auto* frame = new QGroupBox(QStringLiteral("生产流程："), this);
    ui::place(frame, 5000, 600, 1700, 2400);
    for (int i = 0; i < 5; ++i) {
        Opt[i] = new QRadioButton(production::Steps[i], frame);
        Opt[i]->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        ui::place(Opt[i], 150, 300 + i * 400, 1400, 330);
        connect(Opt[i], &QRadioButton::clicked, this, [this, i] { stepChosen(i); });
    }
    Opt[0]->setChecked(true);

    CmdXq = new QPushButton(QStringLiteral("查看加工详情"), this);
    CmdXq->setObjectName(QStringLiteral("CmdXq"));
    ui::place(CmdXq, 5000, 3200, 1700, 420);
    // The older voucher path: built hidden, never shown.
    Check1 = new QCheckBox(QStringLiteral("是否开单"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->hide();
    CmdSave = new QPushButton(QStringLiteral("存储"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdSave->hide();
    connect(CmdSave, &QPushButton::clicked, this, &FrmScmxz::SaveMx);

    Adodc2 = listSource(this, session.db, QStringLiteral("日常生产信息"));
    DataGrid1 = listGrid(this, Adodc2);
    DataGrid1->setShownColumns({QStringLiteral("货号"), QStringLiteral("单位"), QStringLiteral("单价"),
                                QStringLiteral("提成"), QStringLiteral("加工户"), QStringLiteral("备注")});
    ui::place(DataGrid1, 6900, 600, 6500, 5100);
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmScmxz::householdPicked);

    AdoKC = listSource(this, session.db, QStringLiteral("库存表"));
    DGKC = listGrid(this, AdoKC, QStringLiteral("DGKC"));
    DGKC->setShownColumns({QStringLiteral("代号"), QStringLiteral("品名"), QStringLiteral("现存数量"), QStringLiteral("单位"),
                           QStringLiteral("已用数量"), QStringLiteral("主管"), QStringLiteral("备注"), QStringLiteral("ID")});
    ui::place(DGKC, 6900, 600, 6500, 5100);
    DGKC->hide();
    connect(DGKC, &DataGrid::rowDoubleClicked, this, &FrmScmxz::stockPicked);

    Adodc1 = listSource(this, session.db, QStringLiteral("生产明细账"));
    DataGrid2 = listGrid(this, Adodc1, QStringLiteral("DataGrid2"));
    DataGrid2->setShownColumns({QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("货号"),
                                QStringLiteral("订单数量"), QStringLiteral("加工户"), QStringLiteral("加工数量"),
                                QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("是否开单"),
                                QStringLiteral("备注"), QStringLiteral("凭证号"), QStringLiteral("id")});
    ui::place(DataGrid2, 120, 5900, 13300, 3200);

    connect(TxtSl, &QLineEdit::textChanged, this, &FrmScmxz::quantityTyped);
    connect(TxtDw, &QLineEdit::textChanged, this, &FrmScmxz::unitTyped);
    connect(TxtDwhs, &QLineEdit::textChanged, this, &FrmScmxz::factorTyped);
    connect(TxtJgh, &QLineEdit::textChanged, this, &FrmScmxz::householdTyped);
    connect(TxtPm, &QLineEdit::textChanged, this, &FrmScmxz::stockTyped);
    connect(TxtHh, &QLineEdit::textChanged, this, &FrmScmxz::itemDefaults);
    connect(CmdXq, &QPushButton::clicked, this, [this] {
        ui::showModal(new FrmJgxq(TxtDh->text().trimmed(), TxtHh->text(), session_, this));
    });
    TxtPm->installEventFilter(this);
    TxtTc->installEventFilter(this);
    TxtBz->installEventFilter(this);

    Adodc1->open(ListQuery::from(QStringLiteral("生产明细账")).where(QStringLiteral("1 = 0")));
    AddNewMx();
    setStoredState(false);
    WheelPaging::install(this);
}

ProductionStore FrmScmxz::store() const { return ProductionStore(Adodc1->db()); }

QString FrmScmxz::orderUnit() const { return orderUnit_; }

bool FrmScmxz::stockMode() const { return TxtJgh->text().trimmed() == production::Stock; }

void FrmScmxz::postLine(const QString& orderNo, const QString& itemNo, const QString& unit, double quantity,
                        const QString& innerPacking)
{
    TxtDh->setText(orderNo);
    TxtHh->setText(itemNo);
    orderUnit_ = unit.trimmed();
    orderQuantity_ = quantity;
    TxtDds->setText(num::show(quantity));
    TxtBz->setPlainText(itemNo.trimmed() + QStringLiteral("加工"));
    if (!innerPacking.trimmed().isEmpty())
        TxtNbz->setText(innerPacking);
    // What activation does: the unit rule with this line's order unit.
    LabDW1->setText(orderUnit());
    applyUnitRule(true);
}

void FrmScmxz::Lock_Text()
{
    for (QWidget* w : {static_cast<QWidget*>(TxtJgh), static_cast<QWidget*>(TxtSl), static_cast<QWidget*>(TxtDj),
                       static_cast<QWidget*>(Check1), static_cast<QWidget*>(TxtBz)})
        w->setEnabled(!locked_);
}

void FrmScmxz::AddNewMx()
{
    locked_ = false;
    Lock_Text();
    TxtSl->clear();
}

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
        d = store().stepDefault(TxtHh->text(), step_);
    } catch (const DbError&) {
        return;
    }
    if (!d)
        return;
    TxtDw->setText(d->value(QStringLiteral("生产单位")).toString().trimmed());
    TxtDwhs->setText(num::show(d->value(QStringLiteral("单位换算")).toDouble()));
    TxtDj->setText(num::show(d->value(QStringLiteral("生产单价")).toDouble()));
}

void FrmScmxz::stepChosen(int index)
{
    step_ = production::Steps[index];
    TxtBz->setPlainText(TxtHh->text().trimmed() + StepRemarks[index]);
    applyStepDefault();
    // 加工, 包装 and 其它 are held to the limit again for the quantity typed.
    if (index <= 2)
        quantityTyped();
    TxtBz->setFocus();
}

void FrmScmxz::unitTyped()
{
    std::optional<QVariantMap> d;
    try {
        d = store().unitDefault(TxtHh->text(), TxtDw->text());
    } catch (const DbError&) {
    }
    if (d) {
        TxtDwhs->setText(num::show(d->value(QStringLiteral("单位换算")).toDouble()));
        TxtDj->setText(num::show(d->value(QStringLiteral("生产单价")).toDouble()));
    } else {
        TxtDwhs->setText(TxtDw->text().trimmed() == QStringLiteral("打") ? QStringLiteral("12") : QString());
    }
    applyUnitRule(true);
}

void FrmScmxz::applyUnitRule(bool switchBox)
{
    const QString unit = TxtDw->text().trimmed();
    const QString order = orderUnit();
    if (unit == order) {
        LabHsDw->setText(order);
        LabDw2->setText(order);
        if (switchBox)
            TxtDwhs->setEnabled(false);
        if (TxtDwhs->text() != QStringLiteral("1"))
            TxtDwhs->setText(QStringLiteral("1"));
    } else {
        if (switchBox)
            TxtDwhs->setEnabled(true);
        LabHsDw->setText(order + QLatin1Char('/') + unit);
        LabDw2->setText(unit);
    }
}

void FrmScmxz::factorTyped()
{
    if (settingFactor_)
        return;
    settingFactor_ = true;
    applyUnitRule(false);
    settingFactor_ = false;
    TxtHjsl->setText(production::conversionTotalText(TxtSl->text(), TxtDwhs->text()));
}

// ---------------------------------------------------------------- quantity and limit

void FrmScmxz::quantityTyped()
{
    TxtHjsl->setText(production::conversionTotalText(TxtSl->text(), TxtDwhs->text()));
    if (TxtSl->text().isEmpty())
        return;  // an emptied box: a total of 0 passes every rule
    std::optional<QString> refusal;
    try {
        refusal = store().limitRefusal(TxtDh->text(), TxtHh->text(), step_, orderQuantity_, orderUnit(),
                                       num::val(TxtHjsl->text()));
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
        return;
    }
    if (refusal) {
        const bool nothingStored = *refusal == production::firstLimitMessage(step_);
        if (nothingStored)
            TxtSl->clear();
        msg::box(this, *refusal);
        if (!nothingStored)
            TxtSl->clear();
        return;
    }
    if (!stockMode())
        return;
    if (TxtPm->text().isEmpty()) {
        msg::info(this, QStringLiteral("请先输入库存品名！"));
        TxtPm->setFocus();
        return;
    }
    const int row = AdoKC->currentRow();
    if (row >= 0 && num::val(TxtSl->text()) > AdoKC->value(row, QStringLiteral("现存数量")).toDouble()) {
        msg::box(this, QStringLiteral("现存数量不够所需！"));
        TxtSl->clear();
    }
}

// ---------------------------------------------------------------- households and stock

void FrmScmxz::householdTyped()
{
    showHouseholds();
    if (stockMode())
        TxtPm->setFocus();
}

void FrmScmxz::showHouseholds()
{
    const bool stock = stockMode();
    DataGrid1->setVisible(!stock);
    DGKC->setVisible(stock);
    TxtPm->setVisible(stock);
    for (QWidget* w : {static_cast<QWidget*>(TxtDj), static_cast<QWidget*>(LabDw2), static_cast<QWidget*>(Label12),
                       static_cast<QWidget*>(TxtTc), static_cast<QWidget*>(LabDw3)})
        w->setVisible(!stock);
    Label5->setText(stock ? QStringLiteral("品  名") : QStringLiteral("单  价"));
    if (stock) {
        stockTyped();
        return;
    }
    QVariantList params;
    const QString byHousehold = Adodc2->db().contains(QStringLiteral("加工户"), TxtJgh->text().trimmed(), params);
    Adodc2->open(ListQuery::from(QStringLiteral("日常生产信息"))
                     .select(QStringLiteral("货号, 单位, 单价, 提成, 加工户, 主管, 备注").split(QStringLiteral(", ")))
                     .distinct()
                     .where(QStringLiteral("货号 = ?"), {TxtHh->text()})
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
        return v.isNull() ? QString() : num::show(v.toDouble());
    };
    const QString household = text("加工户"), price = number("单价"), unit = text("单位"),
                  commission = number("提成"), remark = text("备注");
    TxtJgh->setText(household);
    TxtDj->setText(price);
    TxtDw->setText(unit);
    TxtTc->setText(commission);
    TxtBz->setPlainText(remark);
    TxtSl->setFocus();
}

void FrmScmxz::stockTyped()
{
    QVariantList params;
    const Db db = AdoKC->db();
    const QString text = TxtPm->text();
    const QString byName = db.contains(QStringLiteral("品名"), text, params);
    const QString byCode = db.contains(QStringLiteral("代号"), text, params);
    AdoKC->open(ListQuery::from(QStringLiteral("库存表"))
                    .where(byName + QStringLiteral(" OR ") + byCode, params)
                    .orderBy({db.id(QStringLiteral("ID"))}));
}

void FrmScmxz::stockPicked()
{
    const int row = AdoKC->currentRow();
    if (row < 0)
        return;
    TxtPm->setText(AdoKC->value(row, QStringLiteral("品名")).toString().trimmed());
    TxtSl->setFocus();
}

bool FrmScmxz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtPm && event->type() == QEvent::FocusIn)
        TxtPm->clear();
    if (watched == TxtPm && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && AdoKC->count() == 1) {
            AdoKC->setCurrentRow(0);
            stockPicked();
            return true;
        }
    }
    if (watched == TxtTc && event->type() == QEvent::FocusIn)
        LabDw3->setText(LabDw2->text());
    if (watched == TxtBz && event->type() == QEvent::FocusIn)
        TxtBz->moveCursor(QTextCursor::End);
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- save

DetailEntry FrmScmxz::typedEntry() const
{
    DetailEntry e;
    e.orderNo = TxtDh->text();
    e.itemNo = TxtHh->text();
    e.orderQuantity = orderQuantity_;
    e.orderUnit = orderUnit();
    e.household = TxtJgh->text();
    e.quantity = TxtSl->text();
    e.unit = TxtDw->text();
    e.price = TxtDj->text();
    e.commission = TxtTc->text();
    e.factor = TxtDwhs->text();
    e.remark = TxtBz->toPlainText();
    e.step = step_;
    e.stockItem = TxtPm->text();
    return e;
}

QWidget* FrmScmxz::boxOf(DetailField field) const
{
    switch (field) {
    case DetailField::Household: return TxtJgh;
    case DetailField::Quantity: return TxtSl;
    case DetailField::Price: return TxtDj;
    case DetailField::Factor: return TxtDwhs;
    case DetailField::Commission: return TxtTc;
    }
    return nullptr;
}

void FrmScmxz::SaveMx()
{
    if (!buttons_[Store]->isEnabled())
        return;
    const DetailEntry e = typedEntry();
    if (const auto missing = ProductionStore::firstMissing(e)) {
        msg::box(this, ProductionStore::missingMessage(*missing));
        boxOf(*missing)->setFocus();
        return;
    }
    ProductionStore::Result r;
    try {
        const ProductionStore s = store();
        if (const auto repeat = s.firstRepeat(e); repeat && !msg::ask(this, ProductionStore::repeatQuestion(e, *repeat)))
            return;
        r = s.store(e);
    } catch (const DbError& err) {
        // Nothing was stored; the window stays as it was.
        msg::critical(this, err.boxText(), QStringLiteral("错误"));
        return;
    }
    switch (r.outcome) {
    case ProductionStore::Outcome::LimitRefused:
        msg::box(this, r.message);
        TxtSl->clear();
        return;
    case ProductionStore::Outcome::NoStockItem:
        msg::warn(this, r.message);
        TxtPm->setFocus();
        return;
    case ProductionStore::Outcome::NotEnoughStock:
        msg::warn(this, r.message);
        TxtSl->setFocus();
        return;
    case ProductionStore::Outcome::Invalid:
        msg::box(this, r.message);
        return;
    case ProductionStore::Outcome::Stored:
        break;
    }
    storedIds_ << r.id;
    showEntries();
    itemDefaults();
    setStoredState(true);
    // The older voucher path (Check1, never shown) opens nothing until the
    // voucher splash exists.
}

void FrmScmxz::showEntries()
{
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ui::centre(this);
        LabDW1->setText(orderUnit());
        applyUnitRule(true);
    }
}

void FrmScmxz::closeEvent(QCloseEvent* event)
{
    emit closed();
    QWidget::closeEvent(event);
}

#include "sales/FrmHzd.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "core/Clock.h"
#include "core/Numbers.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "reports/Report.h"
#include "sales/ClearList.h"
#include "sales/FrmRHZD.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"

using namespace cc;

namespace {
QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::place(b, left, top, width, 330);
    return b;
}
void label(QWidget* parent, const QString& text, int left, int top, int width = 700)
{
    auto* l = new QLabel(text, parent);
    ui::place(l, left, top + 45, width, 270);
}
QPushButton* button(QWidget* parent, const QString& caption, const char* name, int left, int top, int width = 1100)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::place(b, left, top, width, 400);
    return b;
}
}  // namespace

FrmHzd::FrmHzd(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmHzd"));
    setWindowTitle(QStringLiteral("核账单"));
    setAttribute(Qt::WA_DeleteOnClose);

    // First row: contract, date, number.
    label(this, QStringLiteral("合约号："), 120, 150);
    TxtHyh = box(this, "TxtHyh", 820, 150, 2200);
    label(this, QStringLiteral("日期："), 3200, 150, 600);
    Txtrq = box(this, "Txtrq", 3800, 150, 1500);
    Txtrq->setReadOnly(true);
    CmdRq = button(this, QStringLiteral("∨"), "CmdRq", 5300, 130, 300);
    label(this, QStringLiteral("单号："), 5800, 150, 600);
    TxtDh = box(this, "TxtDh", 6400, 150, 1800);
    CmdDh = button(this, QStringLiteral("新增单号"), "CmdDh", 8300, 110);

    // Second row: item, quantity, unit, cartons, price, amount.
    label(this, QStringLiteral("货  号："), 120, 650);
    TxtBh = box(this, "TxtBh", 820, 650, 1600);
    label(this, QStringLiteral("数量："), 2550, 650, 600);
    Txtsl = box(this, "Txtsl", 3150, 650, 1200);
    Labdw = new QLabel(this);
    Labdw->setObjectName(QStringLiteral("Labdw"));
    ui::place(Labdw, 4400, 695, 600, 270);
    label(this, QStringLiteral("件数："), 5000, 650, 600);
    Txtjs = box(this, "Txtjs", 5600, 650, 1000);
    Txtjs->setReadOnly(true);
    ui::labelAfter(Txtjs, QStringLiteral("件"));
    label(this, QStringLiteral("单价："), 7200, 650, 600);
    TxtDj = box(this, "TxtDj", 7800, 650, 900);
    ui::labelAfter(TxtDj, QStringLiteral("元"));
    label(this, QStringLiteral("金额："), 9300, 650, 600);
    TxtJe = box(this, "TxtJe", 9900, 650, 1100);
    TxtJe->setReadOnly(true);
    ui::labelAfter(TxtJe, QStringLiteral("元"));
    CmdCls = button(this, QStringLiteral("数据清空[&C]"), "CmdCls", 11800, 620, 1400);

    // Remark and buttons.
    label(this, QStringLiteral("备注："), 120, 1150);
    TxtBz = box(this, "TxtBz", 820, 1150, 4000);
    CmdInsertDd = button(this, QStringLiteral("引入订单"), "CmdInsertDd", 5000, 1120);
    CmdFind = button(this, QStringLiteral(" 查 单"), "CmdFind", 6200, 1120);
    CmdAdd = button(this, QStringLiteral("添加[&A]"), "CmdAdd", 7400, 1120);
    CmdDelete = button(this, QStringLiteral("删除[&D]"), "CmdDelete", 8600, 1120);
    CmdPrint = button(this, QStringLiteral("打印[&P]"), "CmdPrint", 9800, 1120);
    CmdExit = button(this, QStringLiteral("退出[&E]"), "CmdExit", 11000, 1120);

    Adodc1 = listSource(this, session.db, QStringLiteral("核账单"));
    DataGrid1 = listGrid(this, Adodc1);
    ui::place(DataGrid1, 0, 1700, 14850, 6500);
    DataGrid1->setMouseTracking(true);
    DataGrid1->installEventFilter(this);

    MonthView1 = new MonthView(this);
    connect(CmdRq, &QPushButton::clicked, this,
            [this] { MonthView1->showAt(Txtrq->geometry().bottomLeft()); });
    connect(MonthView1, &MonthView::picked, this, [this](const QDate& d) { Txtrq->setText(MonthView::dateText(d)); });

    connect(CmdDh, &QPushButton::clicked, this, &FrmHzd::numbering);
    connect(CmdAdd, &QPushButton::clicked, this, &FrmHzd::addLine);
    connect(CmdInsertDd, &QPushButton::clicked, this, &FrmHzd::importOrder);
    connect(CmdFind, &QPushButton::clicked, this, &FrmHzd::findContract);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmHzd::deleteLine);
    connect(CmdCls, &QPushButton::clicked, this, &FrmHzd::clearAll);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmHzd::printStatement);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(DataGrid1, &DataGrid::rowChanged, this, [this](int row) {
        if (row >= 0)
            TxtDh->setText(Adodc1->value(row, QStringLiteral("单号")).toString());
    });
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmHzd::editLine);

    connect(TxtBh, &QLineEdit::textChanged, this, &FrmHzd::itemTyped);
    connect(TxtBh, &QLineEdit::editingFinished, this, &FrmHzd::settleItem);
    connect(Txtsl, &QLineEdit::textChanged, this, &FrmHzd::quantityTyped);
    connect(TxtDj, &QLineEdit::textChanged, this, &FrmHzd::recomputeAmount);
    for (QLineEdit* b : {TxtBh, Txtsl, TxtDj})
        b->installEventFilter(this);

    resize(ui::px(15000), ui::px(8800));
    showAll();
    Txtrq->setText(MonthView::dateText(clock::today()));
    WheelPaging::install(this);
    numbering();
}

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
    QString number;
    try {
        number = store().nextNumber(clock::today());
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    if (!number.isEmpty())
        TxtDh->setText(number);
    CurDh = TxtDh->text();
    confirmed_ = false;
}

// ---------------------------------------------------------------- item, quantity, price

void FrmHzd::itemTyped()
{
    settledItem_.clear();
    const QString item = TxtBh->text().trimmed();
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
        if (packing_ && !packing::longerExists(db, item) && TxtBh->hasFocus()) {
            settleItem();
            Txtsl->setFocus();
        }
    } catch (const DbError&) {
        // A lookup that fails while typing leaves the boxes as they are.
    }
}

void FrmHzd::settleItem()
{
    const QString item = TxtBh->text().trimmed();
    if (!packing_ || settledItem_ == item)
        return;
    settledItem_ = item;
    Labdw->setText(packing_->unit.trimmed());
    if (!packing_->tong) {
        TongPrice = 0;
        TongCount = 0;
        return;
    }
    TongPrice = packing_->tongPrice;
    // Cancel gives no bucket line.
    TongCount = askBucketCount(QStringLiteral("请输入此桶数量！")).value_or(0);
}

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
    if (TxtBh->text().isEmpty()) {
        if (!Txtsl->text().isEmpty()) {
            msg::box(this, QStringLiteral("请先录入货号！"), msg::Icon::Information);
            TxtBh->setFocus();
        }
        return;
    }
    const auto cartons = StatementStore::cartons(packing_, num::val(Txtsl->text().trimmed()));
    Txtjs->setText(cartons ? num::show(*cartons) : QString());
    recomputeAmount();
}

void FrmHzd::recomputeAmount()
{
    if (TxtDj->text().trimmed().isEmpty() && Txtsl->text().trimmed().isEmpty()) {
        TxtJe->clear();
        return;
    }
    TxtJe->setText(num::show(num::amount(num::val(TxtDj->text().trimmed()), num::val(Txtsl->text().trimmed())).value_or(0.0)));
}

bool FrmHzd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtBh && event->type() == QEvent::FocusIn)
        TxtBh->clear();
    if (watched == TxtBh && event->type() == QEvent::FocusOut)
        settleItem();
    if (watched == TxtDj && event->type() == QEvent::FocusIn)
        TxtDj->clear();
    if (watched == Txtsl && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right && Txtsl->cursorPosition() == Txtsl->text().size()) {
        TxtDj->setFocus();
        return true;
    }
    if (watched == DataGrid1 && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        SetStatusHint(this, QStringLiteral("提示：双击指定字段修改当前选项！"));
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- storing

bool FrmHzd::storeLines(const QList<StatementLine>& lines)
{
    QString used;
    try {
        used = store().store(CurDh, !confirmed_, MonthView::fromText(Txtrq->text()), lines, clock::today());
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return false;
    }
    if (used.isEmpty()) {
        msg::warn(this, StatementStore::AllNumbersUsedMessage);
        return false;
    }
    // Another workstation may have taken the number shown: the one used is shown.
    if (used != CurDh) {
        CurDh = used;
        TxtDh->setText(used);
    }
    confirmed_ = true;
    CmdDelete->setEnabled(true);
    return true;
}

void FrmHzd::addLine()
{
    if (TxtBh->text().trimmed().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入要登记的货号!"));
        TxtBh->setFocus();
        return;
    }
    if (!StatementStore::isNumber(Txtsl->text())) {
        msg::warn(this, QStringLiteral("请输入“合计数量”！"));
        Txtsl->setFocus();
        return;
    }
    if (!packing_) {
        msg::warn(this, QStringLiteral("未查询到任何记录，请重新输入货号！"));
        TxtBh->setFocus();
        return;
    }
    if (const auto price = num::typedNumber(TxtDj->text());
        !price || !num::amount(num::val(Txtsl->text().trimmed()), *price)) {
        msg::warn(this, num::outOfRangeMessage());
        TxtDj->setFocus();
        return;
    }
    settleItem();
    recomputeAmount();
    StatementLine l;
    l.contract = TxtHyh->text().trimmed();
    l.itemNo = TxtBh->text().trimmed();
    if (const auto c = StatementStore::cartons(packing_, num::val(Txtsl->text())))
        l.cartons = *c;
    l.quantity = num::val(Txtsl->text());
    l.unit = Labdw->text().trimmed();
    l.price = num::val(TxtDj->text());
    l.amount = num::val(TxtJe->text());
    l.remark = TxtBz->text().trimmed();
    QList<StatementLine> lines{l};
    if (TongCount > 0)
        lines << StatementStore::bucketLine(l.contract, l.unit, l.remark, TongPrice, TongCount);
    if (!storeLines(lines))
        return;
    // The bucket values served this line only.
    TongPrice = 0;
    TongCount = 0;
    for (QLineEdit* b : {TxtHyh, Txtsl, TxtDj, TxtJe, TxtBz})
        b->clear();
    TxtBh->setFocus();
    TxtBh->clear();
    Adodc1->requery();
    // The number box shows the statement just written, ready for "打印".
    TxtDh->setText(CurDh);
}

void FrmHzd::importOrder()
{
    if (TxtHyh->text().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入合约号。"));
        return;
    }
    QList<QVariantMap> orderLines;
    try {
        orderLines = store().orderLines(TxtHyh->text());
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    if (orderLines.isEmpty()) {
        msg::warn(this, QStringLiteral("合约号不存在，请核实。"));
        return;
    }
    if (TxtDh->text().isEmpty()) {
        msg::warn(this, QStringLiteral("请输入单号"));
        TxtDh->setFocus();
        return;
    }
    std::optional<QList<StatementLine>> lines;
    try {
        // Every bucket question first, in line order; then one write.
        lines = store().importLines(TxtHyh->text(), orderLines, [this](const QString& item) {
            return askBucketCount(QStringLiteral("请输入货号") + item + QStringLiteral("所含桶数量！"));
        });
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    if (!lines || !storeLines(*lines))
        return;
    Adodc1->requery();
    TxtDh->setText(CurDh);
    msg::box(this, QStringLiteral("引入成功"), msg::Icon::Information);
}

// ---------------------------------------------------------------- list

void FrmHzd::findContract()
{
    Adodc1->open(ListQuery::from(QStringLiteral("核账单"))
                     .where(QStringLiteral("合约号 = ?"), {TxtHyh->text()})
                     .orderBy({QStringLiteral("id")}));
    if (Adodc1->isEmpty())
        msg::warn(this, QStringLiteral("查无此单，请核实。"));
}

void FrmHzd::deleteLine()
{
    if (Adodc1->rowCount() == 1 && !Adodc1->canFetchMore())
        CmdDelete->setEnabled(false);
    const int row = Adodc1->currentRow();
    if (row < 0)
        return;
    try {
        store().remove(Adodc1->rowId(row));
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    Adodc1->requery();
}

void FrmHzd::clearAll()
{
    if (clearWholeList(
            this, [this] { return store().isEmpty(); }, [this] { store().clear(); },
            QStringLiteral("确实要清除所有数据吗？")))
        Adodc1->requery();
}

void FrmHzd::printStatement()
{
    const QString number = TxtDh->text().trimmed();
    if (number.isEmpty()) {
        msg::warn(this, QStringLiteral("请手工录入要打印的单号或双击列表中的单号！"));
        return;
    }
    bool used = false;
    try {
        used = store().numberUsed(number);
    } catch (const DbError& e) {
        msg::dbError(this, e, QStringLiteral("错误"));
        return;
    }
    if (!used) {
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
    if (row >= 0)
        TxtDh->setText(Adodc1->value(row, QStringLiteral("单号")).toString().trimmed());
}

void FrmHzd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width() - ui::px(150), h = height() - DataGrid1->y() - ui::px(600);
    if (w > 0 && h > 0)
        DataGrid1->resize(w, h);
}

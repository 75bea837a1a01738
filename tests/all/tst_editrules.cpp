// Every editable grid and every bound box of the program, on the engine
// under test, driven as a user's edit reaches them (a grid's editor handed
// back to its delegate, a box typed into and its row stored): a number
// beyond the largest amount ("1e12", "1e308"), one below 0 where its column
// holds none ("-5"), a text that is no number ("abc", "0x10") and one too
// large to hold ("1e400") are refused with the column's message and nothing
// is written; the columns that store a text without a number as 0 do so.
// An order line's quantity edited in the list books the new amount on its
// receivable, its ledger line and its printed order, or is refused once the
// voucher is paid or received on; review-grid edits keep the 105 % limit and
// leave every reviewed line issuable.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>

#include "all/Windows.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/ProgramFolder.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "masterdata/FrmFindhh.h"
#include "masterdata/FrmRevise.h"
#include "production/FrmJgxq.h"
#include "production/FrmModiyScd.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "sales/OrderStore.h"
#include "shell/MainFrm.h"
#include "shell/WindowRegistry.h"
#include "support/PdfText.h"
#include "support/TestWindows.h"
#include "vouchers/FrmCK.h"
#include "vouchers/FrmKd.h"
#include "vouchers/VoucherStore.h"

using namespace cc;
using testing::child;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {

const QString Reviewer = QStringLiteral("审核员");

// The administrator, who may open every window, reviewing.
Session login(const TestHome& home)
{
    return home.session(QStringLiteral("admin"), QStringLiteral("系统管理员"), Reviewer);
}

// ---------------------------------------------------------------- rows the windows are opened on

QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap m;
    for (const auto& [k, v] : values)
        m.insert(QString::fromUtf8(k), v);
    return m;
}

void addLines(const Db& db)
{
    db.insert(QStringLiteral("采购单"), row({{"单号", QStringLiteral("CG14000001")}, {"供应商名称", QStringLiteral("张三")},
                                            {"货号", QStringLiteral("A1")}, {"数量", 10}, {"单价", 1}, {"CK", 0},
                                            {"是否开单", 0}}));
    db.insert(QStringLiteral("生产总账"), row({{"单号", QStringLiteral("S1")}, {"货号", QStringLiteral("A1")}, {"数量", 1000},
                                              {"单位", QStringLiteral("PCS")}}));
    db.insert(QStringLiteral("生产明细账"),
              row({{"单号", QStringLiteral("S1")}, {"货号", QStringLiteral("A1")}, {"订单数量", 1000},
                   {"加工户", QStringLiteral("张三")}, {"加工数量", 10}, {"单位", QStringLiteral("PCS")}, {"单价", 1},
                   {"提成", 0}, {"生产流程", QStringLiteral("加工")}, {"换算合计", 10}, {"CK", 0}, {"是否开单", 0}}));
    db.insert(QStringLiteral("库存生产单"), row({{"单号", QStringLiteral("KC1")}, {"品名", QStringLiteral("纸箱")},
                                                {"加工户", QStringLiteral("张三")}, {"数量", 10}, {"单价", 1}, {"提成", 0},
                                                {"CK", 0}, {"是否开单", 0}, {"凭证号", QStringLiteral("0")}}));
}

QWidget* openRegistered(const TestHome& home, const QString& target)
{
    MainFrm::showMain(login(home));
    QWidget* w = windows().open(target);
    TypingPause::flushAll();
    return w;
}

// 准开单审核 or 开单管理 on the unreviewed lines of 张三 of one kind (Opt1..Opt3).
QWidget* openLineWindow(const TestHome& home, const QString& target, int kind)
{
    addLines(home.db());
    QWidget* w = openRegistered(home, target);
    if (auto* kd = qobject_cast<FrmKd*>(w))
        child<QCheckBox>(kd, "CK")->click();  // the unreviewed lines
    static const char* const review[] = {"Opt1", "Opt2", "Opt3"};
    static const char* const issue[] = {"OptCg", "OptJg", "OptKc"};
    child<QRadioButton>(w, qobject_cast<FrmKd*>(w) ? issue[kind] : review[kind])->click();
    TypingPause::flushAll();
    return w;
}

DataGrid* lineGrid(QWidget* w)
{
    if (auto* kd = qobject_cast<FrmKd*>(w))
        return kd->current().grid;
    return qobject_cast<FrmCK*>(w)->current().grid;
}

OrderLineInput orderLine(const QString& item)
{
    OrderLineInput l;
    l.orderNo = QStringLiteral("HT-1");
    l.customerName = QStringLiteral("客户甲");
    l.place = QStringLiteral("上海");
    l.itemNo = item;
    l.quantity = QStringLiteral("10");
    l.price = QStringLiteral("10");
    l.cartons = QStringLiteral("1");
    return l;
}

// 客户订单 listing every line (查询 with an empty answer).
QWidget* openOrders(const TestHome& home)
{
    QWidget* w = openRegistered(home, QStringLiteral("FrmDd"));
    script::answerInput(QString());
    w->findChild<QAction*>(QStringLiteral("Toolbar1_7"))->trigger();
    script::clear();
    return w;
}

// A cell of a row clicked, typed into and its editor handed back to the
// grid's delegate, as the grid ends the user's edit.
void setCell(DataGrid* grid, int row, const QString& column, const QString& text)
{
    QVERIFY(grid->source()->setCurrentRow(row));
    const QModelIndex index = grid->model()->index(row, grid->columnOf(column));
    QLineEdit editor;
    editor.setText(text);
    grid->itemDelegateForIndex(index)->setModelData(&editor, grid->model(), index);
}

// ---------------------------------------------------------------- the table

struct Target {
    std::function<QWidget*(const TestHome&)> open;
    // The grid (by the window) or the box (by its name) the edit is typed into.
    std::function<DataGrid*(QWidget*)> grid;
    QString box;
    QString table;
    QString column;
};

}  // namespace

Q_DECLARE_METATYPE(Target)

namespace {

// The rows of the tables an edit may touch, as they stand.
QList<QList<QVariantMap>> snapshot(const Db& db, const QString& table)
{
    QList<QList<QVariantMap>> out;
    for (const QString& t : {table, QStringLiteral("应收应付"), QStringLiteral("生产总账")})
        out << db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(db.id(t)));
    return out;
}

RecordSource* sourceOf(QWidget* w, const QString& table)
{
    for (RecordSource* s : w->findChildren<RecordSource*>())
        if (s->table() && s->table()->name == table && s->isOpen())
            return s;
    return nullptr;
}

// Types text as the user does and ends the edit (a grid cell: its editor
// handed back to the delegate; a box: the row stored).
void edit(QWidget* w, const Target& t, const QString& text)
{
    if (t.grid) {
        setCell(t.grid(w), 0, t.column, text);
        return;
    }
    RecordSource* source = sourceOf(w, t.table);
    QVERIFY(source);
    if (source->currentRow() < 0)
        QVERIFY(source->setCurrentRow(0));
    child<QLineEdit>(w, t.box)->setText(text);
    if (!source->store())
        source->cancel();
}

Target grid(std::function<QWidget*(const TestHome&)> open, std::function<DataGrid*(QWidget*)> grid, const char* table,
            const char* column)
{
    return {std::move(open), std::move(grid), {}, QString::fromUtf8(table), QString::fromUtf8(column)};
}

Target box(std::function<QWidget*(const TestHome&)> open, const char* box, const char* table, const char* column)
{
    return {std::move(open), {}, QString::fromUtf8(box), QString::fromUtf8(table), QString::fromUtf8(column)};
}

std::function<DataGrid*(QWidget*)> named(const char* name)
{
    return [name](QWidget* w) { return child<DataGrid>(w, name); };
}

}  // namespace

class TestEditRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void init() { clock::set(QDateTime(QDate(2014, 5, 20), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    void refusedWithTheColumnsMessage_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("junkIsZero");     // "abc" and "0x10" are stored as 0
        QTest::addColumn<bool>("negativeStored");  // "-5" is stored

        const QString range = num::outOfRangeMessage();
        const auto registered = [](const char* target, std::function<void(const Db&)> seed) {
            return [target, seed](const TestHome& home) {
                seed(home.db());
                return openRegistered(home, QString::fromUtf8(target));
            };
        };

        // 订单 (FrmDd): the list of every line after 查询 with an empty answer.
        const auto orders = [](const TestHome& home) {
            OrderStore(home.db()).store(orderLine(QStringLiteral("A1")), {});
            return openOrders(home);
        };
        QTest::newRow("FrmDd 数量") << grid(orders, named("DataGrid2"), "订单", "数量") << "请输入数量~！" << false << false;
        QTest::newRow("FrmDd 单价") << grid(orders, named("DataGrid2"), "订单", "单价") << "请输入单价！" << false << false;
        // 件数 may be below 0, as the order window always stored it.
        QTest::newRow("FrmDd 件数") << grid(orders, named("DataGrid2"), "订单", "件数") << "请输入件数！" << false << true;

        // 采购 (FrmCg) and the line grids of 准开单审核 and 开单管理.
        const auto purchases = registered("FrmCg", addLines);
        QTest::newRow("FrmCg 数量") << grid(purchases, named("DataGrid2"), "采购单", "数量") << "请输入数量~！" << false << false;
        QTest::newRow("FrmCg 单价") << grid(purchases, named("DataGrid2"), "采购单", "单价") << "请输入单价！" << false << false;
        for (const char* window : {"FrmCK", "FrmKd"}) {
            const auto kind = [window](int k) {
                return [window, k](const TestHome& home) { return openLineWindow(home, QString::fromUtf8(window), k); };
            };
            const QString w = QString::fromUtf8(window);
            QTest::newRow(qPrintable(w + " 采购单 数量")) << grid(kind(0), lineGrid, "采购单", "数量") << "请输入数量~！" << false << false;
            QTest::newRow(qPrintable(w + " 采购单 单价")) << grid(kind(0), lineGrid, "采购单", "单价") << "请输入单价！" << false << false;
            for (const char* column : {"订单数量", "加工数量", "单价", "提成", "换算合计"})
                QTest::newRow(qPrintable(w + " 生产明细账 " + QString::fromUtf8(column)))
                    << grid(kind(1), lineGrid, "生产明细账", column) << range << false << false;
            // A stock production quantity without a number adds 0.
            QTest::newRow(qPrintable(w + " 库存生产单 数量")) << grid(kind(2), lineGrid, "库存生产单", "数量") << "请输入数量~！" << true << false;
            QTest::newRow(qPrintable(w + " 库存生产单 单价")) << grid(kind(2), lineGrid, "库存生产单", "单价") << "请输入单价！" << false << false;
            QTest::newRow(qPrintable(w + " 库存生产单 提成")) << grid(kind(2), lineGrid, "库存生产单", "提成") << range << false << false;
        }

        // 加工详情 (FrmJgxq), opened by a reviewer.
        const auto details = [](const TestHome& home) -> QWidget* {
            addLines(home.db());
            auto* w = new FrmJgxq(QStringLiteral("S1"), QStringLiteral("A1"), login(home));
            w->show();
            return w;
        };
        for (const char* column : {"订单数量", "加工数量", "单价", "提成", "换算合计"})
            QTest::newRow(qPrintable(QStringLiteral("FrmJgxq ") + QString::fromUtf8(column)))
                << grid(details, named("DataGrid1"), "生产明细账", column) << range << false << false;

        // 生产单 (FrmScd) and its line dialog (FrmModiyScd).
        const auto seedScd = [](const Db& db) {
            db.insert(QStringLiteral("生产单"), row({{"单号", QStringLiteral("1452")}, {"日期", QDate(2014, 5, 2)},
                                                    {"货号", QStringLiteral("A1")}, {"件数", 1}, {"数量", 10}}));
        };
        const auto scd = registered("FrmScd", seedScd);
        QTest::newRow("FrmScd 件数") << grid(scd, named("DataGrid1"), "生产单", "件数") << range << false << false;
        QTest::newRow("FrmScd 数量") << grid(scd, named("DataGrid1"), "生产单", "数量") << range << false << false;
        const auto lineDialog = [seedScd](const TestHome& home) -> QWidget* {
            seedScd(home.db());
            const QVariant id = home.db().scalar(QStringLiteral("SELECT id FROM 生产单"));
            auto* w = new FrmModiyScd(login(home), id, QStringLiteral("1452"), QStringLiteral("A1"));
            w->show();
            return w;
        };
        QTest::newRow("FrmModiyScd 数量") << box(lineDialog, "TxtSl", "生产单", "数量") << range << false << false;
        QTest::newRow("FrmModiyScd 件数") << box(lineDialog, "TxtJs", "生产单", "件数") << range << false << false;

        // 加工户登记 (FrmGh): its grid and its boxes.
        const auto gh = registered("FrmGh", [](const Db& db) {
            db.insert(QStringLiteral("jiagong"), row({{"姓名", QStringLiteral("张三")}, {"发活数", 1}, {"收活数", 1}}));
        });
        QTest::newRow("FrmGh 发活数") << grid(gh, named("DataGrid1"), "jiagong", "发活数") << range << false << false;
        QTest::newRow("FrmGh 收活数") << grid(gh, named("DataGrid1"), "jiagong", "收活数") << range << false << false;
        QTest::newRow("FrmGh TxtJg_4") << box(gh, "TxtJg_4", "jiagong", "发活数") << range << false << false;
        QTest::newRow("FrmGh TxtJg_5") << box(gh, "TxtJg_5", "jiagong", "收活数") << range << false << false;

        // 包装资料 (FrmFindhh): 包装率 reads "pcs" as 0.
        const auto packing = [](const TestHome& home) -> QWidget* {
            home.db().insert(QStringLiteral("包装明细"),
                             row({{"货号", QStringLiteral("H1")}, {"包装率", 10}, {"毛重", 1}, {"净重", 1}, {"尺码1", 1},
                                  {"尺码2", 1}, {"尺码3", 1}, {"桶", 1}, {"桶单价", 1}}));
            return FrmFindhh::showFor(nullptr, QStringLiteral("H1"), false, home.db());
        };
        QTest::newRow("FrmFindhh 包装率") << box(packing, "TxtBzl", "包装明细", "包装率") << range << true << false;
        for (const auto& [name, column] : {std::pair{"Txtmz", "毛重"}, std::pair{"Txtjz", "净重"}, std::pair{"Txtcm1", "尺码1"},
                                           std::pair{"Txtcm2", "尺码2"}, std::pair{"Txtcm3", "尺码3"}, std::pair{"TxtTong", "桶单价"}})
            QTest::newRow(qPrintable(QStringLiteral("FrmFindhh ") + QString::fromUtf8(column)))
                << box(packing, name, "包装明细", column) << range << false << false;

        // 纸箱登记 (FrmZxdj).
        const auto cartons = registered("FrmZxdj", [](const Db& db) {
            db.insert(QStringLiteral("纸箱表"), row({{"序号", QStringLiteral("1")}, {"货号", QStringLiteral("H1")}, {"单价", 1},
                                                    {"库存数量", 1}, {"尺码1", 1}, {"尺码2", 1}, {"尺码3", 1}}));
        });
        for (const auto& [name, column] : {std::pair{"TxtDJ", "单价"}, std::pair{"TxtKc", "库存数量"}, std::pair{"Txtcm1", "尺码1"},
                                           std::pair{"Txtcm2", "尺码2"}, std::pair{"Txtcm3", "尺码3"}})
            QTest::newRow(qPrintable(QStringLiteral("FrmZxdj ") + QString::fromUtf8(column)))
                << box(cartons, name, "纸箱表", column) << range << false << false;

        // 产品信息修改 (FrmRevise).
        const auto product = [](const TestHome& home) -> QWidget* {
            const QVariant id = home.db().insert(
                QStringLiteral("pet"), row({{"编号", QStringLiteral("H1")}, {"单价", 1}, {"毛重", 1}, {"净重", 1}, {"尺码1", 1},
                                            {"尺码2", 1}, {"尺码3", 1}}));
            return FrmRevise::showFor(nullptr, home.db(), id, QStringLiteral("H1"), {});
        };
        for (const auto& [name, column] : {std::pair{"TxtPet_3", "单价"}, std::pair{"TxtPet_5", "毛重"}, std::pair{"TxtPet_6", "净重"},
                                           std::pair{"TxtPet_7", "尺码1"}, std::pair{"TxtPet_8", "尺码2"},
                                           std::pair{"TxtPet_9", "尺码3"}})
            QTest::newRow(qPrintable(QStringLiteral("FrmRevise ") + QString::fromUtf8(column)))
                << box(product, name, "pet", column) << range << false << false;
    }
    void refusedWithTheColumnsMessage()
    {
        QFETCH(Target, target);
        QFETCH(QString, message);
        QFETCH(bool, junkIsZero);
        QFETCH(bool, negativeStored);
        TestHome home;
        const Db db = home.db();
        QWidget* w = target.open(home);
        QVERIFY(w);
        script::clear();
        for (const char* typed : {"1e12", "1e308", "-5", "abc", "1e400", "0x10"}) {
            const QString text = QString::fromLatin1(typed);
            const bool stored = (negativeStored && text == QLatin1String("-5")) ||
                                (junkIsZero && (text == QLatin1String("abc") || text == QLatin1String("0x10")));
            const auto before = snapshot(db, target.table);
            edit(w, target, text);
            if (stored) {
                QCOMPARE(script::texts(), QStringList());
                const double v = db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(db.id(target.column), db.id(target.table))).toDouble();
                QCOMPARE(v, text == QLatin1String("-5") ? -5.0 : 0.0);
                continue;
            }
            QVERIFY2(script::texts().contains(message), qPrintable(text + QStringLiteral(": ") + script::texts().join(QLatin1Char('|'))));
            QVERIFY2(snapshot(db, target.table) == before, qPrintable(text));
            script::clear();
        }
        // A number that keeps to the rule is written.
        edit(w, target, QStringLiteral("20"));
        QCOMPARE(script::texts(), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(db.id(target.column), db.id(target.table))).toDouble(), 20.0);
    }

    // 10 × 10 on a pay-later voucher, its quantity edited to 12 in the list:
    // the receivable is the sum of the voucher's lines, the ledger line
    // follows, and the printed order shows the same amount.
    void orderQuantityEditRebooksTheReceivable()
    {
        TestHome home;
        const Db db = home.db();
        // The shipped layout, installed in the test's program folder.
        QDir shipped(QCoreApplication::applicationDirPath());
        while (!shipped.exists(QStringLiteral("CReport/客户订单.rpt")) && shipped.cdUp()) {
        }
        QDir().mkpath(programPath(QStringLiteral("CReport")));
        QVERIFY(QFile::copy(shipped.filePath(QStringLiteral("CReport/客户订单.rpt")),
                            report::layoutPath(QStringLiteral("客户订单.rpt"))));
        const OrderStore::Stored stored = OrderStore(db).store(orderLine(QStringLiteral("A1")), {});
        OrderStore(db).store(orderLine(QStringLiteral("A2")), stored.voucher);
        QWidget* w = openOrders(home);
        DataGrid* list = child<DataGrid>(w, "DataGrid2");
        setCell(list, 0, QStringLiteral("数量"), QStringLiteral("12"));
        QCOMPARE(script::texts(), QStringList());

        QCOMPARE(db.scalar(QStringLiteral("SELECT 金额 FROM 订单 WHERE id = ?"), {stored.orderId}).toDouble(), 120.0);
        const QVariantMap receivable = db.firstRow(QStringLiteral("SELECT 数量, 金额, 应收 FROM 应收应付 WHERE 凭证号 = ?"), {stored.voucher});
        const double lines = db.scalar(QStringLiteral("SELECT SUM(金额) FROM 订单 WHERE 凭证号 = ?"), {stored.voucher}).toDouble();
        QCOMPARE(lines, 220.0);
        QCOMPARE(receivable.value(QStringLiteral("金额")).toDouble(), lines);
        QCOMPARE(receivable.value(QStringLiteral("应收")).toDouble(), lines);
        QCOMPARE(receivable.value(QStringLiteral("数量")).toDouble(), 22.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 生产总账 WHERE id = ?"), {stored.ledgerId}).toDouble(), 12.0);
        QCOMPARE(list->source()->value(0, QStringLiteral("金额")).toDouble(), 120.0);
        // The amount itself is never typed: it is the quantity times the price.
        const auto before = snapshot(db, QStringLiteral("订单"));
        setCell(list, 0, QStringLiteral("金额"), QStringLiteral("1e15"));
        QCOMPARE(script::texts(), QStringList{OrderStore::AmountComputedMessage});
        QVERIFY(snapshot(db, QStringLiteral("订单")) == before);
        script::clear();

        // The printed order: the edited line and the total of both.
        list->source()->setCurrentRow(0);
        w->findChild<QAction*>(QStringLiteral("Toolbar1_9"))->trigger();
        auto* preview = testing::openWindow<FrmRpt>();
        QVERIFY(preview);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
        QVERIFY(report::printToPdf(preview->document(), pdf));
        const QList<testing::PdfPage> pages = testing::readPdf(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().holds(QStringLiteral("￥120.00")), qPrintable(pages.first().text));
        QVERIFY2(pages.first().holds(QStringLiteral("合计金额￥220.00")), qPrintable(pages.first().text));
        preview->close();
    }

    // Once the voucher is received on (a part of its receivable) or paid
    // first (its income booked), its quantity and price stay as booked.
    void orderEditRefusedOnAPaidVoucher_data()
    {
        QTest::addColumn<bool>("payFirst");
        QTest::newRow("received on") << false;
        QTest::newRow("paid first") << true;
    }
    void orderEditRefusedOnAPaidVoucher()
    {
        QFETCH(bool, payFirst);
        TestHome home;
        const Db db = home.db();
        OrderLineInput l = orderLine(QStringLiteral("A1"));
        l.payFirst = payFirst;
        const OrderStore::Stored stored = OrderStore(db).store(l, {});
        if (!payFirst)
            db.exec(QStringLiteral("UPDATE 应收应付 SET 应收 = 60 WHERE 凭证号 = ?"), {stored.voucher});
        QWidget* w = openOrders(home);
        const auto before = snapshot(db, QStringLiteral("订单"));
        for (const char* column : {"数量", "单价"}) {
            setCell(child<DataGrid>(w, "DataGrid2"), 0, QString::fromUtf8(column), QStringLiteral("12"));
            QCOMPARE(script::texts(), QStringList{OrderStore::SettledMessage});
            script::clear();
        }
        QVERIFY(snapshot(db, QStringLiteral("订单")) == before);
        // What the voucher does not depend on is still corrected.
        setCell(child<DataGrid>(w, "DataGrid2"), 0, QStringLiteral("备注"), QStringLiteral("加急"));
        QCOMPARE(script::texts(), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT 备注 FROM 订单")).toString(), QStringLiteral("加急"));
    }

    // Edits of a household's processing lines in the review grid, in any
    // order: the 105 % limit of the order line holds after each, and every
    // reviewed line can be issued on one voucher whose amount is their sum.
    void reviewEditsKeepTheLimitAndTheVoucherIssuable()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("生产总账"), row({{"单号", QStringLiteral("S1")}, {"货号", QStringLiteral("A1")}, {"数量", 100},
                                                  {"单位", QStringLiteral("PCS")}}));
        for (int i = 0; i < 2; ++i)
            db.insert(QStringLiteral("生产明细账"),
                      row({{"单号", QStringLiteral("S1")}, {"货号", QStringLiteral("A1")}, {"订单数量", 100},
                           {"加工户", QStringLiteral("张三")}, {"加工数量", 50}, {"单位", QStringLiteral("PCS")}, {"单价", 1},
                           {"提成", 0}, {"生产流程", QStringLiteral("加工")}, {"换算合计", 50}, {"CK", 0}, {"是否开单", 0}}));
        QWidget* w = openRegistered(home, QStringLiteral("FrmCK"));
        child<QRadioButton>(w, "Opt2")->click();
        TypingPause::flushAll();
        DataGrid* grid = lineGrid(w);
        const auto limitHolds = [&] {
            return db.scalar(QStringLiteral("SELECT SUM(换算合计) FROM 生产明细账")).toDouble() <= 105.0 + 1e-9;
        };
        struct Step {
            int row;
            const char* column;
            const char* typed;
            bool written;
        };
        const Step steps[] = {{0, "换算合计", "55", true},    {1, "换算合计", "51", false}, {0, "单价", "1e308", false},
                              {1, "单价", "-5", false},       {0, "提成", "abc", false},    {1, "换算合计", "-5", false},
                              {1, "加工数量", "2e9", false},  {1, "单价", "3e8", false},    {0, "订单数量", "50", false},
                              {1, "换算合计", "50", true},    {0, "提成", "0.5", true},     {1, "订单数量", "120", true},
                              {1, "换算合计", "70", false}, {1, "加工数量", "40", true}};
        for (const Step& s : steps) {
            const auto before = snapshot(db, QStringLiteral("生产明细账"));
            setCell(grid, s.row, QString::fromUtf8(s.column), QString::fromLatin1(s.typed));
            QVERIFY2(script::texts().isEmpty() == s.written,
                     qPrintable(QString::fromUtf8(s.column) + QLatin1Char(' ') + QString::fromLatin1(s.typed) + QLatin1Char(' ') +
                                script::texts().join(QLatin1Char('|'))));
            if (!s.written)
                QVERIFY(snapshot(db, QStringLiteral("生产明细账")) == before);
            QVERIFY(limitHolds());
            script::clear();
        }
        // Reviewed and issued: every line, the amount their sum.
        const VoucherKind& kind = *vouchers::named(QStringLiteral("加工单"));
        const QVariantList ids = [&] {
            QVariantList out;
            for (const QVariantMap& r : db.rows(QStringLiteral("SELECT id FROM 生产明细账 ORDER BY id")))
                out << r.value(QStringLiteral("id"));
            return out;
        }();
        const VoucherStore store(db);
        store.review(kind, ids, Reviewer);
        const VoucherStore::Issue issue = store.prepareForParty(kind, QStringLiteral("张三"), QStringLiteral("开票员"), Reviewer);
        QCOMPARE(issue.lineIds.size(), 2);
        const VoucherStore::Booked booked = store.commit(issue);
        // 50 × (1 + 0.5) + 40 × 1
        QCOMPARE(booked.amount.text(), QStringLiteral("115"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1")).toInt(), 2);
    }
};

QTEST_MAIN(TestEditRules)
#include "tst_editrules.moc"

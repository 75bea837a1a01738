// The production detail store on the engine under test: the 105 % limit of a
// step at typing and at the store, the checks of a save, the remembered
// households and item defaults, the stock take, one transaction for the
// four writes, two workstations at once, the processing details and the
// ledger line's delete with its order line.
#include <QtTest>

#include <chrono>
#include <thread>

#include "core/Clock.h"
#include "production/ProductionStore.h"
#include "sales/OrderStore.h"
#include "support/Rows.h"
#include "support/TestHome.h"

using namespace cc;
using testing::addStepEntry;
using testing::TestHome;

namespace {

// The order number and item shared by the entries built here and by the rows stored beforehand.
// They must agree, since the limit adds up the entries of one order line.
const QString OrderNo = QStringLiteral("S100");
const QString Item = QStringLiteral("A1");

// Builds an entry that passes the field checks when given a plain quantity, so a test changes only
// the field it is about. The numbers typed by a user are texts, while the order quantity is
// already a number. With the default order of 1000, the limit of a step is 1050.
DetailEntry entry(const QString& household, const QString& qty, const QString& step = QStringLiteral("加工"),
                  double orderQty = 1000, const QString& factor = QStringLiteral("1"))
{
    DetailEntry e;
    e.orderNo = OrderNo;
    e.itemNo = Item;
    e.orderQuantity = orderQty;
    e.orderUnit = QStringLiteral("PCS");
    e.household = household;
    e.quantity = qty;
    e.unit = QStringLiteral("PCS");
    e.price = QStringLiteral("0.5");
    e.commission = QStringLiteral("0.1");
    e.factor = factor;
    e.remark = Item + QStringLiteral("加工");
    e.step = step;
    return e;
}

// The stored entries of the order line: a step and its total in order units.
const testing::StepEntry Entry{.orderNo = OrderNo, .item = Item, .remark = Item};

// Leaves 已用数量 unset; the stock test reads it back as 0 when nothing was withdrawn.
void addStock(const Db& db, const QString& name, double onHand)
{
    db.insert(QStringLiteral("库存表"), {{QStringLiteral("品名"), name}, {QStringLiteral("现存数量"), onHand}});
}

// The table name is joined into the statement because a name cannot be bound as a parameter. The
// callers pass fixed names.
int count(const Db& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// Expected refusals come from the same functions the store uses, so the rows check which message
// is chosen and with which sum, not its wording. The first message belongs to a step without
// stored entries; the second names the total already stored.
QString first(const QString& step) { return production::firstLimitMessage(step); }
QString second(const QString& step, const char* sum) { return production::secondLimitMessage(step, QString::fromLatin1(sum).toDouble()); }

}  // namespace

// Most tests call the store directly on a fresh TestHome and then read the tables back, since a
// right outcome with wrong rows would still be a failure. The threaded tests give each worker a
// connection of its own and compare results only after both workers have ended.
class TestProductionStore : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and every data row. The fixed clock makes the date of a stored entry
    // predictable: storedEntryAndMemories expects 20 May 2014.
    void init() { clock::set(QDateTime(QDate(2014, 5, 20), QTime(9, 0))); }
    // Gives the clock back after each test, also after a failed one, so the fixed time does not
    // leak into other code of the process.
    void cleanup() { clock::set({}); }

    void limit_data()
    {
        QTest::addColumn<double>("orderQty");
        QTest::addColumn<QString>("orderUnit");
        QTest::addColumn<QStringList>("stored");  // step:total[:订单数量]
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");  // empty: accepted
        const QString jg = QStringLiteral("加工"), bz = QStringLiteral("包装"), cl = QStringLiteral("材料");
        // 1000 × 1.05 is 1050, and the limit itself is still allowed; 1051 is the first whole
        // quantity refused.
        QTest::newRow("105 % exactly") << 1000.0 << "PCS" << QStringList{} << jg << "1050" << "";
        QTest::newRow("one more") << 1000.0 << "PCS" << QStringList{} << jg << "1051" << first(jg);
        // What is stored for the step counts together with the new entry: 600 + 450 reaches 1050
        // and passes, 600 + 451 does not. The message then names the stored 600, not the sum of
        // 1051.
        QTest::newRow("stored 600, 450") << 1000.0 << "PCS" << QStringList{"包装:600"} << bz << "450" << "";
        QTest::newRow("stored 600, 451") << 1000.0 << "PCS" << QStringList{"包装:600"} << bz << "451" << second(bz, "600");
        QTest::newRow("other step free") << 1000.0 << "PCS" << QStringList{"包装:600"} << jg << "451" << "";
        // The blanks around 套 show that the unit is trimmed before it is compared. Without the
        // exemption, 1000 + 5000 would be far above 1050.
        QTest::newRow("套 never refused") << 1000.0 << " 套 " << QStringList{"加工:1000"} << jg << "5000" << "";
        QTest::newRow("附件 never refused") << 1000.0 << "PCS" << QStringList{"附件:1000"} << QStringLiteral("附件") << "5000" << "";
        QTest::newRow("材料 against 材料 only") << 1000.0 << "PCS" << QStringList{"加工:1050"} << cl << "1050" << "";
        QTest::newRow("材料 stored") << 1000.0 << "PCS" << QStringList{"材料:1000"} << cl << "51" << second(cl, "1000");
        // For an order of 4 the limit is 4.2, and 1.35 + 2.7 + 0.15 is exactly that on paper.
        // These decimals have no exact binary form, so a bare comparison could refuse an entry
        // that just fits; the next row, at 4.21, must still be refused.
        QTest::newRow("fractions at 105 %") << 4.0 << "PCS" << QStringList{"加工:1.35", "加工:2.7"} << jg << "0.15" << "";
        QTest::newRow("fractions past 105 %") << 4.0 << "PCS" << QStringList{"加工:1.35", "加工:2.7"} << jg << "0.16" << second(jg, "4.05");
        // The two stored entries carry different order quantities, 1000 and 900, yet both count:
        // 500 + 500 + 51 is 1051. The limit is taken from the order quantity of the new entry.
        QTest::newRow("two order quantities summed") << 1000.0 << "PCS" << QStringList{"加工:500:1000", "加工:500:900"} << jg << "51" << second(jg, "1000");
        QTest::newRow("empty totals count 0") << 1000.0 << "PCS" << QStringList{"加工::1000"} << jg << "1050" << "";
    }
    // Each row is put through both gates, limitRefusal while typing and store when saving, and
    // both must give the same text. A refused save also has to leave the ledger and the remembered
    // households as they were.
    void limit()
    {
        QFETCH(double, orderQty);
        QFETCH(QString, orderUnit);
        QFETCH(QStringList, stored);
        QFETCH(QString, step);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        TestHome home;
        const Db db = home.db();
        for (const QString& s : stored) {
            // A stored entry reads step, total and, optionally, its own order quantity, parted by
            // colons. An empty middle part, as in 加工::1000, becomes a null total rather than 0.
            const QStringList p = s.split(QLatin1Char(':'));
            testing::StepEntry e = Entry;
            e.orderQty = p.size() > 2 ? p[2].toDouble() : orderQty;
            addStepEntry(db, p[0], p[1].isEmpty() ? QVariant() : QVariant(p[1].toDouble()), e);
        }
        const ProductionStore store(db);
        // At typing.
        const auto atTyping = store.limitRefusal(OrderNo, Item, step, orderQty, orderUnit, num_total(quantity));
        QCOMPARE(atTyping.value_or(QString()), refusal);
        // At the store, with the same values.
        DetailEntry e = entry(QStringLiteral("李四"), quantity, step, orderQty);
        e.orderUnit = orderUnit;
        const auto r = store.store(e);
        QCOMPARE(r.message, refusal);
        QCOMPARE(r.outcome, refusal.isEmpty() ? ProductionStore::Outcome::Stored : ProductionStore::Outcome::LimitRefused);
        QCOMPARE(count(db, QStringLiteral("生产明细账")), stored.size() + (refusal.isEmpty() ? 1 : 0));
        QCOMPARE(count(db, QStringLiteral("日常生产信息")), refusal.isEmpty() ? 1 : 0);
    }

    void conversionTotal_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("shown");
        QTest::newRow("factor") << "3" << "2.5" << "7.5";
        QTest::newRow("dozen") << "10" << "12" << "120";
        // With a factor of 0 or none there is nothing to convert, and the quantity comes back as
        // the typed text: 12.50 keeps its last zero and 7x is not cut down to 7.
        QTest::newRow("factor 0: the quantity text") << "12.50" << "0" << "12.50";
        QTest::newRow("empty factor") << "7x" << "" << "7x";
    }
    void conversionTotal()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, factor);
        QFETCH(QString, shown);
        QCOMPARE(production::conversionTotalText(quantity, factor), shown);
    }

    // The check at typing cannot be the last word, since the factor may change after it. The save
    // works out the total again: 600 × 2 is 1200, above 1050, and as nothing is stored for the
    // step the first message applies.
    void factorRaisedAfterQuantityIsRefusedAtStore()
    {
        TestHome home;
        const Db db = home.db();
        const ProductionStore store(db);
        // 600 passed at typing with factor 1; the factor then became 2.
        QVERIFY(!store.limitRefusal(OrderNo, Item, QStringLiteral("加工"), 1000, QStringLiteral("PCS"), 600));
        const auto r = store.store(entry(QStringLiteral("李四"), QStringLiteral("600"), QStringLiteral("加工"), 1000,
                                         QStringLiteral("2")));
        QCOMPARE(r.outcome, ProductionStore::Outcome::LimitRefused);
        QCOMPARE(r.message, first(QStringLiteral("加工")));
        QCOMPARE(count(db, QStringLiteral("生产明细账")), 0);
    }

    void storedEntryAndMemories()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), Item}, {QStringLiteral("内包装"), QStringLiteral("OPP")}});
        const ProductionStore store(db);
        // The blanks around the household and the unit must be gone in both the ledger and the
        // memories. An order quantity with a fraction has to survive unrounded, and 20 × 12 gives
        // the stored total of 240.
        DetailEntry e = entry(QStringLiteral("  李四 "), QStringLiteral("20"), QStringLiteral("包装"), 1200.4,
                              QStringLiteral("12"));
        e.unit = QStringLiteral(" 打 ");
        e.commission = QStringLiteral("0");
        QCOMPARE(store.store(e).outcome, ProductionStore::Outcome::Stored);
        const QVariantMap row = db.firstRow(QStringLiteral("SELECT * FROM 生产明细账"));
        QCOMPARE(row.value(QStringLiteral("日期")).toDate(), QDate(2014, 5, 20));
        QCOMPARE(row.value(QStringLiteral("订单数量")).toDouble(), 1200.4);
        QCOMPARE(row.value(QStringLiteral("加工户")).toString(), QStringLiteral("李四"));
        QCOMPARE(row.value(QStringLiteral("单位")).toString(), QStringLiteral("打"));
        QCOMPARE(row.value(QStringLiteral("换算合计")).toDouble(), 240.0);
        // The entry has no inner packing of its own; the value comes from the item's row in 包装明细
        // inserted above.
        QCOMPARE(row.value(QStringLiteral("内包装")).toString(), QStringLiteral("OPP"));
        QCOMPARE(row.value(QStringLiteral("是否开单")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("CK")).toInt(), 0);
        // 提成 0 is not remembered.
        const QVariantMap memo = db.firstRow(QStringLiteral("SELECT * FROM 日常生产信息"));
        QCOMPARE(memo.value(QStringLiteral("加工户")).toString(), QStringLiteral("李四"));
        QVERIFY(memo.value(QStringLiteral("提成")).isNull());
        // The second memory holds the defaults of the item: unit, factor and step of its first
        // entry. Storing the item again later does not overwrite them.
        const QVariantMap def = db.firstRow(QStringLiteral("SELECT * FROM 日常生产信息2"));
        QCOMPARE(def.value(QStringLiteral("生产单位")).toString(), QStringLiteral("打"));
        QCOMPARE(def.value(QStringLiteral("单位换算")).toDouble(), 12.0);
        QCOMPARE(def.value(QStringLiteral("生产流程")).toString(), QStringLiteral("包装"));

        // A second entry of the household and step, another unit and price:
        // the memories stay as they were; the repeat is found trimmed.
        DetailEntry again = entry(QStringLiteral("李四"), QStringLiteral("5"), QStringLiteral("包装"), 1200.4);
        again.price = QStringLiteral("9");
        const auto repeat = store.firstRepeat(again);
        QVERIFY(repeat);
        // The question quotes the earlier entry, 20 in its unit 打, and not the 5 PCS now being
        // entered.
        QCOMPARE(ProductionStore::repeatQuestion(again, *repeat),
                 QStringLiteral("加工户：李四A1已经加工了20打，还需要再领加工吗？"));
        QCOMPARE(store.store(again).outcome, ProductionStore::Outcome::Stored);
        QCOMPARE(count(db, QStringLiteral("日常生产信息")), 1);
        QCOMPARE(count(db, QStringLiteral("日常生产信息2")), 1);
        // Still the price of the first entry; the 9 of the second went into its ledger line only.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 单价 FROM 日常生产信息")).toDouble(), 0.5);
        // A commission above 0 is remembered.
        store.store(entry(QStringLiteral("王五"), QStringLiteral("5")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 提成 FROM 日常生产信息 WHERE 加工户 = ?"), {QStringLiteral("王五")}).toDouble(), 0.1);
    }

    // Only the first failing field is reported, in the order household, quantity, price, factor.
    // The early rows leave the later fields empty too, so a changed order of checks would show up
    // as a different message.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("household");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("message");
        QTest::newRow("household blanks") << "   " << "" << "" << "" << "请录入加工户！";
        QTest::newRow("quantity") << "李四" << " " << "" << "" << "请录入数量！";
        QTest::newRow("price") << "李四" << "5" << "  " << "" << "请录入单价！";
        // For the household 库存 an empty price is accepted, so the check goes on and stops at the
        // blank factor.
        QTest::newRow("stock needs no price") << "库存" << "5" << "" << " " << "请录入单位换算值！";
        QTest::newRow("factor") << "李四" << "5" << "1" << "" << "请录入单位换算值！";
        QTest::newRow("complete") << "李四" << "5" << "1" << "1" << "";
        QTest::newRow("quantity below 0") << "李四" << "-1000" << "1" << "1" << "请录入数量！";
        // 1e400 does not fit a double, and nan compares false with everything, so a plain test for
        // below 0 would let it through. Both count as no quantity at all.
        QTest::newRow("quantity too large") << "李四" << "1e400" << "1" << "1" << "请录入数量！";
        QTest::newRow("quantity nan") << "李四" << "nan" << "1" << "1" << "请录入数量！";
        QTest::newRow("price below 0") << "李四" << "5" << "-0.5" << "1" << "请录入单价！";
        QTest::newRow("price infinite") << "李四" << "5" << "-inf" << "1" << "请录入单价！";
        QTest::newRow("factor below 0") << "李四" << "5" << "1" << "-1" << "请录入单位换算值！";
        QTest::newRow("factor nan") << "李四" << "5" << "1" << "NaN" << "请录入单位换算值！";
        // Each number is fine alone, but 1e5 × 1e5 is 1e10, beyond the largest amount of one
        // billion; the factor is blamed. In the next row the total is only 1e5 and it is the
        // money, about 1e5 × 1e5, that goes too far, hence the other message.
        QTest::newRow("total beyond the largest amount") << "李四" << "1e5" << "1" << "1e5" << "请录入单位换算值！";
        QTest::newRow("amount beyond the largest amount") << "李四" << "1e5" << "1e5" << "1" << "输入的数值超出范围！";
    }
    void checksInOrder()
    {
        QFETCH(QString, household);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, factor);
        QFETCH(QString, message);
        DetailEntry e = entry(household, quantity);
        e.price = price;
        e.factor = factor;
        const auto missing = ProductionStore::firstMissing(e);
        QCOMPARE(missing ? ProductionStore::missingMessage(*missing) : QString(), message);
    }

    void stock_data()
    {
        QTest::addColumn<double>("onHand");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("left");
        QTest::newRow("equal leaves 0") << 30.0 << " 红盒 " << "30" << "" << 0.0;
        QTest::newRow("larger refused") << 30.0 << "红盒" << "31" << "库存中没有足够的产品可以用于生产！" << 30.0;
        QTest::newRow("unknown name") << 30.0 << "蓝盒" << "1" << "在库存中找不到对应的产品信息！" << 30.0;
        // A withdrawal of -50 is not larger than the 10 on hand and would raise the stock to 60.
        // The quantity check has to stop it before the stock is touched.
        QTest::newRow("negative withdrawal refused") << 10.0 << "红盒" << "-50" << "请录入数量！" << 10.0;
    }
    // Runs the whole save for the household 库存, typed with a leading blank and without a price.
    // The stock lookup uses the first row of the name: 31 is refused at 30 on hand although the
    // second row holds 1000.
    void stock()
    {
        QFETCH(double, onHand);
        QFETCH(QString, name);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(double, left);
        TestHome home;
        const Db db = home.db();
        addStock(db, QStringLiteral("红盒"), onHand);
        addStock(db, QStringLiteral("红盒"), 1000);  // a second row of the name: never touched
        DetailEntry e = entry(QStringLiteral(" 库存"), quantity);
        e.stockItem = name;
        e.price.clear();
        const auto r = ProductionStore(db).store(e);
        QCOMPARE(r.message, message);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表 ORDER BY ID")).toDouble(), left);
        // Used and on-hand quantities move together: whatever leaves 现存数量 is added to 已用数量, and
        // after a refusal both are unchanged.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 已用数量 FROM 库存表 ORDER BY ID")).toDouble(), onHand - left);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表 ORDER BY ID DESC")).toDouble(), 1000.0);
        QCOMPARE(count(db, QStringLiteral("生产明细账")), message.isEmpty() ? 1 : 0);
        QCOMPARE(count(db, QStringLiteral("日常生产信息")), message.isEmpty() ? 1 : 0);
    }

    void failureAfterStockTakeStoresNothing()
    {
        TestHome home;
        const Db db = home.db();
        addStock(db, QStringLiteral("红盒"), 30);
        ProductionStore store(db);
        QStringList written;
        // The hook is called with the table's name after each write, while the transaction is
        // still open. Throwing on the stock table breaks the save after three of its four writes.
        store.afterWrite = [&](const QString& table) {
            written << table;
            if (table == QStringLiteral("库存表"))
                throw DbError(QStringLiteral("injected"));
        };
        DetailEntry e = entry(QStringLiteral("库存"), QStringLiteral("10"));
        e.stockItem = QStringLiteral("红盒");
        QVERIFY_THROWS_EXCEPTION(DbError, store.store(e));
        // Fixes the order of the writes: both memories, then the stock, and the ledger line last.
        // That line is missing here because the exception comes before it. The checks below show
        // that the first three writes were rolled back, with the stock at 30 again and not at 20.
        QCOMPARE(written, (QStringList{"日常生产信息", "日常生产信息2", "库存表"}));
        for (const char* t : {"生产明细账", "日常生产信息", "日常生产信息2"})
            QCOMPARE(count(db, QString::fromUtf8(t)), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表")).toDouble(), 30.0);
    }

    void twoWorkstationsAtOnce_data()
    {
        QTest::addColumn<bool>("fromStock");
        QTest::newRow("at the limit") << false;
        QTest::newRow("the last stock") << true;
    }
    // Two saves that each pass alone but not together must end with one stored and one politely
    // refused. A check made outside the transaction would let both read the old state and both
    // write: 2000 of a limit of 1050, or 200 out of a stock of 100.
    void twoWorkstationsAtOnce()
    {
        QFETCH(bool, fromStock);
        TestHome home;
        const Db db = home.db();
        addStock(db, QStringLiteral("红盒"), 100);
        const ConnectionSettings dbSettings = home.dbSettings();
        // One slot per thread, so the workers share no element and need no lock. The main thread
        // reads them only after both joins.
        ProductionStore::Result result[2];
        QString failure[2];
        // No exception may leave a thread's function, as that would end the process. A database
        // error is therefore kept as text and checked on the main thread. The store lives inside
        // the try block, so it is gone before its connection is closed by name.
        auto storeOne = [&](int which) {
            const QString name = QStringLiteral("cc:production-%1").arg(which);
            try {
                ProductionStore store(Db::openSeparate(dbSettings, name, false));
                // Both are inside their transactions at the same moment.
                store.afterWrite = [](const QString&) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
                // Each alone passes: 1000 of 1000 (limit) or 100 of 100 stock,
                // in different order lines for the stock case.
                DetailEntry e = entry(QStringLiteral("新户"), fromStock ? QStringLiteral("100") : QStringLiteral("1000"));
                if (fromStock) {
                    e.household = QStringLiteral("库存");
                    e.stockItem = QStringLiteral("红盒");
                    // The two stock entries go to S1000 and S1001. On one order line the step
                    // limit could refuse the second, and the stock check would go untested.
                    e.orderNo += QString::number(which);
                }
                result[which] = store.store(e);
            } catch (const DbError& e) {
                failure[which] = e.boxText();
            }
            Db::close(name);
        };
        std::thread a(storeOne, 0), b(storeOne, 1);
        a.join();
        b.join();
        // The loser has to wait and be refused with an outcome; a deadlock or lock error reported
        // as DbError fails the test.
        QVERIFY2(failure[0].isEmpty() && failure[1].isEmpty(), qPrintable(failure[0] + failure[1]));
        const int stored = int(result[0].outcome == ProductionStore::Outcome::Stored) +
                           int(result[1].outcome == ProductionStore::Outcome::Stored);
        QCOMPARE(stored, 1);
        QCOMPARE(count(db, QStringLiteral("生产明细账")), 1);
        // The household's first entry was remembered once.
        QCOMPARE(count(db, QStringLiteral("日常生产信息")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表")).toDouble(), fromStock ? 0.0 : 100.0);
    }

    // Both workers remember the same new household with different items, B0 and B1, and a single
    // trimmed row must result. The item is thus no part of what makes a memory unique. Sleeping
    // inside the transaction keeps the first insert uncommitted while the other worker tries its
    // own.
    void twoWorkstationsRememberOneHousehold()
    {
        TestHome home;
        home.db();
        const ConnectionSettings dbSettings = home.dbSettings();
        QString failure[2];
        auto remember = [&](int which) {
            const QString name = QStringLiteral("cc:memo-%1").arg(which);
            try {
                const Db db = Db::openSeparate(dbSettings, name, false);
                db.transaction([&] {
                    production::rememberHousehold(db, {{QStringLiteral("加工户"), QStringLiteral(" 新户 ")},
                                                       {QStringLiteral("货号"), QStringLiteral("B%1").arg(which)}});
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                });
            } catch (const DbError& e) {
                failure[which] = e.boxText();
            }
            Db::close(name);
        };
        std::thread a(remember, 0), b(remember, 1);
        a.join();
        b.join();
        QVERIFY2(failure[0].isEmpty() && failure[1].isEmpty(), qPrintable(failure[0] + failure[1]));
        QCOMPARE(count(home.db(), QStringLiteral("日常生产信息")), 1);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT 加工户 FROM 日常生产信息")).toString(), QStringLiteral("新户"));
    }

    // Without any entry the text is only the notice that nothing was found, whatever the numbers
    // say. Otherwise what is left per step is the order less the amount done and may fall below 0:
    // 1000 - 1050 shows as -50. The blanks before some numbers belong to the expected text.
    void summaryText()
    {
        ProductionStore::Summary s;
        QCOMPARE(ProductionStore::summaryText(s), QStringLiteral("查无相关信息！"));
        s.any = true;
        s.orderQuantity = 1000;
        s.done[0] = 1050;
        s.done[1] = 600;
        QCOMPARE(ProductionStore::summaryText(s),
                 QStringLiteral("订单总数1000，其中：\n     加工已完成1050，剩余-50；\n     打包装已完成 600，剩余 400；\n"
                                "     其它流程 0，剩余 1000。"));
    }

    void negativeNumbersNeverPassTheLimit_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("commission");
        QTest::newRow("quantity") << "-1000" << "1" << "0.1";
        QTest::newRow("factor") << "1000" << "-1" << "0.1";
        QTest::newRow("commission") << "1000" << "1" << "-0.1";
    }
    // If the -1000 were stored, a following 1100 would bring the step to 100, under the limit of
    // 105 for an order of 100. The same holds for a factor of -1. The commission row has a
    // quantity of 1000, itself above 105, yet expects Invalid: the field checks come before the
    // limit.
    void negativeNumbersNeverPassTheLimit()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, factor);
        QFETCH(QString, commission);
        TestHome home;
        const Db db = home.db();
        const ProductionStore store(db);
        // An order of 100: the negative entry is refused, so 1100 stays above 105.
        DetailEntry negative = entry(QStringLiteral("李四"), quantity, QStringLiteral("加工"), 100, factor);
        negative.commission = commission;
        const auto refused = store.store(negative);
        QCOMPARE(refused.outcome, ProductionStore::Outcome::Invalid);
        QCOMPARE(refused.message, ProductionStore::missingMessage(*ProductionStore::firstMissing(negative)));
        const auto r = store.store(entry(QStringLiteral("李四"), QStringLiteral("1100"), QStringLiteral("加工"), 100));
        QCOMPARE(r.outcome, ProductionStore::Outcome::LimitRefused);
        QCOMPARE(count(db, QStringLiteral("生产明细账")), 0);
    }

    void correctionRetestsTheLimitItCountsUnder_data()
    {
        // Order line S100/A1 of 1000 has 加工 at 1000 (the limit is 1050); the
        // lines S200/A1 and S100/B2 have 加工 at 1040, C3 has nothing.
        QTest::addColumn<QString>("step");   // of the corrected entry
        QTest::addColumn<double>("total");  // its 换算合计
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // Changing the step moves the entry's 300 to another sum: with the 1000 already in 加工 it
        // makes 1300 and is refused, while 包装 is empty and takes it.
        QTest::newRow("step 附件 to 加工") << "附件" << 300.0 << "生产流程" << "加工" << true;
        QTest::newRow("step 附件 to 包装") << "附件" << 300.0 << "生产流程" << "包装" << false;
        // Lowering the order quantity to 200 lowers the limit to 210, below the entry's own 300,
        // so a field other than the total can break the limit too.
        QTest::newRow("order quantity lowered") << "包装" << 300.0 << "订单数量" << "200" << true;
        QTest::newRow("order quantity kept") << "包装" << 300.0 << "订单数量" << "1000" << false;
        // The order number and the item decide which line the entry counts for. Moved to S200 or
        // B2, its 40 joins 1040 there and makes 1080, above 1050; C3 has nothing and accepts it.
        QTest::newRow("order number to a full line") << "加工" << 40.0 << "单号" << "S200" << true;
        QTest::newRow("item to a full line") << "加工" << 40.0 << "货号" << "B2" << true;
        QTest::newRow("item to a free line") << "加工" << 40.0 << "货号" << "C3" << false;
        QTest::newRow("total raised") << "加工" << 40.0 << "换算合计" << "60" << true;
        QTest::newRow("total too large") << "包装" << 300.0 << "换算合计" << "1e400" << true;
        QTest::newRow("quantity below 0") << "包装" << 300.0 << "加工数量" << "-5" << true;
        QTest::newRow("price nan") << "包装" << 300.0 << "单价" << "nan" << true;
    }
    void correctionRetestsTheLimitItCountsUnder()
    {
        QFETCH(QString, step);
        QFETCH(double, total);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        TestHome home;
        const Db db = home.db();
        addStepEntry(db, QStringLiteral("加工"), 1000, Entry);
        for (const auto& [orderNo, item] : {std::pair{QStringLiteral("S200"), Item}, std::pair{OrderNo, QStringLiteral("B2")}})
            db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("单号"), orderNo},
                                                    {QStringLiteral("货号"), item},
                                                    {QStringLiteral("订单数量"), 1000},
                                                    {QStringLiteral("生产流程"), QStringLiteral("加工")},
                                                    {QStringLiteral("换算合计"), 1040}});
        addStepEntry(db, step, total, Entry);
        // The entry to correct was inserted last, so it has the highest id. Its row is read in
        // full before the edit, because a refusal must leave every column as it was and not only
        // the edited one.
        const QVariant id = db.scalar(QStringLiteral("SELECT MAX(id) FROM 生产明细账"));
        const QVariantMap before = db.firstRow(QStringLiteral("SELECT * FROM 生产明细账 WHERE id = ?"), {id});
        QString message;
        // As the grid hands a typed cell over.
        const ProductionStore::EditResult result = ProductionStore(db).editDetail(id, column, typed, &message);
        if (refused) {
            // The rows mix broken limits with unusable numbers such as 1e400, -5 and nan, so
            // either kind of refusal is accepted, provided it comes with a message.
            QVERIFY(result == ProductionStore::EditResult::LimitRefused || result == ProductionStore::EditResult::Invalid);
            QVERIFY(!message.isEmpty());
            QCOMPARE(db.firstRow(QStringLiteral("SELECT * FROM 生产明细账 WHERE id = ?"), {id}), before);
        } else {
            QCOMPARE(result, ProductionStore::EditResult::Written);
            // The column's name goes through db.id because it is part of the statement and cannot
            // be bound like the id.
            QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM 生产明细账 WHERE id = ?").arg(db.id(column)), {id}).toString(),
                     typed);
        }
    }

    // Corrections one after the other keep the amount a voucher would book
    // for the entry ((单价 + 提成) × 加工数量) within the largest amount:
    // a price of 1e308 is refused, and so is a quantity that takes a
    // price of a million beyond one billion; a text that is no number is
    // never stored as 0.
    void correctionsKeepTheAmountWithinTheLargest()
    {
        TestHome home;
        const Db db = home.db();
        // The step 附件 is free of the 105 % limit, so the large quantities below can only be
        // stopped by the check of the amount.
        addStepEntry(db, QStringLiteral("附件"), 10, Entry);
        const QVariant id = db.scalar(QStringLiteral("SELECT MAX(id) FROM 生产明细账"));
        const ProductionStore store(db);
        // Gives an empty text for a written correction and the message otherwise. Each call works
        // on what the earlier ones stored, so their order matters: the quantity is tested against
        // the price of 1e6 written just before it.
        const auto edit = [&](const char* column, const char* typed) {
            QString message;
            const auto result = store.editDetail(id, QString::fromUtf8(column), QString::fromUtf8(typed), &message);
            return result == ProductionStore::EditResult::Written ? QString() : message;
        };
        const QString range = QStringLiteral("输入的数值超出范围！");
        QCOMPARE(edit("单价", "1e308"), range);
        QCOMPARE(edit("单价", "1e6"), QString());
        QCOMPARE(edit("加工数量", "10000"), range);
        QCOMPARE(edit("加工数量", "1000"), QString());  // one billion: the largest amount itself
        // At exactly one billion any commission is too much: (1e6 + 1) × 1000 is 1,000,001,000.
        QCOMPARE(edit("提成", "1"), range);
        QCOMPARE(edit("单价", "abc"), range);
        // Hexadecimal notation is refused like any other text that is no decimal number; it is
        // neither read as 16 nor cut down to its leading 0.
        QCOMPARE(edit("加工数量", "0x10"), range);
        const QVariantMap row = db.firstRow(QStringLiteral("SELECT 加工数量, 单价, 提成 FROM 生产明细账 WHERE id = ?"), {id});
        QCOMPARE(row.value(QStringLiteral("加工数量")).toDouble(), 1000.0);
        QCOMPARE(row.value(QStringLiteral("单价")).toDouble(), 1e6);
        QVERIFY(row.value(QStringLiteral("提成")).toDouble() == 0);
    }

    // The entry of 600 has the lowest id and stays open, the one of 400 the highest and is marked
    // as issued. Both have CK set, so 是否开单 alone makes the difference between Written and Stale.
    void detailEdits()
    {
        TestHome home;
        const Db db = home.db();
        addStepEntry(db, QStringLiteral("加工"), 600, Entry);
        addStepEntry(db, QStringLiteral("加工"), 400, Entry);
        const QVariant issued = db.scalar(QStringLiteral("SELECT MAX(id) FROM 生产明细账"));
        db.exec(QStringLiteral("UPDATE 生产明细账 SET CK = 1, 是否开单 = 1 WHERE id = ?"), {issued});
        const QVariant open = db.scalar(QStringLiteral("SELECT MIN(id) FROM 生产明细账"));
        db.exec(QStringLiteral("UPDATE 生产明细账 SET CK = 1 WHERE id = ?"), {open});
        const ProductionStore store(db);
        QString message;
        // A reviewed entry not yet issued may be corrected.
        QCOMPARE(store.editDetail(open, QStringLiteral("备注"), QStringLiteral("改"), &message),
                 ProductionStore::EditResult::Written);
        // An issued entry never.
        QCOMPARE(store.editDetail(issued, QStringLiteral("加工户"), QStringLiteral("王五"), &message),
                 ProductionStore::EditResult::Stale);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 加工户 FROM 生产明细账 WHERE id = ?"), {issued}).toString(), QStringLiteral("张三"));
        // Raising the total past the step's limit: 651 + 400 > 1050.
        QCOMPARE(store.editDetail(open, QStringLiteral("换算合计"), 651.0, &message),
                 ProductionStore::EditResult::LimitRefused);
        // The sum in the message is the 400 of the other entry. The corrected entry's old 600 must
        // be left out, or it would count twice and even the 650 below, which makes exactly 1050,
        // would be refused.
        QCOMPARE(message, second(QStringLiteral("加工"), "400"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 换算合计 FROM 生产明细账 WHERE id = ?"), {open}).toDouble(), 600.0);
        QCOMPARE(store.editDetail(open, QStringLiteral("换算合计"), 650.0, &message),
                 ProductionStore::EditResult::Written);
        // A column that is not open to correction raises an error instead of returning a result,
        // as no message for the user would fit.
        QVERIFY_THROWS_EXCEPTION(DbError, store.editDetail(open, QStringLiteral("CK"), 0, &message));
    }

    // All ledger and order lines here share one order number and item, so these alone cannot tell
    // which order line belongs to which ledger line. The link 生产总账id decides first; an order line
    // without a link is taken only when no linked one exists.
    void ledgerDeleteTakesItsOwnOrderLine()
    {
        TestHome home;
        const Db db = home.db();
        auto order = [&](const QVariant& ledger) {
            return db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), OrderNo}, {QStringLiteral("货号"), Item},
                                                     {QStringLiteral("生产总账id"), ledger}});
        };
        auto ledgerLine = [&] {
            return db.insert(QStringLiteral("生产总账"), {{QStringLiteral("单号"), OrderNo}, {QStringLiteral("货号"), Item}});
        };
        const QVariant l1 = ledgerLine(), l2 = ledgerLine(), l3 = ledgerLine();
        const QVariant o1 = order(l1), o2 = order(l2);
        const QVariant old = order(QVariant());  // an older line without a link
        const OrderStore store(db);
        QVERIFY(store.deleteLedgerLine(l2));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单 WHERE id = ?"), {o2}).toInt(), 0);
        // The line linked to l1 and the unlinked one remain; l2 had its own link, so the unlinked
        // line was not touched.
        QCOMPARE(count(db, QStringLiteral("订单")), 2);
        // Without a link: the unlinked line, never the one linked to l1.
        QVERIFY(store.deleteLedgerLine(l3));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单 WHERE id = ?"), {old}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单 WHERE id = ?"), {o1}).toInt(), 1);
        QCOMPARE(count(db, QStringLiteral("生产总账")), 1);
        // The ledger line is already gone, and deleting it again reports false instead of taking
        // another order line.
        QVERIFY(!store.deleteLedgerLine(l3));
    }

private:
    // Turns the typed quantity into the number limitRefusal expects, with a factor of 1 as in
    // entry(), so the check at typing and the save compare the same total.
    static double num_total(const QString& quantity) { return production::conversionTotal(quantity, QStringLiteral("1")); }
};

// Starts the tests with a core application and no window system. The generated moc file has to be
// included after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestProductionStore)
#include "tst_productionstore.moc"

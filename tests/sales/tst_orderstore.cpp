// The customer order store on the engine under test: one line written with its
// receivable or income, packaging data and production ledger line in one
// transaction; the "X" voucher numbers; delete and list edits reaching the
// line's own ledger line.
#include <QtTest>

#include <thread>

#include "core/Clock.h"
#include "sales/OrderStore.h"
#include "support/TestHome.h"
#include "vouchers/VoucherStore.h"

using namespace cc;
using testing::TestHome;

// The two declarations let these types stand in QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(QList<cc::OrderLineInput>)
Q_DECLARE_METATYPE(cc::OrderField)

namespace {

// Builds a line that passes the store's checks as long as the four arguments do. Numbers are given
// as typed text, as the boxes hold them. Payment, repeat and inner packing stay at their defaults;
// the three helpers below set one each.
OrderLineInput line(const QString& item, const QString& qty, const QString& price, const QString& cartons)
{
    OrderLineInput l;
    l.orderNo = QStringLiteral("A100");
    l.customerNo = QStringLiteral("Kh0001");
    l.customerName = QStringLiteral("甲公司");
    l.place = QStringLiteral("宁波");
    l.deliveryDate = QDate(2014, 6, 30);
    l.itemNo = item;
    l.quantity = qty;
    l.unit = QStringLiteral("PCS");
    l.price = price;
    l.cartons = cartons;
    return l;
}
// Takes its line by value and returns the changed copy, so helpers can be nested inside a data row
// without touching another row's line.
OrderLineInput payFirst(OrderLineInput l)
{
    l.payFirst = true;
    return l;
}
OrderLineInput repeated(OrderLineInput l)
{
    l.repeat = true;
    return l;
}
OrderLineInput inner(OrderLineInput l, const QString& packing)
{
    l.innerPacking = packing;
    return l;
}

// A table's rows, ordered as stored, each as "a|b|c" of the given columns.
QStringList snapshot(const Db& db, const QString& table, const QString& columns)
{
    // The column list serves twice, as SQL and as keys into each row. The keys are trimmed, so
    // both "a,b" and "a, b" work.
    QStringList out;
    const QStringList names = columns.split(QLatin1Char(','));
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns, table))) {
        QStringList cells;
        for (const QString& n : names) {
            const QVariant v = r.value(n.trimmed());
            // Doubles are written with QString::number's six significant digits, so 250.0 reads
            // "250" and 8.33 stays "8.33". Tiny rounding errors vanish here; amountsAreExactMoney
            // therefore compares the values themselves. In text columns NULL and the empty text
            // look the same.
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

const QString OrderCols = QStringLiteral("单号,客户编号,货号,数量,件数,金额,凭证号");
// The expected ledger lines in storeWritesAllFourTables are put together in this column order;
// change both together.
const QString LedgerCols = QStringLiteral("日期,单号,客户名称,货号,数量,单位,完工");
const QString ReceivableCols = QStringLiteral("凭证号,对方单位,数量,金额,应收,应付");
const QString IncomeCols = QStringLiteral("日期,凭证号,摘要,收入");
const QString PackingCols = QStringLiteral("货号,单位,内包装,包装率");

// The table name is joined into the SQL as it is, so pass only fixed names.
int count(const Db& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

}  // namespace

// Every test works on its own TestHome, so voucher counters start from what that test has put
// there. Most expected numbers begin with X14 because init pins the clock to 2014. Tests that
// store several lines pass the returned voucher on to keep them on one number, or pass an empty
// one to draw a new number.
class TestOrderStore : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row, so a row that sets another year does not
    // hand it on to the next. The date also appears in expected ledger and income lines.
    void init() { clock::set(QDateTime(QDate(2014, 5, 20), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    void voucherNumbers_data()
    {
        QTest::addColumn<QString>("onOrders");
        QTest::addColumn<QString>("onReceivables");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        // A number is X, two digits of the year and a six-digit counter.
        QTest::newRow("empty") << "" << "" << 2014 << "X14000001";
        // The year comes from the clock but the counter runs on: 57 under 13 is followed by 58
        // under 14, not by 1.
        QTest::newRow("continues into a new year") << "X13000057" << "" << 2014 << "X14000058";
        QTest::newRow("same year") << "X13000057" << "" << 2013 << "X13000058";
        // Both tables count: orders reach 57, receivables 60, so the next is 61. Looking at the
        // orders alone would give 58, close to numbers already owed on.
        QTest::newRow("open receivable of deleted lines") << "X13000057" << "X13000060" << 2013 << "X13000061";
        // Receivables and payables share a table; the J number with its 99 must not move the X
        // counter.
        QTest::newRow("payables are other kinds") << "" << "J14000099" << 2014 << "X14000001";
    }
    void voucherNumbers()
    {
        QFETCH(QString, onOrders);
        QFETCH(QString, onReceivables);
        QFETCH(int, year);
        QFETCH(QString, expected);
        // Replaces the date set by init, before anything is stored.
        clock::set(QDateTime(QDate(year, 3, 1), QTime(8, 0)));
        TestHome home;
        const Db db = home.db();
        if (!onOrders.isEmpty()) {
            // An older number besides the one under test: the draw has to go on from the higher
            // counter, 57 and not 3.
            db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("B1")}, {QStringLiteral("凭证号"), QStringLiteral("X12000003")}});
            db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("B2")}, {QStringLiteral("凭证号"), onOrders}});
        }
        if (!onReceivables.isEmpty())
            db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), onReceivables}});
        QCOMPARE(OrderStore(db).drawVoucher(), expected);
    }

    // A number of a later year is already stored, as after a clock that ran ahead. The highest
    // number as text would stay X27000001 whatever is drawn in 2026, and each draw would give
    // X26000002 again. The counter must be compared apart from the year to reach 2, 3 and 4.
    void everyOrderAfterALaterYearNumberGetsAVoucherOfItsOwn()
    {
        clock::set(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("B0")}, {QStringLiteral("凭证号"), QStringLiteral("X27000001")}});
        const OrderStore store(db);
        QStringList vouchers;
        for (const char* customer : {"甲", "乙", "丙"}) {
            OrderLineInput l = line("A1", "10", "1", "1");
            l.customerName = QString::fromUtf8(customer);
            // The empty voucher asks for a new number each time, so each customer opens a
            // receivable of their own.
            vouchers << store.store(l, {}).voucher;
        }
        QCOMPARE(vouchers, (QStringList{"X26000002", "X26000003", "X26000004"}));
        // Had two orders shared a number, their amounts would be booked on one receivable and a
        // customer would be absent here.
        QCOMPARE(snapshot(db, QStringLiteral("应收应付"), QStringLiteral("凭证号,对方单位")),
                 (QStringList{"X26000002|甲", "X26000003|乙", "X26000004|丙"}));
    }

    void amountsAreExactMoney()
    {
        // 3 × 0.1 is 0.3, not 0.30000000000000004, on the line and the
        // receivable; lines added to it sum exactly.
        TestHome home;
        const Db db = home.db();
        const OrderStore store(db);
        const QString voucher = store.store(line("A1", "3", "0.1", "1"), {}).voucher;
        // Compared with == on purpose: QCOMPARE treats nearly equal doubles as equal and would let
        // 0.30000000000000004 pass.
        QVERIFY(db.scalar(QStringLiteral("SELECT 金额 FROM 订单")).toDouble() == 0.3);
        QVERIFY(db.scalar(QStringLiteral("SELECT 应收 FROM 应收应付")).toDouble() == 0.3);
        store.store(line("A2", "7", "0.1", "1"), voucher);
        store.store(line("A3", "1", "0.3", "1"), voucher);
        const QVariantMap receivable = db.firstRow(QStringLiteral("SELECT * FROM 应收应付"));
        // 0.3 + 0.7 + 0.3 over the three lines; the quantities add up to 3 + 7 + 1 = 11.
        QVERIFY(receivable.value(QStringLiteral("应收")).toDouble() == 1.3);
        QVERIFY(receivable.value(QStringLiteral("金额")).toDouble() == 1.3);
        QVERIFY(receivable.value(QStringLiteral("数量")).toDouble() == 11.0);
    }

    // The two rows matter because a pay-first line leaves its number in the income table and a
    // pay-later line in the receivables.
    void voucherOfADeletedLineIsNotGivenAgain_data()
    {
        QTest::addColumn<bool>("payFirst");
        QTest::newRow("pay first") << true;
        QTest::newRow("pay later") << false;
    }
    void voucherOfADeletedLineIsNotGivenAgain()
    {
        QFETCH(bool, payFirst);
        TestHome home;
        const Db db = home.db();
        const OrderStore store(db);
        OrderLineInput first = line("A1", "10", "1", "1");
        first.payFirst = payFirst;
        const OrderStore::Stored s = store.store(first, {});
        QCOMPARE(s.voucher, QStringLiteral("X14000001"));
        // Takes away the order row, one of the places where the number could be seen.
        QCOMPARE(store.deleteLine(s.orderId), OrderStore::DeleteResult::Deleted);
        // Even with its income or receivable row gone, the number stays given.
        db.exec(QStringLiteral("DELETE FROM 总账"));
        db.exec(QStringLiteral("DELETE FROM 应收应付"));
        // With the number gone from orders, income and receivables, another workstation still gets
        // 2. The draw therefore can't rest on those three tables alone.
        QCOMPARE(OrderStore(home.otherWorkstation()).store(line("A2", "5", "1", "1"), {}).voucher, QStringLiteral("X14000002"));
        // The first window keeps its number for its next line.
        QCOMPARE(store.store(line("A3", "5", "1", "1"), s.voucher).voucher, QStringLiteral("X14000001"));
    }

    // Each row gives the packing table beforehand, the lines to store in turn under one voucher,
    // and the content expected afterwards in orders, receivables, income and packing. The ledger
    // is checked against the orders for all rows alike.
    void storeWritesAllFourTables_data()
    {
        QTest::addColumn<QStringList>("packingBefore");  // 货号|内包装|包装率; 内包装 '' the empty text, none NULL
        QTest::addColumn<QList<OrderLineInput>>("lines");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QStringList>("receivables");
        QTest::addColumn<QStringList>("income");
        QTest::addColumn<QStringList>("packing");

        // 100 × 2.5 = 250 and 20 × 10 = 200 make one receivable of 450 for 120 pieces. The "20pcs"
        // is read as 20. Both items are new, so their rates are learned as 100 / 10 and 20 / 2,
        // both 10.
        QTest::newRow("pay later: two lines, one receivable")
            << QStringList{} << QList<OrderLineInput>{line("A1", "100", "2.5", "10"), line("A2", "20pcs", "10", "2")}
            << QStringList{"A100|Kh0001|A1|100|10|250|X14000001", "A100|Kh0001|A2|20|2|200|X14000001"}
            << QStringList{"X14000001|甲公司|120|450|450|0"} << QStringList{}
            << QStringList{"A1|PCS||10", "A2|PCS||10"};
        // The whole 300 goes to the income table at once. The item is known with rate 12, which
        // stays although 100 / 8.33 is slightly more.
        QTest::newRow("pay first: income row, no receivable")
            << QStringList{"A1||12"} << QList<OrderLineInput>{payFirst(line("A1", "100", "3", "8.33"))}
            << QStringList{"A100|Kh0001|A1|100|8.33|300|X14000001"} << QStringList{}
            << QStringList{"2014-05-20|X14000001|收甲公司客户款|300"} << QStringList{"A1|PCS||12"};
        // The rate is quantity by cartons, 120 / 10 = 12, and the inner packing " 6 " is stored
        // trimmed.
        QTest::newRow("unknown item learns its packing rate")
            << QStringList{} << QList<OrderLineInput>{inner(line("N1", "120", "1", "10"), " 6 ")}
            << QStringList{"A100|Kh0001|N1|120|10|120|X14000001"} << QStringList{"X14000001|甲公司|120|120|120|0"}
            << QStringList{} << QStringList{"N1|PCS|6|12"};
        // Only the inner packing changes, from 4 to 6; the known rate stays at 12.
        QTest::newRow("known item with inner packing takes the new one")
            << QStringList{"B1|4|12"} << QList<OrderLineInput>{inner(line("B1", "24", "1", "2"), "6")}
            << QStringList{"A100|Kh0001|B1|24|2|24|X14000001"} << QStringList{"X14000001|甲公司|24|24|24|0"}
            << QStringList{} << QStringList{"B1|PCS|6|12"};
        // An empty text counts as an inner packing that may be replaced, unlike the NULL of item
        // B2 below, which stays.
        QTest::newRow("known item with cleared inner packing takes the new one")
            << QStringList{"B3|''|12"} << QList<OrderLineInput>{inner(line("B3", "24", "1", "2"), " 6 ")}
            << QStringList{"A100|Kh0001|B3|24|2|24|X14000001"} << QStringList{"X14000001|甲公司|24|24|24|0"}
            << QStringList{} << QStringList{"B3|PCS|6|12"};
        QTest::newRow("known item with blank inner packing takes the new one")
            << QStringList{"B4|  |12"} << QList<OrderLineInput>{inner(line("B4", "24", "1", "2"), "6")}
            << QStringList{"A100|Kh0001|B4|24|2|24|X14000001"} << QStringList{"X14000001|甲公司|24|24|24|0"}
            << QStringList{} << QStringList{"B4|PCS|6|12"};
        // Spaces alone are no input: the stored empty text is left as it is.
        QTest::newRow("blank typed inner packing changes nothing")
            << QStringList{"B5|''|12"} << QList<OrderLineInput>{inner(line("B5", "24", "1", "2"), "  ")}
            << QStringList{"A100|Kh0001|B5|24|2|24|X14000001"} << QStringList{"X14000001|甲公司|24|24|24|0"}
            << QStringList{} << QStringList{"B5|PCS||12"};
        // NULL marks an item without inner packing, so the typed 6 is not taken over. Code that
        // treats NULL and the empty text alike fails either here or in the B3 row.
        QTest::newRow("known item without inner packing keeps none")
            << QStringList{"B2||12"} << QList<OrderLineInput>{inner(line("B2", "24", "1", "2"), "6")}
            << QStringList{"A100|Kh0001|B2|24|2|24|X14000001"} << QStringList{"X14000001|甲公司|24|24|24|0"}
            << QStringList{} << QStringList{"B2|PCS||12"};
        // With 0 cartons there is no rate to work out, and no packing row appears for 桶, nor for
        // A2 in the next row. The line still counts in the receivable: 40 + 120 = 160 for 125
        // pieces.
        QTest::newRow("bucket line first, then a second line")
            << QStringList{} << QList<OrderLineInput>{line("桶", "5", "8", "0"), line("A1", "120", "1", "10")}
            << QStringList{"A100|Kh0001|桶|5|0|40|X14000001", "A100|Kh0001|A1|120|10|120|X14000001"}
            << QStringList{"X14000001|甲公司|125|160|160|0"} << QStringList{} << QStringList{"A1|PCS||12"};
        // The repeated item goes under A100追加, while the voucher stays the same. The third line is
        // not a repeat and returns to A100, so the suffix must not stick. All three add up to one
        // receivable: 10 + 20 + 30 = 60.
        QTest::newRow("confirmed repeat, then back on the base number")
            << QStringList{"A1||10"}
            << QList<OrderLineInput>{line("A1", "10", "1", "1"), repeated(line("A1", "20", "1", "2")), line("A2", "30", "1", "0")}
            << QStringList{"A100|Kh0001|A1|10|1|10|X14000001", "A100追加|Kh0001|A1|20|2|20|X14000001",
                           "A100|Kh0001|A2|30|0|30|X14000001"}
            << QStringList{"X14000001|甲公司|60|60|60|0"} << QStringList{} << QStringList{"A1|PCS||10"};
        OrderLineInput noCustomerNo = line("A1", "1", "1", "1");
        noCustomerNo.customerNo = QStringLiteral("  ");
        // The two spaces are stored as an empty customer number; the customer name is what a line
        // can't do without.
        QTest::newRow("customer number may be empty")
            << QStringList{"A1||1"} << QList<OrderLineInput>{noCustomerNo} << QStringList{"A100||A1|1|1|1|X14000001"}
            << QStringList{"X14000001|甲公司|1|1|1|0"} << QStringList{} << QStringList{"A1|PCS||1"};
    }
    void storeWritesAllFourTables()
    {
        QFETCH(QStringList, packingBefore);
        QFETCH(QList<OrderLineInput>, lines);
        QFETCH(QStringList, orders);
        QFETCH(QStringList, receivables);
        QFETCH(QStringList, income);
        QFETCH(QStringList, packing);
        TestHome home;
        const Db db = home.db();
        for (const QString& p : packingBefore) {
            const QStringList f = p.split(QLatin1Char('|'));
            // Each packing text needs exactly two bars, since f[0] to f[2] are read without a
            // check.
            QVariantMap row{{QStringLiteral("货号"), f[0]}, {QStringLiteral("单位"), QStringLiteral("PCS")},
                            {QStringLiteral("包装率"), f[2].toDouble()}};
            // Two quote marks stand for the empty text and nothing between the bars for NULL,
            // where the column is left out of the insert. Anything else, blanks included, is
            // stored untrimmed.
            if (f[1] == QLatin1String("''"))
                row.insert(QStringLiteral("内包装"), QStringLiteral(""));
            else if (!f[1].isEmpty())
                row.insert(QStringLiteral("内包装"), f[1]);
            db.insert(QStringLiteral("包装明细"), row);
        }
        const OrderStore store(db);
        QString voucher;
        for (const OrderLineInput& l : lines) {
            const OrderStore::Stored s = store.store(l, voucher);
            QVERIFY(s.orderId.isValid() && s.ledgerId.isValid());
            // The first line draws the number, the later ones are booked under it; without this
            // each line would open its own receivable.
            voucher = s.voucher;
        }
        QCOMPARE(snapshot(db, QStringLiteral("订单"), OrderCols), orders);
        QCOMPARE(snapshot(db, QStringLiteral("应收应付"), ReceivableCols), receivables);
        QCOMPARE(snapshot(db, QStringLiteral("总账"), IncomeCols), income);
        QCOMPARE(snapshot(db, QStringLiteral("包装明细"), PackingCols), packing);
        // One open ledger line per order line, dated today, with its order's values.
        QStringList ledger;
        // The expected ledger is read from the stored orders, not from the input, so trimmed
        // values, parsed quantities and the order number with its suffix have to agree in both
        // tables. The closing 0 is 完工, a line not yet finished.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 单号, 客户名称, 货号, 数量, 单位 FROM 订单 ORDER BY id")))
            ledger << QStringLiteral("2014-05-20|%1|%2|%3|%4|%5|0")
                          .arg(r.value("单号").toString(), r.value("客户名称").toString(), r.value("货号").toString(),
                               QString::number(r.value("数量").toDouble()), r.value("单位").toString());
        QCOMPARE(snapshot(db, QStringLiteral("生产总账"), LedgerCols), ledger);
    }

    void requiredBoxes_data()
    {
        // An index into the boxes array of the test below; the two orders have to match.
        QTest::addColumn<int>("emptied");
        QTest::addColumn<cc::OrderField>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("order number") << 0 << OrderField::OrderNo << "请输入单号/合同号！";
        QTest::newRow("customer name") << 1 << OrderField::CustomerName << "请输入客户名称，或从右侧列表双击导入！";
        QTest::newRow("place") << 2 << OrderField::Place << "请输入交货地点！";
        QTest::newRow("item number") << 3 << OrderField::ItemNo << "请输入货号！";
        QTest::newRow("quantity") << 4 << OrderField::Quantity << "请输入数量~！";
        QTest::newRow("price") << 5 << OrderField::Price << "请输入单价！";
        QTest::newRow("cartons") << 6 << OrderField::Cartons << "请输入件数！";
    }
    void requiredBoxes()
    {
        QFETCH(int, emptied);
        QFETCH(cc::OrderField, field);
        QFETCH(QString, message);
        TestHome home;
        OrderLineInput l = line("A1", "1", "1", "1");
        // Every box from the emptied one on is blank: the first of them is named.
        QString* boxes[] = {&l.orderNo, &l.customerName, &l.place, &l.itemNo, &l.quantity, &l.price, &l.cartons};
        for (int i = emptied; i < 7; ++i)
            *boxes[i] = QStringLiteral(" ");
        QCOMPARE(OrderStore::firstMissing(l), std::optional<OrderField>(field));
        QCOMPARE(OrderStore::missingMessage(field), message);
        // The store checks again by itself, so a caller that skips firstMissing still can't write
        // an incomplete line.
        QVERIFY_THROWS_EXCEPTION(DbError, OrderStore(home.db()).store(l, {}));
        for (const char* t : {"订单", "生产总账", "应收应付", "包装明细"})
            QCOMPARE(count(home.db(), QString::fromUtf8(t)), 0);
    }

    // A line of a negative quantity or price is refused with its box's
    // message, whatever the voucher's receivable holds: it would leave an
    // open amount of 0 or below that no receipt can settle. The receivable
    // stays as it was and still takes its rest in one receipt.
    void negativeLinesAreRefused_data()
    {
        QTest::addColumn<QStringList>("billed");    // quantities at price 1, stored first
        QTest::addColumn<QStringList>("received");  // receipts before the negative line
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<cc::OrderField>("field");
        // Would bring the open amount to exactly 0.
        QTest::newRow("10, then -10") << QStringList{"10"} << QStringList{} << "-10" << "1" << OrderField::Quantity;
        // Nothing is billed first, so this line would open a receivable of -50 by itself.
        QTest::newRow("a first line of -5 x 10") << QStringList{} << QStringList{} << "-5" << "10" << OrderField::Quantity;
        // 20 is still open; the line would turn it into -30.
        QTest::newRow("100 billed, 80 received, then -50")
            << QStringList{"100"} << QStringList{"80"} << "-50" << "1" << OrderField::Quantity;
        // The receipt has settled the receivable, so the line would open a new one of -10 under
        // the old voucher.
        QTest::newRow("received in full, then -10")
            << QStringList{"10"} << QStringList{"10"} << "-10" << "1" << OrderField::Quantity;
        // The quantity is fine here and the price is at fault, so the message must name the price
        // box.
        QTest::newRow("a negative price") << QStringList{"10"} << QStringList{} << "10" << "-0.5" << OrderField::Price;
    }
    void negativeLinesAreRefused()
    {
        QFETCH(QStringList, billed);
        QFETCH(QStringList, received);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(cc::OrderField, field);
        TestHome home;
        const Db db = home.db();
        const OrderStore store(db);
        QString voucher;
        for (const QString& q : billed)
            voucher = store.store(line(QStringLiteral("A1"), q, QStringLiteral("1"), QStringLiteral("1")), voucher).voucher;
        // Rows that bill nothing have no voucher yet, but store and openAmount below need the same
        // number to talk about.
        if (voucher.isEmpty())
            voucher = store.drawVoucher();
        for (const QString& r : received)
            VoucherStore(db).pay(voucher, num::Money::fromTyped(r), {});
        const QStringList before = snapshot(db, QStringLiteral("应收应付"), QStringLiteral("凭证号, 数量, 金额, 应收"));
        const OrderLineInput bad = line(QStringLiteral("A2"), qty, price, QStringLiteral("1"));
        QCOMPARE(OrderStore::firstMissing(bad), std::optional<OrderField>(field));
        // Caught by hand because the text of the error is compared, not just its type. QFAIL
        // leaves the test if nothing is thrown.
        try {
            store.store(bad, voucher);
            QFAIL("negative line stored");
        } catch (const DbError& e) {
            QCOMPARE(e.description(), OrderStore::missingMessage(field));
        }
        // Only the lines billed beforehand are there; the refused one has left no order row.
        QCOMPARE(count(db, QStringLiteral("订单")), int(billed.size()));
        QCOMPARE(snapshot(db, QStringLiteral("应收应付"), QStringLiteral("凭证号, 数量, 金额, 应收")), before);
        // What is open is received in one receipt, which leaves nothing open.
        if (const auto open = VoucherStore(db).openAmount(voucher)) {
            QVERIFY(open->amount > num::Money());
            VoucherStore(db).pay(voucher, open->amount, {});
        }
        QCOMPARE(count(db, QStringLiteral("应收应付")), 0);
    }

    // A pay-later line of amount 0 owes nothing: it is stored and opens no
    // receivable, and one added to an open receivable leaves it as it was.
    void lineOfNoAmountOpensNoReceivable()
    {
        TestHome home;
        const Db db = home.db();
        const OrderStore store(db);
        // 10 × 0 = 0, yet the line gets a voucher, and the next line can be booked under it.
        const QString voucher = store.store(line(QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("1")), {}).voucher;
        QCOMPARE(count(db, QStringLiteral("订单")), 1);
        QCOMPARE(count(db, QStringLiteral("应收应付")), 0);
        store.store(line(QStringLiteral("A2"), QStringLiteral("10"), QStringLiteral("2.5"), QStringLiteral("1")), voucher);
        store.store(line(QStringLiteral("A3"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("1")), voucher);
        // The quantity is 10, from A2 alone: the 10 pieces of A1 carry the same voucher but were
        // never owed for.
        QCOMPARE(snapshot(db, QStringLiteral("应收应付"), QStringLiteral("凭证号, 数量, 金额, 应收")),
                 QStringList{voucher + QStringLiteral("|10|25|25")});
    }

    // A number too large to hold is refused like a missing one, and the
    // receivable already booked under the voucher keeps its amount.
    void overflowingNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cartons");
        QTest::addColumn<cc::OrderField>("field");
        // 1e400 is beyond a double, which ends near 1.8e308. The price of 0 makes sure the
        // quantity itself is checked and not only the amount.
        QTest::newRow("quantity, price 0") << "1e400" << "0" << "1" << OrderField::Quantity;
        QTest::newRow("price") << "10" << "-1e999" << "1" << OrderField::Price;
        QTest::newRow("cartons") << "10" << "2" << "9e999" << OrderField::Cartons;
        // Each number fits, but their product 1e10 is refused as an amount, and the price box is
        // named.
        QTest::newRow("amount") << "1e5" << "1e5" << "1" << OrderField::Price;
        // The amount is 0 and raises no objection, but the rate 1e9 / 1e-300 = 1e309 is beyond a
        // double. The cartons are the divisor and are named.
        QTest::newRow("packing rate") << "1e9" << "0" << "1e-300" << OrderField::Cartons;
    }
    void overflowingNumbersAreRefused()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, cartons);
        QFETCH(cc::OrderField, field);
        TestHome home;
        const OrderStore store(home.db());
        // A sound line first, 10 × 2.5 = 25, so that there is a receivable the refused line could
        // spoil.
        const QString voucher = store.store(line("A1", "10", "2.5", "1"), {}).voucher;
        const OrderLineInput bad = line("A2", qty, price, cartons);
        QCOMPARE(OrderStore::firstMissing(bad), std::optional<OrderField>(field));
        QVERIFY_THROWS_EXCEPTION(DbError, store.store(bad, voucher));
        QCOMPARE(count(home.db(), QStringLiteral("订单")), 1);
        const QVariantMap receivable = home.db().firstRow(QStringLiteral("SELECT * FROM 应收应付"));
        QCOMPARE(receivable.value(QStringLiteral("应收")).toDouble(), 25.0);
        QCOMPARE(receivable.value(QStringLiteral("数量")).toDouble(), 10.0);
    }

    // Each row names the table after whose write the store is made to fail. Income is written only
    // for pay-first lines, so that row needs payFirst.
    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<QString>("failAfter");
        QTest::addColumn<bool>("payFirst");
        QTest::newRow("after the receivable") << "应收应付" << false;
        QTest::newRow("after the income row") << "总账" << true;
        QTest::newRow("after the packaging row") << "包装明细" << false;
        QTest::newRow("after the order line") << "订单" << false;
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(QString, failAfter);
        QFETCH(bool, payFirst);
        TestHome home;
        const Db db = home.db();
        OrderStore store(db);
        // The store calls this hook with the name of the table just written. Throwing from it
        // stands in for a database error in the middle of the transaction, and rows already
        // written have to be rolled back. If a table were no longer reported, store would succeed
        // and the test would fail.
        store.afterWrite = [&](const QString& table) {
            if (table == failAfter)
                throw DbError(QStringLiteral("磁盘已满"), QStringLiteral("28"));
        };
        // An item not yet in the packing table, so that a packing row is written and the hook is
        // reached for it.
        OrderLineInput l = line("N1", "120", "1", "10");
        l.payFirst = payFirst;
        QVERIFY_THROWS_EXCEPTION(DbError, store.store(l, {}));
        for (const char* t : {"订单", "生产总账", "应收应付", "总账", "包装明细"})
            QCOMPARE(count(db, QString::fromUtf8(t)), 0);
        // The voucher number was not used up: the retry draws it again.
        store.afterWrite = nullptr;
        QCOMPARE(store.store(l, {}).voucher, QStringLiteral("X14000001"));
    }

    // Two threads with a connection each store ten first lines at the same time. Drawing a number
    // and writing its line must act as one step, or both would read the same highest number and
    // use it twice.
    void twoWorkstationsDrawDifferentVouchers()
    {
        TestHome home;
        home.db();
        // Read before the threads start, so they need nothing from home itself.
        const ConnectionSettings dbSettings = home.dbSettings();
        // Each thread writes only to its own element, and the main thread reads them after the
        // joins, so no lock is needed.
        QStringList drawn[2];
        QString failure[2];
        auto storeFirstLines = [&](int which) {
            // A name per thread keeps the two connections apart.
            const QString name = QStringLiteral("cc:orders-%1").arg(which);
            try {
                const OrderStore store(Db::openSeparate(dbSettings, name, false));
                for (int i = 0; i < 10; ++i)
                    drawn[which] << store.store(line(QStringLiteral("W%1").arg(which), "10", "2", "1"), {}).voucher;
            } catch (const DbError& e) {
                // An exception leaving a std::thread ends the whole program, so the text is kept
                // and checked in the main thread.
                failure[which] = e.boxText();
            }
            // The store lives inside the try block and is gone by now, whether or not it failed;
            // the connection is closed only after its last user.
            Db::close(name);
        };
        std::thread a(storeFirstLines, 0), b(storeFirstLines, 1);
        a.join();
        b.join();
        QVERIFY2(failure[0].isEmpty() && failure[1].isEmpty(), qPrintable(failure[0] + failure[1]));
        QStringList all = drawn[0] + drawn[1];
        // The numbers have a fixed width, so sorting as text is sorting by counter.
        all.sort();
        all.removeDuplicates();
        // Twenty different numbers from 1 to 20 mean neither a duplicate nor a gap.
        QCOMPARE(all.size(), 20);
        QCOMPARE(all.first(), QStringLiteral("X14000001"));
        QCOMPARE(all.last(), QStringLiteral("X14000020"));
        QCOMPARE(count(home.db(), QStringLiteral("应收应付")), 20);
    }

    void deleteAndEditReachTheLinesOwnLedgerLine()
    {
        TestHome home;
        const Db db = home.db();
        const OrderStore store(db);
        // The same order number and item stored in two openings of the window.
        const auto first = store.store(line("A1", "10", "1", "1"), {});
        // Order number and item no longer tell the two lines apart; only the order id does. An
        // edit or delete that looked up the ledger by number and item could hit the wrong line.
        const auto second = store.store(line("A1", "20", "1", "2"), {});
        QVERIFY(first.voucher != second.voucher);

        // True means that the ledger line was changed too.
        QVERIFY(store.editCell(second.orderId, QStringLiteral("数量"), 25.0));
        // The text is trimmed before it is stored.
        QVERIFY(store.editCell(second.orderId, QStringLiteral("单位"), QStringLiteral(" SET ")));
        QCOMPARE(snapshot(db, QStringLiteral("生产总账"), QStringLiteral("货号,数量,单位")),
                 (QStringList{"A1|10|PCS", "A1|25|SET"}));
        // The voucher ties a line to its receivable or income and can't be edited in the list.
        QVERIFY_THROWS_EXCEPTION(DbError, store.editCell(second.orderId, QStringLiteral("凭证号"), QStringLiteral("X")));

        QCOMPARE(store.deleteLine(second.orderId), OrderStore::DeleteResult::Deleted);
        QCOMPARE(snapshot(db, QStringLiteral("生产总账"), QStringLiteral("数量")), QStringList{"10"});
        QCOMPARE(snapshot(db, QStringLiteral("订单"), QStringLiteral("数量")), QStringList{"10"});

        // Its ledger line already gone (deleted by production): the line still goes.
        db.exec(QStringLiteral("DELETE FROM 生产总账"));
        // False reports that no ledger line was there to follow the edit.
        QVERIFY(!store.editCell(first.orderId, QStringLiteral("数量"), 11.0));
        QCOMPARE(store.deleteLine(first.orderId), OrderStore::DeleteResult::DeletedWithoutLedger);
        QCOMPARE(count(db, QStringLiteral("订单")), 0);
        // A second delete of the same id is answered with Gone rather than an error, as when
        // another workstation was quicker.
        QCOMPARE(store.deleteLine(first.orderId), OrderStore::DeleteResult::Gone);
        // Receivables are not touched by a delete.
        QCOMPARE(count(db, QStringLiteral("应收应付")), 2);
    }

    void lookups()
    {
        TestHome home;
        const Db db = home.db();
        for (const char* item : {"A1", "A12", "B7"})
            db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QString::fromUtf8(item)},
                                                  {QStringLiteral("单位"), QStringLiteral("PCS")},
                                                  {QStringLiteral("包装率"), 12.0}});
        const OrderStore store(db);
        // A12 begins with A1 and is longer. The other two have no such longer neighbour, and an
        // item doesn't count as its own.
        QVERIFY(packing::longerExists(db, QStringLiteral("A1")));
        QVERIFY(!packing::longerExists(db, QStringLiteral("A12")));
        QVERIFY(!packing::longerExists(db, QStringLiteral("B7")));
        // The lookup wants the whole number: A begins two items but is none. Blanks around the
        // number are ignored, as the next line shows.
        QVERIFY(!packing::find(db, QStringLiteral("A")));
        QCOMPARE(packing::find(db, QStringLiteral(" A12 "))->rate, 12.0);

        OrderLineInput old = line("A1", "5", "1", "1");
        old.orderNo = QStringLiteral("OLD");
        // Both orders are stored on the same pinned day, so the delivery date is what sets them
        // apart: 2013 here, 2014 for A100.
        old.deliveryDate = QDate(2013, 12, 31);
        store.store(old, {});
        store.store(line("A1", "5", "1", "1"), {});
        // The number was used for a delivery in an earlier year, so it gets the current year in
        // front. A100 belongs to this year and NEW is unused, so both stay as typed.
        QCOMPARE(store.withYearRule(QStringLiteral("OLD")), QStringLiteral("2014-OLD"));
        QCOMPARE(store.withYearRule(QStringLiteral("A100")), QStringLiteral("A100"));
        QCOMPARE(store.withYearRule(QStringLiteral("NEW")), QStringLiteral("NEW"));
        QCOMPARE(store.firstLineWithItem(QStringLiteral("OLD"), QStringLiteral("A1"))->value(QStringLiteral("数量")).toDouble(), 5.0);
        // A12 is a known item but not on this order, and A1 must not be taken for it.
        QVERIFY(!store.firstLineWithItem(QStringLiteral("OLD"), QStringLiteral("A12")));
    }
};

QTEST_MAIN(TestOrderStore)
#include "tst_orderstore.moc"

// Every store that writes a number typed into a box, on the engine under
// test: a number too large to hold (1e400), one that is not finite ("nan",
// "-inf"), one beyond the largest amount (1e12) where money is computed from
// it, a text that is no number ("0x10", "1e-400", "abc") unless the box reads
// such a text as 0 by its own rule, and for quantities, factors, prices and
// commissions one below 0, is refused with the box's message (or
// "输入的数值超出范围！") and nothing is written. So is a number within the
// largest amount whose amount lies beyond it.
#include <QtTest>

#include <functional>
#include <limits>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Numbers.h"
#include "masterdata/PackingStore.h"
#include "masterdata/PurchaseStore.h"
#include "production/ProductionOrderStore.h"
#include "production/ProductionStore.h"
#include "production/StockOrderStore.h"
#include "sales/ConsignmentStore.h"
#include "sales/OrderStore.h"
#include "sales/StatementStore.h"
#include "staff/AttendanceStore.h"
#include "support/TestHome.h"
#include "vouchers/VoucherStore.h"

using namespace cc;
using testing::TestHome;

namespace {

// Writes the typed text through one store; returns the refusal shown (empty: written).
using Write = std::function<QString(const Db& db, const QString& typed)>;
}  // namespace
// Lets a Write be held in a QVariant, which addColumn<Write> and QFETCH need. The macro has to
// stand at global scope, so the unnamed namespace is closed before it and reopened after it.
Q_DECLARE_METATYPE(Write)
namespace {

// Brings the different ways a store refuses down to one text: a DbError gives its description, a
// Refused its text, an overflow the common range message. An empty result means nothing was
// thrown. Exceptions of another type pass through, so they cannot be mistaken for a refusal.
QString refusalOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const DbError& e) {
        return e.description();
    } catch (const Refused& r) {
        return r.text;
    } catch (const std::overflow_error&) {
        return num::outOfRangeMessage();  // what the window shows for money it cannot hold
    }
    return {};
}

// Builds an entry that is valid in every box and then overwrites one of them, so a refusal can
// only come from the typed text. The chained conditional yields a reference to the chosen field,
// and the assignment lands there. A name it does not list falls through to the factor, which is
// how "单位换算" gets there.
DetailEntry detail(const QString& box, const QString& typed)
{
    DetailEntry e;
    e.orderNo = QStringLiteral("S1");
    e.itemNo = QStringLiteral("A1");
    e.orderQuantity = 1000;
    e.orderUnit = QStringLiteral("PCS");
    e.household = QStringLiteral("李四");
    e.quantity = QStringLiteral("10");
    e.unit = QStringLiteral("PCS");
    e.price = QStringLiteral("0.5");
    e.commission = QStringLiteral("0.1");
    e.factor = QStringLiteral("1");
    (box == "数量" ? e.quantity : box == "单价" ? e.price : box == "提成" ? e.commission : e.factor) = typed;
    return e;
}

// This store reports a refusal in the message of its result, so refusalOf is not needed here. An
// exception out of store would leave the lambda and fail the test.
Write productionEntry(const char* box)
{
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        return ProductionStore(db).store(detail(box, typed)).message;
    };
}

Write stockOrder(const char* box)
{
    // The box name is captured as a QString of its own because the returned function runs later,
    // when the test fetches its row. A name other than 数量 or 单价 sets the commission.
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        StockOrderEntry e{QStringLiteral("纸盒"), QStringLiteral("李四"), QStringLiteral("10"), QStringLiteral("个"),
                          QStringLiteral("1"), QStringLiteral("0.1"), QStringLiteral("王主管"), {}};
        (box == "数量" ? e.quantity : box == "单价" ? e.price : e.commission) = typed;
        return refusalOf([&] { StockOrderStore(db).store(QString(), e); });
    };
}

Write order(const char* box)
{
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        OrderLineInput l;
        l.orderNo = QStringLiteral("HT-1");
        l.customerName = QStringLiteral("客户甲");
        l.place = QStringLiteral("上海");
        l.itemNo = QStringLiteral("A1");
        // Just one of the three boxes takes the typed text; the others keep 10, 1 and 1. A typed
        // price of 2e8 therefore meets a quantity of 10 and makes 2e9.
        l.quantity = box == "数量" ? typed : QStringLiteral("10");
        l.price = box == "单价" ? typed : QStringLiteral("1");
        l.cartons = box == "件数" ? typed : QStringLiteral("1");
        return refusalOf([&] { OrderStore(db).store(l, {}); });
    };
}

// An edit needs a line to work on, so each call inserts one (10 × 1 = 10), edits it and deletes it
// again. The result "changed" equals no expected refusal, so a line altered in spite of a refusal
// fails the comparison in the test.
Write statementEdit(const char* box)
{
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        const QVariant id = db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("1456")},
                                                              {QStringLiteral("货号"), QStringLiteral("A1")},
                                                              {QStringLiteral("数量"), 10},
                                                              {QStringLiteral("单价"), 1},
                                                              {QStringLiteral("金额"), 10}});
        // Read after the insert and before the edit, so it holds the untouched line. The fixed
        // order by id makes the two lists comparable as a whole.
        const QList<QVariantMap> before = db.rows(QStringLiteral("SELECT * FROM 核账单 ORDER BY id"));
        StatementEdit e{QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("1"), {}, {}};
        (box == "数量" ? e.quantity : e.price) = typed;
        const QString refused = refusalOf([&] { StatementStore(db).edit(id, e); });
        // Refused: the line stays as it was.
        if (!refused.isEmpty() && db.rows(QStringLiteral("SELECT * FROM 核账单 ORDER BY id")) != before)
            return QStringLiteral("changed");
        // The test counts the rows of this table after every refusal and expects 0, so the line
        // inserted above must be gone by then.
        db.exec(QStringLiteral("DELETE FROM 核账单"));
        return refused;
    };
}

// Works like statementEdit, but the name given is the column itself and goes straight to
// editDetail. That allows a row for 换算合计, a stored result, beside the quantity and the price.
Write detailCorrection(const char* column)
{
    return [column = QString::fromUtf8(column)](const Db& db, const QString& typed) {
        const QVariant id = db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("单号"), QStringLiteral("S1")},
                                                                  {QStringLiteral("货号"), QStringLiteral("A1")},
                                                                  {QStringLiteral("订单数量"), 1000},
                                                                  {QStringLiteral("生产流程"), QStringLiteral("加工")},
                                                                  {QStringLiteral("加工数量"), 10},
                                                                  {QStringLiteral("单价"), 1},
                                                                  {QStringLiteral("换算合计"), 10}});
        const QList<QVariantMap> before = db.rows(QStringLiteral("SELECT * FROM 生产明细账 ORDER BY id"));
        // editDetail reports through this out parameter. It stays empty when the correction is
        // accepted, and that is what the caller takes as written.
        QString message;
        ProductionStore(db).editDetail(id, column, typed, &message);
        if (!message.isEmpty() && db.rows(QStringLiteral("SELECT * FROM 生产明细账 ORDER BY id")) != before)
            return QStringLiteral("changed");
        db.exec(QStringLiteral("DELETE FROM 生产明细账"));
        return message;
    };
}

Write purchaseLine(const char* box)
{
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        const purchase::Numbers n{box == "数量" ? typed : QStringLiteral("10"), box == "单价" ? typed : QStringLiteral("1")};
        // Both steps run inside refusalOf. When lineValues throws for a bad number, the insert
        // below it is never reached, so no row appears.
        return refusalOf([&] {
            QVariantMap line = purchase::lineValues(n);
            line.insert(QStringLiteral("单号"), QStringLiteral("CG14000001"));
            line.insert(QStringLiteral("货号"), QStringLiteral("A1"));
            db.insert(QStringLiteral("采购单"), line);
        });
    };
}

// A part payment typed on a purchase voucher whose open amount (an older
// one, many lines added up) lies beyond the largest amount.
QString payment(const Db& db, const QString& typed)
{
    // The voucher starts with 2e12 open, far above what a box may hold, so a small payment such as
    // 2 must still go through against it. A double holds 2e12 exactly, which is why the check
    // further down can compare with != and needs no tolerance.
    db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("C14000001")},
                                          {QStringLiteral("对方单位"), QStringLiteral("甲厂")},
                                          {QStringLiteral("金额"), 2e12},
                                          {QStringLiteral("应付"), 2e12}});
    // Money::fromTyped is called inside the lambda, so a text it rejects by throwing counts as a
    // refusal just like one from pay.
    const QString refused = refusalOf([&] {
        VoucherStore(db).pay(QStringLiteral("C14000001"), num::Money::fromTyped(typed), QStringLiteral("甲厂"));
    });
    // Refused: the open amount stays as it was.
    if (!refused.isEmpty() && db.scalar(QStringLiteral("SELECT 应付 FROM 应收应付")).toDouble() != 2e12)
        return QStringLiteral("changed");
    db.exec(QStringLiteral("DELETE FROM 应收应付"));
    return refused;
}

}  // namespace

// Qt Test pairs each test with the function of the same name ending in _data and runs it once for
// each row defined there.
class TestTypedNumbers : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row, not just once for the class, so each store sees 20 May 2014,
    // 9:00, as the current time. cleanup takes the fixed time away again.
    void init() { clock::set(QDateTime(QDate(2014, 5, 20), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    void refusedAndNothingWritten_data()
    {
        // The values streamed into newRow must follow the order and types of these columns, and
        // the test fetches them by these names.
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("message");  // the refusal of every text
        // When this is false, "-1" is left out altogether: the row then says nothing about whether
        // a negative number is accepted.
        QTest::addColumn<bool>("negativeRefused");
        QTest::addColumn<bool>("rangeRefused");  // money is computed from the box
        QTest::addColumn<QString>("junkMessage");  // empty: the box reads a text without a number as 0
        const QString range = num::outOfRangeMessage();
        const QString asZero;
        QTest::newRow("生产明细账 数量") << productionEntry("数量") << "请录入数量！" << true << true << "请录入数量！";
        QTest::newRow("生产明细账 单位换算") << productionEntry("单位换算") << "请录入单位换算值！" << true << true
                                          << "请录入单位换算值！";
        QTest::newRow("生产明细账 单价") << productionEntry("单价") << "请录入单价！" << true << true << "请录入单价！";
        // The commission has no message of its own, so the common range text is expected for every
        // kind of bad input, including a text such as "abc".
        QTest::newRow("生产明细账 提成") << productionEntry("提成") << range << true << true << range;
        QTest::newRow("加工详情 加工数量") << detailCorrection("加工数量") << range << true << true << range;
        QTest::newRow("加工详情 单价") << detailCorrection("单价") << range << true << true << range;
        QTest::newRow("加工详情 换算合计") << detailCorrection("换算合计") << range << true << true << range;
        // A stock quantity without a number adds 0 to the stock.
        QTest::newRow("库存生产单 数量") << stockOrder("数量") << "请输入数量~！" << true << true << asZero;
        QTest::newRow("库存生产单 单价") << stockOrder("单价") << "请输入单价！" << true << true << "请输入单价！";
        QTest::newRow("库存生产单 提成") << stockOrder("提成") << range << true << true << range;
        QTest::newRow("订单 数量") << order("数量") << "请输入数量~！" << true << true << "请输入数量~！";
        QTest::newRow("订单 单价") << order("单价") << "请输入单价！" << true << true << "请输入单价！";
        QTest::newRow("订单 件数") << order("件数") << "请输入件数！" << false << true << "请输入件数！";
        QTest::newRow("核账单 数量") << statementEdit("数量") << range << false << true << range;
        QTest::newRow("核账单 单价") << statementEdit("单价") << range << false << true << range;
        QTest::newRow("核账单 添加的单价") << Write([](const Db& db, const QString& typed) {
            // The line as the statement window reads its price box.
            StatementLine l;
            l.itemNo = QStringLiteral("A1");
            l.quantity = 10;
            // A text without a number becomes infinity here, so the store has to refuse it as out
            // of range instead of writing 0. A typed 2 gives an amount of 20.
            l.price = num::typedNumber(typed).value_or(std::numeric_limits<double>::infinity());
            l.amount = l.price * 10;
            return refusalOf([&] { StatementStore(db).store(QStringLiteral("1456"), true, QDate(2014, 5, 20), {l}, QDate(2014, 5, 20)); });
        }) << range << false << true << range;
        // The packaging rate reads a text without a number as 0 ("pcs");
        // the weights refuse it.
        QTest::newRow("包装明细 毛重") << Write([](const Db& db, const QString& typed) {
            packing::Entry e;
            e.hh = QStringLiteral("A1");
            e.bzl = QStringLiteral("10");
            e.mz = typed;
            return refusalOf([&] { db.insert(QStringLiteral("包装明细"), packing::newRowValues(e)); });
        }) << range << true << true << range;
        QTest::newRow("包装明细 包装率") << Write([](const Db& db, const QString& typed) {
            packing::Entry e;
            e.hh = QStringLiteral("A1");
            e.bzl = typed;
            return refusalOf([&] { db.insert(QStringLiteral("包装明细"), packing::newRowValues(e)); });
        }) << range << true << true << asZero;
        // A production order's numbers keep to the rules of their columns;
        // no money is computed from a time sheet's.
        QTest::newRow("生产单 件数") << Write([](const Db& db, const QString& typed) {
            // The line is filled by position: the typed text is the fifth value here and the sixth
            // in the next row. A field added to the struct before them would shift the text into
            // another box.
            ProductionOrderLine l{QStringLiteral("1452"), QDate(2014, 5, 20), QStringLiteral("A1"), {}, typed, QStringLiteral("10"),
                                  QStringLiteral("PCS"), {}, {}, false, {}};
            return refusalOf([&] { ProductionOrderStore(db).add(l, true); });
        }) << range << true << true << range;
        QTest::newRow("生产单 数量") << Write([](const Db& db, const QString& typed) {
            ProductionOrderLine l{QStringLiteral("1452"), QDate(2014, 5, 20), QStringLiteral("A1"), {}, QStringLiteral("1"), typed,
                                  QStringLiteral("PCS"), {}, {}, false, {}};
            return refusalOf([&] { ProductionOrderStore(db).add(l, true); });
        }) << range << true << true << range;
        QTest::newRow("出口委托 合计数量") << Write([](const Db& db, const QString& typed) {
            PackingInfo p;
            // With a price of 0.5, a quantity of 1000000001 comes to only about 5e8, so its
            // refusal has to come from the quantity itself and not from the amount.
            p.rate = 10;
            p.price = 0.5;
            return refusalOf([&] { ConsignmentStore(db).add(QStringLiteral("A1"), p, typed); });
        }) << range << false << true << range;
        // dayValues is static and gets no database, so the row count stays 0 by itself and the
        // returned text is the real check. Being the one row with rangeRefused false, it expects
        // 1e12 to be accepted.
        QTest::newRow("工时记录 加班") << Write([](const Db&, const QString& typed) {
            DayEntry d;
            d.eveningText = typed;
            return refusalOf([&] { AttendanceStore::dayValues(d); });
        }) << range << false << false << asZero;
        QTest::newRow("采购单 数量") << purchaseLine("数量") << "请输入数量~！" << true << true << "请输入数量~！";
        QTest::newRow("采购单 单价") << purchaseLine("单价") << "请输入单价！" << true << true << "请输入单价！";
        // A payment's text without a number reads as 0, which pays nothing.
        QTest::newRow("付款") << Write(payment) << range << false << true << "打款金额必须大于0！";
    }
    void refusedAndNothingWritten()
    {
        QFETCH(Write, write);
        QFETCH(QString, message);
        QFETCH(bool, negativeRefused);
        QFETCH(bool, rangeRefused);
        QFETCH(QString, junkMessage);
        // Each data row gets its own home and database, so the counts start from 0 whatever the
        // previous row wrote.
        TestHome home;
        const Db db = home.db();
        // Sums all the tables these stores may touch, not just the one under test, so a refusal
        // that leaves half its work behind, say in the stock or the cash journal, also shows up.
        const auto rowCount = [&] {
            int n = 0;
            for (const char* t : {"生产明细账", "库存生产单", "库存表", "订单", "应收应付", "核账单", "包装明细", "生产单", "出口委托",
                                  "采购单", "现金日记账"})
                n += db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.id(QString::fromUtf8(t))).toInt();
            return n;
        };
        // The flags of the row sort each text into one of two lists. A 包装率 row, for example,
        // expects "1e12" to be refused but "0x10", "1e-400" and "abc" to be written as 0.
        QList<QPair<QString, QString>> refused;  // text, refusal
        QStringList written;
        for (const char* t : {"1e400", "nan", "-inf", " -1E999"})
            refused << qMakePair(QString::fromUtf8(t), message);
        if (negativeRefused)
            refused << qMakePair(QStringLiteral("-1"), message);
        // The second number lies just above 1e9, so it tests the limit closely, while 1e12 is far
        // beyond it.
        for (const QString& t : {QStringLiteral("1e12"), QStringLiteral("1000000001")}) {
            if (rangeRefused)
                refused << qMakePair(t, message);
            else
                written << t;
        }
        for (const QString& t : {QStringLiteral("0x10"), QStringLiteral("1e-400"), QStringLiteral("abc")}) {
            if (junkMessage.isEmpty())
                written << t;
            else
                refused << qMakePair(t, junkMessage);
        }
        // The refused texts must come first: an accepted write may leave its row in the table, and
        // the count of 0 would no longer hold after it.
        for (const auto& [typed, refusal] : refused) {
            QCOMPARE(write(db, typed), refusal);
            QCOMPARE(rowCount(), 0);
        }
        // A number that fits is written, and so is what the box reads as its number.
        for (const QString& typed : QStringList{QStringLiteral("2")} + written)
            QCOMPARE(write(db, typed), QString());
    }

    // A number within the largest amount whose amount (with the row's other
    // numbers) lies beyond it is refused the same way, nothing written.
    void amountBeyondTheLargestIsRefused_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString range = num::outOfRangeMessage();
        // The price 2e8 is allowed by itself, but times the quantity of 10 it makes 2e9. The
        // expected text is the range message and not the one of the price box; the order and
        // purchase rows below do expect their price message.
        QTest::newRow("生产明细账 单价 × 10") << productionEntry("单价") << "2e8" << range;
        QTest::newRow("加工详情 单价 × 10") << detailCorrection("单价") << "2e8" << range;
        QTest::newRow("库存生产单 单价 × 10") << stockOrder("单价") << "2e8" << range;
        QTest::newRow("订单 单价 × 10") << order("单价") << "2e8" << "请输入单价！";
        QTest::newRow("核账单 单价 × 10") << statementEdit("单价") << "2e8" << range;
        QTest::newRow("采购单 单价 × 10") << purchaseLine("单价") << "2e8" << "请输入单价！";
        // 6e8 is a valid quantity, and only the price of 2 takes the amount to 1.2e9.
        QTest::newRow("出口委托 合计数量 × 单价 2") << Write([](const Db& db, const QString& typed) {
            PackingInfo p;
            p.rate = 10;
            p.price = 2;
            return refusalOf([&] { ConsignmentStore(db).add(QStringLiteral("A1"), p, typed); });
        }) << "6e8" << range;
    }
    void amountBeyondTheLargestIsRefused()
    {
        QFETCH(Write, write);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestHome home;
        const Db db = home.db();
        QCOMPARE(write(db, typed), message);
        // The helpers that insert a line of their own delete it before they return, so 0 is right
        // for 核账单 and 生产明细账 too.
        for (const char* t : {"生产明细账", "库存生产单", "订单", "应收应付", "核账单", "采购单", "出口委托"})
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.id(QString::fromUtf8(t))).toInt(), 0);
    }
};


// Supplies main. The moc file is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestTypedNumbers)
#include "tst_typednumbers.moc"

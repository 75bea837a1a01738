// Booked money is whole fen, on the engine under test: awkward amounts go
// from a customer order through its receivable, the receipt and the cash
// journal to the statistics, and every booked figure is whole fen with the
// statistics equal to the sum of the lines' fen; a processing voucher books
// and states in capitals the sum of its lines' fen; the voucher lists sum
// the lines as they are booked.
#include <QtTest>

#include <QSqlQuery>

#include "core/Clock.h"
#include "sales/OrderStore.h"
#include "support/Rows.h"
#include "support/TestHome.h"
#include "vouchers/CashJournalStore.h"
#include "vouchers/VoucherListStore.h"
#include "vouchers/VoucherStore.h"

using namespace cc;
using num::Money;
using testing::addProcessing;
using testing::TestHome;

namespace {

Money m(const QString& text) { return Money::fromText(text); }

OrderLineInput orderLine(const QString& item, const QString& quantity, const QString& price)
{
    OrderLineInput l;
    l.orderNo = QStringLiteral("A100");
    l.customerName = QStringLiteral("甲公司");
    l.place = QStringLiteral("宁波");
    l.deliveryDate = QDate(2014, 6, 1);
    l.itemNo = item;
    l.quantity = quantity;
    l.unit = QStringLiteral("PCS");
    l.price = price;
    l.cartons = QStringLiteral("1");
    return l;
}

bool wholeFen(const QVariant& stored) { return Money::fromValue(stored).isWholeFen(); }

}  // namespace

class TestBookedMoneyStore : public QObject {
    Q_OBJECT
private slots:
    void init() { clock::set(QDateTime(QDate(2014, 5, 6), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    // Each line alone through the whole road, and all of them on one voucher.
    void orderToStatistics_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("booked");
        QTest::newRow("0.005") << "1" << "0.005" << "0.01";
        QTest::newRow("0.0049") << "1" << "0.0049" << "0";
        QTest::newRow("0.015") << "1" << "0.015" << "0.02";
        QTest::newRow("1.005") << "1" << "1.005" << "1.01";
        QTest::newRow("2.675") << "1" << "2.675" << "2.68";
        QTest::newRow("0.333 × 3") << "3" << "0.333" << "1";
        QTest::newRow("0.001 × 0.001") << "0.001" << "0.001" << "0";
        QTest::newRow("999,999,999.995") << "1" << "999999999.995" << "1000000000";
        QTest::newRow("six-decimal price") << "7" << "0.123456" << "0.86";
    }
    void orderToStatistics()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, booked);
        TestHome home;
        const Db db = home.db();
        const OrderStore orders(db);
        const OrderStore::Stored line = orders.store(orderLine(QStringLiteral("A1"), quantity, price), {});
        // The order line keeps the price as typed and books the amount to the fen.
        const QVariantMap row = db.firstRow(QStringLiteral("SELECT 单价, 金额 FROM 订单 WHERE id = ?"), {line.orderId});
        QCOMPARE(Money::fromValue(row.value(QStringLiteral("单价"))), m(price));
        QCOMPARE(Money::fromValue(row.value(QStringLiteral("金额"))).text(), booked);

        const VoucherStore vouchers(db);
        const std::optional<VoucherStore::Open> open = vouchers.openAmount(line.voucher);
        if (m(booked).isZero()) {
            // A line of no amount opens no receivable that would show ￥0.00.
            QVERIFY(!open);
            return;
        }
        QVERIFY(open);
        QCOMPARE(open->amount.text(), booked);
        // Received in full: the cash row is the receivable, whole fen.
        QVERIFY(vouchers.pay(line.voucher, open->amount, {}).full);
        const QVariantMap cashRow = db.firstRow(QStringLiteral("SELECT 收入 FROM 现金日记账 WHERE 凭证号 = ?"), {line.voucher});
        QCOMPARE(Money::fromValue(cashRow.value(QStringLiteral("收入"))).text(), booked);
        QCOMPARE(cash::tally(db, cash::byMonth(2014, 5)).income.text(), booked);
    }

    void oneVoucherOfAllTheLines()
    {
        TestHome home;
        const Db db = home.db();
        const OrderStore orders(db);
        const QList<QPair<QString, QString>> lines{{"1", "0.005"},   {"1", "0.0049"},        {"1", "0.015"},
                                                   {"1", "1.005"},   {"1", "2.675"},         {"3", "0.333"},
                                                   {"0.001", "0.001"}, {"1", "99999999.995"},  {"7", "0.123456"}};
        QString voucher;
        Money sum;
        for (int i = 0; i < lines.size(); ++i) {
            const OrderStore::Stored s =
                orders.store(orderLine(QStringLiteral("A%1").arg(i), lines[i].first, lines[i].second), voucher);
            voucher = s.voucher;
            sum += Money::fromValue(db.scalar(QStringLiteral("SELECT 金额 FROM 订单 WHERE id = ?"), {s.orderId}));
        }
        QCOMPARE(sum.text(), QStringLiteral("100000005.58"));
        const VoucherStore vouchers(db);
        const std::optional<VoucherStore::Open> open = vouchers.openAmount(voucher);
        QVERIFY(open);
        QCOMPARE(open->amount, sum);
        for (const char* c : {"金额", "应收"})
            QVERIFY(wholeFen(db.scalar(QStringLiteral("SELECT %1 FROM 应收应付").arg(QString::fromUtf8(c)))));
        // Received in two parts: every cash row is whole fen, the statistics are the sum.
        QVERIFY(!vouchers.pay(voucher, m(QStringLiteral("0.58")), {}).full);
        QVERIFY(vouchers.pay(voucher, vouchers.openAmount(voucher)->amount, {}).full);
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 收入 FROM 现金日记账")))
            QVERIFY(wholeFen(r.value(QStringLiteral("收入"))));
        QCOMPARE(cash::tally(db, cash::byYear(2014)).income, sum);
        QCOMPARE(cash::tally(db, cash::byKeyword(db, QStringLiteral("甲公司"), QDate(2014, 5, 1), QDate(2014, 5, 31))).income,
                 sum);
    }

    // 1 × 1.125, 2 × 2.5 and 3 × 0.333 book 1.13 + 5 + 1.00 = 7.13 and say
    // so in capitals; the issuing list sums the lines as they are booked.
    void processingVoucherBooksItsLinesFen()
    {
        TestHome home;
        const Db db = home.db();
        addProcessing(db, QStringLiteral("张三"), 1, 1.125, 0, 1);
        addProcessing(db, QStringLiteral("张三"), 2, 2.5, 0, 1);
        const QVariant last = addProcessing(db, QStringLiteral("张三"), 3, 0.333, 0, 1);
        const VoucherKind& kind = *vouchers::named(QStringLiteral("加工单"));
        const VoucherStore store(db);
        const VoucherStore::Issue issue = store.prepare(kind, last, false, {}, true);
        QCOMPARE(issue.total.text(), QStringLiteral("7.13"));
        const QVariantMap fields = store.previewFields(issue);
        QCOMPARE(fields.value(QStringLiteral("合计")).toString(), QStringLiteral("7.13"));
        QCOMPARE(fields.value(QStringLiteral("合计大写")).toString(), QStringLiteral("柒元壹角叁分"));
        QVariantList values;
        Money printed;
        for (const QVariantMap& r : db.rows(store.previewStatement(issue, values), values)) {
            QVERIFY(wholeFen(r.value(QStringLiteral("金额"))));
            printed += Money::fromValue(r.value(QStringLiteral("金额")));
        }
        QCOMPARE(printed, issue.total);
        QVariantList params;
        QSqlQuery totals = db.query(
            vouchers::totalsSql(db, ListQuery::from(kind.table), {vouchers::lineAmountSum(db, kind)}, params), params);
        QVERIFY(totals.next());
        QCOMPARE(vouchers::sumOf(db, totals.value(1)).text(), QStringLiteral("7.13"));
        QCOMPARE(store.commit(issue).amount.text(), QStringLiteral("7.13"));
        QCOMPARE(store.openAmount(issue.number)->amount.text(), QStringLiteral("7.13"));
    }
};

QTEST_GUILESS_MAIN(TestBookedMoneyStore)
#include "tst_bookedmoneystore.moc"

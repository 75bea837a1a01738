// Delivery notes on the engine under test: month keys, the query condition
// and the sum label over it, totals held to the range and booked to the fen.
#include <QtTest>

#include "core/Numbers.h"
#include "sales/DeliveryNoteStore.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

// Exercises how a date becomes a month text, which notes a filter lets into the sum label, and
// which totals a note may carry. The tests are table-driven: a _data function fills the rows and
// its namesake runs once for each, with a fresh TestHome where the database is needed. What
// filter() returns goes straight into sumLabel(), so one label checks both.
class TestDeliveryNoteStore : public QObject {
    Q_OBJECT
private slots:
    void monthKeys_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("key");
        // The month carries no leading zero.
        QTest::newRow("March") << QDate(2013, 3, 5) << "2013年3月";
        QTest::newRow("November") << QDate(2013, 11, 20) << "2013年11月";
    }
    void monthKeys()
    {
        QFETCH(QDate, date);
        QFETCH(QString, key);
        QCOMPARE(DeliveryNoteStore::monthKey(date), key);
    }

    void queries_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("purchaser");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("label");
        // 1500 + 234.5 = 1734.5; the 99 booked in November stays out.
        QTest::newRow("all of March") << "3月" << "" << true << false << "合计：1734.5元整";
        // The paid flag decides only when all is false, as in this row and the next.
        QTest::newRow("unpaid only") << "3月" << "" << false << false << "合计：1500元整";
        QTest::newRow("paid only") << "3月" << "" << false << true << "合计：234.5元整";
        // The purchaser must match in full, so "ABC" does not find "ABC Trading". A sum over no
        // notes shows as empty text, not as 0.
        QTest::newRow("exact purchaser") << "3月" << "ABC" << true << false << "合计：元整";
        QTest::newRow("full name") << "3月" << "ABC Trading" << true << false << "合计：1500元整";
        QTest::newRow("empty month") << "4月" << "" << true << false << "合计：元整";
    }
    void queries()
    {
        QFETCH(QString, month);
        QFETCH(QString, purchaser);
        QFETCH(bool, all);
        QFETCH(bool, paid);
        QFETCH(QString, label);
        TestHome home;
        const DeliveryNoteStore store(home.db());
        store.add({QDate(2013, 3, 5), QStringLiteral("ABC Trading"), 1500, true, false});
        store.add({QDate(2013, 3, 9), QStringLiteral("乙公司"), 234.5, false, true});
        store.add({QDate(2013, 11, 20), QStringLiteral("乙公司"), 99, false, true});
        QCOMPARE(store.sumLabel(DeliveryNoteStore::filter(QStringLiteral("2013年"), month, purchaser, all, paid)), label);
    }

    // A total lies between 0 and the largest amount; what lies beyond is
    // refused with the range message and nothing is stored. It is booked
    // to the fen, rounded half up.
    void totalsHeldToTheRange_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("1e12") << 1e12 << "";
        QTest::newRow("9e12") << 9e12 << "";
        QTest::newRow("-1e12") << -1e12 << "";
        QTest::newRow("below 0") << -0.01 << "";
        // The upper limit itself is still accepted.
        QTest::newRow("the largest") << 1e9 << "1000000000";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("half a fen") << 0.005 << "0.01";
        // The double nearest to 1.005 lies slightly below it, so rounding the bare binary value
        // would give 1.00; the expected text holds the store to the decimal value.
        QTest::newRow("1.005") << 1.005 << "1.01";
    }
    void totalsHeldToTheRange()
    {
        QFETCH(double, amount);
        QFETCH(QString, stored);
        TestHome home;
        const DeliveryNoteStore store(home.db());
        try {
            store.add({QDate(2013, 3, 5), QStringLiteral("甲"), amount, false, false});
            // Getting here means the note was accepted, which is right only for rows with a stored
            // text.
            QVERIFY(!stored.isEmpty());
        } catch (const DbError& e) {
            QVERIFY(stored.isEmpty());
            QCOMPARE(e.boxText(), num::outOfRangeMessage());
        }
        // At most one note exists, so no condition is needed. After a refusal the table is empty,
        // the value is invalid and the text compared is empty too.
        const QVariant total = home.db().scalar(QStringLiteral("SELECT 总金额 FROM 发货单"));
        QCOMPARE(total.isValid() ? num::Money::fromValue(total).text() : QString(), stored);
    }
};

QTEST_MAIN(TestDeliveryNoteStore)
#include "tst_deliverynotestore.moc"

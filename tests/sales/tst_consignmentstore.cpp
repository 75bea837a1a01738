// The consignment list on the engine under test: the figures a quantity of an
// item gives (cartons, weights, size, volume) and the line stored with them;
// quantities held to the range and their sign.
#include <QtTest>

#include "core/Numbers.h"
#include "sales/ConsignmentStore.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

// Checks the packing arithmetic twice: first as a plain calculation on a quantity text, then
// through lines added to a store and read back by column name. packed() supplies the packing data
// for both, and each test that touches the database builds its own TestHome, so no line carries
// over. The declaration below lets an optional packing travel through a QtTest data table, where
// an empty optional stands for an item without packing data.
Q_DECLARE_METATYPE(std::optional<cc::PackingInfo>)

namespace {
// The blanks around the unit matter: storedLines() expects it to come back as "PCS". A price of 0
// counts as no price.
PackingInfo packed(double rate, double s1 = 50, double price = 0)
{
    PackingInfo p;
    p.unit = QStringLiteral(" PCS ");
    p.rate = rate;
    p.grossWeight = 8.5;
    p.netWeight = 7.2;
    p.size1 = s1;
    p.size2 = 40;
    p.size3 = 30;
    p.price = price;
    return p;
}
}  // namespace

class TestConsignmentStore : public QObject {
    Q_OBJECT
private slots:
    void figures_data()
    {
        QTest::addColumn<std::optional<PackingInfo>>("info");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("expected");  // cartons, gross, net, size, volume
        // 120 / 12 = 10 cartons, so 10 × 8.5 = 85 gross and 10 × 7.2 = 72 net. One carton is 50 ×
        // 40 × 30 / 1,000,000 = 0.06, ten are 0.6.
        QTest::newRow("120 at 12") << std::optional<PackingInfo>(packed(12)) << "120" << QStringList{"10", "85", "72", "50×40×30", "0.6"};
        // A part carton is kept, not rounded up: 100 / 12 = 8.33…, and the weights and the volume
        // follow from that fraction.
        QTest::newRow("100 at 12") << std::optional<PackingInfo>(packed(12)) << "100"
                                   << QStringList{"8.33333333333333", "70.8333333333333", "60", "50×40×30", "0.5"};
        QTest::newRow("50.5 wide") << std::optional<PackingInfo>(packed(12, 50.5)) << "120"
                                   << QStringList{"10", "85", "72", "50.5×40×30", "0.606"};
        // Without a usable rate there is no carton count, so whatever depends on it stays empty;
        // the size does not depend on it.
        QTest::newRow("rate 0") << std::optional<PackingInfo>(packed(0)) << "120" << QStringList{"", "", "", "50×40×30", ""};
        QTest::newRow("no packaging row") << std::optional<PackingInfo>() << "120" << QStringList{"", "", "", "", ""};
    }
    void figures()
    {
        QFETCH(std::optional<PackingInfo>, info);
        QFETCH(QString, quantity);
        QFETCH(QStringList, expected);
        const ConsignmentFigures f = ConsignmentStore::figures(info, quantity);
        QCOMPARE((QStringList{f.cartons, f.gross, f.net, f.size, f.volume}), expected);
    }

    void storedLines()
    {
        TestHome home;
        const Db db = home.db();
        const ConsignmentStore store(db);
        QVERIFY(store.isEmpty());
        store.add(QStringLiteral(" A1 "), packed(12), QStringLiteral("100"));
        store.add(QStringLiteral("B2"), packed(12, 50, 3.5), QStringLiteral("120"));
        // A second line for A1 is added beside the first, not merged with it; the blanks around
        // the first number were dropped, so removeItem() below takes both.
        store.add(QStringLiteral("A1"), packed(12), QStringLiteral("24"));
        const QList<QVariantMap> lines = store.lines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0][QStringLiteral("货号")].toString(), QStringLiteral("A1"));
        QCOMPARE(lines[0][QStringLiteral("件数")].toDouble(), 100.0 / 12);
        QCOMPARE(lines[0][QStringLiteral("单位")].toString(), QStringLiteral("PCS"));
        QCOMPARE(lines[0][QStringLiteral("体积")].toString(), QStringLiteral("0.5"));
        QVERIFY(lines[0][QStringLiteral("单价")].isNull());  // no unit price: left empty
        QCOMPARE(lines[1][QStringLiteral("单价")].toDouble(), 3.5);
        QCOMPARE(lines[1][QStringLiteral("毛重合计")].toDouble(), 85.0);
        store.removeItem(QStringLiteral("A1"));  // every line of the item
        QCOMPARE(store.lines().size(), 1);
        store.clear();
        QVERIFY(store.isEmpty());
    }

    void quantitiesHeldToTheRangeAndSign()
    {
        TestHome home;
        const ConsignmentStore store(home.db());
        for (const char* quantity : {"-5", "-0.5", "1e12", "abc"}) {
            try {
                store.add(QStringLiteral("A1"), packed(12, 50, 3.5), QString::fromLatin1(quantity));
                // Reached only when add() accepted the quantity; each of the four must throw
                // instead.
                QFAIL(quantity);
            } catch (const DbError& e) {
                QCOMPARE(e.boxText(), num::outOfRangeMessage());
            }
        }
        QVERIFY(store.isEmpty());
        // Zero is the lower end of the range and still makes a line.
        store.add(QStringLiteral("A1"), packed(12, 50, 3.5), QStringLiteral("0"));
        QCOMPARE(store.lines().size(), 1);
    }
};

QTEST_MAIN(TestConsignmentStore)
#include "tst_consignmentstore.moc"

// The packaging store's lookups by item number on the engine under test: an
// item's packaging, and whether a longer stored item number begins with the
// text typed so far (also when many numbers share the text).
#include <QtTest>

#include "masterdata/PackingStore.h"
#include "support/Rows.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

// Each data row gets a fresh database with the same items, so a row is judged by its typed text
// alone.
class TestPackingStore : public QObject {
    Q_OBJECT

    static void addItems(const Db& db, const QStringList& items)
    {
        // The 304 items of the larger test go in as one transaction, so they are not committed one
        // by one.
        db.transaction([&] {
            for (const QString& item : items)
                testing::addPacking(db, item, 12.0, {.unit = QStringLiteral("PCS")});
        });
    }

private slots:
    void longerItemNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("longer");
        QTest::newRow("A1 while A12 exists") << "A1" << true;
        // The number itself does not count as longer, and nothing stored goes on from A12.
        QTest::newRow("A12 itself") << "A12" << false;
        QTest::newRow("A before A1") << "A" << true;
        QTest::newRow("blanks around") << " A1 " << true;
        QTest::newRow("none longer") << "B7" << false;
        QTest::newRow("not stored at all") << "C" << false;
        // Every stored number begins with the empty text, yet the answer has to be no.
        QTest::newRow("empty") << "" << false;
        // Read as a LIKE pattern, A% would match A1 and A12. The sign has to stand for itself, as
        // does the underscore in the next row.
        QTest::newRow("wildcards match themselves") << "A%" << false;
        QTest::newRow("underscore") << "A_" << false;
        QTest::newRow("contained, not begun") << "12" << false;
        // A12 sorts directly before A2 but does not begin with it, so a search by range must not
        // count it.
        QTest::newRow("last character raised") << "A2" << false;
        QTest::newRow("Chinese prefix") << "桶" << true;
        QTest::newRow("shared by many") << "HH-" << true;
        // HH-0010 to HH-0019 go on from this text.
        QTest::newRow("shared by many, deeper") << "HH-001" << true;
        QTest::newRow("one of many, none longer") << "HH-0001" << false;
        QTest::newRow("the greatest of many") << "HH-0299" << false;
        // The last stored number, HH-0299, sorts before HH-03, so nothing is found from there on.
        QTest::newRow("past the greatest of many") << "HH-03" << false;
        // Sorts before HH-0001, so the next stored number in order exists but does not begin with
        // this text.
        QTest::newRow("before the least of many") << "HH-00000" << false;
        // No 16-bit character comes after this one, so an upper bound cannot be made by raising
        // the last character.
        QTest::newRow("highest character") << QString(QChar(0xFFFF)) << false;
    }
    void longerItemNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, longer);
        TestHome home;
        const Db db = home.db();
        QStringList items{"A1", "A12", "B7", "桶装", "1"};
        // Padded with zeros to four digits: i = 7 gives HH-0007, and the last one is HH-0299.
        for (int i = 1; i < 300; ++i)
            items << QStringLiteral("HH-%1").arg(i, 4, 10, QLatin1Char('0'));
        addItems(db, items);
        QCOMPARE(packing::longerExists(db, typed), longer);
    }

    void packagingOfAnItemNumber()
    {
        TestHome home;
        const Db db = home.db();
        addItems(db, {"A12"});
        // find needs the whole number: A12 begins with A but is not its packaging. Blanks around
        // the number are ignored, as the next lookup shows.
        QVERIFY(!packing::find(db, QStringLiteral("A")));
        const std::optional<PackingInfo> found = packing::find(db, QStringLiteral(" A12 "));
        QVERIFY(found);
        QCOMPARE(found->rate, 12.0);
        QCOMPARE(found->unit, QStringLiteral("PCS"));
    }
};

QTEST_MAIN(TestPackingStore)
#include "tst_packingstore.moc"

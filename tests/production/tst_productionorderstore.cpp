// Production orders on the engine under test: the numbers of a ship date,
// their confirmation at the first line (two workstations), the line as
// stored, the carton count and the staff initials.
#include <QtTest>

#include "production/ProductionOrderStore.h"
#include "support/Rows.h"
#include "support/TestHome.h"

using namespace cc;
using testing::addProductionLine;
using testing::TestHome;

namespace {

// The blanks around the item and the unit matter: lineAsStored expects the item to keep them and
// the unit to lose them. Quantity and cartons are texts here, and the carton text is what
// cartonsText gives for 1000 at a rate of 24. Contract, staff and remark stay at their defaults
// until a test sets them.
ProductionOrderLine line(const QString& number, const QDate& date)
{
    ProductionOrderLine l;
    l.number = number;
    l.date = date;
    l.item = QStringLiteral(" A1 ");
    l.quantity = QStringLiteral("1000");
    l.cartons = QStringLiteral("41.6666666666667");
    l.unit = QStringLiteral(" PCS ");
    return l;
}

}  // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The tests that need a database build their own TestHome, so a count over the whole
// table, such as the 6 further down, sees only the rows its own test put in.
class TestProductionOrderStore : public QObject {
    Q_OBJECT

private slots:
    // The base number is the two-digit year, the month and the day written one after the other: 1
    // April 2013 gives 13, 4 and 1, so 1341. The first free one of the base and its suffixes is
    // expected, which is why a taken -1 alone still leaves the plain base.
    void numberOfTheDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        const QDate d(2013, 4, 1);
        QTest::newRow("free") << d << QStringList{} << QStringLiteral("1341");
        QTest::newRow("base taken") << d << QStringList{QStringLiteral("1341")} << QStringLiteral("1341-1");
        QTest::newRow("base and -1 taken") << d << QStringList{QStringLiteral("1341"), QStringLiteral("1341-1")}
                                           << QStringLiteral("1341-2");
        QTest::newRow("only -1 taken") << d << QStringList{QStringLiteral("1341-1")} << QStringLiteral("1341");
        // The base and the suffixes -1 to -5 are all the numbers a date has. Once the six are used
        // the answer is an empty string, which a caller has to handle before it shows or stores a
        // number.
        QTest::newRow("all six taken") << d
                                       << QStringList{QStringLiteral("1341"), QStringLiteral("1341-1"),
                                                      QStringLiteral("1341-2"), QStringLiteral("1341-3"),
                                                      QStringLiteral("1341-4"), QStringLiteral("1341-5")}
                                       << QString();
        QTest::newRow("11 Jan") << QDate(2013, 1, 11) << QStringList{} << QStringLiteral("13111");
        // Month and day carry no leading zero, so 11 January and 1 November 2013 both read 13111.
        // The November date finds its base taken by the January line and moves on to 13111-1.
        QTest::newRow("1 Nov shares the base") << QDate(2013, 11, 1) << QStringList{QStringLiteral("13111")}
                                               << QStringLiteral("13111-1");
    }
    void numberOfTheDay()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        TestHome home;
        const Db db = home.db();
        for (const QString& n : taken)
            addProductionLine(db, n);
        QCOMPARE(ProductionOrderStore(db).newNumber(date), expected);
    }

    void lineAsStored()
    {
        TestHome home;
        const Db db = home.db();
        ProductionOrderLine l = line(QStringLiteral("1341"), QDate(2013, 4, 1));
        // A contract of blanks only is trimmed to nothing and must reach the table as null, not as
        // an empty text.
        l.contract = QStringLiteral("  ");
        l.staff1 = QStringLiteral(" 张三 ");
        l.staff2 = QStringLiteral("李四");
        l.remark = QStringLiteral(" 急 ");
        const auto added = ProductionOrderStore(db).add(l, true);
        QCOMPARE(added.number, QStringLiteral("1341"));
        const QVariantMap row = db.firstRow(QStringLiteral("SELECT * FROM 生产单 WHERE id = ?"), {added.id});
        QCOMPARE(row.value(QStringLiteral("货号")).toString(), QStringLiteral(" A1 "));  // as typed
        QCOMPARE(row.value(QStringLiteral("单位")).toString(), QStringLiteral("PCS"));
        QCOMPARE(row.value(QStringLiteral("日期")).toDate(), QDate(2013, 4, 1));
        // The texts of the form arrive as numbers: cartons keep the fifteen digits that were
        // typed, so the stored value is not a freshly divided 1000 / 24.
        QCOMPARE(row.value(QStringLiteral("件数")).toDouble(), 41.6666666666667);
        QCOMPARE(row.value(QStringLiteral("数量")).toDouble(), 1000.0);
        QVERIFY(row.value(QStringLiteral("合约号")).isNull());
        QCOMPARE(row.value(QStringLiteral("负责人1")).toString(), QStringLiteral("张三"));
        QVERIFY(row.value(QStringLiteral("负责人2")).isNull());  // the second box was hidden
        QCOMPARE(row.value(QStringLiteral("备注")).toString(), QStringLiteral("急"));
    }

    // Asking for a number reserves nothing, so both connections are shown 1341. The number is
    // settled only when add runs with true: the first keeps 1341, the second finds it used and
    // gets 1341-1. With false, add keeps the given number even though it exists, which leaves two
    // lines under 1341.
    void twoWorkstationsConfirmTwoNumbers()
    {
        TestHome home;
        const Db a = home.db();
        const Db b = home.otherWorkstation();
        const QDate d(2013, 4, 1);
        const QString shownA = ProductionOrderStore(a).newNumber(d);
        const QString shownB = ProductionOrderStore(b).newNumber(d);
        QCOMPARE(shownA, shownB);
        QCOMPARE(ProductionOrderStore(a).add(line(shownA, d), true).number, QStringLiteral("1341"));
        QCOMPARE(ProductionOrderStore(b).add(line(shownB, d), true).number, QStringLiteral("1341-1"));
        // A number taken from a listed line joins that order.
        QCOMPARE(ProductionOrderStore(b).add(line(QStringLiteral("1341"), d), false).number, QStringLiteral("1341"));
        QCOMPARE(a.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产单 WHERE 单号 = ?"), {QStringLiteral("1341")}).toInt(), 2);
    }

    void confirmingWithEveryNumberTakenStoresNothing()
    {
        TestHome home;
        const Db db = home.db();
        const QDate d(2013, 4, 1);
        for (const QString& n : {QStringLiteral("1341"), QStringLiteral("1341-1"), QStringLiteral("1341-2"),
                                 QStringLiteral("1341-3"), QStringLiteral("1341-4"), QStringLiteral("1341-5")})
            addProductionLine(db, n);
        // The shown number is itself among the taken ones and no suffix is left, so add reports
        // the failure through an empty number. The count of 6 proves that no line was written
        // without a number.
        QVERIFY(ProductionOrderStore(db).add(line(QStringLiteral("1341-5"), d), true).number.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产单")).toInt(), 6);
    }

    void cartons_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1000/24") << QStringLiteral("1000") << QStringLiteral("24") << QStringLiteral("41.6666666666667");
        // A rate of 0 or an empty one gives an empty text in place of a division by zero.
        QTest::newRow("rate 0") << QStringLiteral("1000") << QStringLiteral("0") << QString();
        QTest::newRow("rate empty") << QStringLiteral("1000") << QString() << QString();
        // Only the number at the start of a text counts and blanks before it are skipped: 48箱
        // reads as 48 and " 24" as 24, so the result is 2.
        QTest::newRow("leading number") << QStringLiteral("48箱") << QStringLiteral(" 24") << QStringLiteral("2");
    }
    void cartons()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, rate);
        QFETCH(QString, expected);
        QCOMPARE(ProductionOrderStore::cartonsText(quantity, rate), expected);
    }

    void packingAndStaff()
    {
        TestHome home;
        const Db db = home.db();
        db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QStringLiteral("A1")},
                                              {QStringLiteral("单位"), QStringLiteral("PCS")},
                                              {QStringLiteral("负责人1"), QStringLiteral("张三")}});
        // Two rows for one item make its packing ambiguous. The rows field lets a caller tell this
        // apart from one match (A1) and from none (C3).
        db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QStringLiteral("B2")}});
        db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QStringLiteral("B2")}});
        const ProductionOrderStore s(db);
        const auto a1 = s.packing(QStringLiteral("A1"));
        QCOMPARE(a1.rows, 1);
        QCOMPARE(a1.unit, QStringLiteral("PCS"));
        // The A1 row was inserted without a rate, and the missing value comes back as an empty
        // text, the same input that makes cartonsText return nothing.
        QVERIFY(a1.rate.isEmpty());
        QCOMPARE(a1.staff1, QStringLiteral("张三"));
        QCOMPARE(s.packing(QStringLiteral("B2")).rows, 2);
        QCOMPARE(s.packing(QStringLiteral("C3")).rows, 0);

        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("张三")}, {QStringLiteral("name"), QStringLiteral("ZS")}});
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("王五")}, {QStringLiteral("name"), QStringLiteral("WW")}});
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("王伟")}, {QStringLiteral("name"), QStringLiteral("WW")}});
        QCOMPARE(s.staffName(QStringLiteral("ZS")), QStringLiteral("张三"));
        QCOMPARE(s.staffName(QStringLiteral("WW")), QString());  // shared initials
        QCOMPARE(s.staffName(QStringLiteral("%")), QString());   // wildcards match themselves
        QCOMPARE(s.staffName(QString()), QString());
        // Three letters and more through the initials' trigram index: an
        // underscore still matches only itself.
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("李小四")}, {QStringLiteral("name"), QStringLiteral("LXS")}});
        // LXS is stored beside L_S on purpose. If the underscore stood for any letter, L_S would
        // match both rows and the lookup would return nothing, as it does for the shared WW.
        db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), QStringLiteral("李_四")}, {QStringLiteral("name"), QStringLiteral("L_S")}});
        QCOMPARE(s.staffName(QStringLiteral("L_S")), QStringLiteral("李_四"));
        QCOMPARE(s.staffName(QStringLiteral("LXS")), QStringLiteral("李小四"));
        // Part of the initials is enough as long as one person matches: XS occurs in LXS only.
        // With two letters it is also too short for a trigram.
        QCOMPARE(s.staffName(QStringLiteral("XS")), QStringLiteral("李小四"));
    }
};

QTEST_GUILESS_MAIN(TestProductionOrderStore)
#include "tst_productionorderstore.moc"

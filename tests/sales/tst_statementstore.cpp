// Reconciliation statements on the engine under test: numbers of the day and
// their confirmation by the first store, the lines an order import writes
// with their bucket lines, the line dialog's changes and re-dating.
#include <QtTest>

#include "core/Clock.h"
#include "core/Numbers.h"
#include "sales/StatementStore.h"
#include "support/Rows.h"
#include "support/TestHome.h"

using namespace cc;
using testing::addPacking;
using testing::TestHome;

namespace {

// Writes an order row straight into 订单, so the import finds known data. The amount is derived
// here: 24 at 3 gives 72. In this table 单号 holds the contract, while in 核账单 the same column name
// holds the statement number.
void addOrderLine(const Db& db, const QString& contract, const QString& item, double qty, double price)
{
    db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), contract},
                                     {QStringLiteral("货号"), item},
                                     {QStringLiteral("数量"), qty},
                                     {QStringLiteral("单位"), QStringLiteral("PCS")},
                                     {QStringLiteral("单价"), price},
                                     {QStringLiteral("件数"), 3.0},
                                     {QStringLiteral("金额"), qty * price}});
}

// Leaves price, amount and sequence number at their defaults, so that once stored under 1341 the
// line for A1 reads "1341|A1|10|0|0|" in lines(). The contract HT1 does not appear there, because
// 单号 is the statement number.
StatementLine handLine(const QString& item)
{
    StatementLine l;
    l.contract = QStringLiteral("HT1");
    l.itemNo = item;
    l.quantity = 10;
    return l;
}

// Turns the table into one text per row, in the order of writing by id, so a whole expectation
// fits one comparison. A NULL number reads as 0 here, but a NULL 序号 shows as an empty last field
// and so stays distinct from a real one.
QStringList lines(const Db& db)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 单号, 货号, 数量, 单价, 金额, 序号 FROM 核账单 ORDER BY id")))
        out << QStringList{r[QStringLiteral("单号")].toString(), r[QStringLiteral("货号")].toString(),
                           QString::number(r[QStringLiteral("数量")].toDouble()),
                           QString::number(r[QStringLiteral("单价")].toDouble()),
                           QString::number(r[QStringLiteral("金额")].toDouble()),
                           r[QStringLiteral("序号")].isNull() ? QString() : r[QStringLiteral("序号")].toString()}
                   .join(QLatin1Char('|'));
    return out;
}

}  // namespace

class TestStatementStore : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { clock::set({}); }

    // The number is the two-digit year, month and day run together without leading zeros: 1 April
    // 2013 is 13, 4, 1 and gives 1341. Different days can therefore meet in one number, as 13-1-11
    // and 13-11-1 both give 13111, and then the suffix has to tell the statements apart.
    void numbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("11 Jan") << QDate(2013, 1, 11) << QStringList{} << "13111";
        QTest::newRow("1 Nov") << QDate(2013, 11, 1) << QStringList{} << "13111";
        QTest::newRow("1 Apr") << QDate(2013, 4, 1) << QStringList{} << "1341";
        QTest::newRow("base taken") << QDate(2013, 4, 1) << QStringList{"1341"} << "1341-1";
        // The suffix is the lowest free one and not the highest plus one: with -2 taken and -1
        // free, the answer is -1.
        QTest::newRow("gap is used") << QDate(2013, 4, 1) << QStringList{"1341", "1341-2"} << "1341-1";
        // A day has six numbers, the bare one and -1 to -5. When they are used up the answer is an
        // empty number, which the caller must take as "none left".
        QTest::newRow("all six taken") << QDate(2013, 4, 1)
                                       << QStringList{"1341", "1341-1", "1341-2", "1341-3", "1341-4", "1341-5"} << "";
    }
    // Looks up the next number and then stores under it, as a caller would. The two answers must
    // agree, and with all six taken the empty number must come back from the store without a row
    // being written.
    void numbers()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        TestHome home;
        const Db db = home.db();
        // A row holding nothing but its number is enough to occupy that number.
        for (const QString& n : taken)
            db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), n}});
        const StatementStore store(db);
        QCOMPARE(store.nextNumber(date), expected);
        // A store under a number of the day never writes a line without one.
        const QString used = store.store(store.nextNumber(date), true, date, {handLine("A1")}, date);
        QCOMPARE(used, expected);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 核账单 WHERE 单号 = ? OR 单号 IS NULL"), {QString()}).toInt(), 0);
        // Exactly one row is added when a number was found, so "gap is used" goes from 2 rows to
        // 3. When none is left the count stays at 6.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 核账单")).toInt(), taken.size() + (expected.isEmpty() ? 0 : 1));
    }

    // Looking up a number reserves nothing; the first store that writes a row under it does. A
    // store flagged as the first one (true) moves on to the next free number if another
    // workstation was quicker, so the caller has to go on with the returned number and not the one
    // it showed.
    void twoWorkstationsGetTwoNumbers()
    {
        TestHome home;
        const QDate day(2013, 4, 1);
        // Both stores work on one database, so here sees what there has written. Each asks for its
        // number before either of them stores, which makes the collision certain.
        const StatementStore here(home.db()), there(home.otherWorkstation());
        const QString shownHere = here.nextNumber(day), shownThere = there.nextNumber(day);
        QCOMPARE(shownHere, shownThere);
        QCOMPARE(here.store(shownHere, true, day, {handLine("A1")}, day), QStringLiteral("1341"));
        QCOMPARE(there.store(shownThere, true, day, {handLine("B1")}, day), QStringLiteral("1341-1"));
        // Further lines under a confirmed number stay under it.
        QCOMPARE(here.store(QStringLiteral("1341"), false, day, {handLine("A2")}, day), QStringLiteral("1341"));
        // The rows stand in the order of writing, so A2 comes last although its statement is the
        // first one.
        QCOMPARE(lines(home.db()), (QStringList{"1341|A1|10|0|0|", "1341-1|B1|10|0|0|", "1341|A2|10|0|0|"}));
    }

    void bucketCounts_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expected");  // -1: asked again
        QTest::newRow("whole") << "4" << 4;
        QTest::newRow("half to even down") << "2.5" << 2;
        // 2.5 and 3.5 both lie halfway and both go to the even neighbour, 2 and 4. Rounding halves
        // up would give 3 for the first.
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("zero") << "0" << 0;
        // The count is held in 16 bits with a sign: 32767 is its largest value, and 32768 has to
        // be refused rather than wrap to a negative count.
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("too large") << "32768" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("text") << "abc" << -1;
        // The whole answer must be a number; a leading 4 is not picked out of "4x".
        QTest::newRow("number then text") << "4x" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void bucketCounts()
    {
        QFETCH(QString, answer);
        QFETCH(int, expected);
        const auto count = StatementStore::bucketCount(answer);
        // -1 can mark "no count" because a negative answer is itself refused, so no accepted count
        // collides with it.
        QCOMPARE(count ? int(*count) : -1, expected);
    }

    // Follows an order through importLines and store. An item whose packaging has a drum raises a
    // question, and the answer becomes a bucket line directly behind the item's own line. Items
    // without packaging, or with packaging but no drum, pass without a question.
    void importedLines()
    {
        TestHome home;
        const Db db = home.db();
        // The drum price becomes the price of the bucket line: 4 buckets at 2.5 give an amount of
        // 10.
        addPacking(db, QStringLiteral("T1"), 12, {.unit = QStringLiteral("PCS"), .drum = true, .drumPrice = 2.5});
        addPacking(db, QStringLiteral("P1"), 10, {.unit = QStringLiteral("PCS"), .drum = false});
        addOrderLine(db, QStringLiteral("HT9"), QStringLiteral("T1"), 24, 3);
        addOrderLine(db, QStringLiteral("HT9"), QStringLiteral("N1"), 5, 1);  // no packaging row
        addOrderLine(db, QStringLiteral("HT9"), QStringLiteral("桶"), 2, 7);  // copied as an ordinary line
        addOrderLine(db, QStringLiteral("HT9"), QStringLiteral("P1"), 10, 1);
        const StatementStore store(db);
        QStringList asked;
        // The import only builds lines and writes none; they reach the table with the store call
        // below. The question is handed in as a function, so the test can answer without a dialog
        // and record who was asked for.
        const auto out = store.importLines(QStringLiteral("HT9"), store.orderLines(QStringLiteral("HT9")),
                                           [&](const QString& item) -> std::optional<qint16> {
                                               asked << item;
                                               return 4;
                                           });
        QVERIFY(out);
        QCOMPARE(asked, QStringList{"T1"});
        const QDate day(2013, 4, 1);
        store.store(QStringLiteral("1341"), true, day, *out, day);
        // The sequence number counts order lines and not written lines: T1 and its bucket line
        // share 1, so N1 follows with 2. The ordered 桶 keeps its own quantity and price, 2 at 7,
        // and gets a number of its own, 3.
        QCOMPARE(lines(db), (QStringList{"1341|T1|24|3|72|1", "1341|桶|4|2.5|10|1", "1341|N1|5|1|5|2",
                                         "1341|桶|2|7|14|3", "1341|P1|10|1|10|4"}));

        // Cancel at a question gives nothing to store.
        QVERIFY(!store.importLines(QStringLiteral("HT9"), store.orderLines(QStringLiteral("HT9")),
                                   [](const QString&) -> std::optional<qint16> { return std::nullopt; }));
    }

    // The second of two lines is refused by the database after the first was accepted. An empty
    // table afterwards shows that the lines of one store call stand or fall together.
    void failedImportStoresNothing()
    {
        TestHome home;
        const Db db = home.db();
        // PostgreSQL needs a function behind its trigger, whereas SQLite takes the body in the
        // trigger itself. Both refuse the same item, so the checks below hold for either engine.
        if (TestHome::isPostgres()) {
            db.exec(QStringLiteral("CREATE FUNCTION refuse_bad() RETURNS trigger AS $$ BEGIN "
                                   "IF NEW.货号 = 'BAD' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 核账单 FOR EACH ROW EXECUTE FUNCTION refuse_bad()"));
        } else {
            // ABORT undoes just the failing statement in SQLite and leaves an open transaction
            // open. That A1 goes as well must therefore come from the store's own rollback.
            db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 核账单 WHEN NEW.货号 = 'BAD' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        const QDate day(2013, 4, 1);
        QVERIFY_THROWS_EXCEPTION(DbError, StatementStore(db).store(QStringLiteral("1341"), true, day,
                                                                   {handLine("A1"), handLine("BAD")}, day));
        QCOMPARE(lines(db), QStringList{});
    }

    // An edit touches two sets of rows: quantity, price and amount change on the line with the
    // given id, while a new date goes to the lines of the statement with the same item.
    void editChangesTheGivenLineAndRedatesItsItem()
    {
        TestHome home;
        const Db db = home.db();
        // Only A1 gets packaging, 4 pieces to a carton, so cartons can be recalculated for it and
        // not for the bucket lines or B1.
        addPacking(db, QStringLiteral("A1"), 4, {.unit = QStringLiteral("PCS"), .drum = false});
        const QDate day(2013, 4, 1);
        const StatementStore store(db);
        StatementLine a = handLine("A1");
        // 99 does not follow from the quantity of 10, so a later recalculation cannot be mistaken
        // for the old value.
        a.cartons = 99.0;
        store.store(QStringLiteral("1341"), true, day,
                    {a, StatementStore::bucketLine("HT1", "PCS", "", 2, 3), handLine("B1"),
                     StatementStore::bucketLine("HT1", "PCS", "", 2, 5)},
                    day);
        // The database assigns the ids, so they are read back. In order of writing, index 0 is A1,
        // 1 and 3 are the bucket lines and 2 is B1.
        const QVariantList ids = [&] {
            QVariantList out;
            for (const QVariantMap& r : db.rows(QStringLiteral("SELECT id FROM 核账单 ORDER BY id")))
                out << r[QStringLiteral("id")];
            return out;
        }();
        // The second bucket line: its own row changes, both bucket lines take the date.
        store.edit(ids[3], {QStringLiteral("桶"), QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("改"), QDate(2013, 3, 30)});
        // The edited line is 6 at 2, so 12. The other bucket line keeps 3 at 2, so 6, although it
        // has the same item name.
        QCOMPARE(lines(db), (QStringList{"1341|A1|10|0|0|", "1341|桶|3|2|6|", "1341|B1|10|0|0|", "1341|桶|6|2|12|"}));
        QCOMPARE(store.line(ids[3]).value(QStringLiteral("件数")).toDouble(), 0.0);  // no packaging: kept
        // The bucket line that was not edited takes the new date too, while B1 between them keeps
        // the old one.
        QCOMPARE(store.line(ids[1]).value(QStringLiteral("日期")).toDate(), QDate(2013, 3, 30));
        QCOMPARE(store.line(ids[2]).value(QStringLiteral("日期")).toDate(), day);
        // With packaging the cartons follow the quantity.
        store.edit(ids[0], {QStringLiteral("A1"), QStringLiteral("20"), QStringLiteral("1.5"), {}, std::nullopt});
        // 20 pieces at 4 to a carton are 5 cartons, replacing the 99 stored at first.
        QCOMPARE(store.line(ids[0]).value(QStringLiteral("件数")).toDouble(), 5.0);
        QCOMPARE(store.line(ids[0]).value(QStringLiteral("金额")).toDouble(), 30.0);
    }

    // In binary floating point 3 * 0.1 comes out slightly above 0.3, so a plain product would fail
    // here. The checks use == on purpose, because QCOMPARE compares doubles with a tolerance and
    // would let that difference pass.
    void amountsAreExactMoney()
    {
        // 3 × 0.1 is stored as 0.3 on a bucket line and on an edited line.
        TestHome home;
        const Db db = home.db();
        const StatementStore store(db);
        QVERIFY(StatementStore::bucketLine("HT1", "PCS", "", 0.1, 3).amount == 0.3);
        store.store(QStringLiteral("1341"), true, QDate(2013, 4, 1), {handLine("A1")}, QDate(2013, 4, 1));
        const QVariant id = db.scalar(QStringLiteral("SELECT id FROM 核账单"));
        store.edit(id, {QStringLiteral("A1"), QStringLiteral("3"), QStringLiteral("0.1"), {}, std::nullopt});
        QVERIFY(store.line(id).value(QStringLiteral("金额")).toDouble() == 0.3);
    }

    // Quantities and prices lie between 0 and the largest amount, in the
    // line dialog's edit and in a stored line; what lies beyond is refused
    // with the range message and nothing changes.
    void quantitiesAndPricesHeldToTheRangeAndSign()
    {
        TestHome home;
        const Db db = home.db();
        const StatementStore store(db);
        // True only for a DbError that carries the range message. A write that goes through and a
        // DbError with another text both give false, so a refusal for some other reason does not
        // count.
        const auto refused = [](const std::function<void()>& write) {
            try {
                write();
            } catch (const DbError& e) {
                return e.boxText() == num::outOfRangeMessage();
            }
            return false;
        };
        StatementLine negative = handLine("A1");
        negative.quantity = -5;
        QVERIFY(refused([&] { store.store(QStringLiteral("1341"), true, QDate(2013, 4, 1), {negative}, QDate(2013, 4, 1)); }));
        // Built afresh so that the quantity is good again and the price alone can cause the
        // refusal.
        negative = handLine("A1");
        negative.price = -1;
        QVERIFY(refused([&] { store.store(QStringLiteral("1341"), true, QDate(2013, 4, 1), {negative}, QDate(2013, 4, 1)); }));
        QVERIFY(store.isEmpty());
        store.store(QStringLiteral("1341"), true, QDate(2013, 4, 1), {handLine("A1")}, QDate(2013, 4, 1));
        const QVariant id = db.scalar(QStringLiteral("SELECT id FROM 核账单"));
        // The first two pairs fail by their sign and the last two by their size, for a quantity
        // and for a price in turn.
        for (const auto& [quantity, price] : {std::pair{"-5", "1"}, std::pair{"5", "-1"}, std::pair{"1e12", "1"}, std::pair{"2", "1e9"}})
            QVERIFY2(refused([&] {
                         store.edit(id, {QStringLiteral("A1"), QString::fromLatin1(quantity), QString::fromLatin1(price), {},
                                         std::nullopt});
                     }),
                     quantity);
        // The four refused edits left the row exactly as it was stored.
        QCOMPARE(lines(db), QStringList{"1341|A1|10|0|0|"});
        // An edited line books its amount to the fen.
        store.edit(id, {QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1.005"), {}, std::nullopt});
        // The double nearest to 1.005 lies just below it, so rounding that value directly would
        // give 1.00. The amount has to be worked out in decimal to reach 1.01.
        QCOMPARE(num::Money::fromValue(store.line(id).value(QStringLiteral("金额"))).text(), QStringLiteral("1.01"));
    }

    void clearTestsTheTable()
    {
        TestHome home;
        const StatementStore store(home.db());
        QVERIFY(store.isEmpty());
        // With false the number is taken as given, even though no row stands under it yet.
        store.store(QStringLiteral("1341"), false, QDate(2013, 4, 1), {handLine("A1")}, QDate(2013, 4, 1));
        QVERIFY(!store.isEmpty());
        QVERIFY(store.numberUsed(QStringLiteral("1341")));
        store.clear();
        QVERIFY(store.isEmpty());
    }
};

QTEST_MAIN(TestStatementStore)
#include "tst_statementstore.moc"

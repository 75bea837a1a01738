// Stock production orders on the engine under test: the "KC" number of an
// opening and its confirmation, the line, the addition to stock and the
// household memory in one transaction, two workstations, the checks of a
// save and the delete of issued lines.
#include <QtTest>

#include "core/Clock.h"
#include "production/StockOrderStore.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

namespace {

// Fills every box that firstMissing asks for, so a test changes just the field it is about. The
// household carries a blank on each side, which lets stockItemCreatedThenAddedTo check that the
// line and the household lookup use the trimmed name.
StockOrderEntry entry(const QString& name = QStringLiteral("纸盒"), const QString& quantity = QStringLiteral("100"))
{
    StockOrderEntry e;
    e.name = name;
    e.household = QStringLiteral(" 张三 ");
    e.quantity = quantity;
    e.unit = QStringLiteral("个");
    e.price = QStringLiteral("0.5");
    e.commission = QStringLiteral("0");
    e.supervisor = QStringLiteral("李主管");
    e.remark = QStringLiteral("首批");
    return e;
}

// Meant for COUNT(*) statements, which give one row with one number. A value that doesn't convert
// would come back as 0 as well.
int count(const Db& db, const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params).toInt(); }

}  // namespace

class TestStockOrderStore : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and each data row. The fixed day gives the "14"
    // in the expected numbers and the date of the stored line; with the real clock both would
    // change with the day of the run.
    void init() { clock::set(QDateTime(QDate(2014, 3, 5), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    // Each row gives the number already in the table and the one draw() must answer. An empty
    // stored value stands for a table without lines.
    void numberOfAnOpening_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QString() << QStringLiteral("KC14000001");
        QTest::newRow("continues") << QStringLiteral("KC14000123") << QStringLiteral("KC14000124");
        // The serial belongs to the year: 987 was reached under "13", so under "14" counting
        // starts again at 000001 and not at 000988.
        QTest::newRow("new year restarts") << QStringLiteral("KC13000987") << QStringLiteral("KC14000001");
    }
    void numberOfAnOpening()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TestHome home;
        const Db db = home.db();
        // The "none" row skips the insert, so draw() meets an empty table and not a line with an
        // empty number.
        if (!stored.isEmpty())
            db.insert(QStringLiteral("库存生产单"), {{QStringLiteral("单号"), stored}});
        QCOMPARE(StockOrderStore(db).draw(), expected);
    }

    // Both stores draw before either saves, which is the order that makes the numbers collide. The
    // true argument marks a further line of the same opening; without it a number that is already
    // taken is replaced by a new one.
    void linesOfOneOpeningShareTheNumberAndTwoWorkstationsGetTwo()
    {
        TestHome home;
        const Db a = home.db();
        const Db b = home.otherWorkstation();
        const StockOrderStore sa(a), sb(b);
        QString numberA = sa.draw();
        QString numberB = sb.draw();
        // draw() reserves nothing: until a line is stored, both workstations are offered
        // KC14000001.
        QCOMPARE(numberA, numberB);
        // store() returns the number it really used, so the caller has to carry that result into
        // the next line and not the number it drew.
        numberA = sa.store(numberA, entry()).number;
        numberA = sa.store(numberA, entry(QStringLiteral("纸箱")), true).number;
        QCOMPARE(numberA, QStringLiteral("KC14000001"));
        // numberB goes in as KC14000001, which the first workstation has used by now, and comes
        // back as KC14000002.
        numberB = sb.store(numberB, entry()).number;
        QCOMPARE(numberB, QStringLiteral("KC14000002"));
        numberB = sb.store(numberB, entry(), true).number;
        QCOMPARE(numberB, QStringLiteral("KC14000002"));
        QCOMPARE(count(a, QStringLiteral("SELECT COUNT(*) FROM 库存生产单 WHERE 单号 = ?"), {numberA}), 2);
        QCOMPARE(count(a, QStringLiteral("SELECT COUNT(*) FROM 库存生产单 WHERE 单号 = ?"), {numberB}), 2);
        // Two workstations adding to one new item leave one row holding the sum.
        QCOMPARE(count(a, QStringLiteral("SELECT COUNT(*) FROM 库存表 WHERE 品名 = ?"), {QStringLiteral("纸盒")}), 1);
        // Three lines of 100 went to this item, one from the first workstation and two from the
        // second. The 纸箱 line counts for an item of its own.
        QCOMPARE(a.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表 WHERE 品名 = ?"), {QStringLiteral("纸盒")}).toDouble(),
                 300.0);
    }

    void stockItemCreatedThenAddedTo()
    {
        TestHome home;
        const Db db = home.db();
        const StockOrderStore s(db);
        // The blanks around the name and the unit typed behind the quantity must both be gone in
        // the stored rows: "纸盒" and 12.
        StockOrderEntry first = entry(QStringLiteral(" 纸盒 "), QStringLiteral("12件"));
        first.commission = QStringLiteral("0.2");
        const auto stored = s.store(s.draw(), first);
        QVERIFY(stored.itemCreated);
        QVERIFY(stored.householdAdded);
        QVariantMap item = db.firstRow(QStringLiteral("SELECT * FROM 库存表"));
        QCOMPARE(item.value(QStringLiteral("品名")).toString(), QStringLiteral("纸盒"));
        // The entry sets no such code. ZH are the pinyin initials of 纸盒 (zhi he).
        QCOMPARE(item.value(QStringLiteral("代号")).toString(), QStringLiteral("ZH"));
        QCOMPARE(item.value(QStringLiteral("现存数量")).toDouble(), 12.0);
        QCOMPARE(item.value(QStringLiteral("已用数量")).toDouble(), 0.0);
        QCOMPARE(item.value(QStringLiteral("主管")).toString(), QStringLiteral("李主管"));
        const QVariantMap line = db.firstRow(QStringLiteral("SELECT * FROM 库存生产单"));
        QCOMPARE(line.value(QStringLiteral("数量")).toDouble(), 12.0);  // "12件"
        QCOMPARE(line.value(QStringLiteral("加工户")).toString(), QStringLiteral("张三"));
        QCOMPARE(line.value(QStringLiteral("日期")).toDate(), QDate(2014, 3, 5));
        QCOMPARE(line.value(QStringLiteral("CK")).toInt(), 0);
        // A new line starts as not issued; issuedLinesStay sets this column to 1 to get a line
        // that remove() refuses.
        QCOMPARE(line.value(QStringLiteral("是否开单")).toInt(), 0);

        // A used quantity other than 0 shows whether the second store leaves it alone; a reset to
        // 0 would otherwise go unnoticed.
        db.exec(QStringLiteral("UPDATE 库存表 SET 已用数量 = 5"));
        // Unit, supervisor and remark all differ from the first entry. On an existing item the
        // quantity is added (12 + 8 = 20) and the unit replaced, while code, supervisor and remark
        // stay as first stored.
        StockOrderEntry second = entry(QStringLiteral("纸盒"), QStringLiteral("8"));
        second.unit = QStringLiteral("只");
        second.supervisor = QStringLiteral("另一主管");
        second.remark = QStringLiteral("另一备注");
        second.household = QStringLiteral("张三");
        const auto again = s.store(stored.number, second, true);
        QVERIFY(!again.itemCreated);
        QVERIFY(!again.householdAdded);  // looked up trimmed
        item = db.firstRow(QStringLiteral("SELECT * FROM 库存表"));
        QCOMPARE(item.value(QStringLiteral("现存数量")).toDouble(), 20.0);
        QCOMPARE(item.value(QStringLiteral("单位")).toString(), QStringLiteral("只"));
        QCOMPARE(item.value(QStringLiteral("代号")).toString(), QStringLiteral("ZH"));
        QCOMPARE(item.value(QStringLiteral("主管")).toString(), QStringLiteral("李主管"));
        QCOMPARE(item.value(QStringLiteral("备注")).toString(), QStringLiteral("首批"));
        QCOMPARE(item.value(QStringLiteral("已用数量")).toDouble(), 5.0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 库存表")), 1);
        const QVariantMap memo = db.firstRow(QStringLiteral("SELECT * FROM 日常生产信息"));
        QCOMPARE(memo.value(QStringLiteral("货号")).toString(), QStringLiteral("纸盒"));
        // The second entry had a commission of 0, so 0.2 shows that the remembered row is not
        // overwritten by a later line.
        QCOMPARE(memo.value(QStringLiteral("提成")).toDouble(), 0.2);
        QCOMPARE(memo.value(QStringLiteral("主管")).toString(), QStringLiteral("李主管"));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 日常生产信息")), 1);
    }

    // The box number is used twice: as index into the array of fields in the test and as the
    // expected value of the enum that firstMissing returns.
    void blankBoxesCountAsEmpty_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("品名") << 0 << QStringLiteral("请输入品名！");
        QTest::newRow("加工户") << 1 << QStringLiteral("请输入加工户！");
        QTest::newRow("数量") << 2 << QStringLiteral("请输入数量~！");
        QTest::newRow("单位") << 3 << QStringLiteral("请输入单位！");
        QTest::newRow("单价") << 4 << QStringLiteral("请输入单价！");
        QTest::newRow("主管") << 5 << QStringLiteral("请输入主管姓名！");
    }
    void blankBoxesCountAsEmpty()
    {
        QFETCH(int, box);
        QFETCH(QString, message);
        StockOrderEntry e = entry();
        // The order must follow that enum, because the index is compared with int(*missing). A new
        // required box has to be added here and in the data rows at the same position.
        QString* boxes[] = {&e.name, &e.household, &e.quantity, &e.unit, &e.price, &e.supervisor};
        *boxes[box] = QStringLiteral("   ");
        const auto missing = StockOrderStore::firstMissing(e);
        QVERIFY(missing);
        QCOMPARE(int(*missing), box);
        QCOMPARE(StockOrderStore::missingMessage(*missing), message);
        // The blanked box is then refilled with "1", which passes in text and number boxes alike,
        // leaving just these two fields empty for the last check.
        e.commission.clear();
        e.remark.clear();
        *boxes[box] = QStringLiteral("1");
        QVERIFY(!StockOrderStore::firstMissing(e));  // 提成 and 备注 may be empty
    }

    // Each row names the table whose write is the last to succeed, so the break comes after the
    // first, a middle or a late step of the save.
    void failureAfterTheLineStoresNothing_data()
    {
        QTest::addColumn<QString>("failingAfter");
        QTest::newRow("line") << QStringLiteral("库存生产单");
        QTest::newRow("stock") << QStringLiteral("库存表");
        QTest::newRow("memory") << QStringLiteral("日常生产信息");
    }
    void failureAfterTheLineStoresNothing()
    {
        QFETCH(QString, failingAfter);
        TestHome home;
        const Db db = home.db();
        StockOrderStore s(db);
        // The hook is called with the table's name once that table is written. Throwing here acts
        // like a connection lost halfway through store().
        s.afterWrite = [&](const QString& table) {
            if (table == failingAfter)
                throw DbError(QStringLiteral("断开"));
        };
        QVERIFY_THROWS_EXCEPTION(DbError, s.store(s.draw(), entry()));
        // 已用单号 is checked too: a failed save must not leave its number marked as used. A table
        // name can't be bound as a value, so it is put into the statement through db.id().
        for (const QString& t : {QStringLiteral("库存生产单"), QStringLiteral("库存表"), QStringLiteral("日常生产信息"),
                                 QStringLiteral("已用单号")})
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(db.id(t))), 0);
    }

    void issuedLinesStay()
    {
        TestHome home;
        const Db db = home.db();
        const Db other = home.otherWorkstation();
        const StockOrderStore s(db);
        const QString number = s.draw();
        // The first line goes in without the true argument and the next two with it, so all three
        // share one number and add 100 each to the stock.
        const QVariant reviewed = s.store(number, entry()).id;
        const QVariant issued = s.store(number, entry(), true).id;
        const QVariant plain = s.store(number, entry(), true).id;
        // Reviewed and issued elsewhere after this window listed the lines.
        other.exec(QStringLiteral("UPDATE 库存生产单 SET CK = 1, 审核人 = ? WHERE id = ?"), {QStringLiteral("王审"), reviewed});
        // Both changed lines get CK = 1, so the differing answers of remove() come from the issue
        // columns set here. The change is made over the other connection, so remove() has to go by
        // the table's present state.
        other.exec(QStringLiteral("UPDATE 库存生产单 SET CK = 1, 是否开单 = 1, 凭证号 = ? WHERE id = ?"),
                   {QStringLiteral("K14000001"), issued});
        QCOMPARE(s.remove(issued), StockOrderStore::Removal::Issued);
        QCOMPARE(s.remove(reviewed), StockOrderStore::Removal::Deleted);
        QCOMPARE(s.remove(plain), StockOrderStore::Removal::Deleted);
        // Deleting a line twice is reported as Gone, which keeps it apart from a delete that
        // really took a row.
        QCOMPARE(s.remove(plain), StockOrderStore::Removal::Gone);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 库存生产单")), 1);
        // Stock keeps what the lines added.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表")).toDouble(), 300.0);
    }
};

// Runs with a QCoreApplication, so the store has to work without a GUI. The include below is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestStockOrderStore)
#include "tst_stockorderstore.moc"

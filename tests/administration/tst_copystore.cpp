// Copying a whole database into the configured one: an embedded database of
// this program copied to the engine under test and back keeps every row,
// identity and amount, and the copy opens and goes on numbering; an earlier
// program's database is copied as it is and adopted afterwards; a target
// that is not empty is refused, and a copy cancelled or failing halfway
// leaves the target as it was.
#include <QtTest>

#include <QSqlQuery>

#include "administration/CopyStore.h"
#include "core/Adoption.h"
#include "core/Secrets.h"
#include "support/EarlierDatabase.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

namespace {

// Describes an embedded database by name alone; the two fields between kind and name stay empty.
ConnectionSettings embedded(const QString& name) { return ConnectionSettings{QStringLiteral("sqlite"), {}, {}, name}; }

// An embedded database of this program with orders, payables, cash rows and a photo.
void fillSource(const ConnectionSettings& s, int orders = 50)
{
    // Opened without the false used elsewhere, so the program's tables and its admin user are
    // there before the first insert.
    const Db db = Db::openSeparate(s, QStringLiteral("cc:test-fill"));
    // One transaction for all rows: with 2000 orders some 6000 inserts would otherwise be
    // committed one by one.
    db.transaction([&] {
        // All values follow from i, so sums can be worked out by hand. The days are 1 + i % 28,
        // thus at most 28, and valid in every month: i = 50 gives 2020-03-23.
        for (int i = 1; i <= orders; ++i) {
            db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("S%1").arg(i)},
                                               {QStringLiteral("客户名称"), QStringLiteral("客户%1 ").arg(i % 7)},
                                               {QStringLiteral("数量"), i * 3},
                                               {QStringLiteral("单价"), 0.1 * i},
                                               {QStringLiteral("金额"), 0.3 * i * i},
                                               {QStringLiteral("交货时间"), QDate(2020, 1 + i % 12, 1 + i % 28)}});
            // The number is padded to six digits, so i = 1 gives X20000001.
            db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("X20%1").arg(i, 6, 10, QLatin1Char('0'))},
                                                   {QStringLiteral("应收"), 0.3 * i * i}});
            db.insert(QStringLiteral("现金日记账"), {{QStringLiteral("日期"), QDate(2020, 2, 1 + i % 28)},
                                                     {QStringLiteral("摘要"), QStringLiteral("收款%1").arg(i)},
                                                     {QStringLiteral("收入"), 0.1 + 0.2 * i}});
        }
        // With 50 orders the ids left add up to 1275 - 3 = 1272. A copy that numbered its rows
        // afresh from 1 to 49 would give 1225, so SUM(id) shows whether identities were kept.
        db.exec(QStringLiteral("DELETE FROM 订单 WHERE id = 3"));  // a gap in the identities
        // A binary value long enough to show that the copy neither cuts nor converts it; its
        // length is checked in the copy.
        db.insert(QStringLiteral("pet"), {{QStringLiteral("编号"), QStringLiteral("P1")}, {QStringLiteral("photo"), QByteArray(5000, 'x')}});
    });
    Db::close(QStringLiteral("cc:test-fill"));
}

// Gives for each table the row count and two sums, as a fingerprint of the database. Two results
// are compared with ==, so the sums must agree exactly and not just nearly.
QMap<QString, QList<double>> sumsOf(const ConnectionSettings& s, const QString& name)
{
    const Db db = Db::openSeparate(s, name, false);
    QMap<QString, QList<double>> out;
    for (const char* t : {"订单", "应收应付", "现金日记账", "系统人员", "pet"}) {
        const QString table = QString::fromUtf8(t);
        QList<double> v;
        // The three tables with money add up their amount and their ids; the other two have the
        // ids only, and a constant 0 fills the third place so that every list has the same length.
        const QString sum = table == QStringLiteral("订单") ? QStringLiteral("SUM(金额), SUM(id)")
                            : table == QStringLiteral("应收应付") ? QStringLiteral("SUM(应收), SUM(id)")
                            : table == QStringLiteral("现金日记账") ? QStringLiteral("SUM(收入), SUM(id)")
                                                                    : QStringLiteral("SUM(id), 0");
        QSqlQuery q = db.query(QStringLiteral("SELECT COUNT(*), %1 FROM %2").arg(sum, table));
        q.next();
        for (int i = 0; i < 3; ++i)
            v << q.value(i).toDouble();
        out.insert(table, v);
    }
    Db::close(name);
    return out;
}

}  // namespace

// Each test takes a fingerprint with sumsOf() or countsAndSums() before the copy and compares it
// afterwards, for the copy on success and for the untouched target on refusal or failure.
class TestCopyStore : public QObject {
    Q_OBJECT
private slots:
    // Copies out and back, so with a server as the engine under test both directions between the
    // two engines are covered.
    void toTheEngineUnderTestAndBack()
    {
        TestHome home;
        // A new database already holds its admin user. The copy below must still accept it as
        // empty, unlike a target with business rows.
        home.db();  // a new database, as the program makes it
        const ConnectionSettings source = embedded(QStringLiteral("source"));
        fillSource(source);
        const auto before = sumsOf(source, QStringLiteral("cc:test-s"));

        Db::closeAll();
        admin::CopyOutcome out = admin::copyDatabase(source, home.dbSettings());
        QVERIFY2(out.copied, qPrintable(out.failure));
        QVERIFY(!out.earlierLayout);
        // Checks each table's own verdict first, so that a failure names the table.
        for (const admin::CopiedTable& t : out.tables)
            QVERIFY2(t.same(), qPrintable(t.table));
        const QString shown = out.comparison().join(QLatin1Char('\n'));
        // The quantities are 3 × i: 3 × 1275 = 3825 for 50 orders, less 9 for the deleted third
        // one, gives 3816 over 49 rows.
        QVERIFY(shown.contains(QStringLiteral("订单：源 49 行，副本 49 行；数量 合计 源 3816.00，副本 3816.00；")));
        QVERIFY(!shown.contains(QStringLiteral("不一致")));
        QCOMPARE(sumsOf(home.dbSettings(), QStringLiteral("cc:test-t")), before);

        // The copy opens as the program's database and goes on numbering.
        const Db db = home.db();
        QCOMPARE(schemaVersion(db), schema::currentVersion());
        const QVariant next = db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("S99")}});
        // The highest copied id is 50, so the next one is 51. Numbering must continue after the
        // copied ids and neither collide with them nor fill the gap at 3.
        QCOMPARE(next.toInt(), 51);
        // The stored password must arrive unchanged, or nobody could log in to the copy.
        QVERIFY(passwords::verify(db.scalar(QStringLiteral("SELECT 口令 FROM 系统人员 WHERE 用户名 = 'admin'")).toString(),
                                  testing::AdminPassword));
        QCOMPARE(db.scalar(QStringLiteral("SELECT LENGTH(photo) FROM pet WHERE 编号 = 'P1'")).toInt(), 5000);
        // Its searches find what it holds.
        QVariantList params;
        // contains() gives the condition and fills params with the values for it, so both must go
        // into the same query.
        const QString where = db.contains(QStringLiteral("订单"), QStringLiteral("单号"), QStringLiteral("S99"), params);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单 WHERE ") + where, params).toInt(), 1);
        // Removes the row added above; otherwise the way back would carry 50 orders and could not
        // match the fingerprint taken at the start.
        db.exec(QStringLiteral("DELETE FROM 订单 WHERE id = 51"));
        Db::closeAll();

        // And back into a new embedded database.
        const ConnectionSettings back = embedded(QStringLiteral("back"));
        out = admin::copyDatabase(home.dbSettings(), back);
        QVERIFY2(out.copied, qPrintable(out.failure));
        QCOMPARE(sumsOf(back, QStringLiteral("cc:test-b")), before);
    }

    // The copy does not convert an earlier layout: it reports it in earlierLayout, and adoption is
    // a separate step on the target.
    void anEarlierDatabaseIsCopiedAsItIsAndAdoptedAfterwards()
    {
        TestHome home(false);
        const ConnectionSettings source = embedded(QStringLiteral("earlier"));
        testing::buildEarlierDatabase(Db::openSeparate(source, QStringLiteral("cc:test-e"), false));
        Db::close(QStringLiteral("cc:test-e"));
        if (TestHome::isPostgres()) {
            // What a typed database cannot hold: text in number columns and
            // dates with times; an empty text in a number column becomes NULL.
            const Db e = Db::openSeparate(source, QStringLiteral("cc:test-e2"), false);
            // These rows are removed from the source before the fingerprint is taken, so both
            // sides are compared without them.
            e.exec(QStringLiteral("DELETE FROM 订单 WHERE 数量 = '十二'"));
            e.exec(QStringLiteral("DELETE FROM 现金日记账 WHERE 支出 = 'abc'"));
            // Keeps the first ten characters, the date, and cuts off the time.
            e.exec(QStringLiteral("UPDATE 采购单 SET 采购日期 = substr(采购日期, 1, 10)"));
            Db::close(QStringLiteral("cc:test-e2"));
        }
        const auto before = testing::countsAndSums(Db::openSeparate(source, QStringLiteral("cc:test-e3"), false));
        Db::close(QStringLiteral("cc:test-e3"));
        const admin::CopyOutcome out = admin::copyDatabase(source, home.dbSettings());
        QVERIFY2(out.copied, qPrintable(out.failure));
        QVERIFY(out.earlierLayout);
        const Db target = Db::openSeparate(home.dbSettings(), QStringLiteral("cc:test-target"), false);
        // The copy must still be recognised as an earlier database, or the adoption below would
        // have nothing to start from.
        QVERIFY(adoption::inspect(target).earlier);
        QCOMPARE(testing::countsAndSums(target), before);
        adoption::adopt(target);
        // Adoption may change the layout but not the counts and sums, so the same fingerprint
        // holds a second time.
        QCOMPARE(testing::countsAndSums(target), before);
        // After the adoption the stored value must verify against the earlier password, so users
        // keep their logins.
        const QString li = target.scalar(QStringLiteral("SELECT 口令 FROM 系统人员 WHERE 用户名 = 'li'")).toString();
        QVERIFY(passwords::verify(li, testing::earlierPasswords().value(QStringLiteral("li"))));
    }

    void aTargetThatIsNotEmptyIsRefused()
    {
        TestHome home;
        // A single order is enough to make the target count as not empty, and the refusal names
        // its table and row count.
        home.db().insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("OWN")}});
        const ConnectionSettings source = embedded(QStringLiteral("source"));
        fillSource(source, 5);
        const auto target = sumsOf(home.dbSettings(), QStringLiteral("cc:test-t"));
        const admin::CopyOutcome out = admin::copyDatabase(source, home.dbSettings());
        QVERIFY(!out.copied);
        QVERIFY2(out.failure.startsWith(QStringLiteral("目标数据库不是空的，其中已有数据：订单（1 行）")), qPrintable(out.failure));
        // The target is compared as a whole, so a copy that wrote to another table before refusing
        // would be noticed as well.
        QCOMPARE(sumsOf(home.dbSettings(), QStringLiteral("cc:test-t2")), target);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT 单号 FROM 订单")).toString(), QStringLiteral("OWN"));
    }

    void cancelledOrFailedHalfwayLeavesTheTargetAsItWas_data()
    {
        QTest::addColumn<bool>("cancel");
        // Both ways of stopping use the same progress call, so they strike at the same point of
        // the copy.
        QTest::newRow("cancelled") << true;
        QTest::newRow("failed") << false;
    }
    void cancelledOrFailedHalfwayLeavesTheTargetAsItWas()
    {
        QFETCH(bool, cancel);
        TestHome home;
        home.db();
        const ConnectionSettings source = embedded(QStringLiteral("source"));
        // Enough rows for the copy to report progress at least three times; with too few, the
        // interruption below would never happen.
        fillSource(source, 2000);
        const auto target = sumsOf(home.dbSettings(), QStringLiteral("cc:test-t"));
        Db::closeAll();
        std::atomic<bool> stop{false};
        int batches = 0;
        const admin::CopyOutcome out = admin::copyDatabase(
            source, home.dbSettings(),
            [&](const admin::CopyProgress&) {
                // Lets two reports pass, so rows have already been written when the third one
                // stops the copy. An interruption at the first could not show that written rows
                // are taken back.
                if (++batches < 3)
                    return;
                // The connection to the target lost halfway, or the user's 取消.
                if (!cancel)
                    throw DbError(QStringLiteral("与数据库服务器的连接已断开"));
                // Only sets the flag and returns: the copy has to notice it by itself. Later
                // reports would set it again without effect.
                stop = true;
            },
            &stop);
        QVERIFY(!out.copied);
        // A cancelled copy and a failed one are both not copied; only this flag tells them apart.
        QCOMPARE(out.cancelled, cancel);
        QCOMPARE(out.failure, cancel ? QStringLiteral("复制已取消，目标数据库未作任何改动。")
                                     : QStringLiteral("与数据库服务器的连接已断开\n没有复制任何数据，目标数据库未作任何改动。"));
        QCOMPARE(sumsOf(home.dbSettings(), QStringLiteral("cc:test-t2")), target);
        // None of the orders written before the interruption may remain.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 0);
    }
};

QTEST_MAIN(TestCopyStore)
#include "tst_copystore.moc"

// Adopting a database of the firm's earlier program in place: every row and
// every amount stays, passwords carry over, rows as they came are told in the
// summary, a second start adopts nothing, a database of this program is never
// taken for an earlier one, and a program killed at any moment of the
// adoption leaves the database as it was or adopted, the next start going on.
#include <QtTest>

#include <QProcess>
#include <QSqlRecord>
#include <QThread>

#include <csignal>

#include "core/Adoption.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "support/EarlierDatabase.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

namespace {

// The parent test passes this word as the first argument and main looks for it there, so both
// sides have to use the same constant.
const QString ChildArgument = QStringLiteral("--adopt-and-stop-at");

// The false makes the open leave the tables as it finds them. An open without it refuses an
// earlier database, so the tests build, inspect and adopt through this one. The default name may
// be asked for more than once in a test; another name gives a separate connection.
Db earlierDb(const TestHome& home, const QString& name = QStringLiteral("cc:test-earlier"))
{
    return Db::openSeparate(home.dbSettings(), name, false);
}

// Reads 0 as long as the database has not been adopted; the killed-midway test counts on that.
int versionOf(const Db& db) { return schemaVersion(db); }

// A child program that adopts the database and dies (kill -9 by the test)
// when it reaches the given table, or after its commit ("end").
int adoptAsAChild(const QStringList& args)
{
    // folder, server, user, database, stop
    setProgramFolder(args.value(0));
    // The third field is the password. It stays empty, because the parent hands none over on the
    // command line.
    const ConnectionSettings s{args.value(1), args.value(2), {}, args.value(3)};
    const QString stop = args.value(4);
    try {
        const Db db = Db::openSeparate(s, QStringLiteral("cc:child"), false);
        // The callback gets the table's name at each step, while the adoption is still
        // uncommitted. An empty stop matches the step reported without a table name, as a null and
        // an empty QString compare equal.
        adoption::adopt(db, [&](int, int, const QString& table) {
            if (table == stop) {
                std::printf("at %s\n", qPrintable(table));
                // Standard output is a pipe here and therefore fully buffered. Without the flush
                // the line would stay in the child and the parent would wait in vain.
                std::fflush(stdout);
                // Holds the adoption open at this step, so that the kill lands inside it and not
                // at some later table.
                QThread::sleep(60);
            }
        });
        // Reached once adopt has returned, which is after its commit; the parent then expects a
        // fully adopted database.
        std::printf("at end\n");
        std::fflush(stdout);
        QThread::sleep(60);
    } catch (const DbError& e) {
        // The message goes to the error channel, which the parent forwards to its own. Standard
        // output stays without an "at " line, and the parent's check on it fails the test.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

// Each test works in a TestHome of its own. TestHome(false) leaves the database to be filled by
// buildEarlierDatabase; the plain form gives one of this program. Where rows must survive, a
// countsAndSums snapshot taken before the step is compared with one taken after it.
class TestAdoption : public QObject {
    Q_OBJECT
private slots:
    // Runs the whole path once: snapshot, inspect, adopt, snapshot again, then single cells, new
    // rows, the summary text, and last a normal start on the adopted database. The later parts
    // rely on the rows the earlier ones left, so their order matters.
    void everyRowAndAmountStays()
    {
        TestHome home(false);
        const Db db = earlierDb(home);
        testing::buildEarlierDatabase(db);
        // Keyed by table name. The first number of each list is the row count, which is read again
        // below for the purchase orders and the orders.
        const auto before = testing::countsAndSums(db);
        const adoption::Findings found = adoption::inspect(db);
        QVERIFY(found.earlier);
        QCOMPARE(found.tables.size(), before.size());
        QVERIFY(adoption::foundText(found).contains(QStringLiteral("订单：")));

        const adoption::Report report = adoption::adopt(db);
        QCOMPARE(versionOf(db), schema::currentVersion());
        const auto after = testing::countsAndSums(db);
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            // A table that got lost gives an empty list and fails on the size. Tables the adoption
            // adds are not in the earlier snapshot and so are not compared.
            const QList<double> a = after.value(it.key());
            QCOMPARE(a.size(), it.value().size());
            // Sums of floating amounts can differ in their last bits when the rows are added up in
            // another order, hence the small tolerance instead of equality.
            for (int i = 0; i < a.size(); ++i)
                QVERIFY2(qAbs(a[i] - it.value()[i]) < 1e-9, qPrintable(it.key()));
        }
        // Every table has its identity, numbered in the stored order; the
        // earlier rule numbers stay as they were.
        for (const schema::Table& t : schema::allTables())
            if (!t.identityColumn().isEmpty())
                QVERIFY2(db.isIdentity(t.name, t.identityColumn()), qPrintable(t.name));
        QCOMPARE(db.scalar(QStringLiteral("SELECT MIN(id) FROM 订单")).toInt(), 1);
        // The two trailing spaces are part of the stored name and must survive. The next query
        // finds the row only by the name with both of them.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 客户名称 FROM 订单 WHERE 客户名称 LIKE '客户甲%'")).toString(),
                 QStringLiteral("客户甲  "));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 金额 FROM 订单 WHERE 客户名称 = '客户甲  '")).toDouble(), 0.1 + 0.2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(编号) FROM 制度")).toInt(), 4);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM pet WHERE photo IS NOT NULL")).toInt(), 4);
        // SQLite keeps a text in a number column as it is, while PostgreSQL refuses it, so such
        // rows can exist on the embedded engine alone.
        if (!TestHome::isPostgres()) {
            QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 订单 WHERE 数量 = '十二'")).toString(), QStringLiteral("十二"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT 日期 FROM 现金日记账 WHERE 支出 = 'abc'")).toString(),
                     QStringLiteral("2019-05-06 14:22:00"));
        }
        // The day's expense, a whole number before, keeps fractions now.
        db.exec(QStringLiteral("UPDATE 现金日记账 SET 今日支出 = 12.35 WHERE id = 1"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 今日支出 FROM 现金日记账 WHERE id = 1")).toDouble(), 12.35);
        // New rows get the next identity and the defaults.
        const int purchases = int(before.value(QStringLiteral("采购单")).value(0));
        db.exec(QStringLiteral("INSERT INTO 采购单 (单号) VALUES ('CG19000009')"));
        const QVariantMap added = db.firstRow(QStringLiteral("SELECT id, 是否开单, CK FROM 采购单 WHERE 单号 = 'CG19000009'"));
        // The rows were numbered from 1 without gaps, so after N purchase orders the next id is N
        // + 1. A sequence left at its start would collide or give a lower number.
        QCOMPARE(added.value(QStringLiteral("id")).toInt(), purchases + 1);
        QCOMPARE(added.value(QStringLiteral("是否开单")).toInt(), 0);
        QCOMPARE(added.value(QStringLiteral("CK")).toInt(), 0);
        db.exec(QStringLiteral("INSERT INTO 制度 (制度) VALUES ('新')"));
        // The highest number kept from the earlier rows is 4, so the sequence has to go on at 5.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 编号 FROM 制度 WHERE 制度 = '新'")).toInt(), 5);
        // This program's own tables are there.
        QVERIFY(db.tableExists(QStringLiteral("已用单号")));
        QVERIFY(db.tableExists(QStringLiteral("预留单号")));

        // The summary tells the rows as they came, table by table.
        const int orders = int(before.value(QStringLiteral("订单")).value(0));
        const QString text = report.text(QStringLiteral("接管"));
        for (const QString& expected :
             {QStringLiteral("【订单】 接管前 %1 行").arg(orders), QStringLiteral("“单号”为空 2 行"), QStringLiteral("“客户名称”带尾部空格 1 行"),
              QStringLiteral("“金额”有两位以上小数或浮点误差 2 行"), QStringLiteral("“凭证号”有 1 个编号重复出现"),
              QStringLiteral("“客户编号”有 1 个编号重复出现"), QStringLiteral("图片“photo”4 张"),
              QStringLiteral("唯一索引 ix_工时记录_1 的列有重复值，改建为普通索引"), QStringLiteral("用户口令 4 个")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in\n") + text));
        if (!TestHome::isPostgres())
            for (const QString& expected : {QStringLiteral("数字列“数量”中存有文字 1 行"), QStringLiteral("日期“日期”带时间 1 行")})
                QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(adoption::writeSummary(adoption::summaryFile(home.dbSettings()), text));
        QVERIFY(QFile::exists(home.path(QStringLiteral("数据库接管记录-%1.txt").arg(home.dbSettings().database))));

        // The next start adopts nothing and the program's connection opens it.
        QVERIFY(!adoption::inspect(db).earlier);
        // A second adoption is refused with an error instead of running over rows that are already
        // converted.
        QVERIFY_THROWS_EXCEPTION(DbError, adoption::adopt(db));
        home.connect();
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), orders);
    }

    void usersKeepTheirPasswords()
    {
        TestHome home(false);
        const Db db = earlierDb(home);
        testing::buildEarlierDatabase(db);
        adoption::adopt(db);
        const QMap<QString, QString> pw = testing::earlierPasswords();
        // The keys are user names and the values their plain passwords, as the users type them.
        for (auto it = pw.constBegin(); it != pw.constEnd(); ++it) {
            const QString stored = db.scalar(QStringLiteral("SELECT 口令 FROM 系统人员 WHERE 用户名 = ?"), {it.key()}).toString();
            // The earlier encoded form must not survive anywhere in the new value, not even
            // wrapped in it.
            QVERIFY(!stored.contains(passwords::EncodePwd(it.value())));
            QVERIFY2(passwords::verify(stored, it.value()), qPrintable(it.key()));
            // Spaces around a typed password are ignored at login, so the hash has to be made from
            // the password without them.
            QVERIFY(passwords::verify(stored, QStringLiteral(" ") + it.value() + QStringLiteral(" ")));
            QVERIFY(!passwords::verify(stored, it.value() + QStringLiteral("x")));
            // Typing the earlier encoded form must not log in. It would if the adoption had hashed
            // the stored text without decoding it first.
            QVERIFY(!passwords::verify(stored, passwords::EncodePwd(it.value())));
        }
        // A password the earlier transform decodes is stored as any other.
        QVERIFY(db.scalar(QStringLiteral("SELECT 口令 FROM 系统人员 WHERE 用户名 = 'admin'")).toString().startsWith(QStringLiteral("$argon2")));
        // The user without a password still has none that logs in.
        QVERIFY(!passwords::verify(db.scalar(QStringLiteral("SELECT 口令 FROM 系统人员 WHERE 用户名 = 'zhao'")).toString(), QString()));
    }

    void aDatabaseOfThisProgramIsNotEarlier()
    {
        TestHome home;
        QVERIFY(!adoption::inspect(home.db()).earlier);
        // Nor is one this program made before versions were recorded.
        home.db().exec(QStringLiteral("DROP TABLE 数据库版本"));
        // The connection that made the tables is closed first. The next open passes false and so
        // does not put the version table back, and inspect has to judge by the other tables.
        Db::closeAll();
        const Db older = earlierDb(home);
        QVERIFY(!adoption::inspect(older).earlier);
    }

    void theUpgradeStepsRefuseAnEarlierDatabase()
    {
        TestHome home(false);
        testing::buildEarlierDatabase(earlierDb(home));
        const auto before = testing::countsAndSums(earlierDb(home));
        try {
            // This is the program's normal open, with its table creation and upgrade steps. It has
            // to throw before it writes anything.
            home.db();
            QFAIL("opened");
        } catch (const DbError& e) {
            QCOMPARE(e.code(), EarlierDatabaseCode);
        }
        // A second connection sees what is really stored: no version table and the same counts and
        // sums as before the refused open.
        const Db db = earlierDb(home, QStringLiteral("cc:test-again"));
        QVERIFY(!db.tableExists(schema::versionTable().name));
        QCOMPARE(testing::countsAndSums(db), before);
    }

    void killedMidwayLeavesItAsItWasOrAdopted_data()
    {
        // The stop is the table name at which the child halts. All stops but "end" lie before the
        // commit, so the database must then still be the earlier one.
        QTest::addColumn<QString>("stop");
        QTest::newRow("first table") << QStringLiteral("系统人员");
        QTest::newRow("midway") << QStringLiteral("生产明细账");
        QTest::newRow("last table") << QStringLiteral("工时汇总");
        QTest::newRow("passwords and tables") << QString();
        QTest::newRow("after the commit") << QStringLiteral("end");
    }
    // Starts this same executable as the child, waits for its "at " line, kills it and looks at
    // the database through a new connection. SIGKILL gives the child no chance to roll back or
    // tidy up, so the engine's own recovery is what is tested.
    void killedMidwayLeavesItAsItWasOrAdopted()
    {
        QFETCH(QString, stop);
        TestHome home(false);
        testing::buildEarlierDatabase(earlierDb(home));
        const auto before = testing::countsAndSums(earlierDb(home));
        // The parent gives up its connections, so that none of them stands in the way of the
        // child's adoption.
        Db::closeAll();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const ConnectionSettings& s = home.dbSettings();
        child.start(QCoreApplication::applicationFilePath(),
                    {ChildArgument, home.dir(), s.server, s.user, s.database, stop});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // Ends when the line has come or the child has exited by itself, so a child that fails
        // early does not hang the test.
        while (!said.contains("at ") && child.state() == QProcess::Running)
            if (child.waitForReadyRead(60000))
                said += child.readAllStandardOutput();
        QVERIFY2(said.startsWith("at "), said.constData());
        ::kill(child.processId(), SIGKILL);
        // The killed process must be gone before the database is opened again; until then it may
        // still hold its locks.
        QVERIFY(child.waitForFinished(10000));

        const Db db = earlierDb(home, QStringLiteral("cc:test-after"));
        const bool adopted = stop == QStringLiteral("end");
        // Version 0 means nothing of the adoption was kept, and the current version means all of
        // it was; no state in between is accepted.
        QCOMPARE(versionOf(db), adopted ? schema::currentVersion() : 0);
        QCOMPARE(adoption::inspect(db).earlier, !adopted);
        const auto now = testing::countsAndSums(db);
        QCOMPARE(now.keys(), before.keys());
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            for (int i = 0; i < it.value().size(); ++i)
                QVERIFY(qAbs(now.value(it.key()).value(i) - it.value()[i]) < 1e-9);
        // The next start goes on.
        if (!adopted)
            adoption::adopt(db);
        QVERIFY(!adoption::inspect(db).earlier);
        QCOMPARE(testing::countsAndSums(db).value(QStringLiteral("订单")), before.value(QStringLiteral("订单")));
    }
};

// Written out instead of QTEST_MAIN because the executable has two roles, and QTest would take the
// child's arguments for names of test functions.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Seven arguments are the program, the flag and five values: folder, server, user, database
    // and stop. An empty stop still counts as an argument.
    if (argc == 7 && QString::fromLocal8Bit(argv[1]) == ChildArgument) {
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return adoptAsAChild(args);
    }
    TestAdoption test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_adoption.moc"

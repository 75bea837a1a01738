// Backup, data repair and the database check on the engine under test: the
// backup file holds the database (SQLite: opens with the same users;
// PostgreSQL: pg_restore lists 系统人员) and is its owner's alone, its folder
// is made when missing, a database name that is no plain file name forms no
// file name on any engine, a failure keeps the last good file;
// the repair's column comes only from the table record and its delete keeps
// reviewed, issued and meanwhile filled rows; the check and the clearing
// work on the second database only.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "administration/BackupStore.h"
#include "administration/DatabaseCheckStore.h"
#include "administration/RepairStore.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "support/TestHome.h"

using namespace cc;
using namespace cc::admin;
using testing::TestHome;

namespace {

// Starts as not ok with an empty reason, which is also what a job that never reports leaves
// behind.
struct Outcome {
    bool ok = false;
    QString reason;
};

// Runs a backup to its end and returns its result, so the tests can treat the signal-driven job
// like a plain call. After 60 seconds without a result the outcome stays not ok, with no reason.
Outcome runBackup(const ConnectionSettings& dbSettings, const QString& target)
{
    BackupJob job(dbSettings, target);
    Outcome out;
    bool done = false;
    // Connected before start(), because the job may finish inside that call. The lambda writes to
    // locals by reference, which holds because the job is itself a local and ends with them.
    QObject::connect(&job, &BackupJob::finished, [&](bool ok, const QString& reason) {
        out = {ok, reason};
        done = true;
    });
    job.start();
    // Waits only if the job has not reported yet; qWaitFor keeps the event loop running so that
    // the signal can arrive.
    if (!done)
        (void)QTest::qWaitFor([&] { return done; }, 60000);
    return out;
}

// An unreadable or missing file gives empty contents, which never equals the text "last good" the
// tests look for.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A second database beside the test's main one, with the given tables.
class SecondDatabase {
public:
    // Creates the database and gives each named table one column and one row, so clearing a table
    // shows as a change from 1 to 0.
    SecondDatabase(const TestHome& home, const QStringList& tables) : home_(home)
    {
        // On the server the name is built from the test's own database, so test runs on different
        // databases do not meet in one second database.
        spec_ = dsysSettings(home.dbSettings(), TestHome::isPostgres() ? home.dbSettings().database + QStringLiteral("_dsys")
                                                             : QStringLiteral("Dsys"));
        // A server needs the database created first, which is done over the main connection; an
        // embedded one comes into being when it is opened.
        if (TestHome::isPostgres())
            home.db().exec(QStringLiteral("CREATE DATABASE ") + spec_.database);
        const QString name = QStringLiteral("cc:test-dsys-setup");
        {
            Db db = Db::openSeparate(spec_, name, false);
            for (const QString& t : tables) {
                // Names pass through id() because they include Chinese table names and are put
                // into the statement as text.
                db.exec(QStringLiteral("CREATE TABLE %1 (v INTEGER)").arg(db.id(t)));
                db.exec(QStringLiteral("INSERT INTO %1 (v) VALUES (1)").arg(db.id(t)));
            }
        }
        Db::close(name);
    }
    // FORCE ends connections still open to the database, which would otherwise make the server
    // refuse to drop it. This uses home_, so the TestHome must be declared before this object in a
    // test.
    ~SecondDatabase()
    {
        if (TestHome::isPostgres())
            home_.db().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(spec_.database));
    }
    const ConnectionSettings& dbSettings() const { return spec_; }
    // Counts over a connection of its own that is closed again each time, so no connection of the
    // test is left open on the second database.
    int rows(const QString& table) const
    {
        const QString name = QStringLiteral("cc:test-dsys-read");
        int n = -1;
        {
            Db db = Db::openSeparate(spec_, name, false);
            n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.id(table)).toInt();
        }
        Db::close(name);
        return n;
    }

private:
    // Kept by reference, not owned: the destructor still needs it to reach the main database.
    const TestHome& home_;
    ConnectionSettings spec_;
};

// Adds a ledger line with just the fields the repair looks at. An empty QVariant as remark is
// stored as NULL, and ck and issued default to a line neither reviewed nor issued.
void addLine(const Db& db, const QString& orderNo, const QVariant& remark, int ck = 0, int issued = 0)
{
    db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("单号"), orderNo},
                                            {QStringLiteral("备注"), remark},
                                            {QStringLiteral("CK"), ck},
                                            {QStringLiteral("是否开单"), issued}});
}

}  // namespace

// Covers the backup, the repair and the database check in turn. Every test has its own TestHome,
// and those on the second database add a SecondDatabase that removes itself.
class TestMaintenanceStore : public QObject {
    Q_OBJECT
private slots:
    // Checks the backup by its content and not only by its presence: the file is read with the
    // engine's own means and must hold the users.
    void backupHoldsTheDatabase()
    {
        TestHome home;
        // A user beside the built-in one, so the backup is shown to hold rows of this database and
        // not just those of any new one.
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        const QString target = backupFile(home.dbSettings());
        QCOMPARE(target, home.path(QStringLiteral("Backup/") + home.dbSettings().database + QStringLiteral(".BAK")));
        // The folder is made by the first backup; the file is the owner's alone.
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("Backup"))));
        const Outcome out = runBackup(home.dbSettings(), target);
        QVERIFY2(out.ok, qPrintable(out.reason));
        // Hidden files are listed too, so a temporary file left beside the backup would be
        // noticed.
        QCOMPARE(QDir(home.path(QStringLiteral("Backup"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(target).fileName()});
        // Every right of group and others; none of them may be set on the file, as it holds the
        // whole database.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(QFileInfo(target).permissions() & QFileDevice::ReadOwner);
        QVERIFY(!(QFileInfo(target).permissions() & others));
        if (TestHome::isPostgres()) {
            QProcess list;
            // With --list pg_restore prints the contents of the archive without restoring
            // anything, which is enough to show that the file is readable.
            list.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), target});
            QVERIFY(list.waitForFinished(30000));
            QCOMPARE(list.exitCode(), 0);
            QVERIFY(QString::fromUtf8(list.readAllStandardOutput()).contains(QStringLiteral("TABLE public 系统人员")));
        } else {
            {
                // The connection and the query live in this inner block, because Qt requires both
                // to be gone before removeDatabase() drops the connection.
                QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
                copy.setDatabaseName(target);
                QVERIFY(copy.open());
                QSqlQuery q(QStringLiteral("SELECT 用户名 FROM 系统人员 ORDER BY id"), copy);
                QStringList logins;
                while (q.next())
                    logins << q.value(0).toString();
                QStringList expected;
                for (const QVariantMap& r : home.db().rows(QStringLiteral("SELECT 用户名 FROM 系统人员 ORDER BY id")))
                    expected << r.value(QStringLiteral("用户名")).toString();
                // Both lists are ordered by id, so the same users must appear in the same order.
                QCOMPARE(logins, expected);
                QVERIFY(logins.contains(QStringLiteral("li")));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        }
    }

    // Two places where a backup can fail: the engine during the dump, and the folder before it
    // even starts.
    void failedBackupKeepsTheLastFile_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::newRow("engine refuses") << false;
        QTest::newRow("a file where the Backup folder goes") << true;
    }
    void failedBackupKeepsTheLastFile()
    {
        QFETCH(bool, folderBlocked);
        TestHome home;
        home.db();
        // Taken from the good settings before they are changed below, so the failing job aims at
        // the very file that already holds "last good".
        const QString target = backupFile(home.dbSettings());
        ConnectionSettings dbSettings = home.dbSettings();
        if (folderBlocked) {
            // A plain file named Backup stops the folder from being made. It is closed and written
            // out when the block ends, before the job runs.
            QFile blocker(home.path(QStringLiteral("Backup")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.write("last good");
        } else {
            QDir(home.dir()).mkpath(QStringLiteral("Backup"));
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("last good");
            f.close();
            // PostgreSQL: a login the server does not know; SQLite: a database file that is none.
            if (TestHome::isPostgres()) {
                dbSettings.user = QStringLiteral("no_such_role");
            } else {
                QFile bad(home.path(QStringLiteral("broken.db")));
                QVERIFY(bad.open(QIODevice::WriteOnly));
                // Filled with x throughout, the file lacks the header of an SQLite database, so
                // the engine refuses to read it.
                bad.write(QByteArray(4096, 'x'));
                bad.close();
                dbSettings.database = QStringLiteral("broken");
            }
        }
        const Outcome out = runBackup(dbSettings, target);
        QVERIFY(!out.ok);
        QVERIFY(!out.reason.isEmpty());
        if (folderBlocked) {
            // The message shows the path with the platform's own separators, so the expected text
            // is converted in the same way.
            QCOMPARE(out.reason, QStringLiteral("无法创建备份文件夹：") + QDir::toNativeSeparators(home.path(QStringLiteral("Backup"))));
            QCOMPARE(contents(home.path(QStringLiteral("Backup"))), QByteArray("last good"));
        } else {
            QCOMPARE(contents(target), QByteArray("last good"));
            // Only the last good file may be in the folder: a dump broken off halfway must not
            // stay beside it.
            QCOMPARE(QDir(home.path(QStringLiteral("Backup"))).entryList(QDir::Files).size(), 1);
        }
    }

    // An empty file column stands for a refusal. The rows cover blanks around a name, an empty
    // name, single dots and the ways a name could lead out of the Backup folder.
    void backupFileNameMustBePlain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // The blanks around the name are dropped, giving Backup/pet_data.BAK.
        QTest::newRow("plain") << " pet_data " << "Backup/pet_data.BAK";
        // An empty name falls back to pet_data rather than forming a file named .BAK.
        QTest::newRow("empty") << "" << "Backup/pet_data.BAK";
        // A single dot is part of a plain name; only the separators, the drive colon and .. are
        // refused.
        QTest::newRow("dots inside") << "a.b" << "Backup/a.b.BAK";
        QTest::newRow("climbs out") << "x/../../esc" << "";
        QTest::newRow("absolute") << "/tmp/esc" << "";
        QTest::newRow("backslash") << "a\\esc" << "";
        QTest::newRow("parent") << ".." << "";
        // Refused on every platform, although the colon names a drive only on Windows.
        QTest::newRow("drive") << "c:esc" << "";
    }
    void backupFileNameMustBePlain()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        TestHome home(false);
        ConnectionSettings dbSettings = home.dbSettings();
        dbSettings.database = name;
        QString refusal;
        // A refusal comes back as an empty target, with its reason in the second argument, so
        // callers have to check the result before using it.
        const QString target = backupFile(dbSettings, &refusal);
        if (file.isEmpty()) {
            QCOMPARE(target, QString());
            QCOMPARE(refusal, QStringLiteral("数据库名“%1”不能用作备份文件名：不能含有路径分隔符或“..”。").arg(name));
            // A job given no file name writes nothing.
            const Outcome out = runBackup(dbSettings, target);
            QVERIFY(!out.ok);
            // Not even the Backup folder may be made for a refused name.
            QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("Backup"))));
        } else {
            QCOMPARE(target, home.path(file));
            // For an accepted name the reason stays empty.
            QCOMPARE(refusal, QString());
        }
    }

    // The PostgreSQL client library reads a database name with an equals sign as a whole
    // connection string, unless the name is passed in a way that prevents it.
    void databaseNameWithEqualsStaysAName()
    {
        if (!TestHome::isPostgres())
            QSKIP("a PostgreSQL database name");
        TestHome home;
        const QString odd = home.dbSettings().database + QStringLiteral("=x");
        // The name is quoted because the equals sign is not allowed in a bare identifier.
        home.db().exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(odd));
        ConnectionSettings dbSettings = home.dbSettings();
        dbSettings.database = odd;
        const Outcome out = runBackup(dbSettings, backupFile(dbSettings));
        // Dropped before the result is checked, so a failed backup does not leave the database on
        // the server.
        home.db().exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(odd));
        QVERIFY2(out.ok, qPrintable(out.reason));
        QVERIFY(QFile::exists(home.path(QStringLiteral("Backup/") + odd + QStringLiteral(".BAK"))));
    }

    // The third column is the result expected, and an empty one means no column. Only a name the
    // table record knows may come back, as the result goes into a statement as text.
    void repairColumnsComeFromTheRecord_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::newRow("as spelled") << "生产明细账" << " 备注 " << "备注";
        // Case is ignored when looking the name up, and the answer has the spelling of the record:
        // ck gives CK.
        QTest::newRow("other case") << "生产明细账" << "ck" << "CK";
        // A condition that merely begins with a column name matches no entry and gives nothing.
        QTest::newRow("condition") << "生产明细账" << "备注 IS NULL OR 1=1" << "";
        // The column must belong to the table chosen; being known for another table is not enough.
        QTest::newRow("other table's column") << "包装明细" << "加工户" << "";
        // A table outside the record offers no columns, even where the column exists in the
        // database.
        QTest::newRow("unknown table") << "系统人员" << "口令" << "";
        QTest::newRow("empty") << "采购单" << " " << "";
    }
    void repairColumnsComeFromTheRecord()
    {
        QFETCH(QString, table);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QCOMPARE(repairColumn(table, typed), column);
    }

    // The five lines each stand for one case: A may go, B is reviewed, C is reviewed and issued, D
    // is filled in after the search, and E was never empty.
    void repairDeleteKeepsWhatMayNotGo()
    {
        TestHome home;
        const Db db = home.db();
        addLine(db, QStringLiteral("A"), {});
        addLine(db, QStringLiteral("B"), {}, 1);
        addLine(db, QStringLiteral("C"), {}, 1, 1);
        addLine(db, QStringLiteral("D"), {});
        addLine(db, QStringLiteral("E"), QStringLiteral("有值"));
        QVariantList ids;
        // These are the ids a search would have shown: A, B, C and D, since E has a remark.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT id FROM 生产明细账 WHERE 备注 IS NULL ORDER BY id")))
            ids << r.value(QStringLiteral("id"));
        QCOMPARE(ids.size(), 4);
        // Filled on another workstation after the search.
        home.otherWorkstation().exec(QStringLiteral("UPDATE 生产明细账 SET 备注 = ? WHERE 单号 = ?"),
                                     {QStringLiteral("补上"), QStringLiteral("D")});
        // The delete gets ids from an earlier search, so it has to test each row again. Of the
        // four only A goes; B and C are held by their marks and D by its new remark, hence 1
        // deleted and 3 kept.
        const RepairDeleted r = deleteEmptyRows(db, QStringLiteral("生产明细账"), QStringLiteral("备注"), ids);
        QCOMPARE(r.deleted, 1);
        QCOMPARE(r.kept, 3);
        QStringList left;
        for (const QVariantMap& row : db.rows(QStringLiteral("SELECT 单号 FROM 生产明细账 ORDER BY 单号")))
            left << row.value(QStringLiteral("单号")).toString();
        // E stays too, but it is not among the 3 kept because its id was never passed.
        QCOMPARE(left, (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
    }

    // Shows that the check looks at the second database by asking for a table that only the main
    // one has.
    void checkReadsTheSecondDatabase()
    {
        TestHome home;
        home.db();
        SecondDatabase dsys(home, {QStringLiteral("ygb"), QStringLiteral("订单")});
        // 系统人员 exists in the main database only.
        const CheckResult r =
            checkTables(dsys.dbSettings(), {QStringLiteral("订单"), QStringLiteral("系统人员"), QStringLiteral("ygb"), QStringLiteral("nope")});
        QVERIFY(r.unreachable.isEmpty());
        // The lines do not come back in the order asked, and nope gets no line at all, not even
        // one saying that it is absent.
        QCOMPARE(r.lines, (QStringList{QStringLiteral("表  ygb  配置正常"), QStringLiteral("表系统人员不存在"),
                                       QStringLiteral("表  订单  配置正常")}));
        // With nothing asked the result is empty as well.
        QVERIFY(checkTables(dsys.dbSettings(), {}).lines.isEmpty());
    }

    // When the database cannot be reached there is one message in unreachable and no line per
    // table, which would only repeat the same cause.
    void unreachableSecondDatabaseIsOneMessage()
    {
        TestHome home;
        home.db();
        const ConnectionSettings missing = dsysSettings(home.dbSettings(), QStringLiteral("cc_no_such_db"));
        const CheckResult r = checkTables(missing, checkedTableNames());
        QVERIFY(!r.unreachable.isEmpty());
        QVERIFY(r.lines.isEmpty());
        // An absent SQLite file is not made.
        QVERIFY(!QFile::exists(home.path(QStringLiteral("cc_no_such_db.db"))));
        // Clearing reports the ticked table as failed instead, so the caller can see that nothing
        // was emptied.
        QCOMPARE(clearTables(missing, {QStringLiteral("ygb")}).failed, QStringList{QStringLiteral("ygb")});
    }

    // Both databases hold a table named 系统人员, so clearing the wrong one would show at once in the
    // main database's users.
    void clearingEmptiesOnlyTheTickedTablesOfTheSecondDatabase()
    {
        TestHome home;
        home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
        SecondDatabase dsys(home, {QStringLiteral("ygb"), QStringLiteral("订单"), QStringLiteral("系统人员")});
        ClearResult r = clearTables(dsys.dbSettings(), {QStringLiteral("ygb"), QStringLiteral("系统人员")});
        QVERIFY(r.failed.isEmpty() && r.unreachable.isEmpty());
        QCOMPARE(dsys.rows(QStringLiteral("ygb")), 0);
        QCOMPARE(dsys.rows(QStringLiteral("系统人员")), 0);
        QCOMPARE(dsys.rows(QStringLiteral("订单")), 1);
        // The built-in user and li are still there, although the table of the same name in the
        // second database is now empty.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员")).toInt(), 2);
        // pet does not exist in the second database. It is reported as failed, while 订单 from the
        // same call is emptied all the same.
        r = clearTables(dsys.dbSettings(), {QStringLiteral("订单"), QStringLiteral("pet")});
        QCOMPARE(r.failed, QStringList{QStringLiteral("pet")});
        QCOMPARE(dsys.rows(QStringLiteral("订单")), 0);
    }

    void aClearedTableIsFoundByItsSearchesAgain()
    {
        // The database checked is the program's own, whose customer table's
        // trigram tables had fallen out of step (SQLite: rows stored while
        // its triggers were missing). Once cleared, rows stored afterwards
        // are found by the search, the cleared ones are not.
        TestHome home;
        const Db db = home.db();
        // Runs the program's own search and returns the names found. There is no ORDER BY, so the
        // comparisons below expect at most one name.
        const auto found = [&](const QString& typed) {
            QVariantList params;
            const QString where = db.contains(QStringLiteral("petkh"), QStringLiteral("公司名称"), typed, params);
            QStringList names;
            for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 公司名称 FROM petkh WHERE ") + where, params))
                names << r.value(QStringLiteral("公司名称")).toString();
            return names;
        };
        // This row is stored while the triggers still exist, so the search tables know it; the
        // next one is stored after they are gone and is unknown to them.
        db.insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QStringLiteral("旧的公司甲")}});
        if (!TestHome::isPostgres())
            for (const QVariantMap& t : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                               "AND tbl_name = 'petkh'")))
                db.query(QStringLiteral("DROP TRIGGER %1").arg(t.value(QStringLiteral("name")).toString()));
        db.insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QStringLiteral("旧的公司乙")}});
        // Passes the main database's own name, so the clearing works on the program's tables and
        // must put their search tables right as well.
        const ClearResult r =
            clearTables(dsysSettings(home.dbSettings(), home.dbSettings().database), {QStringLiteral("petkh")});
        QVERIFY(r.failed.isEmpty() && r.unreachable.isEmpty());
        db.insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QStringLiteral("新的公司丙")}});
        // The typed text occurs in all three names, so finding only the last one shows both that
        // new rows are found and that cleared ones are not.
        QCOMPARE(found(QStringLiteral("的公司")), QStringList{QStringLiteral("新的公司丙")});
        QCOMPARE(found(QStringLiteral("旧的公司")), QStringList{});
        // Renamed and deleted rows are followed again (the triggers are back).
        db.exec(QStringLiteral("UPDATE petkh SET 公司名称 = ? WHERE 公司名称 = ?"),
                {QStringLiteral("改名的公司丁"), QStringLiteral("新的公司丙")});
        QCOMPARE(found(QStringLiteral("的公司")), QStringList{QStringLiteral("改名的公司丁")});
        // The old name must no longer be found once the row is renamed, which needs the update to
        // reach the search tables.
        QCOMPARE(found(QStringLiteral("新的公司")), QStringList{});
    }

    // Follows one user through insert, rename, lookup and delete, with blanks around the names and
    // the password throughout to show that they do not matter.
    void usersOfTheSecondDatabase()
    {
        TestHome home;
        home.db();
        SecondDatabase dsys(home, {QStringLiteral("系统人员")});
        {
            const QString name = QStringLiteral("cc:test-dsys-users");
            {
                // All connections in this test use the same name, so each one is closed before the
                // next is opened.
                Db db = Db::openSeparate(dsys.dbSettings(), name, false);
                QStringList cols;
                for (const char* c : {"Name", "Password", "EngineerUse", "PurchaseUse", "SalesUse", "StocksUse", "ManpowerUse",
                                      "ClientUse", "ManageUse"})
                    cols << db.id(QString::fromLatin1(c)) + QStringLiteral(" VARCHAR(200)");
                db.exec(QStringLiteral("CREATE TABLE Users (%1)").arg(cols.join(QStringLiteral(", "))));
                // The table was made with the single column v, so the login column is added first;
                // its existing row keeps NULL there.
                db.exec(QStringLiteral("ALTER TABLE 系统人员 ADD COLUMN 用户名 VARCHAR(50)"));
                db.exec(QStringLiteral("INSERT INTO 系统人员 (用户名) VALUES ('li')"));
            }
            Db::close(name);
        }
        ClsUsers u(dsys.dbSettings());
        u.Name = QStringLiteral(" li ");
        u.PasswordS = QStringLiteral(" pw ");
        u.SalesUse = QStringLiteral("1");
        // Writes the user to Users with the other rights left at their defaults.
        u.Insert();
        u.Name = QStringLiteral("li2");
        // The argument is the old name and u.Name the new one, so the row li becomes li2.
        u.Update(QStringLiteral("li "));
        // The lookup goes to 系统人员 and not to Users: li is found there although it has just been
        // renamed in Users, and li2 is not.
        QVERIFY(u.In_DB(QStringLiteral(" li ")));
        QVERIFY(!u.In_DB(QStringLiteral("li2")));
        const QString name = QStringLiteral("cc:test-dsys-users");
        QVariantMap row;
        {
            Db db = Db::openSeparate(dsys.dbSettings(), name, false);
            row = db.firstRow(QStringLiteral("SELECT * FROM Users"));
        }
        Db::close(name);
        // Servers and embedded engines may report the column names in different case, so the
        // lower-case key is tried when the first one is absent.
        QCOMPARE(row.value(QStringLiteral("Name"), row.value(QStringLiteral("name"))).toString(), QStringLiteral("li2"));
        // The password is stored in a form to verify against, not as typed; the blanks around pw
        // are gone, and the rename has not disturbed it.
        QVERIFY(passwords::verify(row.value(QStringLiteral("Password"), row.value(QStringLiteral("password"))).toString(),
                                  QStringLiteral("pw")));
        u.Delete(QStringLiteral("li2 "));
        {
            Db db = Db::openSeparate(dsys.dbSettings(), name, false);
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 0);
        }
        Db::close(name);
    }
};

// Nothing here needs a widget, so an application object without a GUI is enough; the event loop it
// provides is still needed by the backup job.
QTEST_GUILESS_MAIN(TestMaintenanceStore)
#include "tst_maintenancestore.moc"

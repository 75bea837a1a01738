// Restoring a backup on the engine under test: every table comes back as it
// was at the backup; the state before is backed up first and restores in
// turn; another program connected to the database, a damaged, foreign or
// newer backup are refused with the database unchanged; a backup of the
// previous schema version is brought up to the current one. A PostgreSQL
// restore whose pg_restore fails or is killed halfway changes nothing and
// tells the tool's own words; a program killed halfway through a restore
// (a real process) leaves the database wholly as it was or wholly restored,
// its tools end with it, and what it left behind is gone after the next
// start. No Qt warning is printed on the way.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <signal.h>

#include "administration/BackupStore.h"
#include "core/ProgramFolder.h"
#include "schema/Upgrades.h"
#include "support/TestHome.h"

using namespace cc;
using namespace cc::admin;
using testing::TestHome;

namespace {

const QDateTime At(QDate(2026, 3, 4), QTime(5, 6, 7));
const QString RestoreArgument = QStringLiteral("--restore");

// A restore run by a program of its own (killed halfway by the test): the
// program folder, the database settings and the file; it prints each
// step's percentage as it comes.
int restoringProgram(const QStringList& args)
{
    setProgramFolder(args.value(0));
    const ConnectionSettings dbSettings{args.value(1), args.value(2), {}, args.value(3)};
    RestoreHooks hooks;
    hooks.progress = [](int percent, const QString&) {
        std::printf("%d\n", percent);
        std::fflush(stdout);
    };
    const RestoreOutcome out = restoreBackup(dbSettings, backupFile(dbSettings), At, hooks);
    std::printf("%s\n", out.restored ? "restored" : qPrintable(out.failure));
    return 0;
}

// The newest installed PostgreSQL tool itself (not Debian's wrapper).
QString realPgTool(const QString& name)
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? name : QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(versions.last(), name);
}

// The processes of this computer whose command line names the text.
int processesNaming(const QString& text)
{
    int found = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && QString::fromUtf8(cmdline.readAll()).contains(text) &&
            pid.toLongLong() != QCoreApplication::applicationPid())
            ++found;
    }
    return found;
}

// What a restore cut short may leave, in the program folder and in Backup.
QStringList leftovers(const TestHome& home)
{
    QStringList out = QDir(home.dir()).entryList({QStringLiteral("*恢复检查*")}, QDir::Files);
    out += QDir(home.path(QStringLiteral("Backup"))).entryList({QStringLiteral("*.tmp*")}, QDir::Files);
    return out;
}

bool backUp(const ConnectionSettings& dbSettings, const QString& target = {})
{
    BackupJob job(dbSettings, target.isEmpty() ? backupFile(dbSettings) : target);
    QString reason;
    const bool ok = job.runToEnd(&reason);
    if (!ok)
        qWarning("backup failed: %s", qPrintable(reason));
    return ok;
}

// Every row of every table of the program, as text, table by table.
QStringList everyRow(const TestHome& home)
{
    const Db db = home.db();
    QStringList out;
    for (const schema::Table& t : schema::allTables()) {
        if (!db.tableExists(t.name))
            continue;
        QStringList rows;
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + db.id(t.name));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        out << t.name + QLatin1Char(':') + rows.join(QLatin1Char(';'));
    }
    return out;
}

int count(const TestHome& home, const QString& table)
{
    return home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + home.db().id(table)).toInt();
}

// The day's work after the backup: an order, a payment, a user.
void changeRows(const TestHome& home)
{
    const Db db = home.db();
    db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("DD-NEW")}, {QStringLiteral("数量"), 5}});
    db.exec(QStringLiteral("UPDATE 订单 SET 数量 = 99 WHERE 单号 = 'DD-1'"));
    db.insert(QStringLiteral("现金日记账"), {{QStringLiteral("凭证号"), QStringLiteral("F0001")}, {QStringLiteral("支出"), 120.5}});
    db.exec(QStringLiteral("DELETE FROM 应收应付"));
    home.addUser(QStringLiteral("new"), QStringLiteral("新人"), QStringLiteral("pw"));
    db.exec(QStringLiteral("DELETE FROM 系统人员 WHERE 用户名 = 'li'"));
}

void fillRows(const TestHome& home)
{
    const Db db = home.db();
    home.addUser(QStringLiteral("li"), QStringLiteral("李一"), QStringLiteral("x"));
    db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("DD-1")}, {QStringLiteral("数量"), 3}});
    db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("X0001")}, {QStringLiteral("应收"), 300}});
}

// The rows filled and backed up, then the day's changes made: the rows as
// they are now in *changed; false when the backup failed.
bool backedUpThenChanged(const TestHome& home, QStringList* changed)
{
    fillRows(home);
    if (!backUp(home.dbSettings()))
        return false;
    changeRows(home);
    *changed = everyRow(home);
    return true;
}

// Another program connected to the database for as long as it lives:
// sqlite3 holding the file, or psql holding a session.
class OtherProgram {
public:
    explicit OtherProgram(const ConnectionSettings& dbSettings)
    {
        if (TestHome::isPostgres()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PGHOST"), dbSettings.pgHost());
            env.insert(QStringLiteral("PGPORT"), QString::number(dbSettings.pgPort()));
            env.insert(QStringLiteral("PGUSER"), dbSettings.user);
            env.insert(QStringLiteral("PGDATABASE"), dbSettings.database);
            p_.setProcessEnvironment(env);
            p_.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t")});
        } else {
            p_.start(QStringLiteral("sqlite3"), {dbSettings.sqliteFile()});
        }
        p_.write("SELECT COUNT(*) FROM 系统人员;\n");
        // Connected once it has answered.
        ready_ = p_.waitForReadyRead(20000);
    }
    ~OtherProgram()
    {
        p_.closeWriteChannel();
        if (!p_.waitForFinished(5000))
            p_.kill();
    }
    bool ready() const { return ready_; }
    QString name() const { return TestHome::isPostgres() ? QStringLiteral("psql") : QStringLiteral("sqlite3"); }

private:
    QProcess p_;
    bool ready_ = false;
};

}  // namespace

class TestRestoreStore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Connections closed for the restore while handles on them are held
        // are closed, not removed: Qt has nothing to warn of.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use|QSqlDatabasePrivate")));
    }

    void restoreBringsEveryTableBack()
    {
        TestHome home;
        fillRows(home);
        const QStringList atBackup = everyRow(home);
        QVERIFY(backUp(home.dbSettings()));
        changeRows(home);
        const QStringList changed = everyRow(home);
        QVERIFY(changed != atBackup);

        const RestoreOutcome out = restoreBackup(home.dbSettings(), backupFile(home.dbSettings()), At);
        QVERIFY2(out.restored, qPrintable(out.failure + out.others.join(QLatin1Char(','))));
        QVERIFY2(out.failure.isEmpty(), qPrintable(out.failure));
        QVERIFY(out.connectionsClosed);
        QCOMPARE(out.backupVersion, schema::currentVersion());
        QCOMPARE(everyRow(home), atBackup);

        // The state before, owner-only under its own name, restores in turn.
        const QString before = home.path(QStringLiteral("Backup/%1-恢复前-20260304050607.BAK").arg(home.dbSettings().database));
        QCOMPARE(out.preRestoreFile, before);
        QCOMPARE(preRestoreFile(home.dbSettings(), At), before);
        QCOMPARE(QFileInfo(before).permissions() & 0x0077, QFileDevice::Permissions());
        const RestoreOutcome back = restoreBackup(home.dbSettings(), before, At.addSecs(60));
        QVERIFY2(back.restored, qPrintable(back.failure));
        QCOMPARE(everyRow(home), changed);
        // Nothing is left behind but the backups.
        QCOMPARE(QDir(home.dir()).entryList({QStringLiteral("*恢复检查*")}, QDir::Files), QStringList());
        QCOMPARE(QDir(home.path(QStringLiteral("Backup"))).entryList(QDir::Files).size(), 3);
    }

    void refusedWhileAnotherProgramIsConnected_data()
    {
        QTest::addColumn<bool>("otherProcess");
        QTest::newRow("another program") << true;
        QTest::newRow("another connection of this process") << false;
    }
    void refusedWhileAnotherProgramIsConnected()
    {
        QFETCH(bool, otherProcess);
        TestHome home;
        QStringList changed;
        QVERIFY(backedUpThenChanged(home, &changed));
        std::unique_ptr<OtherProgram> program;
        const QString raw = QStringLiteral("raw-other");
        if (otherProcess) {
            program = std::make_unique<OtherProgram>(home.dbSettings());
            QVERIFY(program->ready());
        } else {
            // A connection the program's connection list does not know of.
            QSqlDatabase db = QSqlDatabase::addDatabase(TestHome::isPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), raw);
            if (TestHome::isPostgres()) {
                db.setHostName(home.dbSettings().pgHost());
                db.setPort(home.dbSettings().pgPort());
                db.setUserName(home.dbSettings().user);
                db.setDatabaseName(home.dbSettings().database);
            } else {
                db.setDatabaseName(home.dbSettings().sqliteFile());
            }
            QVERIFY(db.open());
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM 系统人员"), db);
            QVERIFY(q.next());
        }
        const RestoreOutcome out = restoreBackup(home.dbSettings(), backupFile(home.dbSettings()), At);
        QVERIFY(!out.restored);
        QVERIFY(!out.others.isEmpty());
        if (otherProcess || TestHome::isPostgres())
            QVERIFY2(out.others.join(QLatin1Char('\n')).contains(otherProcess ? program->name() : QStringLiteral("用户 ")),
                     qPrintable(out.others.join(QLatin1Char('\n'))));
        QVERIFY(!QFileInfo::exists(preRestoreFile(home.dbSettings(), At)));
        program.reset();
        QSqlDatabase::removeDatabase(raw);
        QCOMPARE(everyRow(home), changed);
    }

    void damagedForeignOrNewerFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("truncated") << "truncated" << "备份文件已损坏";
        QTest::newRow("not a backup") << "text" << "备份文件已损坏";
        QTest::newRow("another program's database") << "foreign" << "不是本程序的数据库备份";
        QTest::newRow("a newer program's backup") << "newer" << "较新版本的程序";
    }
    void damagedForeignOrNewerFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        TestHome home;
        fillRows(home);
        const Db db = home.db();
        const QString file = backupFile(home.dbSettings());
        if (kind == QStringLiteral("newer"))
            db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {schema::currentVersion() + 1});
        if (kind == QStringLiteral("foreign")) {
            // A backup of a database without the program's tables.
            QDir().mkpath(home.path(QStringLiteral("Backup")));
            if (TestHome::isPostgres()) {
                QVERIFY(backUp(ConnectionSettings{home.dbSettings().server, home.dbSettings().user, {}, QStringLiteral("postgres")}, file));
            } else {
                const QString name = QStringLiteral("cc:test-foreign");
                {
                    QSqlDatabase f = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                    f.setDatabaseName(file);
                    QVERIFY(f.open());
                    QSqlQuery(QStringLiteral("CREATE TABLE 别的表 (v INTEGER)"), f);
                }
                QSqlDatabase::removeDatabase(name);
            }
        } else {
            QVERIFY(backUp(home.dbSettings()));
        }
        if (kind == QStringLiteral("newer"))
            db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {schema::currentVersion()});
        if (kind == QStringLiteral("truncated") || kind == QStringLiteral("text")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (kind == QStringLiteral("truncated"))
                QVERIFY(f.resize(f.size() * 2 / 3));
            else
                QVERIFY(f.resize(0) && f.write("这不是备份\n") > 0);
        }
        changeRows(home);
        const QStringList changed = everyRow(home);

        const RestoreOutcome out = restoreBackup(home.dbSettings(), file, At);
        QVERIFY(!out.restored);
        QVERIFY2(out.failure.contains(says), qPrintable(out.failure));
        QVERIFY(out.failure.contains(QStringLiteral("数据库未作任何改动")));
        QVERIFY(!out.connectionsClosed);
        QVERIFY(!QFileInfo::exists(preRestoreFile(home.dbSettings(), At)));
        QCOMPARE(everyRow(home), changed);
        QCOMPARE(QDir(home.dir()).entryList({QStringLiteral("*恢复检查*")}, QDir::Files), QStringList());
    }

    void backupOfThePreviousVersionIsUpgraded()
    {
        constexpr int LedgerItemIndexVersion = 7;  // the step that indexes 生产总账.货号
        TestHome home;
        fillRows(home);
        const schema::Table& ledger = *schema::findTable(QStringLiteral("生产总账"));
        const QString item = schema::indexName(ledger, schema::Index{{QStringLiteral("货号")}, false});
        const QString indexes = TestHome::isPostgres()
                                    ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                                    : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
        {
            // The database as an earlier program left it: at the version
            // before the ledger's item-number index was added, without it.
            // (The steps after it find their tables and indexes there and
            // leave them.)
            const Db db = home.db();
            db.query(QStringLiteral("DROP INDEX %1").arg(db.id(item)));
            db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {LedgerItemIndexVersion - 1});
        }
        QVERIFY(backUp(home.dbSettings()));
        Db::closeAll();
        QCOMPARE(schemaVersion(home.db()), schema::currentVersion());  // the connect upgraded the database
        changeRows(home);

        const RestoreOutcome out = restoreBackup(home.dbSettings(), backupFile(home.dbSettings()), At);
        QVERIFY2(out.restored && out.failure.isEmpty(), qPrintable(out.failure));
        QCOMPARE(out.backupVersion, LedgerItemIndexVersion - 1);
        const Db after = home.db();
        QCOMPARE(schemaVersion(after), schema::currentVersion());
        QCOMPARE(after.scalar(indexes, {item}).toInt(), 1);
        QCOMPARE(count(home, QStringLiteral("订单")), 1);
        QCOMPARE(after.scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员 WHERE 用户名 = 'li'")).toInt(), 1);
    }

    void toolErrorIsTheToolsOwnLines_data()
    {
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QString>("shown");
        const QString perl = QStringLiteral(
            "perl: warning: Setting locale failed.\n"
            "perl: warning: Please check that your locale settings:\n"
            "\tLANGUAGE = (unset),\n\tLC_ALL = (unset),\n\tLANG = \"zh_CN.UTF-8\"\n"
            "    are supported and installed on your system.\n"
            "perl: warning: Falling back to the standard locale (\"C\").\n");
        const QString own = QStringLiteral("pg_restore: error: could not read from input file: end of file");
        QTest::newRow("behind the wrapper's warnings") << perl + own + QStringLiteral("\n") << own;
        QTest::newRow("alone") << own << own;
        QTest::newRow("psql's error with its detail")
            << perl + QStringLiteral("psql:<stdin>:12: ERROR:  relation \"x\" does not exist\nLINE 1: SELECT 1\n")
            << QStringLiteral("psql:<stdin>:12: ERROR:  relation \"x\" does not exist\nLINE 1: SELECT 1");
        QTest::newRow("nothing") << perl << QString();
    }
    void toolErrorIsTheToolsOwnLines()
    {
        QFETCH(QString, errorText);
        QFETCH(QString, shown);
        QCOMPARE(toolError(errorText), shown);
    }

    void pgRestoreCutShortChangesNothing_data()
    {
        // pg_restore writes part of the script, then fails (behind Debian's
        // wrapper, whose perl warnings come first) or is killed.
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("says");
        QTest::newRow("fails") << "echo 'perl: warning: Setting locale failed.' >&2; "
                                  "echo 'pg_restore: error: could not read from input file: end of file' >&2; exit 1"
                               << "恢复失败，数据库未作改动：pg_restore: error: could not read from input file: end of file";
        QTest::newRow("killed") << "kill -KILL $$" << "恢复失败，数据库未作改动：pg_restore 未能读完备份文件";
    }
    void pgRestoreCutShortChangesNothing()
    {
        if (!TestHome::isPostgres())
            QSKIP("pg_restore restores PostgreSQL databases only");
        QFETCH(QString, end);
        QFETCH(QString, says);
        TestHome home;
        QStringList changed;
        QVERIFY(backedUpThenChanged(home, &changed));
        // A pg_restore that stops after the first statements of the script,
        // between two statements, as a restore cut off would.
        QTemporaryDir tools;
        QFile fake(tools.filePath(QStringLiteral("pg_restore")));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write(QStringLiteral("#!/bin/sh\n"
                                  "case \" $* \" in *\" --no-owner \"*) \"%1\" \"$@\" | head -n 60; %2;; esac\n"
                                  "exec \"%1\" \"$@\"\n")
                       .arg(realPgTool(QStringLiteral("pg_restore")), end)
                       .toUtf8());
        fake.close();
        fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", tools.path().toUtf8() + ':' + path);
        const RestoreOutcome out = restoreBackup(home.dbSettings(), backupFile(home.dbSettings()), At);
        qputenv("PATH", path);
        QVERIFY(!out.restored);
        QVERIFY2(out.failure.startsWith(says), qPrintable(out.failure));
        QVERIFY2(!out.failure.contains(QStringLiteral("perl")), qPrintable(out.failure));
        QCOMPARE(everyRow(home), changed);
    }

    void restoreKilledHalfwayLeavesNothingAfterTheNextStart_data()
    {
        // The program is killed once its restore has come this far: checking
        // the file (SQLite's working copy made), backing the state before up
        // (its temporary file), replacing the database.
        QTest::addColumn<int>("percent");
        QTest::newRow("checking") << 1;
        QTest::newRow("backing up the state before") << 35;
        QTest::newRow("replacing") << 60;
    }
    void restoreKilledHalfwayLeavesNothingAfterTheNextStart()
    {
        QFETCH(int, percent);
        TestHome home;
        fillRows(home);
        // Enough rows that each step lasts a moment.
        home.db().transaction([&] {
            for (int i = 0; i < 20000; ++i)
                home.db().exec(QStringLiteral("INSERT INTO 订单 (单号, 货号, 数量) VALUES (?, ?, ?)"),
                               {QStringLiteral("DD-%1").arg(i), QStringLiteral("货号%1").arg(i), i});
        });
        const QStringList atBackup = everyRow(home);
        QVERIFY(backUp(home.dbSettings()));
        changeRows(home);
        const QStringList changed = everyRow(home);
        Db::closeAll();  // the test's own connection is no other program

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {RestoreArgument, home.dir(), home.dbSettings().server, home.dbSettings().user, home.dbSettings().database});
        bool killed = false;
        QString last;
        while (!killed && program.waitForReadyRead(60000)) {
            while (program.canReadLine()) {
                last = QString::fromUtf8(program.readLine()).trimmed();
                if (!killed && last.toInt() >= percent && last.toInt() < 100) {
                    ::kill(pid_t(program.processId()), SIGKILL);
                    killed = true;
                }
            }
        }
        QVERIFY(program.waitForFinished(30000));
        QVERIFY2(killed, qPrintable(last));
        // Its tools ended with it.
        QTRY_COMPARE_WITH_TIMEOUT(processesNaming(home.dir()), 0, 10000);
        if (TestHome::isPostgres())
            QTRY_COMPARE_WITH_TIMEOUT(home.db()
                                          .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                                 "current_database() AND pid <> pg_backend_pid()"))
                                          .toInt(),
                                      0, 10000);
        // The next start: what it left is removed, the database is wholly
        // as it was or wholly the backup's.
        removeRestoreLeftovers();
        QCOMPARE(leftovers(home), QStringList());
        const QStringList now = everyRow(home);
        QVERIFY2(now == changed || now == atBackup, "a mixed database");
    }

    void leftoversHeldOpenStay()
    {
        // A restore running now in another program of this computer keeps its files.
        TestHome home;
        home.db();
        QDir().mkpath(home.path(QStringLiteral("Backup")));
        const QString running = home.path(QStringLiteral("pet_data-恢复检查-0a1b2c3d.db"));
        const QString left = home.path(QStringLiteral("pet_data-恢复检查-99999999.db"));
        const QString temporary = home.path(QStringLiteral("Backup/pet_data.BAK.0123456789ab.tmp"));
        for (const QString& f : {running, left, left + QStringLiteral("-wal"), temporary, temporary + QStringLiteral("-journal")}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QProcess holder;
        holder.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 30 3<\"$0\""), running});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/3").arg(holder.processId())) ==
                    QFileInfo(running).canonicalFilePath());
        const QStringList removed = removeRestoreLeftovers();
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(removed.size(), 4);
        QVERIFY(QFile::exists(running));
        for (const QString& f : {left, left + QStringLiteral("-wal"), temporary, temporary + QStringLiteral("-journal")})
            QVERIFY2(!QFile::exists(f), qPrintable(f));
    }

    void missingFileIsNamed()
    {
        TestHome home;
        home.db();
        const RestoreOutcome out = restoreBackup(home.dbSettings(), backupFile(home.dbSettings()), At);
        QVERIFY(!out.restored && !out.connectionsClosed);
        QCOMPARE(out.failure, QStringLiteral("找不到备份文件：") + QDir::toNativeSeparators(backupFile(home.dbSettings())));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2 && args[1] == RestoreArgument)
        return restoringProgram(args.mid(2));
    TestRestoreStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_restorestore.moc"

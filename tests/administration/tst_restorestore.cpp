// Restoring a backup on the engine under test: every table comes back as it
// was at the backup; the state before is backed up first and restores in
// turn; another program connected to the database, a damaged, foreign or
// newer backup are refused with the database unchanged; a backup of the
// previous schema version is brought up to the current one.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "administration/BackupStore.h"
#include "schema/Upgrades.h"
#include "support/TestHome.h"

using namespace cc;
using namespace cc::admin;
using testing::TestHome;

namespace {

const QDateTime At(QDate(2026, 3, 4), QTime(5, 6, 7));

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
        fillRows(home);
        QVERIFY(backUp(home.dbSettings()));
        changeRows(home);
        const QStringList changed = everyRow(home);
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

    void missingFileIsNamed()
    {
        TestHome home;
        home.db();
        const RestoreOutcome out = restoreBackup(home.dbSettings(), backupFile(home.dbSettings()), At);
        QVERIFY(!out.restored && !out.connectionsClosed);
        QCOMPARE(out.failure, QStringLiteral("找不到备份文件：") + QDir::toNativeSeparators(backupFile(home.dbSettings())));
    }
};

QTEST_GUILESS_MAIN(TestRestoreStore)
#include "tst_restorestore.moc"

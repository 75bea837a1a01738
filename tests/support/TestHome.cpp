/*
 * Gives each test a program folder of its own and a database on the engine chosen by
 * CC_TEST_ENGINE. The constructor clears the process-wide state (hooks, modMain, open connections)
 * before it points the program at the new folder and database, and the destructor clears it again
 * before the database is dropped. As that state is shared by the whole process, two fixtures must
 * not be alive at once. The copies started by runProgramsAtOnce come in through programDb, which
 * takes the folder and database from their arguments instead of building a fixture.
 */
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <atomic>

#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "core/SharedState.h"
#include "core/Workstation.h"

namespace testing {

namespace {

// A static inside a function exists from its first use, so setFixtureHooks may be called while
// other files' globals are still being initialised, as TestWindows.h does.
FixtureHooks& hooks()
{
    static FixtureHooks h;
    return h;
}

// Settings that hold for the whole process; every fixture calls this, but only the first call does
// the work.
void initProcess()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QStandardPaths::setTestModeEnabled(true);
    // Static, so that the key file's folder lasts until the process ends and not just as long as
    // the first fixture. The variables set below are inherited by the programs of
    // runProgramsAtOnce, which share the key file.
    static QTemporaryDir keys;
    qputenv("CHENGCHUAN_MACHINE_KEY", keys.filePath(QStringLiteral("machine.key")).toUtf8());
    qputenv("CHENGCHUAN_ADMIN_PASSWORD", AdminPassword.toUtf8());
    cc::passwords::useFastHashingForTests(true);
    if (hooks().initProcess)
        hooks().initProcess();
}

QString pgServer() { return qEnvironmentVariable("CC_TEST_PG_SERVER", QStringLiteral("pg:127.0.0.1:55432")); }
QString pgUser() { return qEnvironmentVariable("CC_TEST_PG_USER", QStringLiteral("postgres")); }

// Runs a statement on the server's maintenance database.
void pgAdmin(const QString& sql)
{
    const QString name = QStringLiteral("cc:test-admin");
    {
        // The named connection is kept between calls; passing false fetches it without opening it,
        // as that is done below.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isOpen()) {
            cc::ConnectionSettings s{pgServer(), pgUser(), {}, QStringLiteral("postgres")};
            db.setHostName(s.pgHost());
            db.setPort(s.pgPort());
            db.setUserName(s.user);
            db.setDatabaseName(QStringLiteral("postgres"));
            if (!db.open())
                qFatal("PostgreSQL test server not reachable: %s", qPrintable(db.lastError().text()));
        }
        QSqlQuery q(db);
        // A statement that fails only warns, while an unreachable server ends the whole test
        // process above.
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
}

}  // namespace

schema::Engine TestHome::engine()
{
    // Anything but exactly pg, an unset variable included, means SQLite.
    return qEnvironmentVariable("CC_TEST_ENGINE") == QStringLiteral("pg") ? schema::Engine::Postgres
                                                                          : schema::Engine::Sqlite;
}

TestHome::TestHome(bool connectNow)
{
    initProcess();
    if (hooks().reset)
        hooks().reset();
    modMain::ResetAll();
    cc::Db::closeAll();
    cc::setProgramFolder(dir_.path());
    if (isPostgres()) {
        // The process id keeps test programs running side by side apart, the counter the fixtures
        // within one: the second fixture of process 4711 gets cc_t_4711_2.
        static std::atomic<int> counter{0};
        pgDatabase_ = QStringLiteral("cc_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        // A database name cannot be a bound parameter, so it is put into the text. PostgreSQL lets
        // the encoding differ from the server's default only with template0.
        pgAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(pgDatabase_));
        spec_ = cc::ConnectionSettings{pgServer(), pgUser(), {}, pgDatabase_};
    } else {
        spec_ = cc::ConnectionSettings{QStringLiteral("sqlite"), {}, {}, QStringLiteral("pet_data")};
    }
    if (connectNow)
        connect();
}

// The order matters: the hooks let go of windows and session while the database still exists, then
// the connections close, then the database goes. The folder is removed last, with the member dir_.
TestHome::~TestHome()
{
    if (hooks().reset)
        hooks().reset();
    cc::Db::closeAll();
    modMain::ResetAll();
    // Empty on SQLite. FORCE ends sessions still connected, which would otherwise make the server
    // refuse the drop.
    if (!pgDatabase_.isEmpty())
        pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
}

QString TestHome::path(const QString& relative) const { return dir_.filePath(relative); }

void TestHome::writeRawSetupIni(const QStringList& lines) const
{
    QFile f(path(QStringLiteral("Setup.ini")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(cc::toCp936(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Extra lines follow the five settings, so they belong to the same section unless they open one of
// their own.
void TestHome::writeSetupIni(const QStringList& extraLines) const
{
    QStringList lines{QStringLiteral("[Setup Information]"), QStringLiteral("Server Name=") + spec_.server,
                      QStringLiteral("User=") + spec_.user, QStringLiteral("Password=") + spec_.password,
                      QStringLiteral("DataBaseName=") + spec_.database};
    writeRawSetupIni(lines + extraLines);
}

// Const because only the shared DbSettings change; the connection string is rebuilt last, from all
// four values.
void TestHome::connect() const
{
    auto& s = modMain::DbSettings;
    s.DbServer = spec_.server;
    s.DbUser = spec_.user;
    s.DbPassword = spec_.password;
    s.DbName = spec_.database;
    modMain::RebuildConnStr();
}

cc::Db TestHome::db() const
{
    // Connects on demand for a fixture made with connectNow false; a connection string already set
    // is used as it is.
    if (modMain::DbSettings.ConnStr.isEmpty())
        connect();
    return cc::Db::forConnStr(modMain::DbSettings.ConnStr);
}

QList<int> TestHome::runProgramsAtOnce(const QString& mode, const QList<QStringList>& arguments) const
{
    QList<QProcess*> programs;
    // All programs are started before the first wait, or they would run one after another.
    for (const QStringList& args : arguments) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 QStringList{mode, dir(), spec_.server, spec_.user, spec_.database} + args);
        programs << p;
    }
    QList<int> codes;
    for (QProcess* p : programs) {
        // The two minutes count anew for each program, from the moment its turn to be waited for
        // comes.
        const bool ended = p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit;
        codes << (ended ? p->exitCode() : -1);
        if (!ended)
            p->kill();
        // After a kill this waits for the process to be gone, so that no running QProcess is
        // deleted.
        p->waitForFinished();
        delete p;
    }
    return codes;
}

cc::Db TestHome::programDb(const QStringList& afterMode, QStringList* rest)
{
    // Indexes follow the order in which runProgramsAtOnce passes them: folder, server, user,
    // database. Those four must be present; the password is not passed and stays empty.
    cc::setProgramFolder(afterMode.at(0));
    cc::workstation::setName(QStringLiteral("PC-01"));
    if (rest)
        *rest = afterMode.mid(4);
    return cc::Db::openSeparate(cc::ConnectionSettings{afterMode.at(1), afterMode.at(2), {}, afterMode.at(3)},
                                QStringLiteral("program"), false);
}

cc::Db TestHome::otherWorkstation(const QString& name) const
{
    return cc::Db::openSeparate(spec_, QStringLiteral("cc:test-") + name);
}

cc::Session TestHome::session(const QString& login, const QString& name, const QString& reviewer) const
{
    cc::Session s;
    s.db = db();
    s.user.CurLoginName = login;
    s.user.CurUserName = name;
    s.user.CurReviewer = reviewer;
    // Read last, as readRights has only the session's own connection and login to go by.
    if (!login.isEmpty())
        s.readRights();
    return s;
}

QVariant TestHome::addUser(const QString& login, const QString& name, const QString& password,
                           const QVariantMap& rights) const
{
    QVariantMap row{{QStringLiteral("用户名"), login},
                    {QStringLiteral("姓名"), name},
                    {QStringLiteral("职务"), QStringLiteral("职员")},
                    {QStringLiteral("口令"), cc::passwords::hash(password)}};
    // Inserted after the defaults, so an entry in rights replaces a column of the same name, 职务
    // for instance.
    for (auto it = rights.constBegin(); it != rights.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return db().insert(QStringLiteral("系统人员"), row);
}

// Replaces both hooks. Must run before the first fixture, as initProcess is not called again after
// that.
void setFixtureHooks(FixtureHooks h) { hooks() = std::move(h); }

}  // namespace testing

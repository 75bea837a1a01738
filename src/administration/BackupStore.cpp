#include "administration/BackupStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#endif

#include <filesystem>
#include <functional>
#include <system_error>

#include "core/ProgramFolder.h"
#include "schema/Upgrades.h"

namespace cc::admin {

namespace {

// A backup holds every password hash and every figure of the firm.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A PostgreSQL client program (pg_dump, pg_restore, psql).
QString pgTool(const QString& name)
{
    // Debian's wrapper picks a version by its cluster settings and speaks
    // through perl (locale warnings above the tool's own words): the
    // versioned tool itself is taken instead.
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty() && !QFileInfo(found).canonicalFilePath().endsWith(QStringLiteral("/pg_wrapper")))
        return found;
    // Debian keeps the versioned tools here; the newest dumps every older
    // server and reads every older archive.
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString p = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(*it, name);
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return found.isEmpty() ? name : found;
}

// A client program ends with the program that started it, also when that
// one is killed: a restore never goes on, and commits, behind a program the
// user ended.
void endsWithTheProgram(QProcess& p)
{
#ifdef Q_OS_LINUX
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#else
    Q_UNUSED(p);
#endif
}

// The settings go to a client program's environment only: never an argument
// that could be read as an option or a connection string.
QProcessEnvironment pgEnvironment(const ConnectionSettings& dbSettings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"PGSERVICE", "PGSERVICEFILE", "PGOPTIONS", "PGPASSWORD", "PGHOSTADDR"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("PGHOST"), dbSettings.pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(dbSettings.pgPort()));
    env.insert(QStringLiteral("PGUSER"), dbSettings.user);
    env.insert(QStringLiteral("PGDATABASE"), dbSettings.database);
    if (!dbSettings.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), dbSettings.password);
    return env;
}

// A fresh temporary file beside target, readable by the owner only from
// the first byte: the engine writes into it, and it then becomes the backup
// file with its permissions. The Backup folder is made when missing. Empty
// text when the folder cannot be made or written (*reason set).
QString ownerOnlyTemporary(const QString& target, QString* reason)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()) || !QFileInfo(info.absolutePath()).isDir()) {
        *reason = QStringLiteral("无法创建备份文件夹：") + QDir::toNativeSeparators(info.absolutePath());
        return {};
    }
    const QString path = info.absoluteFilePath() + QStringLiteral(".") +
                         QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly)) {
        *reason = QStringLiteral("备份文件夹不可写：") + QDir::toNativeSeparators(info.absolutePath());
        return {};
    }
    return path;
}

// Copies every page of one SQLite database into another in one step, so
// that a write of another connection meanwhile cannot leave a mixed copy and
// a failure leaves the destination as it was. SQLITE_OK or the error code.
int copySqlite(sqlite3* from, sqlite3* to, const std::function<void(double done)>& progress = {})
{
    int rc = SQLITE_OK;
    if (sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main")) {
        // With progress to tell, a few megabytes a step: the destination
        // stays in one write transaction from the first step to the last,
        // so a kill between steps still leaves it as it was.
        const int pages = progress ? 1024 : -1;
        while ((rc = sqlite3_backup_step(b, pages)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (rc != SQLITE_OK) {
                sqlite3_sleep(50);
                continue;
            }
            if (progress) {
                const int total = sqlite3_backup_pagecount(b);
                progress(total > 0 ? 1.0 - double(sqlite3_backup_remaining(b)) / total : 0.0);
            }
        }
        sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    return rc == SQLITE_OK ? sqlite3_errcode(to) : rc;
}

// A file and the side files SQLite keeps beside it.
void removeWithSideFiles(const QString& file)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

}  // namespace

QString toolError(const QString& errorText)
{
    // Perl's locale warnings come from Debian's wrapper around the tools:
    // "perl: warning: ..." lines and the indented lines that go with them.
    QStringList kept;
    bool perl = false;
    for (const QString& line : errorText.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("perl: warning:"))) {
            perl = true;
            continue;
        }
        if (perl && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))))
            continue;
        perl = false;
        if (!trimmed.isEmpty())
            kept << trimmed;
    }
    return kept.join(QLatin1Char('\n'));
}

QString backupFile(const ConnectionSettings& dbSettings, QString* refusal)
{
    const QString name = dbSettings.database.trimmed().isEmpty() ? QStringLiteral("pet_data") : dbSettings.database.trimmed();
    // The name becomes a file name of the Backup folder, whatever the engine:
    // a separator or ".." would lead the file out of the folder.
    if (!isPlainFileName(name)) {
        if (refusal)
            *refusal = QStringLiteral("数据库名“%1”不能用作备份文件名：不能含有路径分隔符或“..”。").arg(name);
        return {};
    }
    return programPath(QStringLiteral("Backup/") + name + QStringLiteral(".BAK"));
}

BackupJob::BackupJob(ConnectionSettings dbSettings, QString target, QObject* parent)
    : QObject(parent), spec_(std::move(dbSettings)), target_(std::move(target))
{
}

BackupJob::~BackupJob()
{
    if (dump_) {
        dump_->disconnect(this);
        dump_->kill();
        dump_->waitForFinished(3000);
    }
    if (!temporary_.isEmpty())
        removeWithSideFiles(temporary_);
}

void BackupJob::start()
{
    if (running_)
        return;
    running_ = true;
    if (target_.isEmpty()) {
        finish(false, QStringLiteral("没有备份文件名。"));
        return;
    }
    switch (spec_.engine()) {
    case Engine::Sqlite: backupSqlite(); return;
    case Engine::Postgres: startPgDump(); return;
    case Engine::SqlServer: backupSqlServer(); return;
    }
}

bool BackupJob::runToEnd(QString* reason)
{
    bool ok = false;
    QString why;
    const QMetaObject::Connection c = connect(this, &BackupJob::finished, this, [&](bool done, const QString& r) {
        ok = done;
        why = r;
    });
    start();
    // pg_dump's end arrives through its finished signal, delivered here.
    while (running_ && dump_) {
        if (!dump_->waitForFinished(-1) && dump_ && dump_->state() == QProcess::NotRunning)
            pgDumpEnded(-1, QProcess::CrashExit);  // it never started
    }
    disconnect(c);
    if (reason)
        *reason = why;
    return ok;
}

QString BackupJob::makeTemporary(QString& reason) const { return ownerOnlyTemporary(target_, &reason); }

void BackupJob::complete(const QString& temporary)
{
    QFile::setPermissions(temporary, OwnerOnly);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temporary.toStdString()), std::filesystem::path(target_.toStdString()), ec);
    if (ec) {
        QFile::remove(temporary);
        finish(false, QString::fromStdString(ec.message()));
        return;
    }
    finish(true, {});
}

void BackupJob::finish(bool ok, const QString& reason)
{
    running_ = false;
    temporary_.clear();
    emit finished(ok, reason);
}

void BackupJob::backupSqlite()
{
    QString reason;
    const QString file = spec_.sqliteFile();
    if (!QFileInfo(file).isFile()) {
        finish(false, QStringLiteral("数据库文件不存在：") + QDir::toNativeSeparators(file));
        return;
    }
    const QString temporary = makeTemporary(reason);
    if (temporary.isEmpty()) {
        finish(false, reason);
        return;
    }
    sqlite3* source = nullptr;
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(file.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(temporary.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(source, 30000);
        rc = copySqlite(source, dest);
    }
    if (rc != SQLITE_OK)
        reason = QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(source);
    sqlite3_close(dest);
    if (rc != SQLITE_OK) {
        removeWithSideFiles(temporary);  // with the journal of a copy cut short
        finish(false, reason);
        return;
    }
    complete(temporary);
}

void BackupJob::startPgDump()
{
    QString reason;
    temporary_ = makeTemporary(reason);
    if (temporary_.isEmpty()) {
        finish(false, reason);
        return;
    }
    dump_ = new QProcess(this);
    dump_->setProcessEnvironment(pgEnvironment(spec_));
    dump_->setProcessChannelMode(QProcess::SeparateChannels);
    endsWithTheProgram(*dump_);
    connect(dump_, &QProcess::finished, this, &BackupJob::pgDumpEnded);
    connect(dump_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            pgDumpEnded(-1, QProcess::CrashExit);
    });
    dump_->start(pgTool(QStringLiteral("pg_dump")), {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                   QStringLiteral("--file=") + temporary_});
}

void BackupJob::pgDumpEnded(int exitCode, QProcess::ExitStatus status)
{
    QProcess* dump = dump_;
    dump_ = nullptr;
    if (!dump)
        return;
    const QString temporary = temporary_;
    QString reason = toolError(QString::fromLocal8Bit(dump->readAllStandardError()));
    if (reason.isEmpty() && dump->error() == QProcess::FailedToStart)
        reason = QStringLiteral("无法启动 pg_dump：") + dump->errorString();
    dump->deleteLater();
    if (status != QProcess::NormalExit || exitCode != 0) {
        QFile::remove(temporary);
        finish(false, reason.isEmpty() ? QStringLiteral("pg_dump 退出代码 %1").arg(exitCode) : reason);
        return;
    }
    complete(temporary);
}

void BackupJob::backupSqlServer()
{
    const QString name = QStringLiteral("cc:backup");
    try {
        Db db = Db::openSeparate(spec_, name, false);
        // Name and path are values, never statement text.
        db.exec(QStringLiteral("DECLARE @db sysname = ?, @f nvarchar(4000) = ?; BACKUP DATABASE @db TO DISK = @f"),
                {spec_.database, target_});
    } catch (const DbError& e) {
        Db::close(name);
        finish(false, e.description());
        return;
    }
    Db::close(name);
    finish(true, {});
}

// ---------------------------------------------------------------- restore

namespace {

const QString DamagedFile = QStringLiteral("备份文件已损坏，或者不是本程序的数据库备份：%1\n数据库未作任何改动。");
const QString ForeignFile = QStringLiteral("文件“%1”不是本程序的数据库备份（其中没有系统人员表）。\n数据库未作任何改动。");

// The tables every database of this program has had from its first version.
const QStringList ProgramTables{QStringLiteral("系统人员"), QStringLiteral("订单")};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString newerBackup(int version)
{
    return QStringLiteral("备份文件由较新版本的程序制作（数据库版本 %1，本程序只能使用到版本 %2），本程序不能恢复它。\n"
                          "数据库未作任何改动。请改用新版程序。")
        .arg(version)
        .arg(schema::currentVersion());
}

// A client program run to its end; its output and error text.
struct Ran {
    bool ok = false;
    QByteArray out;
    QString error;
};

Ran runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    endsWithTheProgram(p);
    p.start(program, args);
    Ran r;
    if (!p.waitForStarted(-1)) {
        r.error = QStringLiteral("无法启动 %1：%2").arg(program, p.errorString());
        return r;
    }
    p.waitForFinished(-1);
    r.out = p.readAllStandardOutput();
    r.error = toolError(QString::fromLocal8Bit(p.readAllStandardError()));
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok && r.error.isEmpty())
        r.error = QStringLiteral("%1 退出代码 %2").arg(QFileInfo(program).fileName()).arg(p.exitCode());
    return r;
}

// The processes of this computer, other than this one, that hold the file
// (or its write-ahead log) open, named by number and program.
QStringList processesHolding(const QString& file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    const QStringList held{canonical, canonical + QStringLiteral("-wal"), canonical + QStringLiteral("-shm")};
    const QString self = QString::number(QCoreApplication::applicationPid());
    QStringList out;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number || pid == self)
            continue;
        QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        bool holds = false;
        while (!holds && fds.hasNext())
            holds = held.contains(QFile::symLinkTarget(fds.next()));
        if (!holds)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
        out << (name.isEmpty() ? QStringLiteral("进程 %1").arg(pid) : QStringLiteral("进程 %1（%2）").arg(pid, name));
    }
    return out;
}

QString sessionLine(const QVariantMap& r)
{
    QStringList parts;
    const auto add = [&](const QString& label, const QString& key) {
        const QString v = r.value(key).toString().trimmed();
        if (!v.isEmpty())
            parts << label + v;
    };
    add(QStringLiteral("用户 "), QStringLiteral("who"));
    add(QStringLiteral("来自 "), QStringLiteral("host"));
    add(QStringLiteral("程序 "), QStringLiteral("program"));
    const QDateTime since = r.value(QStringLiteral("since")).toDateTime();
    if (since.isValid())
        parts << QStringLiteral("自 ") + since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" 起");
    parts.prepend(QStringLiteral("会话 ") + r.value(QStringLiteral("id")).toString());
    return parts.join(QStringLiteral("，"));
}

// The sessions of other programs on the PostgreSQL database; this
// connection's own session and, when excludeOwnProcess, those of this program
// (its other connections, which the restore closes) are left out.
QStringList serverSessions(const Db& db, bool excludeOwnProcess)
{
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("SELECT pid AS id, usename AS who, COALESCE(client_hostname, host(client_addr), '本机') AS host, "
                       "application_name AS program, backend_start AS since FROM pg_stat_activity "
                       "WHERE datname = current_database() AND pid <> pg_backend_pid() AND backend_type = 'client backend' "
                       "AND (? = '' OR application_name IS DISTINCT FROM ?) ORDER BY backend_start"),
        {excludeOwnProcess ? programSessionName() : QString(), programSessionName()});
    QStringList out;
    for (const QVariantMap& r : rows)
        out << sessionLine(r);
    return out;
}

// The same on SQL Server, asked on its master database.
QStringList sqlServerSessions(const Db& master, const QString& database, bool excludeOwnProcess)
{
    const QList<QVariantMap> rows =
        master.rows(QStringLiteral("SELECT session_id AS id, login_name AS who, host_name AS host, program_name AS program, "
                                   "login_time AS since FROM sys.dm_exec_sessions WHERE database_id = DB_ID(?) "
                                   "AND session_id <> @@SPID AND (? = '' OR program_name <> ?) ORDER BY login_time"),
                    {database, excludeOwnProcess ? programSessionName() : QString(), programSessionName()});
    QStringList out;
    for (const QVariantMap& r : rows)
        out << sessionLine(r);
    return out;
}

// ---- the steps and what the user is shown of them

// The restore's context: the hooks, and the share of the bar each step fills.
struct Run {
    const RestoreHooks& hooks;
    RestoreOutcome& out;
    void tell(int from, int to, double done, const QString& stage) const
    {
        if (hooks.progress)
            hooks.progress(from + int((to - from) * std::clamp(done, 0.0, 1.0)), stage);
    }
    // The program's connections closed before anything is replaced.
    void closeConnections() const
    {
        if (hooks.holdConnections)
            hooks.holdConnections(true);
        else
            Db::closeAllForRestore(true);
        out.connectionsClosed = true;
    }
};

const QString Checking = QStringLiteral("正在检查备份文件……");
const QString SavingBefore = QStringLiteral("正在备份恢复前的数据……");
const QString Replacing = QStringLiteral("正在恢复数据库……");
const QString Upgrading = QStringLiteral("正在升级数据库……");

// ---- SQLite

// A working copy of the backup file in the program folder, where it is
// checked and brought up to the current version without touching either the
// backup or the database. Removed with its side files when the restore ends
// (or, after a kill, at the next start: removeRestoreLeftovers).
struct WorkingCopy {
    QString name;  // database name in the program folder
    QString file;
    ~WorkingCopy()
    {
        if (!file.isEmpty())
            removeWithSideFiles(file);
    }
};

// Copies the file in parts, telling how far it is; false when it cannot.
bool copyFile(const QString& from, const QString& to, const std::function<void(double)>& progress)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
        return false;
    const qint64 size = std::max<qint64>(in.size(), 1);
    QByteArray buffer;
    qint64 copied = 0;
    while (!(buffer = in.read(4 << 20)).isEmpty()) {
        if (out.write(buffer) != buffer.size())
            return false;
        copied += buffer.size();
        progress(double(copied) / size);
    }
    return in.error() == QFileDevice::NoError && out.flush();
}

// Checks the copy; the version it had; the refusal in *failure.
int checkSqliteCopy(const WorkingCopy& copy, const QString& source, QString* failure)
{
    const QString connection = QStringLiteral("cc:restore-check");
    int version = 0;
    try {
        Db db = Db::openSeparate(ConnectionSettings{QStringLiteral("sqlite"), {}, {}, copy.name}, connection, false);
        const QString pages = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (pages != QStringLiteral("ok")) {
            *failure = DamagedFile.arg(native(source)) + QStringLiteral("\n") + pages;
        } else if (!db.tableExists(ProgramTables[0]) || !db.tableExists(ProgramTables[1])) {
            *failure = ForeignFile.arg(native(source));
        } else {
            const int stored = schemaVersion(db);
            version = stored == 0 ? schema::BaseVersion : stored;
            if (version > schema::currentVersion())
                *failure = newerBackup(version);
            else if (version < schema::currentVersion())
                ensureSchema(db);  // the copy, not the database
        }
    } catch (const DbError& e) {
        *failure = DamagedFile.arg(native(source)) + QStringLiteral("\n") + e.description();
    }
    Db::close(connection);
    return version;
}

struct SqliteHandle {
    sqlite3* db = nullptr;
    ~SqliteHandle() { sqlite3_close(db); }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
};

void restoreSqlite(const ConnectionSettings& dbSettings, const QString& source, const QString& preFile, const Run& run)
{
    RestoreOutcome& out = run.out;
    // 1. The backup, checked and upgraded in a working copy.
    WorkingCopy copy;
    copy.name = QFileInfo(dbSettings.sqliteFile()).completeBaseName() + QStringLiteral("-恢复检查-") +
                QUuid::createUuid().toString(QUuid::Id128).left(8);
    copy.file = programPath(copy.name + QStringLiteral(".db"));
    if (!copyFile(source, copy.file, [&](double done) { run.tell(0, 15, done, Checking); })) {
        out.failure = QStringLiteral("无法读取备份文件：") + native(source);
        return;
    }
    run.tell(15, 15, 0, Checking);
    out.backupVersion = checkSqliteCopy(copy, source, &out.failure);
    if (!out.failure.isEmpty())
        return;

    // 2. Nobody else: first the programs of this computer, by name, while the
    // program's own connections are still open.
    const QString live = dbSettings.sqliteFile();
    out.others = processesHolding(live);
    if (!out.others.isEmpty())
        return;
    run.closeConnections();
    // Then an exclusive lock on the file, which no other connection can hold
    // beside (also one of another computer sharing the folder). It is kept
    // until the restore is done, so nobody comes in meanwhile.
    SqliteHandle db;
    int rc = sqlite3_open_v2(live.toUtf8().constData(), &db.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db.db, 2000);
        rc = sqlite3_exec(db.db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        out.others = processesHolding(live);
        if (out.others.isEmpty())
            out.others << QStringLiteral("另一个程序（可能在另一台电脑上）");
        return;
    }
    if (rc != SQLITE_OK) {
        out.failure = QStringLiteral("无法打开数据库文件 %1：%2").arg(native(live), db.error());
        return;
    }

    // 3. The state before, from the locked database.
    QString reason;
    const QString temporary = ownerOnlyTemporary(preFile, &reason);
    if (temporary.isEmpty()) {
        out.failure = QStringLiteral("恢复前的备份失败，数据库未恢复：") + reason;
        return;
    }
    {
        SqliteHandle pre;
        rc = sqlite3_open_v2(temporary.toUtf8().constData(), &pre.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = copySqlite(db.db, pre.db, [&](double done) { run.tell(35, 60, done, SavingBefore); });
        if (rc != SQLITE_OK)
            reason = QString::fromUtf8(sqlite3_errstr(rc));
    }
    std::error_code ec;
    if (rc == SQLITE_OK)
        std::filesystem::rename(temporary.toStdString(), preFile.toStdString(), ec);
    if (rc != SQLITE_OK || ec) {
        removeWithSideFiles(temporary);
        out.failure = QStringLiteral("恢复前的备份失败，数据库未恢复：") + (ec ? QString::fromStdString(ec.message()) : reason);
        return;
    }
    out.preRestoreFile = preFile;

    // 4. Every page of the checked copy in one write transaction: all or nothing.
    SqliteHandle from;
    rc = sqlite3_open_v2(copy.file.toUtf8().constData(), &from.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = copySqlite(from.db, db.db, [&](double done) { run.tell(60, 95, done, Replacing); });
    if (rc != SQLITE_OK) {
        out.failure = QStringLiteral("恢复失败，数据库未作改动：") + QString::fromUtf8(sqlite3_errstr(rc));
        return;
    }
    out.restored = true;
}

// ---- database servers

// Steps 2 and 3 on a database server: nobody else on the database, asked
// before and again after the program's own connections are closed (one of
// its other threads, or a workstation that came in meanwhile), then the state
// before backed up. False when the restore stops there (out says why).
bool readyOnServer(const ConnectionSettings& dbSettings, const QString& preFile,
                   const std::function<QStringList(bool excludeOwnProcess)>& sessions, const Run& run)
{
    RestoreOutcome& out = run.out;
    out.others = sessions(true);
    if (!out.others.isEmpty() || !out.failure.isEmpty())
        return false;
    run.closeConnections();
    out.others = sessions(false);
    if (!out.others.isEmpty() || !out.failure.isEmpty())
        return false;
    run.tell(35, 35, 0, SavingBefore);
    QString reason;
    BackupJob before(dbSettings, preFile);
    if (!before.runToEnd(&reason)) {
        out.failure = QStringLiteral("恢复前的备份失败，数据库未恢复：") + reason;
        return false;
    }
    out.preRestoreFile = preFile;
    return true;
}

// ---- PostgreSQL

// Checks the archive by reading all of it; the version its data records and
// the number of its tables' data blocks.
int checkPgArchive(const ConnectionSettings& dbSettings, const QString& source, QString* failure, int* dataBlocks)
{
    const QString restore = pgTool(QStringLiteral("pg_restore"));
    const QProcessEnvironment env = pgEnvironment(dbSettings);
    const Ran list = runTool(restore, {QStringLiteral("--list"), QStringLiteral("--file=-"), source}, env);
    if (!list.ok) {
        *failure = DamagedFile.arg(native(source)) + QStringLiteral("\n") + list.error;
        return 0;
    }
    const QString toc = QString::fromUtf8(list.out);
    *dataBlocks = int(toc.count(QStringLiteral(" TABLE DATA ")));
    const auto hasTable = [&](const QString& kind, const QString& table) {
        return toc.contains(QRegularExpression(QStringLiteral("\\b%1 \\S+ %2 ").arg(kind, QRegularExpression::escape(table))));
    };
    for (const QString& t : ProgramTables)
        if (!hasTable(QStringLiteral("TABLE"), t)) {
            *failure = ForeignFile.arg(native(source));
            return 0;
        }
    // Every data block read: a cut-off archive fails here, not half-way
    // through the restore.
    const Ran all = runTool(restore, {QStringLiteral("--file=/dev/null"), source}, env);
    if (!all.ok) {
        *failure = DamagedFile.arg(native(source)) + QStringLiteral("\n") + all.error;
        return 0;
    }
    int version = schema::BaseVersion;
    const QString versions = schema::versionTable().name;
    if (hasTable(QStringLiteral("TABLE DATA"), versions)) {
        const Ran data = runTool(restore,
                                 {QStringLiteral("--data-only"), QStringLiteral("--table=") + versions,
                                  QStringLiteral("--file=-"), source},
                                 env);
        // COPY public."数据库版本" (id, "版本") FROM stdin; then tab-separated rows up to "\.".
        const QStringList lines = QString::fromUtf8(data.out).split(QLatin1Char('\n'));
        int column = -1;
        version = 0;
        for (const QString& line : lines) {
            if (column < 0 && line.startsWith(QStringLiteral("COPY "))) {
                const QString cols = line.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
                QStringList names = cols.split(QLatin1Char(','));
                for (QString& n : names)
                    n = n.trimmed().remove(QLatin1Char('"'));
                column = names.indexOf(schema::VersionColumn);
                if (column < 0)
                    break;
                continue;
            }
            if (column < 0)
                continue;
            if (line == QStringLiteral("\\."))
                break;
            version = std::max(version, line.split(QLatin1Char('\t')).value(column).toInt());
        }
        if (!data.ok || column < 0) {
            *failure = DamagedFile.arg(native(source)) + QStringLiteral("\n") + data.error;
            return 0;
        }
    }
    if (version > schema::currentVersion())
        *failure = newerBackup(version);
    return version;
}

// Drops every table (and any loose sequence) of the public schema inside
// the restore's transaction, so that the database holds exactly what the
// backup holds, also where a later program added tables.
const QString DropTables = QStringLiteral(
    "DO $$DECLARE r record; BEGIN "
    "FOR r IN SELECT format('%I.%I', schemaname, tablename) AS t FROM pg_tables WHERE schemaname = 'public' LOOP "
    "EXECUTE 'DROP TABLE IF EXISTS ' || r.t || ' CASCADE'; END LOOP; "
    "FOR r IN SELECT format('%I.%I', schemaname, sequencename) AS t FROM pg_sequences WHERE schemaname = 'public' LOOP "
    "EXECUTE 'DROP SEQUENCE IF EXISTS ' || r.t || ' CASCADE'; END LOOP; END$$");

void restorePostgres(const ConnectionSettings& dbSettings, const QString& source, const QString& preFile, const Run& run)
{
    RestoreOutcome& out = run.out;
    run.tell(0, 0, 0, Checking);
    int dataBlocks = 0;
    out.backupVersion = checkPgArchive(dbSettings, source, &out.failure, &dataBlocks);
    if (!out.failure.isEmpty())
        return;
    const QString connection = QStringLiteral("cc:restore-sessions");
    const auto sessions = [&](bool excludeOwnProcess) {
        QStringList found;
        try {
            found = serverSessions(Db::openSeparate(dbSettings, connection, false), excludeOwnProcess);
        } catch (const DbError& e) {
            out.failure = e.description();
        }
        Db::close(connection);
        return found;
    };
    if (!readyOnServer(dbSettings, preFile, sessions, run))
        return;

    // pg_restore writes the archive as statements; psql runs them after the
    // drops inside a transaction this program opens, and stops at the first
    // error. The COMMIT is written only once pg_restore has ended with
    // success: a script cut short (pg_restore failing, or killed) ends
    // psql's input inside the transaction, and the server rolls it back.
    QProcess restore;
    QProcess psql;
    const QProcessEnvironment env = pgEnvironment(dbSettings);
    for (QProcess* p : {&restore, &psql}) {
        p->setProcessEnvironment(env);
        endsWithTheProgram(*p);
    }
    psql.setStandardOutputFile(QProcess::nullDevice());  // the results of the script's SELECTs
    psql.start(pgTool(QStringLiteral("psql")), {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"),
                                                QStringLiteral("--no-password"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                                                QStringLiteral("--file=-")});
    // Without owners, rights and comments: the database's user owns what it
    // restores, and a comment on the trigram extension, which another user
    // may own, cannot stop the restore.
    restore.start(pgTool(QStringLiteral("pg_restore")),
                  {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--no-comments"),
                   QStringLiteral("--file=-"), source});
    psql.waitForStarted(-1);
    restore.waitForStarted(-1);
    psql.write("BEGIN;\n" + DropTables.toUtf8() + ";\n");
    // Each table's data ends with a line "\." : the bar moves table by table.
    int blocksDone = 0;
    QByteArray tail;
    const auto feed = [&](const QByteArray& chunk) {
        const QByteArray seen = tail + chunk;
        blocksDone += int(seen.count("\n\\.\n")) - int(tail.count("\n\\.\n"));
        tail = seen.right(3);
        psql.write(chunk);
        while (psql.bytesToWrite() > 0 && psql.state() == QProcess::Running)
            psql.waitForBytesWritten(200);
        run.tell(60, 98, dataBlocks > 0 ? double(blocksDone) / dataBlocks : 0.0, Replacing);
    };
    while (psql.state() == QProcess::Running) {
        const bool more = restore.waitForReadyRead(200);
        const QByteArray chunk = restore.readAllStandardOutput();
        if (!chunk.isEmpty())
            feed(chunk);
        if (!more && restore.state() == QProcess::NotRunning) {
            const QByteArray last = restore.readAllStandardOutput();
            if (!last.isEmpty())
                feed(last);
            break;
        }
    }
    restore.waitForFinished(-1);
    const bool restoredOk = restore.error() != QProcess::FailedToStart && restore.exitStatus() == QProcess::NormalExit &&
                            restore.exitCode() == 0;
    if (restoredOk && psql.state() == QProcess::Running) {
        psql.write("COMMIT;\n");
        psql.closeWriteChannel();
        psql.waitForFinished(-1);
    } else {
        // Never committed: psql ends, and with it its open transaction.
        psql.kill();
        psql.waitForFinished(-1);
    }
    const bool ranOk = restoredOk && psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0;
    if (!ranOk) {
        QString why = toolError(QString::fromLocal8Bit(psql.readAllStandardError()));
        const QString restoreWhy = toolError(QString::fromLocal8Bit(restore.readAllStandardError()));
        if (!restoreWhy.isEmpty())
            why += (why.isEmpty() ? QString() : QStringLiteral("\n")) + restoreWhy;
        if (why.isEmpty())
            why = restoredOk ? psql.errorString()
                             : QStringLiteral("pg_restore 未能读完备份文件（退出代码 %1）").arg(restore.exitCode());
        out.failure = QStringLiteral("恢复失败，数据库未作改动：") + why;
        return;
    }
    out.restored = true;
}

// ---- SQL Server (cannot be tested here): the server reads the file from
// its own disk, as it wrote it.

void restoreSqlServer(const ConnectionSettings& dbSettings, const QString& source, const QString& preFile, const Run& run)
{
    RestoreOutcome& out = run.out;
    run.tell(0, 0, 0, Checking);
    ConnectionSettings master = dbSettings;
    master.database = QStringLiteral("master");
    const QString connection = QStringLiteral("cc:restore-master");
    const auto onMaster = [&](const std::function<void(const Db&)>& body) {
        try {
            body(Db::openSeparate(master, connection, false));
        } catch (const DbError& e) {
            if (out.failure.isEmpty())
                out.failure = e.description();
        }
        Db::close(connection);
        return out.failure.isEmpty();
    };
    // The backup set must be complete and readable before anything else.
    if (!onMaster([&](const Db& db) {
            db.exec(QStringLiteral("DECLARE @f nvarchar(4000) = ?; RESTORE VERIFYONLY FROM DISK = @f"), {source});
        })) {
        out.failure = DamagedFile.arg(native(source)) + QStringLiteral("\n") + out.failure;
        return;
    }
    const auto sessions = [&](bool excludeOwnProcess) {
        QStringList found;
        onMaster([&](const Db& db) { found = sqlServerSessions(db, dbSettings.database, excludeOwnProcess); });
        return found;
    };
    if (!readyOnServer(dbSettings, preFile, sessions, run))
        return;
    run.tell(60, 60, 0, Replacing);
    if (!onMaster([&](const Db& db) {
            db.exec(QStringLiteral("DECLARE @db sysname = ?, @f nvarchar(4000) = ?; "
                                   "RESTORE DATABASE @db FROM DISK = @f WITH REPLACE"),
                    {dbSettings.database, source});
        })) {
        out.failure = QStringLiteral("恢复失败：") + out.failure;
        return;
    }
    out.restored = true;
}

}  // namespace

QString preRestoreFile(const ConnectionSettings& dbSettings, const QDateTime& at, QString* refusal)
{
    const QString plain = backupFile(dbSettings, refusal);
    if (plain.isEmpty())
        return {};
    const QFileInfo info(plain);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-恢复前-") +
           at.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".BAK");
}

RestoreOutcome restoreBackup(const ConnectionSettings& dbSettings, const QString& file, const QDateTime& now,
                             const RestoreHooks& hooks)
{
    RestoreOutcome out;
    const Run run{hooks, out};
    QString refusal;
    const QString preFile = preRestoreFile(dbSettings, now, &refusal);
    if (preFile.isEmpty()) {
        out.failure = refusal;
        return out;
    }
    // The server reads a SQL Server backup from its own disk.
    if (dbSettings.engine() != Engine::SqlServer && !QFileInfo(file).isFile()) {
        out.failure = QStringLiteral("找不到备份文件：") + native(file);
        return out;
    }
    switch (dbSettings.engine()) {
    case Engine::Sqlite: restoreSqlite(dbSettings, file, preFile, run); break;
    case Engine::Postgres: restorePostgres(dbSettings, file, preFile, run); break;
    case Engine::SqlServer: restoreSqlServer(dbSettings, file, preFile, run); break;
    }
    if (out.restored) {
        // 5. The version, as at every connect: a backup of an earlier program
        // is brought up to this one (on SQLite its copy already was).
        run.tell(98, 98, 0, Upgrading);
        const QString connection = QStringLiteral("cc:restore-upgrade");
        try {
            Db::openSeparate(dbSettings, connection, true);
        } catch (const DbError& e) {
            out.failure = QStringLiteral("数据库已恢复，但未能升级到本程序的版本：") + e.description();
        }
        Db::close(connection);
        run.tell(100, 100, 0, Upgrading);
    }
    // The program's connections may open again (the user logs in anew).
    if (out.connectionsClosed) {
        if (hooks.holdConnections)
            hooks.holdConnections(false);
        else
            Db::closeAllForRestore(false);
    }
    return out;
}

QStringList removeRestoreLeftovers()
{
    // What a restore or backup cut short by a kill leaves: the working copy
    // of a SQLite backup with its side files in the program folder, and the
    // temporary files of a backup under way (with a SQLite journal) in
    // Backup. A file some program of this computer still holds open belongs
    // to a restore or backup running now and stays.
    struct Place {
        QString folder;
        QStringList patterns;
    };
    const QList<Place> places{
        {programFolder(),
         {QStringLiteral("*-恢复检查-*.db"), QStringLiteral("*-恢复检查-*.db-wal"), QStringLiteral("*-恢复检查-*.db-shm"),
          QStringLiteral("*-恢复检查-*.db-journal")}},
        {programPath(QStringLiteral("Backup")),
         {QStringLiteral("*.BAK.*.tmp"), QStringLiteral("*.BAK.*.tmp-journal"), QStringLiteral("*.BAK.*.tmp-wal"),
          QStringLiteral("*.BAK.*.tmp-shm")}}};
    QStringList removed;
    for (const Place& place : places) {
        QDir dir(place.folder);
        if (place.folder.isEmpty() || !dir.exists())
            continue;
        for (const QFileInfo& f : dir.entryInfoList(place.patterns, QDir::Files | QDir::Hidden)) {
            if (!processesHolding(f.absoluteFilePath()).isEmpty())
                continue;
            if (QFile::remove(f.absoluteFilePath()))
                removed << f.absoluteFilePath();
        }
    }
    return removed;
}

}  // namespace cc::admin

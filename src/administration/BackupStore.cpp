#include "administration/BackupStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "core/ProgramFolder.h"

namespace cc::admin {

namespace {

// A backup holds every password hash and every figure of the firm.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString pgDumpProgram()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (!found.isEmpty())
        return found;
    // Debian keeps the versioned tools here; the newest dumps every older server.
    const QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString p = QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(*it);
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return QStringLiteral("pg_dump");
}

}  // namespace

QString backupFile(const ConnSpec& spec, QString* refusal)
{
    const QString name = spec.database.trimmed().isEmpty() ? QStringLiteral("pet_data") : spec.database.trimmed();
    // The name becomes a file name of the Backup folder, whatever the engine:
    // a separator or ".." would lead the file out of the folder.
    if (!isPlainFileName(name)) {
        if (refusal)
            *refusal = QStringLiteral("数据库名“%1”不能用作备份文件名：不能含有路径分隔符或“..”。").arg(name);
        return {};
    }
    return programPath(QStringLiteral("Backup/") + name + QStringLiteral(".BAK"));
}

BackupJob::BackupJob(ConnSpec spec, QString target, QObject* parent)
    : QObject(parent), spec_(std::move(spec)), target_(std::move(target))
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
        QFile::remove(temporary_);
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

QString BackupJob::makeTemporary(QString& reason) const
{
    const QFileInfo info(target_);
    // The folder is made when the first backup needs it.
    if (!QDir().mkpath(info.absolutePath()) || !QFileInfo(info.absolutePath()).isDir()) {
        reason = QStringLiteral("无法创建备份文件夹：") + QDir::toNativeSeparators(info.absolutePath());
        return {};
    }
    const QString path = info.absoluteFilePath() + QStringLiteral(".") +
                         QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
    // Readable by the owner only from the first byte: the engine writes into
    // this file, which then becomes the backup file with its permissions.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly)) {
        reason = QStringLiteral("备份文件夹不可写：") + QDir::toNativeSeparators(info.absolutePath());
        return {};
    }
    return path;
}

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
        if (sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main")) {
            // All pages in one step: a write of another workstation meanwhile
            // cannot leave a mixed copy.
            while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
            sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_errcode(dest);
    }
    if (rc != SQLITE_OK)
        reason = QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(source);
    sqlite3_close(dest);
    if (rc != SQLITE_OK) {
        QFile::remove(temporary);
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
    // The settings go to the child's environment only: never an argument that
    // could be read as an option or a connection string.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"PGSERVICE", "PGSERVICEFILE", "PGOPTIONS", "PGPASSWORD", "PGHOSTADDR"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("PGHOST"), spec_.pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(spec_.pgPort()));
    env.insert(QStringLiteral("PGUSER"), spec_.user);
    env.insert(QStringLiteral("PGDATABASE"), spec_.database);
    if (!spec_.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), spec_.password);
    dump_->setProcessEnvironment(env);
    dump_->setProcessChannelMode(QProcess::SeparateChannels);
    connect(dump_, &QProcess::finished, this, &BackupJob::pgDumpEnded);
    connect(dump_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            pgDumpEnded(-1, QProcess::CrashExit);
    });
    dump_->start(pgDumpProgram(), {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                   QStringLiteral("--file=") + temporary_});
}

void BackupJob::pgDumpEnded(int exitCode, QProcess::ExitStatus status)
{
    QProcess* dump = dump_;
    dump_ = nullptr;
    if (!dump)
        return;
    const QString temporary = temporary_;
    QString reason = QString::fromLocal8Bit(dump->readAllStandardError()).trimmed();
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

}  // namespace cc::admin

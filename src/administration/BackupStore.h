#pragma once
// A full backup of the configured main database into Backup/<DataBaseName>.BAK
// under the program folder, one adapter per engine:
// - SQLite: the online backup API, from a read-only connection to the file;
// - PostgreSQL: pg_dump in its custom format, started without a shell, the
//   connection handed over in the child's environment only;
// - SQL Server: BACKUP DATABASE with the name and path bound (the server
//   writes the file on its own disk).
// The engine writes into a temporary file of the folder, which replaces the
// backup file only once the engine reports it complete, so a failed backup
// keeps the last good file.

#include <QObject>
#include <QProcess>
#include <QString>

#include "core/Db.h"

namespace cc::admin {

// Backup/<DataBaseName>.BAK under the program folder (pet_data when the name
// is empty). On every engine a name that is not a plain file name (a path
// separator, "..") is refused before any file name is formed: the empty
// text, and the reason for the user in *refusal. The file is readable and
// writable by its owner only; the Backup folder is made when missing.
QString backupFile(const ConnSpec& spec, QString* refusal = nullptr);

class BackupJob : public QObject {
    Q_OBJECT
public:
    BackupJob(ConnSpec spec, QString target, QObject* parent = nullptr);
    ~BackupJob() override;

    // Starts the backup; finished() follows, at once for SQLite and SQL
    // Server, when pg_dump has ended for PostgreSQL (the caller's event loop
    // keeps running meanwhile).
    void start();
    bool isRunning() const { return running_; }
    const QString& target() const { return target_; }
    // The file is on the database server's disk (SQL Server), not here.
    bool onServer() const { return spec_.engine() == Engine::SqlServer; }

signals:
    // ok, or the engine's reason for the failure.
    void finished(bool ok, const QString& reason);

private:
    void backupSqlite();
    void backupSqlServer();
    void startPgDump();
    void pgDumpEnded(int exitCode, QProcess::ExitStatus status);
    // A fresh temporary file beside the target; empty text when the folder
    // is missing or not writable (reason set).
    QString makeTemporary(QString& reason) const;
    void finish(bool ok, const QString& reason);
    void complete(const QString& temporary);

    ConnSpec spec_;
    QString target_;
    QString temporary_;
    QProcess* dump_ = nullptr;
    bool running_ = false;
};

}  // namespace cc::admin

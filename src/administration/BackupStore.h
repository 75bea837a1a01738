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

#include <QDateTime>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/Db.h"

namespace cc::admin {

// Backup/<DataBaseName>.BAK under the program folder (pet_data when the name
// is empty). On every engine a name that is not a plain file name (a path
// separator, "..") is refused before any file name is formed: the empty
// text, and the reason for the user in *refusal. The file is readable and
// writable by its owner only; the Backup folder is made when missing.
QString backupFile(const ConnectionSettings& dbSettings, QString* refusal = nullptr);

// A client tool's error output as the user is shown it: the tool's own
// lines, without what a wrapper around it adds (the locale warnings of
// Debian's perl wrapper).
QString toolError(const QString& errorText);

class BackupJob : public QObject {
    Q_OBJECT
public:
    BackupJob(ConnectionSettings dbSettings, QString target, QObject* parent = nullptr);
    ~BackupJob() override;

    // Starts the backup; finished() follows, at once for SQLite and SQL
    // Server, when pg_dump has ended for PostgreSQL (the caller's event loop
    // keeps running meanwhile).
    void start();
    // Runs the backup to its end before returning (finished() is emitted as
    // well): true when the file is complete, otherwise the reason.
    bool runToEnd(QString* reason = nullptr);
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

    ConnectionSettings spec_;
    QString target_;
    QString temporary_;
    QProcess* dump_ = nullptr;
    bool running_ = false;
};

// ---------------------------------------------------------------- restore
//
// A restore replaces the configured database with the one of a backup file
// of this program, as a careful administrator would:
// 1. the file is checked first (SQLite: a working copy is opened and its
//    pages checked; PostgreSQL: pg_restore reads the whole archive), and its
//    schema version read: a damaged file, one of another program, or one of
//    a newer program is refused before anything is replaced;
// 2. nobody else may be connected to the database (other sessions on
//    PostgreSQL, other programs holding the file on SQLite);
// 3. the current state is backed up to
//    Backup/<DataBaseName>-恢复前-<yyyyMMddHHmmss>.BAK (owner-only) first; if
//    that fails nothing is restored;
// 4. the database is replaced all or nothing: SQLite through the online
//    backup API under an exclusive lock, PostgreSQL by pg_restore's script
//    run by psql in one transaction (the tables of the public schema dropped
//    first in that same transaction), SQL Server by RESTORE DATABASE ... WITH REPLACE;
// 5. a backup of an earlier program is brought up to the current version (on
//    SQLite in the working copy, before the database is replaced).
// The program's own connections are closed before the database is replaced
// (step 2 passed): users and rights may have changed, and the user logs in
// again whatever came of it.

// The file the current state is backed up to before a restore, made at the
// given moment; the empty text (and *refusal) for a name that is no plain
// file name, as for backupFile().
QString preRestoreFile(const ConnectionSettings& dbSettings, const QDateTime& at, QString* refusal = nullptr);

struct RestoreOutcome {
    bool restored = false;
    // Why nothing was replaced, or what went wrong after the replacement.
    QString failure;
    // Who was connected, when that was the reason.
    QStringList others;
    // The backup of the state before the restore, once it was made.
    QString preRestoreFile;
    // The schema version the backup was made at, once read (0 not read).
    int backupVersion = 0;
    // The program's connections were closed: the user has to log in again.
    bool connectionsClosed = false;
};

// What a restore run off the window's thread is given.
struct RestoreHooks {
    // How far it is (0 to 100) and what it does now; called on the
    // restore's thread.
    std::function<void(int percent, const QString& stage)> progress;
    // Closes the program's connections before the database is replaced
    // (true; none opens again meanwhile) and lets them open again at the
    // end (false). It runs where the connections belong: a restore on a
    // thread of its own hands it to the window's thread. Unset: this
    // thread's connections (Db::closeAllForRestore).
    std::function<void(bool closed)> holdConnections;
};

// Restores the configured database from the backup file; `now` names the
// pre-restore backup. Runs to its end before returning (pg_restore, psql and
// pg_dump are waited for); the client tools end with the program, also when
// it is killed, and a PostgreSQL restore commits only once pg_restore has
// ended with success.
RestoreOutcome restoreBackup(const ConnectionSettings& dbSettings, const QString& file, const QDateTime& now,
                             const RestoreHooks& hooks = {});

// Removes what a restore or backup cut short left behind (the working copy
// <name>-恢复检查-<id>.db with its side files, Backup/….BAK.<id>.tmp with its
// journal), unless a program of this computer holds it open; the files
// removed. The program runs it as it starts.
QStringList removeRestoreLeftovers();

}  // namespace cc::admin

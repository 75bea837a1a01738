#pragma once
// An installed database brought up to the program's version at start-up,
// before the login, with each change told as it is made, and marked for the
// other program instances on the same database while it runs: a second
// start meanwhile sees the mark and is told that the database is being
// upgraded, rather than waiting on the upgrade's locks until it takes the
// database for a wrong setting.
//
// The mark: on SQLite a lock file beside the database file (its owner gone,
// the next start takes it over); on PostgreSQL a session lock of the
// upgrading connection, gone with the connection. SQL Server has none: its
// instances wait on the upgrade's own lock as before.

#include <QString>

#include <memory>

#include "core/Db.h"

class QLockFile;

namespace cc {

class UpgradeMark {
public:
    // The mark of the database db is connected to (settings name its file).
    UpgradeMark(const Db& db, const ConnectionSettings& settings);
    ~UpgradeMark();  // given back when held
    UpgradeMark(const UpgradeMark&) = delete;
    UpgradeMark& operator=(const UpgradeMark&) = delete;
    // Takes the mark; false when another instance holds it.
    bool tryTake();
    void release();

private:
    Db db_;
    std::unique_ptr<QLockFile> file_;
    bool held_ = false;
};

enum class UpgradeOutcome {
    NotDue,                  // the database is at the program's version (or has no tables yet)
    Done,                    // brought up to it
    OtherInstanceUpgrading,  // another instance holds the mark: nothing done
};

// Whether the database records a version older than the program's.
bool upgradeDue(const Db& db);

// On a connection of its own (connectionName, closed again before it
// returns): when the database's version is behind the program's, takes the
// mark and runs the upgrade steps, listener told of each change. Throws
// DbError when the database cannot be opened or a step fails (that step
// undone, the ones before kept).
UpgradeOutcome upgradeDatabase(const ConnectionSettings& settings, const QString& connectionName,
                               const UpgradeListener& listener);

}  // namespace cc

#include "core/SchemaUpgrade.h"

#include <QFileInfo>
#include <QLockFile>

#include "schema/Upgrades.h"

namespace cc {

namespace {
// The key of the upgrade's session lock on PostgreSQL (the schema's name: the
// number locks' keys are of "number:..." names).
constexpr qint64 UpgradeLockKey = 0x43432d5550475244;  // "CC-UPGRD"
}  // namespace

UpgradeMark::UpgradeMark(const Db& db, const ConnectionSettings& settings) : db_(db)
{
    if (db.engine() == Engine::Sqlite) {
        file_ = std::make_unique<QLockFile>(settings.sqliteFile() + QStringLiteral(".upgrading"));
        // Never stale by age: an upgrade may take minutes. A lock file whose
        // program is gone is taken over all the same.
        file_->setStaleLockTime(0);
    }
}

UpgradeMark::~UpgradeMark() { release(); }

bool UpgradeMark::tryTake()
{
    if (held_)
        return true;
    switch (db_.engine()) {
    case Engine::Sqlite:
        // A folder where no lock file can be made (read-only) marks nothing:
        // the upgrade runs unmarked rather than waiting for ever.
        held_ = file_->tryLock(0) || file_->error() != QLockFile::LockFailedError;
        break;
    case Engine::Postgres:
        held_ = db_.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {UpgradeLockKey}).toBool();
        break;
    case Engine::SqlServer:
        held_ = true;
        break;
    }
    return held_;
}

void UpgradeMark::release()
{
    if (!held_)
        return;
    held_ = false;
    switch (db_.engine()) {
    case Engine::Sqlite:
        file_->unlock();
        break;
    case Engine::Postgres:
        try {
            db_.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {UpgradeLockKey});
        } catch (const DbError&) {
            // The connection is gone, and the lock with it.
        }
        break;
    case Engine::SqlServer:
        break;
    }
}

bool upgradeDue(const Db& db)
{
    const int version = schemaVersion(db);
    if (version > 0)
        return version < schema::currentVersion();
    // No version recorded: a database of before versions were recorded when
    // it has tables of the program; a new one is made in one go. The earlier
    // program's database is no upgrade: the start adopts it (or not).
    if (isEarlierLayout(db))
        return false;
    const QStringList tables = db.qdb().tables(QSql::Tables);
    for (const schema::Table& t : schema::allTables())
        if (tables.contains(t.name, Qt::CaseInsensitive))
            return true;
    return false;
}

UpgradeOutcome upgradeDatabase(const ConnectionSettings& settings, const QString& connectionName,
                               const UpgradeListener& listener)
{
    if (settings.engine() == Engine::Sqlite && !QFileInfo::exists(settings.sqliteFile()))
        return UpgradeOutcome::NotDue;
    const auto run = [&] {
        const Db db = Db::openSeparate(settings, connectionName, false);
        if (!upgradeDue(db))
            return UpgradeOutcome::NotDue;
        UpgradeMark mark(db, settings);
        if (!mark.tryTake())
            return UpgradeOutcome::OtherInstanceUpgrading;
        if (!upgradeDue(db))  // another instance finished just now
            return UpgradeOutcome::NotDue;
        ensureSchema(db, schema::allTables(), schema::upgradeSteps(), listener);
        return UpgradeOutcome::Done;
    };
    UpgradeOutcome outcome = UpgradeOutcome::NotDue;
    try {
        outcome = run();
    } catch (...) {
        Db::close(connectionName);
        throw;
    }
    Db::close(connectionName);
    return outcome;
}

}  // namespace cc

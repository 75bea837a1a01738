/*
 * Names this workstation and keeps the register of runs in the shared working tables. beginRun()
 * clears stale runs through endRun(), then renews or registers its own; stored times and their
 * comparison both use the database's clock.
 */
#include "core/Workstation.h"

#include <QSysInfo>
#include <QUuid>

#include "core/Db.h"

namespace cc::workstation {

namespace {
QString& override()
{
    static QString key;
    return key;
}

const QString Runs = QStringLiteral("工作批次");
}  // namespace

QString name()
{
    const QString& key = override();
    return key.isEmpty() ? QSysInfo::machineHostName() : key;
}

void setName(const QString& key) { override() = key; }

QString newRun() { return QUuid::createUuid().toString(QUuid::Id128); }

void beginRun(const Db& db, const QString& table, const QString& run)
{
    // Strictly older than the limit: at clock 200000 a time of 113599 is stale, 113600 is not. A
    // stale run begun again loses its old rows here and is registered afresh below.
    for (const QVariantMap& stale :
         db.rows(QStringLiteral("SELECT 批次 FROM %1 WHERE 表名 = ? AND 续期 < %2 - ?").arg(db.id(Runs), db.clockSeconds()),
                 {table, StaleSeconds}))
        endRun(db, table, stale.value(QStringLiteral("批次")).toString());
    if (!renewRun(db, run))
        db.exec(QStringLiteral("INSERT INTO %1 (批次, 表名, 续期) VALUES (?, ?, %2)").arg(db.id(Runs), db.clockSeconds()),
                {run, table});
}

bool renewRun(const Db& db, const QString& run)
{
    return db.exec(QStringLiteral("UPDATE %1 SET 续期 = %2 WHERE 批次 = ?").arg(db.id(Runs), db.clockSeconds()), {run}) > 0;
}

void endRun(const Db& db, const QString& table, const QString& run)
{
    // The rows go first: should this delete fail, the registration remains for a later beginRun()
    // to find them by.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(db.id(table), db.id(RunColumn)), {run});
    db.exec(QStringLiteral("DELETE FROM %1 WHERE 批次 = ?").arg(db.id(Runs)), {run});
}

}  // namespace cc::workstation

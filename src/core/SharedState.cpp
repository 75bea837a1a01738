/*
 * Keeps the connection string and the connection registered with Db in step with the trimmed
 * settings; RebuildConnStr has to run again after a setting changes, while ResetAll just empties
 * the record.
 */
#include "core/SharedState.h"

#include "core/Db.h"

namespace modMain {

cc::ConnectionSettings ConfiguredSettings()
{
    return cc::ConnectionSettings{DbSettings.DbServer.trimmed(), DbSettings.DbUser.trimmed(), DbSettings.DbPassword.trimmed(),
                        DbSettings.DbName.trimmed()};
}

void RebuildConnStr()
{
    const cc::ConnectionSettings dbSettings = ConfiguredSettings();
    DbSettings.ConnStr = dbSettings.connStr();
    cc::Db::registerConnStr(dbSettings);
}

void ResetAll()
{
    DbSettings = {};
}

}  // namespace modMain

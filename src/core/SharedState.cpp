#include "core/SharedState.h"

#include "core/Db.h"

namespace modMain {

cc::ConnSpec ConfiguredSpec()
{
    return cc::ConnSpec{DbSettings.DbServer.trimmed(), DbSettings.DbUser.trimmed(), DbSettings.DbPassword.trimmed(),
                        DbSettings.DbName.trimmed()};
}

void RebuildConnStr()
{
    const cc::ConnSpec spec = ConfiguredSpec();
    DbSettings.ConnStr = spec.connStr();
    cc::Db::registerConnStr(spec);
}

void ResetAll()
{
    DbSettings = {};
}

}  // namespace modMain

#include "core/SharedState.h"

#include "core/Db.h"

namespace modMain {

void RebuildConnStr()
{
    cc::ConnSpec spec{DbSettings.DbServer.trimmed(), DbSettings.DbUser.trimmed(), DbSettings.DbPassword.trimmed(),
                      DbSettings.DbName.trimmed()};
    DbSettings.ConnStr = spec.connStr();
    cc::Db::registerConnStr(spec);
}

void ResetAll()
{
    DbSettings = {};
    CurrentUser = {};
}

}  // namespace modMain

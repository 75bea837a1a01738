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

void ClearVoucherPart()
{
    ReportRequest.BillKind.clear();
    ReportRequest.BillParty.clear();
    HandOver.PassKey1.clear();
}

void ResetAll()
{
    DbSettings = {};
    CurrentUser = {};
    ReportRequest = {};
    HandOver = {};
    BjdCompany.clear();
    BjdPlace.clear();
    CashBalance = 0;
    TongPrice = 0;
    TongCount = 0;
    AttendTotals = {};
}

}  // namespace modMain

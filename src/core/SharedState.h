#pragma once
// The values the windows share for the whole run: database settings with the
// one connection string, the logged-in user, the report request, the four
// hand-over slots and a few single values. They start empty and are never
// saved; what outlives the run is in Setup.ini and the database.

#include <QString>

namespace modMain {

struct DbSettingsRecord {
    QString DbServer;
    QString DbUser;
    QString DbPassword;
    QString DbName;
    QString ConnStr;  // rebuilt whenever the four above change
    // As read from Setup.ini at start.
    QString IniServerName;
    QString IniUser;
    QString IniPassword;
    QString IniDataBaseName;
    QString IniUserName;
    QString IniUserSelect;
};

struct CurrentUserRecord {
    QString CurUserName;   // 姓名
    QString CurLoginName;  // 用户名
    QString CurReviewer;   // 姓名 when the CK right is set, else empty
};

// The voucher being printed, shared with the vouchers subsystem: its number,
// kind and party, set by the window that hands the voucher over. What a print
// button prints (layout file and statement) travels with the print itself
// (cc::report::Request), never through here.
struct ReportRequestRecord {
    QString CurPzh;
    QString BillKind;
    QString BillParty;
};

struct HandOverRecord {
    QString PassKey1;  // also the voucher's first-issue mark ("建账" or empty)
    QString PassKey2;
    QString PassText;
    QString PassDh;
};

struct AttendTotalsRecord {
    double AmHalfDays = 0;
    double PmHalfDays = 0;
    double WorkHours = 0;
    double OvertimeTotal = 0;
    double NoonOvertime = 0;
    double EveningOvertime = 0;
    QString MonthSummary;
};

inline DbSettingsRecord DbSettings;
inline CurrentUserRecord CurrentUser;
inline ReportRequestRecord ReportRequest;
inline HandOverRecord HandOver;

inline QString BjdCompany;
inline QString BjdPlace;
inline qint32 CashBalance = 0;
inline double TongPrice = 0;
inline qint16 TongCount = 0;
inline AttendTotalsRecord AttendTotals;

// Builds ConnStr from DbServer, DbUser, DbPassword and DbName and makes it
// the connection every window opened from now on uses.
void RebuildConnStr();
// The same text, as some windows name it.
inline const QString& ConnStrText() { return DbSettings.ConnStr; }
// Empties the voucher part of the report request (after a voucher preview).
void ClearVoucherPart();
// Everything back to empty (tests; a fresh start).
void ResetAll();

}  // namespace modMain

#pragma once
// The values the program keeps for the whole run: database settings with the
// one connection string (the logged-in user is the session's). They start empty and are
// never saved; what outlives the run is in Setup.ini and the database.
// Everything else a window needs travels by argument: the key a list hands
// to the dialog it opens, the print request with its voucher kind, the
// totals a report prints.

#include <QString>

namespace cc {
struct ConnectionSettings;
}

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

inline DbSettingsRecord DbSettings;

// Builds ConnStr from DbServer, DbUser, DbPassword and DbName and makes it
// the connection every window opened from now on uses.
void RebuildConnStr();
// The four settings, trimmed, as the connection string is built from them.
cc::ConnectionSettings ConfiguredSettings();
// Everything back to empty (tests; a fresh start).
void ResetAll();

}  // namespace modMain

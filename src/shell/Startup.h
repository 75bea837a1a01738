#pragma once
// The start of the program and the way between its first windows: the
// settings dialog, the login and the main window. Each of them only says
// what happened (a signal); this flow alone opens the next one, so none of
// the three knows another.

#include <functional>

class FrmSysIni;
class frmLogin;
class MainFrm;

namespace cc {

struct Session;

// Program start: lays out the program folder (the shipped layouts and
// pictures it lacks), reads Setup.ini and sends the user to the settings dialog
// (no server configured, or the file cannot be read) or to the login.
void Main();

namespace startup {
// What is done before each login; false ends the program (the adoption of
// an earlier program's database that the user declined). Set by the window
// side that owns it; none by default.
void setBeforeLogin(std::function<bool()> beforeLogin);
// The settings dialog; settings that work lead to the login.
FrmSysIni* showSettings();
// The login, after the upgrade window (FrmUpgrade) when the database's
// version is behind the program's: the upgrade runs (or, while another
// instance runs it, is waited for) with its progress shown, then the login.
void showLoginAfterUpgrade();
// The login; a database that fails its test leads to the settings (nullptr
// returned), a login to the main window.
frmLogin* showLogin(bool modal);
// The main window of the login context; locking it leads to the login.
MainFrm* showMain(const Session& session);
}  // namespace startup

// The program's icon on every window that has none of its own.
void installProgramIcon();

// Qt's own texts in Chinese: the print and page set-up dialogs, the file
// dialogs and the standard buttons of every dialog ("确定", "取消" ...).
// Loads Qt's Chinese translations from Qt's translations folder (or, where Qt
// has none, the program folder's "translations"); false when none was found
// and Qt's texts stay English.
bool installQtTranslations();

// The program's locale is Chinese (China) whatever the system's: Qt's
// calendars, file lists and locale-formatted numbers and dates speak Chinese.
// Called before the application object is made (on Unix the system's locale
// is read from the environment that this sets).
void installProgramLocale();

}  // namespace cc

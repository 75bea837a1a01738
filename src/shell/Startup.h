#pragma once
// The start of the program and the way between its first windows: the
// settings dialog, the login and the main window. Each of them only says
// what happened (a signal); this flow alone opens the next one, so none of
// the three knows another.

class FrmSysIni;
class frmLogin;
class MainFrm;

namespace cc {

struct Session;

// Program start: reads Setup.ini and sends the user to the settings dialog
// (no server configured, or the file cannot be read) or to the login.
void Main();

namespace startup {
// The settings dialog; settings that work lead to the login.
FrmSysIni* showSettings();
// The login; a database that fails its test leads to the settings (nullptr
// returned), a login to the main window.
frmLogin* showLogin(bool modal);
// The main window of the login context; locking it leads to the login.
MainFrm* showMain(const Session& session);
}  // namespace startup

// The program's icon on every window that has none of its own.
void installProgramIcon();

}  // namespace cc

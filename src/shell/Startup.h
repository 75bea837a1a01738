#pragma once

namespace cc {

// Program start: lays out the program folder (the shipped layouts and
// pictures it lacks), reads Setup.ini and sends the user to the settings dialog
// (no server configured, or the file cannot be read) or to the login.
void Main();

// The program's icon on every window that has none of its own.
void installProgramIcon();

// Qt's own texts in Chinese: the print and page set-up dialogs, the file
// dialogs and the standard buttons of every dialog ("确定", "取消" ...).
// Loads Qt's Chinese translations from Qt's translations folder (or, where Qt
// has none, the program folder's "translations"); false when none was found
// and Qt's texts stay English.
bool installQtTranslations();

}  // namespace cc

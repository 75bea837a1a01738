#pragma once

namespace cc {

// Program start: lays out the program folder (the shipped layouts and
// pictures it lacks), reads Setup.ini and sends the user to the settings dialog
// (no server configured, or the file cannot be read) or to the login.
void Main();

// The program's icon on every window that has none of its own.
void installProgramIcon();

}  // namespace cc

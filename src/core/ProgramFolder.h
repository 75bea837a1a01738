#pragma once
// The program folder: where Setup.ini, CReport, EXCReport, Backup and ico
// live. It is the executable's folder unless --home DIR or CHENGCHUAN_HOME
// names another.

#include <QString>
#include <QStringList>

namespace cc {

QString programFolder();
void setProgramFolder(const QString& path);
// Chooses the folder from the command line, the environment and the executable.
void initProgramFolder(const QStringList& arguments);
// A path below the program folder.
QString programPath(const QString& relative);

// Lays out the program folder at start: each file the program ships (the
// report layouts of CReport, the pictures of ico) that the folder lacks is
// written from the copy built into the program, its folder made first. A
// file already there is never replaced, so a layout the user edited stays.
// Returns what could not be laid out, one line per folder, naming it (the
// empty text when all is in place).
QString layOutProgramFolder();
// The files the program ships, as paths relative to the program folder.
QStringList shippedFiles();

// True for a plain file name of a folder: not empty, no path separator, no
// "..", no drive colon, no NUL. Names from the settings that become file
// names (the embedded database, the backup file) must be such names.
bool isPlainFileName(const QString& name);

}  // namespace cc

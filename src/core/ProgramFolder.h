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

}  // namespace cc

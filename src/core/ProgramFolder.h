#pragma once
// The program folder: where Setup.ini, CReport, EXCReport, Backup and ico
// live. The folder named by --home DIR or CHENGCHUAN_HOME; otherwise, for a
// program run from a build (or a copied folder), the executable's folder; for
// an installed program (its executable in a bin folder beside share/
// chengchuan-erp) the folder that the system-wide setting names, or else a
// folder of each user's own (~/.local/share/chengchuan-erp).

#include <QString>
#include <QStringList>

namespace cc {

QString programFolder();
void setProgramFolder(const QString& path);
// Chooses the folder from the command line, the environment and the executable.
void initProgramFolder(const QStringList& arguments);

// What the choice of the program folder depends on.
struct ProgramFolderSources {
    QStringList arguments;       // the command line (--home DIR)
    QString homeVariable;        // CHENGCHUAN_HOME
    QString executableFolder;    // where the program file lies
    QString systemSettingsFile;  // the system-wide setting (SystemSettingsFile)
    QString userDataFolder;      // the user's data folder (~/.local/share)
};
// The system-wide setting of an installed program: a text file whose line
// "ProgramFolder=/srv/chengchuan-erp" names one program folder for every user
// of the computer ("#" and ";" start comments).
inline const QString SystemSettingsFile = QStringLiteral("/etc/chengchuan-erp.conf");
// The folder chosen from those sources (see the top of this file).
QString chooseProgramFolder(const ProgramFolderSources& sources);
// True when the executable's folder is that of an installed program: a
// folder "bin" with "share/chengchuan-erp" beside it (/usr/bin, /usr/share).
bool isInstalledProgram(const QString& executableFolder);
// The absolute folder of the line ProgramFolder of a system-wide setting, or
// the empty text (no file, no such line, or a path that is not absolute).
QString systemProgramFolder(const QString& settingsFile);
// A path below the program folder.
QString programPath(const QString& relative);

// Lays out the program folder at start: each file the program ships (the
// report layouts of CReport, the pictures of ico) that the folder lacks is
// written from the copy built into the program, its folder made first. A
// file already there is never replaced, so a layout the user edited stays.
// A folder that does not exist yet (a new user's first start) is made and
// laid out as a build's folder is: it also gets the default Setup.ini (the
// embedded database) and Backup/README.txt (newFolderFiles).
// Returns what could not be laid out, one line per folder, naming it (the
// empty text when all is in place).
QString layOutProgramFolder();
// The files the program ships, as paths relative to the program folder.
QStringList shippedFiles();
// The files only a new program folder gets, relative to the program folder.
QStringList newFolderFiles();

// True for a plain file name of a folder: not empty, no path separator, no
// "..", no drive colon, no NUL. Names from the settings that become file
// names (the embedded database, the backup file) must be such names.
bool isPlainFileName(const QString& name);

}  // namespace cc

#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

// The shipped files are compiled into this static library; their resource
// must be registered by hand (outside any namespace, as the macro requires).
static void initShippedFiles() { Q_INIT_RESOURCE(shipped); }

namespace cc {

namespace {
QString& folder()
{
    static QString f;
    return f;
}

const QString ShippedRoot = QStringLiteral(":/shipped/");
const QString NewFolderRoot = QStringLiteral(":/newfolder/");

// The files below a resource folder, relative to it, sorted.
QStringList filesBelow(const QString& root)
{
    initShippedFiles();
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(root.size());
    files.sort();
    return files;
}

// Writes one shipped file into the program folder unless a file of that
// name is there. The bytes go to a fresh temporary name first, which then
// takes the file's name only when the name is still free: a program started
// at the same moment on the same folder, or a user's file, is never
// replaced, and no half-written layout is ever seen under the real name.
// False when the folder cannot be written.
bool layOut(const QString& source, const QString& target)
{
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString temporary = target + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(12) +
                              QStringLiteral(".tmp");
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray bytes = in.readAll();
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (written && QFile::rename(temporary, target))
        return true;
    QFile::remove(temporary);
    // Another program laid the same file out meanwhile: it is in place.
    return written && QFileInfo(target).exists();
}
}  // namespace

QString programFolder()
{
    if (folder().isEmpty())
        initProgramFolder(QCoreApplication::arguments());
    return folder();
}

void setProgramFolder(const QString& path)
{
    folder() = QDir(path).absolutePath();
}

void initProgramFolder(const QStringList& arguments)
{
    ProgramFolderSources sources;
    sources.arguments = arguments;
    sources.homeVariable = qEnvironmentVariable("CHENGCHUAN_HOME");
    sources.executableFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    sources.systemSettingsFile = SystemSettingsFile;
    sources.userDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    setProgramFolder(chooseProgramFolder(sources));
}

QString chooseProgramFolder(const ProgramFolderSources& sources)
{
    const int i = sources.arguments.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < sources.arguments.size())
        return QDir(sources.arguments.at(i + 1)).absolutePath();
    if (!sources.homeVariable.isEmpty())
        return QDir(sources.homeVariable).absolutePath();
    // A build's folder (or a copied program folder) holds the program's
    // files beside the executable; an installed program cannot write /usr/bin.
    if (!isInstalledProgram(sources.executableFolder))
        return QDir(sources.executableFolder).absolutePath();
    const QString shared = systemProgramFolder(sources.systemSettingsFile);
    if (!shared.isEmpty())
        return shared;
    return QDir(sources.userDataFolder).filePath(QStringLiteral("chengchuan-erp"));
}

bool isInstalledProgram(const QString& executableFolder)
{
    const QDir bin(executableFolder);
    return bin.dirName() == QStringLiteral("bin") &&
           QFileInfo(bin.filePath(QStringLiteral("../share/chengchuan-erp"))).isDir();
}

QString systemProgramFolder(const QString& settingsFile)
{
    QFile f(settingsFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString folder;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(QStringLiteral("ProgramFolder"), Qt::CaseInsensitive) == 0)
            folder = line.mid(eq + 1).trimmed();
    }
    // A relative path would depend on the folder the program was started from.
    return QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QString();
}

QString programPath(const QString& relative)
{
    return QDir(programFolder()).filePath(relative);
}

QStringList shippedFiles() { return filesBelow(ShippedRoot); }

QStringList newFolderFiles() { return filesBelow(NewFolderRoot); }

QString layOutProgramFolder()
{
    QStringList failures;
    QStringList failedFolders;
    struct File {
        QString source;
        QString relative;
    };
    QList<File> files;
    for (const QString& relative : shippedFiles())
        files.append({ShippedRoot + relative, relative});
    // A folder made now is laid out as a build's folder is, so a new user's
    // first start goes straight to the embedded database. A folder that was
    // there is left to its settings (or to the settings dialog).
    if (!QFileInfo::exists(programFolder()))
        for (const QString& relative : newFolderFiles())
            files.append({NewFolderRoot + relative, relative});
    for (const File& file : files) {
        const QString target = programPath(file.relative);
        const QString dir = QFileInfo(target).absolutePath();
        if (failedFolders.contains(dir))
            continue;
        if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
            failedFolders << dir;
            failures << QStringLiteral("无法创建文件夹：") + QDir::toNativeSeparators(dir);
            continue;
        }
        if (!layOut(file.source, target)) {
            failedFolders << dir;
            failures << QStringLiteral("无法写入文件夹：") + QDir::toNativeSeparators(dir);
        }
    }
    return failures.join(QLatin1Char('\n'));
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QStringLiteral("..")) && !name.contains(QLatin1Char(':')) && !name.contains(QChar(0));
}

}  // namespace cc

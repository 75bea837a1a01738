#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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
    const int i = arguments.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < arguments.size()) {
        setProgramFolder(arguments.at(i + 1));
        return;
    }
    const QString env = qEnvironmentVariable("CHENGCHUAN_HOME");
    if (!env.isEmpty()) {
        setProgramFolder(env);
        return;
    }
    setProgramFolder(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
}

QString programPath(const QString& relative)
{
    return QDir(programFolder()).filePath(relative);
}

QStringList shippedFiles()
{
    initShippedFiles();
    QStringList files;
    QDirIterator it(ShippedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(ShippedRoot.size());
    files.sort();
    return files;
}

QString layOutProgramFolder()
{
    QStringList failures;
    QStringList failedFolders;
    for (const QString& relative : shippedFiles()) {
        const QString target = programPath(relative);
        const QString dir = QFileInfo(target).absolutePath();
        if (failedFolders.contains(dir))
            continue;
        if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
            failedFolders << dir;
            failures << QStringLiteral("无法创建文件夹：") + QDir::toNativeSeparators(dir);
            continue;
        }
        if (!layOut(ShippedRoot + relative, target)) {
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

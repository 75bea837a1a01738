#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace cc {

namespace {
QString& folder()
{
    static QString f;
    return f;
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

}  // namespace cc

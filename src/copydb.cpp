// chengchuan-copydb: the administrator's command-line form of 复制数据库.
// Copies every table of a source database into the database Setup.ini of
// the program folder names, which must be empty; all or nothing; prints the
// progress and, at the end, the rows and amount sums of every table in the
// source and in the copy.
//
//     chengchuan-copydb [--home FOLDER] SERVER DATABASE [USER]
//
// SERVER as in Setup.ini (sqlite, pg:HOST[:PORT], or a SQL Server name); the
// source's password is read from CHENGCHUAN_SOURCE_PASSWORD, never from the
// command line, where other users of the computer could read it.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "administration/CopyStore.h"
#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"

using namespace cc;

namespace {
void say(FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}
}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("chengchuan-erp"));
    QStringList args = QCoreApplication::arguments();
    initProgramFolder(args);
    args.removeFirst();
    if (const int home = args.indexOf(QStringLiteral("--home")); home >= 0)
        args.remove(home, std::min<qsizetype>(2, args.size() - home));
    if (args.size() < 2 || args.size() > 3) {
        say(stderr, QStringLiteral("用法：chengchuan-copydb [--home 程序目录] 服务器名 数据库名 [用户名]\n"
                                   "源数据库的密码由环境变量 CHENGCHUAN_SOURCE_PASSWORD 给出；"
                                   "目标是程序目录 Setup.ini 中设置的数据库，它必须是空的。"));
        return 2;
    }
    const ConnectionSettings source{args[0].trimmed(), args.value(2).trimmed(),
                                    qEnvironmentVariable("CHENGCHUAN_SOURCE_PASSWORD").trimmed(), args[1].trimmed()};
    const QString ini = setupIniPath();
    bool readable = true;
    const ConnectionSettings target{ReadIni(ini, QStringLiteral("Server Name"), &readable).trimmed(),
                                    ReadIni(ini, QStringLiteral("User")).trimmed(),
                                    secrets::unprotect(ReadIni(ini, QStringLiteral("Password"))).trimmed(),
                                    ReadIni(ini, QStringLiteral("DataBaseName")).trimmed()};
    if (!readable || target.server.isEmpty()) {
        say(stderr, QStringLiteral("无法从 %1 读出目标数据库的设置。").arg(ini));
        return 1;
    }
    for (const ConnectionSettings* s : {&source, &target})
        if (const QString problem = s->problem(); !problem.isEmpty()) {
            say(stderr, problem);
            return 1;
        }
    QElapsedTimer clock;
    clock.start();
    int lastPercent = -1;
    const admin::CopyOutcome out = admin::copyDatabase(source, target, [&](const admin::CopyProgress& p) {
        const int percent = p.rowsTotal ? int(p.rowsDone * 100 / p.rowsTotal) : 100;
        if (percent / 5 != lastPercent / 5) {
            lastPercent = percent;
            say(stderr, QStringLiteral("%1%  %2").arg(percent).arg(p.table));
        }
    });
    for (const QString& line : out.comparison())
        say(stdout, line);
    if (!out.copied) {
        say(stderr, out.failure);
        return 1;
    }
    say(stdout, QStringLiteral("复制完成，用时 %1 秒。").arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    if (out.earlierLayout)
        say(stdout, QStringLiteral("源数据库是早期程序的数据库：程序下次启动时将询问是否接管。"));
    return 0;
}

#include "shell/Startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include "shell/FrmSysIni.h"
#include "shell/FrmUpgrade.h"
#include "core/SchemaUpgrade.h"
#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
#include "core/Secrets.h"
#include "core/SharedState.h"
#include "shell/MainFrm.h"
#include "shell/frmLogin.h"

// The pictures live in a static library; they must be registered by hand
// (outside any namespace, as the resource macro requires).
static void initProgramPictures() { Q_INIT_RESOURCE(MainFrm); }

// The steps of the start, for whoever looks at a start that goes wrong (and
// for the check of an installed program): off unless switched on, as by
// QT_LOGGING_RULES="chengchuan.startup.info=true".
Q_LOGGING_CATEGORY(lcStartup, "chengchuan.startup", QtWarningMsg)

namespace cc {

void Main()
{
    qCInfo(lcStartup, "program folder %s", qUtf8Printable(programFolder()));
    // A program folder of its own (--home) gets the layouts and pictures it lacks.
    if (const QString failed = layOutProgramFolder(); !failed.isEmpty())
        msg::warn(nullptr, QStringLiteral("程序目录中缺少的报表格式和图片无法放入：\n") + failed);
    auto& s = modMain::DbSettings;
    const QString ini = setupIniPath();
    bool readable = true;
    s.IniServerName = ReadIni(ini, QStringLiteral("Server Name"), &readable);
    if (!readable) {
        msg::warn(nullptr, QStringLiteral("无法读取配置文件 ") + ini + QStringLiteral("，请重新设置数据库连接！"));
        startup::showSettings();
        return;
    }
    s.IniUser = ReadIni(ini, QStringLiteral("User"));
    s.IniPassword = secrets::unprotect(ReadIni(ini, QStringLiteral("Password")));
    s.IniDataBaseName = ReadIni(ini, QStringLiteral("DataBaseName"));
    s.IniUserName = ReadIni(ini, QStringLiteral("username"));
    s.IniUserSelect = ReadIni(ini, QStringLiteral("userselect"));

    if (s.IniServerName.isEmpty()) {
        msg::warn(nullptr, QStringLiteral("未设置数据库连接或设置有误，请重新设置！"));
        startup::showSettings();
        return;
    }
    s.DbServer = s.IniServerName;
    s.DbUser = s.IniUser;
    s.DbPassword = s.IniPassword;
    s.DbName = s.IniDataBaseName;
    modMain::RebuildConnStr();
    startup::showLoginAfterUpgrade();
}

namespace startup {

namespace {
std::function<bool()>& beforeLoginStep()
{
    static std::function<bool()> step;
    return step;
}
}  // namespace

void setBeforeLogin(std::function<bool()> beforeLogin) { beforeLoginStep() = std::move(beforeLogin); }

FrmSysIni* showSettings()
{
    FrmSysIni* d = FrmSysIni::showSettings();
    QObject::connect(d, &FrmSysIni::settingsApplied, d, [] { showLogin(false); });
    return d;
}

void showLoginAfterUpgrade()
{
    const ConnectionSettings settings = modMain::ConfiguredSettings();
    bool due = false;
    // A look at the version alone; a database that cannot be opened goes to
    // the login, which names the reason under the request for new settings.
    if (settings.engine() != Engine::Sqlite || QFileInfo::exists(settings.sqliteFile())) {
        const QString name = QStringLiteral("cc:version-check");
        try {
            due = upgradeDue(Db::openSeparate(settings, name, false));
        } catch (const DbError&) {
            due = false;
        }
        Db::close(name);
    }
    if (!due) {
        showLogin(true);
        return;
    }
    auto* w = new FrmUpgrade(settings);
    QObject::connect(w, &FrmUpgrade::finished, [](const QString& failure) {
        if (!failure.isEmpty())
            msg::warn(nullptr, QStringLiteral("数据库升级失败：\n") + failure);
        showLogin(true);
    });
    w->start();
}

frmLogin* showLogin(bool modal)
{
    if (const auto& before = beforeLoginStep(); before && !before()) {
        // Queued: at the first start the event loop is not running yet.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return nullptr;
    }
    frmLogin* w = frmLogin::showLogin(modal);
    if (!w) {
        showSettings();
        return nullptr;
    }
    qCInfo(lcStartup, "login window open");
    QObject::connect(w, &frmLogin::loggedIn, w, [](const Session& session) { showMain(session); });
    return w;
}

MainFrm* showMain(const Session& session)
{
    MainFrm* w = MainFrm::showMain(session);
    QObject::connect(w, &MainFrm::loginWanted, w, [] { showLogin(true); });
    return w;
}

}  // namespace startup

void installProgramIcon()
{
    initProgramPictures();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/app/program.png")));
}

void installProgramLocale()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Qt's own file lists format sizes and dates in the system's locale, which
    // Qt reads from the environment once, at its first use: the categories of
    // numbers, dates, money, messages and measures are made Chinese before
    // that. Character type and collation stay the user's (LC_ALL, which
    // would override every category, is handed on to those two).
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char* keep : {"LC_CTYPE", "LC_COLLATE"})
            if (qgetenv(keep).isEmpty())
                qputenv(keep, all);
        qunsetenv("LC_ALL");
    }
    for (const char* category : {"LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES", "LC_MEASUREMENT"})
        qputenv(category, "zh_CN.UTF-8");
#endif
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

bool installQtTranslations()
{
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString file = QStringLiteral("qtbase_zh_CN");
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        !translator->load(file, programPath(QStringLiteral("translations")))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace cc

/*
 * Reads the connection settings from Setup.ini into the shared DbSettings, then builds the
 * connection string and shows the login. An unreadable file or an empty server name ends the run
 * early with a warning and the settings window, before the Db values are filled.
 */
#include "app/Startup.h"

#include "app/FrmSysIni.h"
#include "app/Ini.h"
#include "app/MessageBox.h"
#include "app/Secrets.h"
#include "app/SharedState.h"
#include "app/frmLogin.h"

namespace cc {

void Main()
{
    auto& s = modMain::DbSettings;
    const QString ini = setupIniPath();
    bool readable = true;
    // Only this first read reports whether the file is readable; the reads below depend on that
    // test.
    s.IniServerName = ReadIni(ini, QStringLiteral("Server Name"), &readable);
    if (!readable) {
        msg::warn(nullptr, QStringLiteral("无法读取配置文件 ") + ini + QStringLiteral("，请重新设置数据库连接！"));
        FrmSysIni::showSettings();
        return;
    }
    s.IniUser = ReadIni(ini, QStringLiteral("User"));
    s.IniPassword = secrets::unprotect(ReadIni(ini, QStringLiteral("Password")));
    s.IniDataBaseName = ReadIni(ini, QStringLiteral("DataBaseName"));
    s.IniUserName = ReadIni(ini, QStringLiteral("username"));
    s.IniUserSelect = ReadIni(ini, QStringLiteral("userselect"));

    if (s.IniServerName.isEmpty()) {
        msg::warn(nullptr, QStringLiteral("未设置数据库连接或设置有误，请重新设置！"));
        FrmSysIni::showSettings();
        return;
    }
    s.DbServer = s.IniServerName;
    s.DbUser = s.IniUser;
    s.DbPassword = s.IniPassword;
    s.DbName = s.IniDataBaseName;
    modMain::RebuildConnStr();
    frmLogin::showLogin(true);
}

}  // namespace cc

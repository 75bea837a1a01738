/*
 * Writes the first rows of two newly created tables: the administrator's toolbar row and the
 * administrator's user row with every right set. The user row's password comes from the
 * environment or is generated; a generated one is also kept in memory until
 * takeGeneratedAdminPassword() fetches it, and written to a file. Other tables pass through
 * untouched.
 */
#include "core/Bootstrap.h"

#include <QFile>
#include <QSaveFile>

#include <sodium.h>

#include "core/Db.h"
#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "schema/Rights.h"

namespace cc {

namespace {
// Stored both as the toolbar row's 使用者 and the user row's 姓名, so the two must stay the same text.
const QString AdminDisplayName = QStringLiteral("系统管理员");

QString& pendingPassword()
{
    static QString p;
    return p;
}

QString generatePassword()
{
    if (sodium_init() < 0)
        return {};
    // No letters or digits that are easily mistaken for each other.
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    // The bound is exclusive and sizeof counts the closing zero byte, so minus 1 picks among the
    // real characters only, each equally likely.
    for (int i = 0; i < 12; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}
}  // namespace

QString AdminLoginName()
{
    const QString ini = setupIniPath();
    const QString v = PathExists(ini) ? ReadIni(ini, QStringLiteral("AdminLoginName")) : QString();
    return v.isEmpty() ? QStringLiteral("admin") : v;
}

QString adminPasswordFile() { return programPath(QStringLiteral("admin-password.txt")); }

QString takeGeneratedAdminPassword()
{
    // Copied before the clearing, since pendingPassword() returns the stored string itself.
    const QString p = pendingPassword();
    pendingPassword().clear();
    return p;
}

void onTableCreated(const Db& db, const schema::Table& table)
{
    if (table.name == QStringLiteral("自定义工具栏")) {
        // The administrator starts with every shortcut button shown.
        QVariantMap row{{QStringLiteral("使用者"), AdminDisplayName}};
        for (const QString& flag : schema::toolbarFlagColumns())
            row.insert(flag, 1);
        db.insert(table.name, row);
        return;
    }
    if (table.name != QStringLiteral("系统人员"))
        return;
    QString password = qEnvironmentVariable("CHENGCHUAN_ADMIN_PASSWORD");
    if (password.isEmpty()) {
        password = generatePassword();
        pendingPassword() = password;
        QSaveFile f(adminPasswordFile());
        if (f.open(QIODevice::WriteOnly)) {
            // Narrowed before anything is written, so the password is never in a file with wider
            // permissions.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            f.write((AdminLoginName() + QLatin1Char('\n') + password + QLatin1Char('\n')).toUtf8());
            f.commit();
        }
    }
    QVariantMap row{{QStringLiteral("用户名"), AdminLoginName()},
                    {QStringLiteral("姓名"), AdminDisplayName},
                    {QStringLiteral("职务"), QStringLiteral("管理员")},
                    {QStringLiteral("口令"), passwords::hash(password)},
                    {QStringLiteral("默认登陆"), 0}};
    for (const QString& code : schema::allRightsCodes())
        row.insert(code, 1);
    db.insert(table.name, row);
}

}  // namespace cc

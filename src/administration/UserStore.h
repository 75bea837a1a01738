#pragma once
// The users of 系统人员 and what each may do: adding a user, deleting one,
// changing a password, reading and saving a user's rights, and a user's
// choice of shortcut buttons in 自定义工具栏. No box is shown here: refusals
// come back as results (with the text the window shows), failures as DbError.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "core/Db.h"
#include "core/Outcome.h"

namespace cc::admin {

// ---------------------------------------------------------------- users

struct NewUser {
    QString login;     // 用户名
    QString name;      // 姓名
    QString title;     // 职务
    QString password;  // as typed; stored hashed after trimming
};

// The lock under which a login name and display name are tested and stored.
inline const QString UserLock = QStringLiteral("系统人员");

// Adds a user: login and display name trimmed, neither empty nor already
// used by another user (trimmed, letter case ignored), every rights column 0,
// the password hashed. Test and insert run in one transaction under UserLock.
// Returns the refusal to show, or the empty text when the user was stored.
QString addUser(const Db& db, const NewUser& user);

// Deletes the user of that row identity; the administrator's row (its login
// name is AdminLoginName()) is refused. Returns the refusal or the empty text.
QString deleteUser(const Db& db, const QVariant& id);

// Throws the refusal of addUser or deleteUser as Refused (nothing for the
// empty text): a window runs the call through it with ui::attempt, which
// tells the refusal as a warning.
void refuseWith(const QString& refusal);

// ---------------------------------------------------------------- passwords

enum class PasswordChange { Changed, UnknownUser, WrongPassword, Mismatch };

// The refusal texts of the password change (empty for Changed).
QString passwordChangeText(PasswordChange result);

// Changes the password of the user of that login name (trimmed): the current
// password must verify, the two new ones must be equal as typed; the new hash
// (of the trimmed new password) is stored by the row's identity. Changing the
// administrator's password deletes the first-start password file.
PasswordChange changePassword(const Db& db, const QString& login, const QString& current,
                              const QString& newPassword, const QString& repeated);

// ---------------------------------------------------------------- rights

struct UserRef {
    QVariant id;
    QString login;
    QString name;
};

// The first user of that login name (as stored, compared trimmed), if any.
std::optional<UserRef> findUserByLogin(const Db& db, const QString& login);
// Every login name, in the order of the rows.
QStringList loginNames(const Db& db);

// One entry of the catalogue 权限设置.
struct CatalogueEntry {
    QString code;    // 界面编号, trimmed
    QString screen;  // 界面名称
};
QList<CatalogueEntry> rightsCatalogueRows(const Db& db);

// The user's rights by code, for every code of schema::allRightsCodes()
// (an empty column gives an invalid value); nothing when the row is gone.
std::optional<QVariantMap> readRights(const Db& db, const QVariant& userId);

struct RightsSaved {
    bool userGone = false;  // no row of that identity any more: nothing stored
    QStringList skipped;    // codes that name no rights column: not stored
};
// Stores the given codes' flags into the user's row in one UPDATE within one
// transaction; only codes of schema::allRightsCodes() are written.
RightsSaved saveRights(const Db& db, const QVariant& userId, const QVariantMap& flags);

// ---------------------------------------------------------------- shortcut buttons

// The user's twenty flags (false where none is stored or the row is missing).
QList<bool> readToolbarChoice(const Db& db, const QString& userName);
// Stores the twenty flags into the user's row, found by trimmed 使用者 =
// trimmed user name; a user without a row gets one, made under a lock after
// looking for it again, so a name never gets two rows.
void storeToolbarChoice(const Db& db, const QString& userName, const QList<bool>& flags);

}  // namespace cc::admin

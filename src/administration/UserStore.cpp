/*
 * Reads and writes the users in 系统人员 with their passwords and rights flags, and the toolbar choice
 * kept by user name in 自定义工具栏. Expected refusals come back as values, a text that is empty on
 * success, an enum or a result struct, while refuseWith turns such a text into an exception. The
 * SQL built here passes table and column names, apart from id, through db.id and values as
 * parameters. Rights codes and toolbar columns come from the schema, so every function here agrees
 * on their spelling and order.
 */
#include "administration/UserStore.h"

#include <QFile>

#include "core/Bootstrap.h"
#include "core/Secrets.h"
#include "schema/Rights.h"

namespace cc::admin {

namespace {

const QString Users = QStringLiteral("系统人员");
const QString Toolbar = QStringLiteral("自定义工具栏");
// The name of a lock, not a table reference, although the text equals Toolbar.
const QString ToolbarLock = QStringLiteral("自定义工具栏");

// Whether another user already carries the text in that column (trimmed,
// letter case ignored on every engine).
bool used(const Db& db, const QString& column, const QString& text)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE upper(TRIM(%2)) = upper(?)")
                            .arg(db.id(Users), db.id(column));
    return db.scalar(sql, {text}).toInt() > 0;
}

}  // namespace

// Returns an empty text once the row is stored, otherwise the message to show. Both names are
// trimmed first, so a login of blanks counts as empty.
QString addUser(const Db& db, const NewUser& user)
{
    const QString login = user.login.trimmed();
    const QString name = user.name.trimmed();
    if (login.isEmpty())
        return QStringLiteral("请输入登录名！");
    if (name.isEmpty())
        return QStringLiteral("请输入用户姓名！");
    // Hashing is slow on purpose: done before the lock is taken.
    const QString stored = passwords::hash(user.password.trimmed());
    QString refusal;
    db.transaction(
        [&] {
            // Checked inside the transaction that holds UserLock: outside it, two callers adding
            // the same login could both find it free. When login and name are both taken, the
            // login is the one reported.
            if (used(db, QStringLiteral("用户名"), login)) {
                refusal = QStringLiteral("此登录名已经存在！");
                return;
            }
            if (used(db, QStringLiteral("姓名"), name)) {
                refusal = QStringLiteral("此用户姓名已经存在！");
                return;
            }
            QVariantMap row{{QStringLiteral("用户名"), login},
                            {QStringLiteral("姓名"), name},
                            {QStringLiteral("职务"), user.title},
                            {QStringLiteral("口令"), stored}};
            // Each right is written as 0, so a new user starts with every flag stored as off and
            // none left null.
            for (const QString& code : schema::allRightsCodes())
                row.insert(code, 0);
            db.insert(Users, row);
        },
        UserLock);
    return refusal;
}

void refuseWith(const QString& refusal)
{
    if (!refusal.isEmpty())
        throw Refused{refusal};
}

// Returns a refusal text, or an empty one when the row was deleted or was already gone. The login
// is read from the stored row in the same transaction as the delete, so the administrator check
// does not depend on what a window showed.
QString deleteUser(const Db& db, const QVariant& id)
{
    QString refusal;
    db.transaction([&] {
        const QVariantMap row =
            db.firstRow(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(db.id(QStringLiteral("用户名")), db.id(Users)),
                        {id});
        if (row.isEmpty())
            return;
        if (row.value(QStringLiteral("用户名")).toString().trimmed() == AdminLoginName()) {
            refusal = QStringLiteral("不能删除系统管理员！");
            return;
        }
        db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(db.id(Users)), {id});
    });
    return refusal;
}

QString passwordChangeText(PasswordChange result)
{
    // There is no default case, so a compiler can warn when an enum value is added. The return
    // after the switch covers a value outside the enum.
    switch (result) {
    case PasswordChange::Changed: return {};
    case PasswordChange::UnknownUser: return QStringLiteral("用户名错误，请重新录入！");
    case PasswordChange::WrongPassword: return QStringLiteral("密码错误，请重新录入！");
    case PasswordChange::Mismatch: return QStringLiteral("新密码不一致，请重新录入！");
    }
    return {};
}

// The checks run in a fixed order: user, current password, then the repeated one. A mismatch is
// therefore reported only to someone who gave the right current password.
PasswordChange changePassword(const Db& db, const QString& login, const QString& current, const QString& newPassword,
                              const QString& repeated)
{
    const std::optional<UserRef> user = findUserByLogin(db, login);
    if (!user)
        return PasswordChange::UnknownUser;
    const QString stored =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(db.id(QStringLiteral("口令")), db.id(Users)),
                  {user->id})
            .toString();
    if (!passwords::verify(stored, current))
        return PasswordChange::WrongPassword;
    // Compared before trimming, so "abc" and "abc " count as different.
    if (newPassword != repeated)
        return PasswordChange::Mismatch;
    const QString hash = passwords::hash(newPassword.trimmed());
    db.transaction([&] {
        const int n = db.exec(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(db.id(Users), db.id(QStringLiteral("口令"))),
            {hash, user->id});
        // The user was looked up before this transaction and may have been deleted since. No row
        // is updated then, and the throw keeps that from being reported as Changed.
        if (n != 1)
            throw DbError(QStringLiteral("该用户已被删除，密码未修改。"));
    });
    // The first-start file holds the administrator's first password: once it
    // is changed the file is no credential any more, and it goes.
    if (user->login.trimmed() == AdminLoginName())
        QFile::remove(adminPasswordFile());
    return PasswordChange::Changed;
}

// Blanks around the login are ignored on both sides, and the lowest id wins if several rows match.
// The returned login and name are the stored texts, untrimmed, so a caller that compares them has
// to trim.
std::optional<UserRef> findUserByLogin(const Db& db, const QString& login)
{
    const QVariantMap row = db.firstRow(
        db.firstRowOnly(QStringLiteral("SELECT id, %1, %2 FROM %3 WHERE TRIM(%1) = ? ORDER BY id")
                            .arg(db.id(QStringLiteral("用户名")), db.id(QStringLiteral("姓名")), db.id(Users))),
        {login.trimmed()});
    if (row.isEmpty())
        return std::nullopt;
    return UserRef{row.value(QStringLiteral("id")), row.value(QStringLiteral("用户名")).toString(),
                   row.value(QStringLiteral("姓名")).toString()};
}

QStringList loginNames(const Db& db)
{
    QStringList out;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(db.id(QStringLiteral("用户名")), db.id(Users))))
        out << r.value(QStringLiteral("用户名")).toString();
    return out;
}

// Codes are trimmed because they serve as lookup keys; the display names stay as stored.
QList<CatalogueEntry> rightsCatalogueRows(const Db& db)
{
    QList<CatalogueEntry> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY id")
                                            .arg(db.id(QStringLiteral("界面编号")), db.id(QStringLiteral("界面名称")),
                                                 db.id(QStringLiteral("权限设置")))))
        out << CatalogueEntry{r.value(QStringLiteral("界面编号")).toString().trimmed(),
                              r.value(QStringLiteral("界面名称")).toString()};
    return out;
}

// No value means the user's row is gone. Otherwise the map has an entry for each known code, with
// an invalid QVariant where the row had no such column.
std::optional<QVariantMap> readRights(const Db& db, const QVariant& userId)
{
    QStringList cols;
    for (const QString& code : schema::allRightsCodes())
        cols << db.id(code);
    const QVariantMap row = db.firstRow(
        QStringLiteral("SELECT id, %1 FROM %2 WHERE id = ?").arg(cols.join(QStringLiteral(", ")), db.id(Users)), {userId});
    if (row.isEmpty())
        return std::nullopt;
    QVariantMap out;
    for (const QString& code : schema::allRightsCodes()) {
        // Result names may come back folded: look the code up without case.
        QVariant v;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            if (it.key().compare(code, Qt::CaseInsensitive) == 0)
                v = it.value();
        // Stored under the schema's spelling, which saveRights needs because it looks codes up
        // with exact case.
        out.insert(code, v);
    }
    return out;
}

// Writes only the flags handed in and leaves the other columns alone. Unknown codes are collected
// in skipped and do not stop the save. With nothing left to write, it still finds out whether the
// user exists.
RightsSaved saveRights(const Db& db, const QVariant& userId, const QVariantMap& flags)
{
    RightsSaved result;
    const QStringList known = schema::allRightsCodes();
    QStringList sets;
    QVariantList params;
    for (auto it = flags.constBegin(); it != flags.constEnd(); ++it) {
        // Only the record's own spelling of a code reaches the statement.
        const qsizetype at = known.indexOf(it.key().trimmed());
        if (at < 0) {
            result.skipped << it.key();
            continue;
        }
        // Names and values are appended in step, and the user's id follows last for the WHERE.
        // Flags A = 1 and B = null give "A = ?, B = ?" with the parameters 1, NULL, id.
        sets << db.id(known.at(at)) + QStringLiteral(" = ?");
        // toInt would turn a null into 0, so a null flag is passed on as a null of integer type
        // and stays distinct from a refused right.
        params << (it.value().isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(it.value().toInt()));
    }
    db.transaction([&] {
        if (sets.isEmpty()) {
            result.userGone = !db.scalar(QStringLiteral("SELECT id FROM %1 WHERE id = ?").arg(db.id(Users)), {userId}).isValid();
            return;
        }
        params << userId;
        const int n = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(db.id(Users), sets.join(QStringLiteral(", "))),
                              params);
        result.userGone = n == 0;
    });
    return result;
}

// Gives one flag per toolbar column, in schema order. A user without a row gets all false, and a
// null or any number but 1 also counts as false.
QList<bool> readToolbarChoice(const Db& db, const QString& userName)
{
    const QStringList& cols = schema::toolbarFlagColumns();
    const QVariantMap row = db.firstRow(
        db.firstRowOnly(QStringLiteral("SELECT * FROM %1 WHERE TRIM(%2) = ? ORDER BY id").arg(db.id(Toolbar), db.id(QStringLiteral("使用者")))),
        {userName.trimmed()});
    QList<bool> flags;
    for (const QString& c : cols) {
        const QVariant v = row.value(c);
        flags << (!v.isNull() && v.toInt() == 1);
    }
    return flags;
}

// Finds the row as readToolbarChoice does, by trimmed name and lowest id, so the row updated is
// the one that is read back.
void storeToolbarChoice(const Db& db, const QString& userName, const QList<bool>& flags)
{
    const QStringList& cols = schema::toolbarFlagColumns();
    const QString owner = userName.trimmed();
    db.transaction(
        [&] {
            const QVariant id = db.scalar(
                db.firstRowOnly(QStringLiteral("SELECT id FROM %1 WHERE TRIM(%2) = ? ORDER BY id")
                                    .arg(db.id(Toolbar), db.id(QStringLiteral("使用者")))),
                {owner});
            QVariantMap values;
            // A short list is filled up with 0 and surplus flags are ignored: with three columns,
            // a list holding just true stores 1, 0, 0.
            for (int i = 0; i < cols.size(); ++i)
                values.insert(cols[i], i < flags.size() && flags[i] ? 1 : 0);
            // The search and the insert share ToolbarLock; without it, two first saves for one
            // user could each find no row and both insert.
            if (!id.isValid()) {
                values.insert(QStringLiteral("使用者"), owner);
                db.insert(Toolbar, values);
                return;
            }
            QStringList sets;
            QVariantList params;
            // The map runs in key order, not column order. Taking name and value from the same
            // iterator keeps each parameter with its column.
            for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
                sets << db.id(it.key()) + QStringLiteral(" = ?");
                params << it.value();
            }
            params << id;
            db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(db.id(Toolbar), sets.join(QStringLiteral(", "))),
                    params);
        },
        ToolbarLock);
}

}  // namespace cc::admin

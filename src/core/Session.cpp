#include "core/Session.h"

#include "core/Bootstrap.h"

namespace cc {

bool Session::allows(const QString& code) const
{
    if (code.isEmpty())
        return true;
    const QVariant v = rights.value(code);
    return v.isNull() || v.toInt() != 0;
}

bool Session::grants(const QString& code) const
{
    if (code.isEmpty())
        return true;
    const QVariant v = rights.value(code);
    return !v.isNull() && v.toInt() == 1;
}

bool Session::isAdministrator() const { return user.CurLoginName.trimmed() == AdminLoginName(); }

void Session::readRights()
{
    rights.clear();
    // The row of the user who logged in, found by login name as the login found it.
    rights = db.firstRow(db.firstRowOnly(QStringLiteral("SELECT * FROM 系统人员 WHERE 用户名 = ? ORDER BY id")),
                         {user.CurLoginName});
}

}  // namespace cc

#pragma once
// "Clear everything" of the shared sales lists (statements, consignments): the
// table is tested for emptiness (not the rows shown), the user is asked, and
// the table emptied; every database error is shown after its transaction.

#include <QString>
#include <QWidget>

#include <functional>

#include "core/Db.h"
#include "datacontrols/MessageBox.h"

namespace cc {

// Returns true when the table was emptied (the window then reads its list again).
inline bool clearWholeList(QWidget* parent, const std::function<bool()>& isEmpty, const std::function<void()>& clear,
                           const QString& question)
{
    try {
        if (isEmpty()) {
            msg::warn(parent, QStringLiteral("数据库中无任何数据！！"));
            return false;
        }
    } catch (const DbError& e) {
        msg::dbError(parent, e, QStringLiteral("错误"));
        return false;
    }
    if (!msg::ask(parent, question))
        return false;
    try {
        clear();
    } catch (const DbError& e) {
        msg::dbError(parent, e, QStringLiteral("错误"));
        return false;
    }
    return true;
}

}  // namespace cc

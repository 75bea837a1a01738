#pragma once
// "Clear everything" of the shared sales lists (statements, consignments): the
// table is tested for emptiness (not the rows shown), the user is asked, and
// the table emptied; every database error is shown after its transaction.

#include <QString>
#include <QWidget>

#include <functional>

#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"

namespace cc {

// Returns true when the table was emptied (the window then reads its list again).
inline bool clearWholeList(QWidget* parent, const std::function<bool()>& isEmpty, const std::function<void()>& clear,
                           const QString& question)
{
    const auto empty = cc::ui::attempt(parent, isEmpty, QStringLiteral("错误"));
    if (!empty)
        return false;
    if (*empty) {
        msg::warn(parent, QStringLiteral("数据库中无任何数据！！"));
        return false;
    }
    if (!msg::ask(parent, question))
        return false;
    return cc::ui::attempt(parent, clear, QStringLiteral("错误"));
}

}  // namespace cc

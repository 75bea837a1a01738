#pragma once
// The quantity box of the sales line windows (statements, consignments)
// follows the item number box: a quantity typed while no item number is in
// hand is refused with a hint, and the focus goes back to the item number.

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "datacontrols/MessageBox.h"

namespace cc {

// True when item holds an item number, so the figures of quantity may be
// worked out. Otherwise the user is told to type the item number first (not
// for a quantity box just emptied), item takes the focus, and false is returned.
inline bool itemNumberFirst(QWidget* window, QLineEdit* item, const QLineEdit* quantity)
{
    if (!item->text().isEmpty())
        return true;
    if (!quantity->text().isEmpty()) {
        msg::box(window, QStringLiteral("请先录入货号！"), msg::Icon::Information);
        item->setFocus();
    }
    return false;
}

}  // namespace cc

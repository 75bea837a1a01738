#pragma once
// The login context: the connection the program works on and the user who
// logged in, with that user's rights row. The login builds it once; the main
// window and the window registry hand it to every window they open, so no
// window builds a connection of its own or looks the user up again.

#include <QString>
#include <QVariantMap>

#include "core/Db.h"
#include "core/SharedState.h"

namespace cc {

struct Session {
    Db db;
    modMain::CurrentUserRecord user;
    // The user's row of 系统人员, read by login name; empty when there is none.
    QVariantMap rights;

    bool isOpen() const { return db.isValid(); }
    // The menu's rule: a right is refused only by a stored 0; an empty
    // column, a missing column or a missing row leave it granted.
    bool allows(const QString& code) const;
    // The navigation tree's rule: granted only by a stored 1.
    bool grants(const QString& code) const;
    // The administrator is the user logged in under AdminLoginName() (blanks
    // around the name do not count, letter case does).
    bool isAdministrator() const;

    // Reads the rights row of the user on db. Throws DbError.
    void readRights();
};

}  // namespace cc

#pragma once
// The database check works on the second database Dsys, never on the main
// one: whether each of a fixed list of tables exists there (read from the
// catalogue) and emptying chosen ones. Dsys is reached with the configured
// server and login: SQLite file Dsys.db in the program folder (never created
// here), PostgreSQL database Dsys, SQL Server database Dsys through ODBC.
// ClsUsers keeps users in table Users of Dsys.

#include <QString>
#include <QStringList>

#include "core/Db.h"

namespace cc::admin {

// The 23 names the check offers, in list order.
const QStringList& checkedTableNames();

// The settings of the second database beside the main one's (the name may be
// another one in tests).
ConnectionSettings dsysSettings(const ConnectionSettings& main, const QString& name = QStringLiteral("Dsys"));

// The connection to Dsys, tables neither created nor upgraded. Throws DbError
// when it cannot be reached (an absent SQLite file included).
Db openDsys(const ConnectionSettings& dsys);
void closeDsys();

struct CheckResult {
    QString unreachable;  // the reason Dsys cannot be reached, else empty
    QStringList lines;    // one result line per examined name
};
// Examines the ticked names (only names of the list count), in list order.
CheckResult checkTables(const ConnectionSettings& dsys, const QStringList& ticked);

struct ClearResult {
    QString unreachable;
    QStringList failed;  // ticked names not emptied
    QString reason;      // the database's reason when the clearing failed
};
// Empties the ticked tables of Dsys in one transaction; a name Dsys lacks is
// reported as failed; a failed statement undoes the clearing of all.
ClearResult clearTables(const ConnectionSettings& dsys, const QStringList& ticked);

// Users of Dsys (table Users: Name, Password, EngineerUse, PurchaseUse,
// SalesUse, StocksUse, ManpowerUse, ClientUse, ManageUse, all text). Each
// operation opens Dsys and closes it again; throws DbError.
class ClsUsers {
public:
    explicit ClsUsers(ConnectionSettings dsys) : dsys_(std::move(dsys)) {}

    QString Name, PasswordS, EngineerUse, PurchaseUse, SalesUse, StocksUse, ManpowerUse, ClientUse, ManageUse;

    // Adds a row from the members (trimmed), the password stored as a hash.
    void Insert() const;
    // Sets every column of the row whose Name is the trimmed original name.
    void Update(const QString& oriName) const;
    // Deletes the rows of Users whose Name is the trimmed name.
    void Delete(const QString& name) const;
    // Whether 系统人员 of Dsys has a user of that login name (trimmed).
    bool In_DB(const QString& name) const;

private:
    QVariantList values() const;
    ConnectionSettings dsys_;
};

}  // namespace cc::admin

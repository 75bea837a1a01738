#pragma once
// What a new database starts with beyond the table records' own starter rows.

#include <QString>

#include "schema/Schema.h"

namespace cc {

class Db;

// Called inside the creating transaction for each table a database lacked.
void onTableCreated(const Db& db, const schema::Table& table);

// The administrator's login name: setting "AdminLoginName" of Setup.ini, "admin" when unset.
QString AdminLoginName();

// A first administrator password that the program generated (when
// CHENGCHUAN_ADMIN_PASSWORD was not set) and has not shown yet; taking it
// clears it, so it is shown once.
QString takeGeneratedAdminPassword();
// File the generated password is written to, readable only by its owner.
QString adminPasswordFile();

}  // namespace cc

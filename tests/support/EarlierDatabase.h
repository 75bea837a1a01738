#pragma once
// A database of the firm's earlier program, built in the fixture's empty
// database on the engine under test: every table of the earlier layout
// (schema/EarlierLayout.h), each filled with a few ordinary rows and the
// rows the earlier program let through (empty required fields, trailing
// blanks, text in number columns on SQLite, repeated numbers, float noise,
// dates with times on SQLite, photos), users with earlier-form passwords.

#include <QMap>
#include <QString>

#include "core/Db.h"

namespace testing {

// The earlier users: login name -> password typed at the earlier login.
// 李会计's holds characters beyond the earlier transform's range.
QMap<QString, QString> earlierPasswords();

// Builds and fills the earlier tables on db (opened without the program's tables).
void buildEarlierDatabase(const cc::Db& db);

// Rows and sums of every number-with-fraction column, per table, as
// "table" -> [rows, sum1, sum2, ...] in the columns' order.
QMap<QString, QList<double>> countsAndSums(const cc::Db& db);

}  // namespace testing

#pragma once
// The tables of the firm's earlier program, as it kept them on its SQL
// Server: the same Chinese table and column names as this program's records,
// but without what this program added (row identities, the link from an
// order line to its ledger line, the workstation columns, the tables of
// drawn and held numbers, the version table, every index), and with
// passwords stored in the earlier reversible transform. A database in this
// layout is adopted in place (core/Adoption.h); tests build one from here.

#include "schema/Schema.h"

namespace schema {

// Every table the earlier program kept, each with its columns in their
// order. A row identity the earlier table had as a plain number (the rule
// number 编号 of 制度, the lone id of PrintHZD) stays, as an integer.
const QList<Table>& earlierTables();

// The tables only this program keeps: an earlier database has none of them.
bool isOwnTable(const QString& name);

// The statements that bring one table of an installed database to its record,
// each engine's own form (identities, defaults, renames). Empty where the
// engine cannot do it in place (SQLite: an identity is added by rebuilding
// the table).
// ALTER ... ADD of the record's identity column, the existing rows numbered
// in their stored order.
QString addIdentityStatement(const QString& table, const Column& identity, Engine engine);
// The column's default for rows written without it.
QString setDefaultStatement(const QString& table, const Column& column, Engine engine);
// The column renamed in place (an earlier row number kept beside a new identity).
QString renameColumnStatement(const QString& table, const QString& from, const QString& to, Engine engine);
// A table renamed (SQLite's rebuilt table takes the earlier one's name).
QString renameTableStatement(const QString& from, const QString& to, Engine engine);
// An existing whole-number column made the table's identity, its values kept
// (PostgreSQL; the sequence then continues after the greatest value).
QStringList makeIdentityStatements(const QString& table, const QString& column, Engine engine);
// After rows were written with their identities given (a copy): the
// identity goes on after the greatest one (PostgreSQL; SQLite and SQL
// Server do so by themselves). Empty where nothing is needed.
QString restartIdentityStatement(const QString& table, const QString& column, Engine engine);
// Rows written with their identities given: SQL Server must be told before
// (on) and after (off); empty elsewhere.
QString identityInsertStatement(const QString& table, bool on, Engine engine);
// The largest number of rows of one multi-row INSERT with that many columns
// (the engines limit the bound values of one statement, SQL Server also the rows).
int rowsPerInsert(int columns, Engine engine);
// The number of bytes of a binary value (photos), as the engine counts them.
QString byteLength(const QString& column, Engine engine);

}  // namespace schema

#pragma once
// Schema versions. A database records the version of the table records it
// was last brought up to (table 数据库版本). A new database is made at the
// current version straight from the table records; an older one is brought
// up to it by the steps below, one transaction per step, so that a column,
// index or table added to a record later reaches every installed database.

#include "schema/Schema.h"

namespace schema {

// The table that holds the version (one row).
const Table& versionTable();
inline const QString VersionColumn = QStringLiteral("版本");

// The version of databases made before versions were recorded.
constexpr int BaseVersion = 1;

// One change of a step.
struct Change {
    enum class Kind { AddColumn, AddIndex, AddTable, ChangeColumnType, RoundToFen, ClearTable };
    Kind kind = Kind::AddColumn;
    QString table;
    Column column;        // AddColumn, ChangeColumnType
    Index index;          // AddIndex
    QStringList columns;  // RoundToFen
};

// Helpers for writing steps compactly. The same change is made in the
// table record, so that new databases have it from the start.
Change addColumn(const QString& table, const Column& column);
Change addIndex(const QString& table, const Index& index);
Change addTable(const QString& table);
// The column takes the type of the record's column, its values kept. SQLite
// changes nothing: its column types are affinities, and a column of any of
// them keeps a float exactly as stored.
Change changeColumnType(const QString& table, const Column& column);
// Every row of a working table deleted (rows no program will use again).
Change clearTable(const QString& table);
// Stored amounts made whole fen: each value of the money columns that is
// not is rounded half up (四舍五入) to the fen, as booked money is; a row
// that held money in them and is left with 0 in every one of them is
// deleted (nothing is left in it to pay or receive). Rows whose values are
// whole fen are not touched.
Change roundToFen(const QString& table, const QStringList& columns);

struct UpgradeStep {
    int version = 0;  // the database's version once the step is done
    QList<Change> changes;
};

// The program's steps, oldest first (src/schema/Upgrades.cpp).
const QList<UpgradeStep>& upgradeSteps();
// The version a database has after all of the given steps.
int versionAfter(const QList<UpgradeStep>& steps);
inline int currentVersion() { return versionAfter(upgradeSteps()); }

// ALTER TABLE ... ADD of one column; existing rows get the column's default.
QString addColumnStatement(const QString& table, const Column& column, Engine engine);
// ALTER TABLE ... ALTER COLUMN to the column's type; empty for SQLite.
QString changeColumnTypeStatement(const QString& table, const Column& column, Engine engine);
// CREATE INDEX of the table record's index (named as createStatements names
// it), made only when the database lacks it; empty where the engine has no
// such index (a "contains" index off PostgreSQL).
QString createIndexStatement(const Table& table, const Index& index, Engine engine);

}  // namespace schema

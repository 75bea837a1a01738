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
    enum class Kind { AddColumn, AddIndex, AddTable };
    Kind kind = Kind::AddColumn;
    QString table;
    Column column;  // AddColumn
    Index index;    // AddIndex
};

// Helpers for writing steps compactly. The same change is made in the
// table record, so that new databases have it from the start.
Change addColumn(const QString& table, const Column& column);
Change addIndex(const QString& table, const Index& index);
Change addTable(const QString& table);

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
// CREATE INDEX of the table record's index (named as createStatements names
// it), made only when the database lacks it; empty where the engine has no
// such index (a "contains" index off PostgreSQL).
QString createIndexStatement(const Table& table, const Index& index, Engine engine);

}  // namespace schema

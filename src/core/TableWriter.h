#pragma once
// Writes the rows of one table by their identity, never by position or by a
// key that may repeat, under a condition every update and delete must still
// meet at write time (for example "CK = 0": unreviewed lines only). Failures
// are thrown as DbError; a write that finds no matching row reports 0 rows.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "core/Db.h"

namespace cc {

class TableWriter {
public:
    TableWriter(Db db, schema::Table table, QString condition = {}, QVariantList conditionParams = {});

    const schema::Table& table() const { return table_; }

    // The values of the table's own columns (identity and unknown names left
    // out), numbers as their column's rule takes them (core/ColumnRules.h):
    // a number the rule refuses throws DbError with the column's message, so
    // a grid cell or a bound box never writes one.
    QVariantMap storable(const QVariantMap& values) const;
    // Inserts a row; returns its identity.
    QVariant insert(const QVariantMap& values) const;
    // Rows changed: 0 when the row is gone or no longer meets the condition.
    int update(const QVariant& id, const QVariantMap& values) const;
    int remove(const QVariant& id) const;

private:
    int writeById(const QString& head, QVariantList params, const QVariant& id) const;

    Db db_;
    schema::Table table_;
    QString condition_;
    QVariantList conditionParams_;
};

}  // namespace cc

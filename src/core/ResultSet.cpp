/*
 * Copies an executed query's column names and rows into memory, so that later lookups by row and
 * column name need no database.
 */
#include "core/ResultSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace cc {

ResultSet::ResultSet(QStringList columns, QList<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
    // Without this pos_ stays -1 and field() finds nothing, even with rows present.
    MoveFirst();
}

ResultSet ResultSet::fromQuery(QSqlQuery& query)
{
    QStringList columns;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    QList<QVariantList> rows;
    // Reads on from the query's current position: a row already stepped onto is left out.
    while (query.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << query.value(i);
        rows << row;
    }
    return ResultSet(columns, rows);
}

int ResultSet::columnIndex(const QString& name) const
{
    // Of columns named ID and id, the first wins.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSet::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows_.size())
        return {};
    // A row shorter than the column list gives an invalid QVariant here, where at(c) would be out
    // of range.
    return rows_.at(row).value(c);
}

}  // namespace cc

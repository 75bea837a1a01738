#pragma once
// A read-only result held in memory: the rows a report prints and the
// product rows whose photo is shown. Column names are found with letter case
// ignored (PostgreSQL hands back unquoted names folded to lower case).

#include <QList>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace cc {

class ResultSet {
public:
    ResultSet() = default;
    ResultSet(QStringList columns, QList<QVariantList> rows);
    // Reads every row of an executed query.
    static ResultSet fromQuery(QSqlQuery& query);

    const QStringList& columns() const { return columns_; }
    const QList<QVariantList>& rows() const { return rows_; }
    int RecordCount() const { return int(rows_.size()); }
    // -1 when the result has no such column.
    int columnIndex(const QString& name) const;
    QVariant value(int row, const QString& column) const;

    // The current row (the first after reading), as the photo callers read it.
    bool atEnd() const { return pos_ < 0 || pos_ >= rows_.size(); }
    int position() const { return pos_; }
    void MoveFirst() { pos_ = rows_.isEmpty() ? -1 : 0; }
    QVariant field(const QString& column) const { return atEnd() ? QVariant() : value(pos_, column); }

private:
    QStringList columns_;
    QList<QVariantList> rows_;
    int pos_ = -1;
};

}  // namespace cc

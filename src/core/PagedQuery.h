#pragma once
// The rows of a list read a page at a time: the first page when the list is
// opened, further pages as they are shown, the count only when asked for.
// Rows stored through the list are kept at its end until it is read again.
// Every failure is thrown as DbError to the caller; nothing here shows it.

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "core/Db.h"
#include "core/ListQuery.h"

namespace cc {

class PagedQuery {
public:
    using Row = QVector<QVariant>;
    static constexpr int DefaultPageSize = 100;

    PagedQuery() = default;
    PagedQuery(Db db, ListQuery query, int pageSize = DefaultPageSize);

    const ListQuery& query() const { return query_; }
    const Db& db() const { return db_; }
    int pageSize() const { return pageSize_; }

    // Reads the first page and the columns. Throws DbError.
    void open();
    // The statement of the first page, with its bound values put into params
    // (read elsewhere, on a connection of its own, and handed to openWith).
    QString firstPageSql(QVariantList& params) const;
    // Opens with the first page read elsewhere: the driver's column names
    // and the rows of firstPageSql.
    void openWith(const QStringList& driverNames, const QList<Row>& rows);
    bool isOpen() const { return opened_; }

    // Result columns (the hidden identity not among them), named as the
    // table records spell them.
    const QStringList& columns() const { return columns_; }

    // Rows known now: read so far, or all once the count is known.
    int rowCount() const { return dbRows() + appended_.size(); }
    bool countKnown() const { return dbCount_ >= 0; }
    // While the list's last rows are read but not yet placed by a count,
    // nothing is fetched after the rows read from the start: the count fills
    // the gap between them.
    bool canFetchMore() const { return opened_ && dbCount_ < 0 && tail_.isEmpty(); }

    // ---- the end of a list not yet counted ("▶|")
    struct Tail {
        QVector<Row> rows;  // in the list's order
        int dbRows = 0;     // statement rows known once they are placed
        bool counted = false;
    };
    // Reads the list's last page from its end (the order turned round), no
    // count needed. Throws DbError.
    Tail readTail() const;
    // Places the rows of readTail: after the rows read from the start until
    // the count places them at the end (or at once, when they meet the rows
    // read from the start: the count is known then).
    void placeTail(const Tail& tail);
    // Whether the last rows are read but not yet placed by a count: rows
    // [prefixRows(), dbRows()) are the list's last rows, their row numbers
    // not yet known.
    bool tailLoose() const { return dbCount_ < 0 && !tail_.isEmpty(); }
    // Rows read from the start of the list.
    int prefixRows() const { return fetched_; }
    // The count statement (rows stored through the list left out).
    QString countSql(QVariantList& params) const;
    int appendedCount() const { return appended_.size(); }
    // Reads the next page; returns the rows it added as [first, last]
    // (first > last when none). Throws DbError.
    std::pair<int, int> fetchMore();
    // The rows the next page would add, read (and kept) but not yet counted
    // as known; fetchMore() then adds them without reading. Throws DbError.
    std::pair<int, int> nextRange();
    // The number of rows the statement has now, asked of the database and
    // not yet applied (setDbCount does). Throws DbError.
    int queryCount() const;
    // Exact number of rows (one COUNT, kept until the next open). Throws DbError.
    int count();
    // A stored value; reads its page when needed. Throws DbError (the
    // failed page is then kept empty: it is not read again until reopened).
    QVariant value(int row, int col);
    QVariant rowId(int row);
    // Row of an identity among the rows read so far; -1 when not read.
    int rowOfId(const QVariant& id) const;

    // The list's row of one identity read anew (after a write). Throws DbError.
    Row readRow(const QVariant& id) const;
    // A row stored through the list: shown at its end until the next open.
    void append(const Row& row);
    // The stored row replaces the one read earlier.
    void replace(int row, const Row& stored);
    // A row deleted through the list.
    void removeRow(int row);
    // Forgets the pages read (rows moved); the count stays.
    void dropPages()
    {
        pages_.clear();
        tail_.clear();
    }
    // Sets the number of statement rows (the count arrived, or rows went
    // away elsewhere); a loose tail is placed at the end.
    void setDbCount(int n);
    int dbRows() const { return dbCount_ >= 0 ? dbCount_ : fetched_ + int(tail_.size()); }

private:
    struct Page {
        QVector<Row> rows;
        quint64 used = 0;
    };
    const Page& page(int index);
    QVector<Row> readPage(int index, QStringList* names);
    void takeColumns(const QStringList& driverNames);
    // First row of the tail: where it stands among the statement rows.
    int tailStart() const { return dbCount_ >= 0 ? dbCount_ - int(tail_.size()) : fetched_; }
    QVariantList appendedIds() const;
    void keepPage(int index, Page p);

    Db db_;
    ListQuery query_;
    int pageSize_ = DefaultPageSize;
    bool opened_ = false;
    QStringList columns_;
    bool hasRowId_ = false;
    QHash<int, Page> pages_;
    quint64 useCounter_ = 0;
    int fetched_ = 0;   // statement rows known to exist (a prefix)
    int dbCount_ = -1;  // statement rows in all; -1 until known
    QList<Row> appended_;
    QVector<Row> tail_;  // the list's last rows, read from its end
};

}  // namespace cc

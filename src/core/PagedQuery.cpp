#include "core/PagedQuery.h"

#include <QSqlRecord>

#include <algorithm>

namespace cc {

namespace {
// Pages kept in memory; the rest are read again when shown again.
constexpr int MaxPages = 64;
}  // namespace

PagedQuery::PagedQuery(Db db, ListQuery query, int pageSize)
    : db_(std::move(db)), query_(std::move(query)), pageSize_(pageSize)
{
}

QVariantList PagedQuery::appendedIds() const
{
    QVariantList ids;
    if (hasRowId_)
        for (const Row& r : appended_)
            ids << r.value(columns_.size());
    return ids;
}

QVector<PagedQuery::Row> PagedQuery::readPage(int index, QStringList* names)
{
    QVariantList params;
    // A page in the second half of a counted list is read from the list's
    // end, so the last page of a million rows costs what the first does.
    const int offset = index * pageSize_;
    const int limit = dbCount_ >= 0 ? qMin(pageSize_, dbCount_ - offset) : pageSize_;
    const bool fromEnd = dbCount_ >= 0 && limit > 0 && dbCount_ - offset - limit < offset && query_.hasUniqueOrder();
    const QString sql = fromEnd ? query_.pageSql(db_, dbCount_ - offset - limit, limit, appendedIds(), params, true)
                                : query_.pageSql(db_, offset, pageSize_, appendedIds(), params);
    QSqlQuery q = db_.query(sql, params);
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    if (names) {
        QStringList driverNames;
        for (int i = 0; i < n; ++i)
            driverNames << rec.fieldName(i);
        takeColumns(driverNames);
    }
    QVector<Row> rows;
    rows.reserve(pageSize_);
    while (q.next()) {
        Row& row = rows.emplaceBack(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
    }
    if (fromEnd)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

void PagedQuery::takeColumns(const QStringList& driverNames)
{
    columns_.clear();
    hasRowId_ = !query_.identityColumn().isEmpty();
    for (int i = 0; i < driverNames.size() - (hasRowId_ ? 1 : 0); ++i)
        columns_ << canonicalColumnName(driverNames.at(i));
}

QString PagedQuery::firstPageSql(QVariantList& params) const
{
    return query_.pageSql(db_, 0, pageSize_, {}, params);
}

void PagedQuery::openWith(const QStringList& driverNames, const QList<Row>& rows)
{
    pages_.clear();
    appended_.clear();
    tail_.clear();
    takeColumns(driverNames);
    Page first;
    first.rows = QVector<Row>(rows.begin(), rows.end());
    fetched_ = first.rows.size();
    dbCount_ = fetched_ < pageSize_ ? fetched_ : -1;
    keepPage(0, first);
    opened_ = true;
}

void PagedQuery::open()
{
    opened_ = false;
    pages_.clear();
    appended_.clear();
    tail_.clear();
    columns_.clear();
    fetched_ = 0;
    dbCount_ = -1;
    Page first;
    first.rows = readPage(0, &columns_);  // the columns too
    fetched_ = first.rows.size();
    if (fetched_ < pageSize_)
        dbCount_ = fetched_;
    keepPage(0, first);
    opened_ = true;
}

void PagedQuery::keepPage(int index, Page p)
{
    if (pages_.size() >= MaxPages && !pages_.contains(index)) {
        auto oldest = pages_.end();
        for (auto i = pages_.begin(); i != pages_.end(); ++i)
            if (oldest == pages_.end() || i->used < oldest->used)
                oldest = i;
        if (oldest != pages_.end())
            pages_.erase(oldest);
    }
    p.used = ++useCounter_;
    pages_.insert(index, p);
}

const PagedQuery::Page& PagedQuery::page(int index)
{
    auto it = pages_.find(index);
    if (it != pages_.end()) {
        it->used = ++useCounter_;
        return *it;
    }
    // A page that cannot be read is kept empty, so that painting does not
    // ask again and again; the caller is told once by the exception.
    keepPage(index, Page{});
    Page p;
    p.rows = readPage(index, nullptr);
    keepPage(index, p);
    return pages_[index];
}

std::pair<int, int> PagedQuery::nextRange()
{
    if (!canFetchMore())
        return {0, -1};
    const int index = fetched_ / pageSize_;
    const int end = index * pageSize_ + page(index).rows.size();
    return {fetched_, qMax(end, fetched_) - 1};
}

std::pair<int, int> PagedQuery::fetchMore()
{
    const auto range = nextRange();
    if (!canFetchMore())
        return range;
    const int index = fetched_ / pageSize_;
    if (page(index).rows.size() < pageSize_)
        dbCount_ = range.second + 1;
    fetched_ = range.second + 1;
    return range;
}

QString PagedQuery::countSql(QVariantList& params) const { return query_.countSql(db_, appendedIds(), params); }

int PagedQuery::queryCount() const
{
    QVariantList params;
    const QString sql = countSql(params);
    return db_.scalar(sql, params).toInt();
}

PagedQuery::Tail PagedQuery::readTail() const
{
    Tail t;
    QVariantList params;
    QSqlQuery q = db_.query(query_.pageSql(db_, 0, pageSize_, appendedIds(), params, true), params);
    const int n = q.record().count();
    while (q.next()) {
        Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        t.rows.prepend(row);
    }
    // Where the last rows meet the rows read from the start, the count is
    // known: a short list, or the last row read from the start among them.
    if (t.rows.size() < pageSize_) {
        t.counted = true;
        t.dbRows = t.rows.size();
        return t;
    }
    const int idCol = columns_.size();
    const auto last = pages_.constFind((fetched_ - 1) / pageSize_);
    if (hasRowId_ && fetched_ > 0 && last != pages_.cend()) {
        const QVariant lastId = last->rows.value((fetched_ - 1) % pageSize_).value(idCol);
        for (int i = 0; i < t.rows.size(); ++i)
            if (lastId.isValid() && t.rows.at(i).value(idCol) == lastId) {
                t.rows.remove(0, i + 1);
                t.counted = true;
                t.dbRows = fetched_ + t.rows.size();
                return t;
            }
    }
    t.dbRows = fetched_ + t.rows.size();
    return t;
}

void PagedQuery::placeTail(const Tail& t)
{
    if (t.counted) {
        setDbCount(t.dbRows);
        tail_ = t.rows.mid(qMax(0, int(t.rows.size()) - dbCount_));
    } else {
        tail_ = t.rows;
    }
}

int PagedQuery::count()
{
    if (dbCount_ >= 0 || !opened_)
        return rowCount();
    setDbCount(queryCount());
    return rowCount();
}

void PagedQuery::setDbCount(int n)
{
    if (n < fetched_)
        pages_.clear();  // rows went away on another workstation since the pages were read
    // The last rows read from the end stand at the end now, unless rows went
    // away meanwhile so that they would reach into the rows read from the start.
    if (!tail_.isEmpty() && dbCount_ < 0 && n < fetched_ + tail_.size())
        tail_.clear();
    if (tail_.size() > n)
        tail_.clear();
    fetched_ = dbCount_ = n;
}

QVariant PagedQuery::value(int row, int col)
{
    if (row < 0 || col < 0 || col > columns_.size())
        return {};
    const int inDb = dbRows();
    if (row >= inDb)
        return appended_.value(row - inDb).value(col);
    if (!tail_.isEmpty() && row >= tailStart())
        return tail_.value(row - tailStart()).value(col);
    return page(row / pageSize_).rows.value(row % pageSize_).value(col);
}

QVariant PagedQuery::rowId(int row) { return hasRowId_ ? value(row, columns_.size()) : QVariant(); }

int PagedQuery::rowOfId(const QVariant& id) const
{
    if (!hasRowId_ || !id.isValid())
        return -1;
    const int col = columns_.size();
    for (auto it = pages_.cbegin(); it != pages_.cend(); ++it)
        for (int i = 0; i < it->rows.size(); ++i)
            if (it->rows.at(i).value(col) == id)
                return it.key() * pageSize_ + i;
    for (int i = 0; i < tail_.size(); ++i)
        if (tail_.at(i).value(col) == id)
            return tailStart() + i;
    for (int i = 0; i < appended_.size(); ++i)
        if (appended_.at(i).value(col) == id)
            return dbRows() + i;
    return -1;
}

PagedQuery::Row PagedQuery::readRow(const QVariant& id) const
{
    QVariantList params;
    QSqlQuery q = db_.query(query_.rowSql(db_, id, params), params);
    Row row(columns_.size() + 1);
    if (q.next())
        for (int i = 0; i < row.size(); ++i)
            row[i] = q.value(i);
    else
        row[columns_.size()] = id;
    return row;
}

void PagedQuery::append(const Row& row) { appended_ << row; }

void PagedQuery::replace(int row, const Row& stored)
{
    const int inDb = dbRows();
    if (row >= inDb) {
        if (row - inDb < appended_.size())
            appended_[row - inDb] = stored;
    } else if (!tail_.isEmpty() && row >= tailStart()) {
        tail_[row - tailStart()] = stored;
    } else if (auto p = pages_.find(row / pageSize_); p != pages_.end() && row % pageSize_ < p->rows.size()) {
        p->rows[row % pageSize_] = stored;
    }
}

void PagedQuery::removeRow(int row)
{
    const int inDb = dbRows();
    if (row >= inDb) {
        appended_.removeAt(row - inDb);
        return;
    }
    // The rows after it move up by one: the pages are read again. The last
    // rows read from the end stay the last ones.
    if (!tail_.isEmpty() && row >= tailStart()) {
        tail_.remove(row - tailStart());
        if (dbCount_ < 0)
            return;
    }
    if (dbCount_ >= 0)
        --dbCount_;
    --fetched_;
    pages_.clear();
}

}  // namespace cc

#include "datacontrols/RecordSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTextEdit>

#include "datacontrols/MessageBox.h"
#include "core/Numbers.h"
#include "core/SharedState.h"

namespace cc {

const QString RecordSource::StaleRowMessage =
    QStringLiteral("此记录已被其他用户修改、审核或删除，本次修改未能保存，列表已重新读取！");

namespace {

// Pages kept in memory; the rest are read again when shown again.
constexpr int MaxPages = 64;

// Position of the statement's own top-level ORDER BY, -1 when it has none.
int topLevelOrderBy(const QString& sql)
{
    static const QRegularExpression orderBy(QStringLiteral("\\Gorder\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    QChar quote;
    int found = -1;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('['))
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (c == QLatin1Char('o') || c == QLatin1Char('O')) &&
                 (i == 0 || !sql.at(i - 1).isLetterOrNumber()) && orderBy.match(sql, i).hasMatch())
            found = i;
    }
    return found;
}

// Whether the statement's select list carries the column (or is "*").
bool selectsColumn(const QString& sql, const QString& column)
{
    static const QRegularExpression list(QStringLiteral("^\\s*select\\s+(.*?)\\s+from\\s"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString selected = list.match(sql).captured(1);
    if (selected.contains(QLatin1Char('*')))
        return true;
    const QRegularExpression word(QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(column) +
                                      QStringLiteral("($|[^\\w])"),
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(selected).hasMatch();
}

// Whether the statement's own order is the row identity alone ("id", "q.id DESC").
bool ordersByIdentityOnly(const QString& order, const QString& identity)
{
    const QRegularExpression byId(QStringLiteral("^(\\w+\\.)?[\"\\[]?") + QRegularExpression::escape(identity) +
                                      QStringLiteral("[\"\\]]?(\\s+(asc|desc))?$"),
                                  QRegularExpression::CaseInsensitiveOption);
    return byId.match(order.trimmed()).hasMatch();
}

}  // namespace

RecordSource::RecordSource(QObject* parent) : QObject(parent), staleMessage_(StaleRowMessage) {}

RecordSource::~RecordSource() = default;

void RecordSource::setDb(const Db& db) { db_ = db; }

Db RecordSource::db() const { return connection(); }

Db RecordSource::connection() const
{
    return db_ ? *db_ : Db::forConnStr(modMain::DbSettings.ConnStr);
}

void RecordSource::setTable(const QString& table)
{
    const schema::Table* t = schema::findTable(table);
    Q_ASSERT_X(t, "RecordSource::setTable", "unknown table");
    if (t)
        table_ = *t;
}

void RecordSource::setTable(const schema::Table& record) { table_ = record; }

// ---------------------------------------------------------------- statement

bool RecordSource::open(const QString& select, const QVariantList& params)
{
    if (!leaveCurrent())
        return false;
    select_ = select;
    params_ = params;
    return runOpen(false);
}

bool RecordSource::requery()
{
    if (!isOpen())
        return false;
    if (!leaveCurrent())
        return false;
    return runOpen(true);
}

void RecordSource::clear()
{
    emit aboutToReset();
    select_.clear();
    params_.clear();
    columns_.clear();
    types_.clear();
    idColumn_ = -1;
    dropPages();
    appended_.clear();
    fetched_ = 0;
    dbCount_ = 0;
    current_ = -1;
    adding_ = false;
    buffer_.clear();
    emit wasReset();
    fillBoxes();
    emit currentChanged(current_);
}

bool RecordSource::runOpen(bool keepPosition)
{
    const int oldRow = current_;
    emit aboutToReset();
    dropPages();
    appended_.clear();
    columns_.clear();
    types_.clear();
    idColumn_ = -1;
    fetched_ = 0;
    dbCount_ = -1;
    adding_ = false;
    buffer_.clear();
    current_ = -1;

    const int at = topLevelOrderBy(select_);
    inner_ = at < 0 ? select_ : select_.left(at).trimmed();
    order_ = at < 0 ? QString() : select_.mid(at).section(QRegularExpression(QStringLiteral("\\s+")), 2).trimmed();

    bool ok = true;
    try {
        QVariantList params;
        const QString sql = pagedSql(params, 0, PageSize);
        QSqlQuery q = connection().query(sql, params);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            columns_ << columnSpelling(rec.fieldName(i));
        if (table_)
            idColumn_ = columnIndex(table_->identityColumn());
        for (int i = 0; i < columns_.size(); ++i)
            types_ << lookUpType(i);
        Page first;
        while (q.next()) {
            QVector<QVariant> row(rec.count());
            for (int i = 0; i < rec.count(); ++i)
                row[i] = q.value(i);
            first.rows << row;
        }
        fetched_ = first.rows.size();
        if (fetched_ < PageSize)
            dbCount_ = fetched_;
        first.used = ++useCounter_;
        pages_.insert(0, first);
    } catch (const DbError& e) {
        ok = false;
        dropPages();
        columns_.clear();
        fetched_ = 0;
        dbCount_ = 0;
        emit wasReset();
        report(e, QStringLiteral("打开记录集错误"));
    }
    if (ok) {
        emit wasReset();
        if (keepPosition && oldRow >= 0) {
            if (oldRow >= rowCount() && canFetchMore())
                count();
            current_ = qMin(oldRow, rowCount() - 1);
        } else {
            current_ = rowCount() > 0 ? 0 : -1;
        }
    }
    fillBoxes();
    emit currentChanged(current_);
    return ok;
}

QString RecordSource::baseFilter(QVariantList& params) const
{
    if (appended_.isEmpty() || !table_)
        return {};
    // Rows stored in this window stay at the end of the list until the next
    // requery, as they were shown when stored.
    QStringList marks;
    for (const QVector<QVariant>& row : appended_) {
        marks << QStringLiteral("?");
        params << row.value(idColumn_);
    }
    return QStringLiteral(" WHERE q.%1 NOT IN (%2)")
        .arg(connection().id(table_->identityColumn()), marks.join(QLatin1Char(',')));
}

QString RecordSource::pagedSql(QVariantList& params, int offset, int limit) const
{
    const Db db = connection();
    params = params_;
    QString sql = QStringLiteral("SELECT * FROM (") + inner_ + QStringLiteral(") q") + baseFilter(params);
    // Pages must line up: an unordered statement is read in the order of its
    // row identity (an order the database may return anyway), and rows that
    // share their sort key (customers of one code...) are ordered among
    // themselves by it too, or a database free to return such rows in any
    // order shows one twice and skips another when the list is scrolled.
    QString order = order_;
    if (table_ && selectsColumn(inner_, table_->identityColumn())) {
        const QString byId = QStringLiteral("q.") + db.id(table_->identityColumn());
        if (order.isEmpty())
            order = byId;
        else if (!ordersByIdentityOnly(order, table_->identityColumn()))
            order += QStringLiteral(", ") + byId;
    }
    if (db.engine() == Engine::SqlServer) {
        sql += QStringLiteral(" ORDER BY ") + (order.isEmpty() ? QStringLiteral("(SELECT NULL)") : order);
        sql += QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(limit);
    } else {
        if (!order.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + order;
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    }
    return sql;
}

void RecordSource::dropPages()
{
    pages_.clear();
}

const RecordSource::Page* RecordSource::page(int index)
{
    auto it = pages_.find(index);
    if (it != pages_.end()) {
        it->used = ++useCounter_;
        return &*it;
    }
    Page p;
    try {
        QVariantList params;
        QSqlQuery q = connection().query(pagedSql(params, index * PageSize, PageSize), params);
        const int n = columns_.size();
        while (q.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = q.value(i);
            p.rows << row;
        }
    } catch (const DbError& e) {
        // Kept empty so that painting does not ask again and again.
        qWarning("record source: page %d not read: %s", index, e.what());
    }
    if (pages_.size() >= MaxPages) {
        const int keep = current_ >= 0 ? current_ / PageSize : -1;
        auto oldest = pages_.end();
        for (auto i = pages_.begin(); i != pages_.end(); ++i)
            if (i.key() != keep && (oldest == pages_.end() || i->used < oldest->used))
                oldest = i;
        if (oldest != pages_.end())
            pages_.erase(oldest);
    }
    p.used = ++useCounter_;
    return &*pages_.insert(index, p);
}

// ---------------------------------------------------------------- columns

int RecordSource::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const schema::Column* RecordSource::columnRecord(int col) const
{
    if (!table_ || col < 0 || col >= columns_.size())
        return nullptr;
    return table_->column(columns_.at(col));
}

schema::ColType RecordSource::columnType(int col) const
{
    return types_.value(col, schema::ColType::Text);
}

schema::ColType RecordSource::lookUpType(int col) const
{
    if (const schema::Column* c = columnRecord(col))
        return c->type;
    // A list over a table other than the written one still shows its yes/no
    // and number columns as the table records say.
    const QString name = columns_.value(col);
    for (const schema::Table& t : schema::allTables())
        if (const schema::Column* c = t.column(name))
            return c->type;
    return schema::ColType::Text;
}

QString RecordSource::columnSpelling(const QString& field) const
{
    if (table_)
        if (const schema::Column* c = table_->column(field))
            return c->name;
    return canonicalColumnName(field);
}

// ---------------------------------------------------------------- rows

int RecordSource::dbRows() const { return dbCount_ >= 0 ? dbCount_ : fetched_; }

int RecordSource::rowCount() const { return dbRows() + appended_.size(); }

bool RecordSource::canFetchMore() const { return isOpen() && dbCount_ < 0; }

void RecordSource::fetchMore()
{
    if (!canFetchMore())
        return;
    const int index = fetched_ / PageSize;
    const int got = page(index)->rows.size();
    const int end = index * PageSize + got;
    if (got < PageSize) {
        if (end > fetched_) {
            emit aboutToInsertRows(fetched_, end - 1);
            fetched_ = dbCount_ = end;
            emit rowsInserted();
        } else {
            dbCount_ = fetched_;
        }
        return;
    }
    emit aboutToInsertRows(fetched_, end - 1);
    fetched_ = end;
    emit rowsInserted();
}

int RecordSource::count()
{
    if (dbCount_ >= 0 || !isOpen())
        return rowCount();
    int n = fetched_;
    try {
        QVariantList params = params_;
        const QString sql =
            QStringLiteral("SELECT COUNT(*) FROM (") + inner_ + QStringLiteral(") q") + baseFilter(params);
        n = connection().scalar(sql, params).toInt();
    } catch (const DbError& e) {
        report(e, QStringLiteral("打开记录集错误"));
    }
    if (n > fetched_) {
        emit aboutToInsertRows(fetched_, n - 1);
        fetched_ = dbCount_ = n;
        emit rowsInserted();
    } else {
        // Rows went away on another workstation since the pages were read.
        emit aboutToReset();
        dropPages();
        fetched_ = dbCount_ = n;
        emit wasReset();
        if (current_ >= rowCount())
            setCurrentQuietly(rowCount() - 1);
    }
    return rowCount();
}

bool RecordSource::isEmpty()
{
    if (rowCount() == 0 && canFetchMore())
        fetchMore();
    return rowCount() == 0;
}

QVariant RecordSource::value(int row, int col)
{
    if (row < 0 || col < 0 || col >= columns_.size())
        return {};
    const int inDb = dbRows();
    if (row >= inDb)
        return appended_.value(row - inDb).value(col);
    return page(row / PageSize)->rows.value(row % PageSize).value(col);
}

QVariant RecordSource::value(int row, const QString& column) { return value(row, columnIndex(column)); }

QVariant RecordSource::rowId(int row) { return value(row, idColumn_); }

int RecordSource::rowOfId(const QVariant& id) const
{
    if (idColumn_ < 0 || !id.isValid())
        return -1;
    for (auto it = pages_.cbegin(); it != pages_.cend(); ++it)
        for (int i = 0; i < it->rows.size(); ++i)
            if (it->rows.at(i).value(idColumn_) == id)
                return it.key() * PageSize + i;
    for (int i = 0; i < appended_.size(); ++i)
        if (appended_.at(i).value(idColumn_) == id)
            return dbRows() + i;
    return -1;
}

QVector<QVariant> RecordSource::readTableRow(const QVariant& id)
{
    QVector<QVariant> row(columns_.size());
    const Db db = connection();
    const QVariantMap stored =
        db.firstRow(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(db.id(table_->name), db.id(table_->identityColumn())),
                    {id});
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const int col = columnIndex(it.key());
        if (col >= 0)
            row[col] = it.value();
    }
    return row;
}

// ---------------------------------------------------------------- current row

void RecordSource::setCurrentQuietly(int row)
{
    current_ = row;
    fillBoxes();
    emit currentChanged(current_);
}

bool RecordSource::setCurrentRow(int row)
{
    if (row == current_ && !adding_)
        return true;
    if (row >= rowCount() && canFetchMore())
        count();
    if (row < 0 || row >= rowCount())
        return false;
    if (!leaveCurrent()) {
        emit currentChanged(current_);  // the grid goes back to the row being edited
        return false;
    }
    if (row >= rowCount())
        row = rowCount() - 1;
    setCurrentQuietly(row);
    return true;
}

bool RecordSource::moveFirst() { return !isEmpty() && setCurrentRow(0); }

bool RecordSource::moveLast()
{
    count();
    return rowCount() > 0 && setCurrentRow(rowCount() - 1);
}

bool RecordSource::moveNext()
{
    const int from = adding_ ? beforeAdd_ : current_;
    if (from + 1 >= rowCount() && canFetchMore())
        fetchMore();
    return from + 1 < rowCount() && setCurrentRow(from + 1);
}

bool RecordSource::movePrevious()
{
    const int from = adding_ ? beforeAdd_ : current_;
    return from > 0 && setCurrentRow(from - 1);
}

QVariant RecordSource::value(const QString& column)
{
    for (auto it = buffer_.cbegin(); it != buffer_.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    if (adding_ || current_ < 0)
        return {};
    return value(current_, column);
}

QVariant RecordSource::currentId() { return adding_ ? QVariant() : rowId(current_); }

bool RecordSource::leaveCurrent()
{
    if (!adding_ && buffer_.isEmpty())
        return true;
    const LeaveAction action = leaveRule_ ? leaveRule_(*this) : LeaveAction::Store;
    switch (action) {
    case LeaveAction::Store: return store();
    case LeaveAction::Discard: cancel(); return true;
    case LeaveAction::Stay: return false;
    }
    return false;
}

// ---------------------------------------------------------------- editing

void RecordSource::setValue(const QString& column, const QVariant& value)
{
    if (!adding_ && current_ < 0)
        return;  // nothing to write into: an empty list
    QString name = column;
    if (table_)
        if (const schema::Column* c = table_->column(column))
            name = c->name;
    buffer_.insert(name, value);
}

void RecordSource::addNew()
{
    if (!leaveCurrent())
        return;
    beforeAdd_ = current_;
    adding_ = true;
    buffer_.clear();
    current_ = -1;
    fillBoxes();
    emit currentChanged(current_);
}

bool RecordSource::store()
{
    if (!adding_ && buffer_.isEmpty())
        return true;
    if (!table_) {
        report(DbError(QStringLiteral("这个列表不能保存修改")), {});
        return false;
    }
    QVariantMap values;
    for (auto it = buffer_.cbegin(); it != buffer_.cend(); ++it) {
        const schema::Column* c = table_->column(it.key());
        if (c && c->type != schema::ColType::Identity)
            values.insert(c->name, it.value());
    }
    const Db db = connection();
    try {
        if (adding_) {
            count();  // the new row goes after every row of the statement
            const QVariant id = db.insert(*table_, values);
            const QVector<QVariant> row = readTableRow(id);
            const int at = rowCount();
            emit aboutToInsertRows(at, at);
            appended_ << row;
            emit rowsInserted();
            adding_ = false;
            buffer_.clear();
            setCurrentQuietly(at);
            return true;
        }
        const QVariant id = currentId();
        if (values.isEmpty()) {
            buffer_.clear();
            return true;
        }
        QStringList sets;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            sets << db.id(it.key()) + QStringLiteral(" = ?");
            params << it.value();
        }
        const QString head = QStringLiteral("UPDATE %1 SET %2").arg(db.id(table_->name), sets.join(QStringLiteral(", ")));
        if (writeById(head, params, id) == 0) {
            refuse();
            return false;
        }
        keepStoredRow(current_, id);
        buffer_.clear();
        emit rowChanged(current_);
        fillBoxes();
        return true;
    } catch (const DbError& e) {
        report(e, {});
        return false;
    }
}

void RecordSource::cancel()
{
    buffer_.clear();
    if (adding_) {
        adding_ = false;
        current_ = qMin(beforeAdd_, rowCount() - 1);
    }
    fillBoxes();
    emit currentChanged(current_);
}

bool RecordSource::remove()
{
    if (adding_) {
        cancel();
        return true;
    }
    if (current_ < 0 || !table_)
        return false;
    const Db db = connection();
    const QVariant id = currentId();
    try {
        if (writeById(QStringLiteral("DELETE FROM ") + db.id(table_->name), {}, id) == 0) {
            refuse();
            return false;
        }
    } catch (const DbError& e) {
        report(e, {});
        return false;
    }
    const int row = current_;
    emit aboutToRemoveRow(row);
    const int inDb = dbRows();
    if (row >= inDb) {
        appended_.removeAt(row - inDb);
    } else {
        // The rows after it move up by one: the pages are read again.
        if (dbCount_ >= 0)
            --dbCount_;
        --fetched_;
        dropPages();
    }
    buffer_.clear();
    emit rowRemoved();
    // The last line read so far was deleted: the line after it is read, so
    // that it, and not the one before, becomes current.
    if (row >= rowCount() && canFetchMore())
        fetchMore();
    setCurrentQuietly(rowCount() == 0 ? -1 : qMin(row, rowCount() - 1));
    return true;
}

int RecordSource::writeById(const QString& head, QVariantList params, const QVariant& id)
{
    if (!id.isValid())
        return 0;
    const Db db = connection();
    QString sql = head + QStringLiteral(" WHERE %1 = ?").arg(db.id(table_->identityColumn()));
    params << id;
    if (!condition_.isEmpty()) {
        sql += QStringLiteral(" AND (") + condition_ + QLatin1Char(')');
        params += conditionParams_;
    }
    return db.exec(sql, params);
}

void RecordSource::keepStoredRow(int row, const QVariant& id)
{
    const QVector<QVariant> stored = readTableRow(id);
    const int inDb = dbRows();
    if (row >= inDb)
        appended_[row - inDb] = stored;
    else if (auto p = pages_.find(row / PageSize); p != pages_.end() && row % PageSize < p->rows.size())
        p->rows[row % PageSize] = stored;
}

void RecordSource::setWriteCondition(const QString& sqlCondition, const QVariantList& params)
{
    condition_ = sqlCondition;
    conditionParams_ = params;
}

bool RecordSource::isProtectedColumn(const QString& column)
{
    static const QStringList names{QStringLiteral("CK"), QStringLiteral("审核人"), QStringLiteral("是否开单"),
                                   QStringLiteral("凭证号")};
    return names.contains(column, Qt::CaseInsensitive);
}

RecordSource::WriteResult RecordSource::writeCell(int row, const QString& column, const QVariant& value)
{
    const int col = columnIndex(column);
    const schema::Column* c = columnRecord(col);
    if (!c || c->type == schema::ColType::Identity || isProtectedColumn(c->name) || row < 0 || row >= rowCount())
        return WriteResult::Failed;
    const QVariant id = rowId(row);
    const Db db = connection();
    try {
        const QString head = QStringLiteral("UPDATE %1 SET %2 = ?").arg(db.id(table_->name), db.id(c->name));
        int written = 0;
        db.transaction([&] {
            written = writeById(head, {value}, id);
            if (written != 0 && afterCellWrite_)
                afterCellWrite_(db, id);
        });
        if (written == 0) {
            refuse();
            return WriteResult::Refused;
        }
        keepStoredRow(row, id);
    } catch (const DbError& e) {
        report(e, {});
        return WriteResult::Failed;
    }
    emit rowChanged(row);
    if (row == current_)
        fillBoxes();
    return WriteResult::Written;
}

void RecordSource::refuse()
{
    // What was typed cannot go into a row that changed meanwhile.
    buffer_.clear();
    adding_ = false;
    msg::box(messageParent_, staleMessage_, msg::Icon::Exclamation);
    runOpen(true);
}

void RecordSource::report(const DbError& e, const QString& caption) const
{
    msg::critical(messageParent_, e.boxText(), caption);
}

// ---------------------------------------------------------------- values as text

QVariant RecordSource::fromText(const QString& text, schema::ColType type)
{
    const QString t = text.trimmed();
    switch (type) {
    case schema::ColType::Integer:
    case schema::ColType::YesNo:
        if (t.isEmpty())
            return {};
        if (t == QStringLiteral("是"))
            return 1;
        if (t == QStringLiteral("否"))
            return 0;
        return qlonglong(qRound64(num::val(t)));
    case schema::ColType::Float:
        if (t.isEmpty())
            return {};
        return num::val(t);
    case schema::ColType::Date:
    case schema::ColType::DateTime: {
        if (t.isEmpty())
            return {};
        // A date column keeps the date alone, so that "2013/4/5" typed into
        // a list is stored as the date and not as the text typed.
        const auto typed = [type](const QDateTime& d) {
            return type == schema::ColType::Date ? QVariant(d.date()) : QVariant(d);
        };
        for (const QString& f : {QStringLiteral("yyyy-M-d H:m:s"), QStringLiteral("yyyy-M-d"),
                                 QStringLiteral("yyyy/M/d H:m:s"), QStringLiteral("yyyy/M/d")}) {
            const QDateTime d = QDateTime::fromString(t, f);
            if (d.isValid())
                return typed(d);
        }
        const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
        return iso.isValid() ? typed(iso) : QVariant(t);
    }
    default:
        return text;
    }
}

QString RecordSource::toText(const QVariant& value, schema::ColType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (type == schema::ColType::Float) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok && value.typeId() != QMetaType::QString)
            return num::show(d);
    }
    // A database that keeps dates as text hands them back as written
    // ("2013-04-05T10:30:00.000"): shown like a date read as one.
    const bool dateColumn = type == schema::ColType::Date || type == schema::ColType::DateTime;
    if (dateColumn && value.typeId() == QMetaType::QString) {
        const QDateTime d = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
        if (d.isValid())
            return toText(d, type);
    }
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime d = value.toDateTime();
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                        : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

// ---------------------------------------------------------------- bound boxes

namespace {
schema::ColType typeIn(const std::optional<schema::Table>& table, const QString& column)
{
    if (table)
        if (const schema::Column* c = table->column(column))
            return c->type;
    return schema::ColType::Text;
}
}  // namespace

void RecordSource::addBinding(QWidget* box, const QString& column)
{
    bindings_ << Binding{box, column};
    fillBoxes();
}

void RecordSource::typed(const QString& column, const QString& text)
{
    boxChanged(column, fromText(text, typeIn(table_, column)));
}

void RecordSource::bind(QLineEdit* box, const QString& column)
{
    connect(box, &QLineEdit::textChanged, this, [this, column](const QString& t) { typed(column, t); });
    addBinding(box, column);
}

void RecordSource::bind(QPlainTextEdit* box, const QString& column)
{
    connect(box, &QPlainTextEdit::textChanged, this, [this, box, column] { typed(column, box->toPlainText()); });
    addBinding(box, column);
}

void RecordSource::bind(QTextEdit* box, const QString& column)
{
    connect(box, &QTextEdit::textChanged, this, [this, box, column] { typed(column, box->toPlainText()); });
    addBinding(box, column);
}

void RecordSource::bind(QComboBox* box, const QString& column)
{
    connect(box, &QComboBox::currentTextChanged, this, [this, column](const QString& t) { typed(column, t); });
    addBinding(box, column);
}

void RecordSource::bind(QCheckBox* box, const QString& column)
{
    connect(box, &QCheckBox::toggled, this, [this, column](bool on) { boxChanged(column, on ? 1 : 0); });
    addBinding(box, column);
}

void RecordSource::unbindAll()
{
    for (const Binding& b : std::as_const(bindings_))
        if (b.box)
            disconnect(b.box, nullptr, this, nullptr);
    bindings_.clear();
}

void RecordSource::refreshBoxes() { fillBoxes(); }

void RecordSource::boxChanged(const QString& column, const QVariant& value)
{
    if (!filling_)
        setValue(column, value);
}

void RecordSource::fillBoxes()
{
    filling_ = true;
    for (const Binding& b : std::as_const(bindings_)) {
        if (!b.box)
            continue;
        const QVariant v = value(b.column);
        const QString text = toText(v, typeIn(table_, b.column));
        if (auto* e = qobject_cast<QLineEdit*>(b.box)) {
            e->setText(text);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(b.box)) {
            p->setPlainText(text);
        } else if (auto* t = qobject_cast<QTextEdit*>(b.box)) {
            t->setPlainText(text);
        } else if (auto* c = qobject_cast<QCheckBox*>(b.box)) {
            c->setChecked(v.toInt() != 0);
        } else if (auto* c = qobject_cast<QComboBox*>(b.box)) {
            if (c->isEditable())
                c->setEditText(text);
            else
                c->setCurrentIndex(c->findText(text));
        }
    }
    filling_ = false;
}

}  // namespace cc

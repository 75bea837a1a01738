#include "datacontrols/RecordSource.h"

#include <QCloseEvent>
#include <QWidget>
#include <QMetaMethod>
#include <QTimer>

#include "core/Outcome.h"
#include "core/Values.h"
#include "datacontrols/BoxBinder.h"
#include "datacontrols/MessageBox.h"

namespace cc {

const QString RecordSource::StaleRowMessage =
    QStringLiteral("此记录已被其他用户修改、审核或删除，本次修改未能保存，列表已重新读取！");
const QString RecordSource::LeaveQuestion = QStringLiteral("离开前要对所修改的项目进行保存吗？");

RecordSource::RecordSource(QObject* parent)
    : QObject(parent), staleMessage_(StaleRowMessage),
      boxes_(new BoxBinder(
          this, [this](const QString& c) { return value(c); },
          [this](const QString& c, const QVariant& v) { setValue(c, v); },
          [this](const QString& c) { return typeOf(c); }))
{
}

RecordSource::~RecordSource() = default;

void RecordSource::setDb(const Db& db) { db_ = db; }

Db RecordSource::db() const { return db_; }

void RecordSource::setTable(const QString& table)
{
    const schema::Table* t = schema::findTable(table);
    Q_ASSERT_X(t, "RecordSource::setTable", "unknown table");
    if (t)
        table_ = *t;
}

void RecordSource::setTable(const schema::Table& record) { table_ = record; }

TableWriter RecordSource::writer() const
{
    return TableWriter(db_, *table_, condition_, conditionParams_);
}

// ---------------------------------------------------------------- list query

ListQuery RecordSource::identified(const ListQuery& query) const
{
    ListQuery q = query;
    // A list over the written table under an alias is told apart by the
    // table's own identity.
    if (q.identity.isEmpty() && table_ && q.table.compare(table_->name, Qt::CaseInsensitive) == 0)
        q.identity = (q.alias.isEmpty() ? QString() : q.alias + QLatin1Char('.')) + table_->identityColumn();
    return q;
}

bool RecordSource::open(const ListQuery& query)
{
    if (!leaveCurrent())
        return false;
    query_ = identified(query);
    return runOpen(false);
}

void RecordSource::openLater(const ListQuery& query, std::function<void()> opened)
{
    const Db db = db_;
    if (!BackgroundRead::available(db)) {
        if (open(query) && opened)
            opened();
        return;
    }
    if (!leaveCurrent())
        return;
    const ListQuery list = identified(query);
    const quint64 mine = ++*reading_;
    awaited_ = mine;
    countAsked_ = false;
    QVariantList params;
    const QString sql = PagedQuery(db, list, PageSize).firstPageSql(params);
    const auto reading = reading_;
    BackgroundRead::start(
        db, sql, params, this,
        [this, mine, list, opened = std::move(opened)](const BackgroundRead::Result& page) {
            if (*reading_ != mine)
                return;  // overtaken: never shown
            awaited_ = 0;
            if (!leaveCurrent())
                return;
            query_ = list;
            // A failed read is read again here, where its failure is told as any other.
            if (!runOpen(false, page.ok ? &page : nullptr))
                return;
            if (opened)
                opened();
        },
        [reading, mine] { return *reading == mine; });
}

void RecordSource::startedReading()
{
    ++*reading_;
    awaited_ = 0;
    countAsked_ = false;
}

bool RecordSource::requery()
{
    if (!isOpen())
        return false;
    if (!leaveCurrent())
        return false;
    return runOpen(true);
}

QString RecordSource::statement() const
{
    if (!isOpen())
        return {};
    QVariantList params;
    return query_.selectSql(db_, params);
}

void RecordSource::clear()
{
    startedReading();
    emit aboutToReset();
    query_ = {};
    rows_ = {};
    columns_.clear();
    types_.clear();
    current_ = -1;
    adding_ = false;
    buffer_.clear();
    emit wasReset();
    fillBoxes();
    emit currentChanged(current_);
}

bool RecordSource::runOpen(bool keepPosition, const BackgroundRead::Result* firstPage)
{
    startedReading();
    const int oldRow = current_;
    emit aboutToReset();
    columns_.clear();
    types_.clear();
    adding_ = false;
    buffer_.clear();
    current_ = -1;
    loadReported_ = false;
    bool ok = true;
    try {
        // The rows read before are freed once the new list is shown, not
        // while the user waits for it.
        auto old = std::make_shared<PagedQuery>(std::move(rows_));
        QTimer::singleShot(0, this, [old] {});
        rows_ = PagedQuery(db_, query_, PageSize);
        if (firstPage)
            rows_.openWith(firstPage->names, firstPage->rows);
        else
            rows_.open();
        for (const QString& name : rows_.columns())
            columns_ << columnSpelling(name);
        for (int i = 0; i < columns_.size(); ++i)
            types_ << lookUpType(i);
    } catch (const DbError& e) {
        ok = false;
        rows_ = {};
        columns_.clear();
        types_.clear();
        emit wasReset();
        fillBoxes();
        emit currentChanged(current_);
        if (db_.inTransaction())
            throw;
        msg::dbError(messageParent_, e, QStringLiteral("打开记录集错误"));
        return false;
    }
    emit wasReset();
    if (keepPosition && oldRow >= 0) {
        if (oldRow >= rowCount() && canFetchMore())
            count();
        current_ = qMin(oldRow, rowCount() - 1);
    } else {
        current_ = rowCount() > 0 ? 0 : -1;
    }
    fillBoxes();
    emit currentChanged(current_);
    return ok;
}

void RecordSource::pageFailed(const DbError& e)
{
    if (loadReported_)
        return;
    loadReported_ = true;
    if (isSignalConnected(QMetaMethod::fromSignal(&RecordSource::loadFailed))) {
        emit loadFailed(e);
        return;
    }
    // No grid shows this list: the window is told itself, once the event at
    // hand (painting, a transaction's body) is over.
    QTimer::singleShot(0, this, [this, e] { msg::dbError(messageParent_, e, QStringLiteral("打开记录集错误")); });
}

template <class Read>
bool RecordSource::paged(Read&& read)
{
    try {
        read();
        return true;
    } catch (const DbError& e) {
        pageFailed(e);
        return false;
    }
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
    const schema::Column* c = schema::findColumn(columns_.value(col));
    return c ? c->type : schema::ColType::Text;
}

schema::ColType RecordSource::typeOf(const QString& column) const
{
    if (table_)
        if (const schema::Column* c = table_->column(column))
            return c->type;
    return schema::ColType::Text;
}

QString RecordSource::columnSpelling(const QString& field) const
{
    if (table_)
        if (const schema::Column* c = table_->column(field))
            return c->name;
    return field;
}

// ---------------------------------------------------------------- rows

int RecordSource::rowCount() const { return rows_.rowCount(); }

bool RecordSource::canFetchMore() const { return rows_.canFetchMore(); }

void RecordSource::fetchMore()
{
    if (!canFetchMore())
        return;
    const bool read = paged([this] {
        const auto [first, last] = rows_.nextRange();
        if (last >= first)
            emit aboutToInsertRows(first, last);
        rows_.fetchMore();
        if (last >= first)
            rowsArrived(first, last);
    });
    if (!read)
        rows_.setDbCount(rows_.dbRows());  // no further rows are asked for until read again
}

int RecordSource::count()
{
    if (rows_.countKnown() || !isOpen())
        return rowCount();
    int n = 0;
    if (!paged([&] { n = rows_.queryCount(); }))
        return rowCount();
    applyCount(n);
    return rowCount();
}

void RecordSource::countLater(std::function<void()> done)
{
    if (countKnown() || !isOpen()) {
        if (done)
            done();
        return;
    }
    const Db db = db_;
    QVariantList params;
    const QString sql = rows_.countSql(params);
    const quint64 mine = *reading_;
    const quint64 changes = changes_;
    const auto reading = reading_;
    countAsked_ = true;
    BackgroundRead::start(
        db, sql, params, this,
        [this, mine, changes, done = std::move(done)](const BackgroundRead::Result& r) {
            if (*reading_ != mine)
                return;  // the list was read anew meanwhile
            countAsked_ = false;
            if (!countKnown()) {
                // Rows stored or deleted through the list meanwhile may or
                // may not be in the count read elsewhere: counted here then.
                if (r.ok && changes == changes_)
                    applyCount(r.first().toInt());
                else
                    count();
            }
            if (done)
                done();
        },
        [reading, mine] { return *reading == mine; });
}

void RecordSource::readTail()
{
    const int before = rows_.dbRows();
    PagedQuery::Tail tail;
    if (!paged([&] { tail = rows_.readTail(); }))
        return;
    if (tail.dbRows > before) {
        emit aboutToInsertRows(before, tail.dbRows - 1);
        rows_.placeTail(tail);
        rowsArrived(before, tail.dbRows - 1);
    } else if (tail.dbRows == before) {
        rows_.placeTail(tail);
    } else {
        // Rows went away on another workstation since the pages were read.
        emit aboutToReset();
        rows_.placeTail(tail);
        emit wasReset();
        if (current_ >= rowCount())
            setCurrentQuietly(rowCount() - 1);
    }
    if (rows_.tailLoose() && !countAsked_)
        countLater();
}

void RecordSource::applyCount(int n)
{
    const int known = rows_.dbRows();
    // Rows not yet read come after the rows read from the start, before the
    // last rows read from the end.
    const int at = rows_.tailLoose() ? rows_.prefixRows() : known;
    if (n > known) {
        emit aboutToInsertRows(at, at + n - known - 1);
        rows_.setDbCount(n);
        rowsArrived(at, at + n - known - 1);
    } else if (n == known && rows_.tailLoose()) {
        rows_.setDbCount(n);  // the last rows meet the rows read from the start
    } else {
        // Rows went away on another workstation since the pages were read.
        emit aboutToReset();
        rows_.setDbCount(n);
        rows_.dropPages();
        emit wasReset();
        if (current_ >= rowCount())
            setCurrentQuietly(rowCount() - 1);
    }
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
    QVariant v;
    paged([&] { v = rows_.value(row, col); });
    return v;
}

QVariant RecordSource::value(int row, const QString& column) { return value(row, columnIndex(column)); }

QVariant RecordSource::rowId(int row)
{
    QVariant id;
    paged([&] { id = rows_.rowId(row); });
    return id;
}

PagedQuery::Row RecordSource::readRow(const QVariant& id) { return rows_.readRow(id); }

bool RecordSource::showWritten(const QVariantList& ids, const QVariantMap& values)
{
    if (canFetchMore())
        return false;
    QList<int> rows;
    for (const QVariant& id : ids) {
        const int row = rowOfId(id);
        if (row < 0)
            return false;
        rows << row;
    }
    QList<std::pair<int, QVariant>> cells;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (const int col = columnIndex(it.key()); col >= 0)
            cells << std::pair{col, it.value()};
    const bool read = paged([&] {
        for (int row : rows) {
            PagedQuery::Row r(columns_.size() + 1);
            for (int col = 0; col < r.size() - 1; ++col)
                r[col] = rows_.value(row, col);
            r[columns_.size()] = rows_.rowId(row);
            for (const auto& [col, value] : cells)
                r[col] = value;
            rows_.replace(row, r);
        }
    });
    if (!read)
        return false;
    for (int row : rows)
        emit rowChanged(row);
    if (rows.contains(current_)) {
        fillBoxes();
        emit currentChanged(current_);
    }
    return true;
}

void RecordSource::fetchAll(int atMost)
{
    while (canFetchMore() && rowCount() < atMost) {
        const int before = rowCount();
        fetchMore();
        if (rowCount() == before)
            break;
    }
    if (rows_.dbRows() > atMost)
        return;
    // Once counted, the rows between the pages read are read by page too.
    paged([this] {
        for (int row = 0; row < rows_.dbRows(); row += std::max(1, rows_.pageSize()))
            rows_.value(row, 0);
    });
}

void RecordSource::rowsArrived(int first, int last)
{
    // Rows of the statement come in before the rows stored through the list
    // (they stay last): a current row among those moves down with them.
    const int added = last - first + 1;
    if (current_ >= first)
        current_ += added;
    if (beforeAdd_ >= first)
        beforeAdd_ += added;
    emit rowsInserted();
    if (current_ >= first && !adding_)
        emit currentChanged(current_);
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
    // The last page is read from the end: "▶|" in a million rows costs what
    // the first page does; the count that places it follows off this thread.
    if (!rows_.countKnown() && !rows_.tailLoose() && isOpen() && query_.hasUniqueOrder())
        readTail();
    if (!rows_.countKnown() && !rows_.tailLoose())
        count();
    return rowCount() > 0 && setCurrentRow(rowCount() - 1);
}

bool RecordSource::moveNext()
{
    // Walking from the rows read from the start into the last rows read
    // from the end: the rows between them come first.
    if (rows_.tailLoose() && (adding_ ? beforeAdd_ : current_) + 1 == rows_.prefixRows())
        count();
    const int from = adding_ ? beforeAdd_ : current_;
    // The rows of the statement not yet read come before the rows stored
    // through the list.
    if (from + 1 == rows_.dbRows() && canFetchMore())
        fetchMore();
    return from + 1 < rowCount() && setCurrentRow(from + 1);
}

bool RecordSource::movePrevious()
{
    if (rows_.tailLoose() && (adding_ ? beforeAdd_ : current_) == rows_.prefixRows())
        count();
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

void RecordSource::askBeforeLeaving(QWidget* parent, bool storeNewUnasked)
{
    QPointer<QWidget> owner = parent;
    setLeaveRule([owner, storeNewUnasked](RecordSource& rs) {
        if (storeNewUnasked && rs.isAdding())
            return LeaveAction::Store;
        return msg::ask(owner, LeaveQuestion) ? LeaveAction::Store : LeaveAction::Discard;
    });
}

bool RecordSource::settlePending(QWidget* parent, const std::function<bool()>& storeFn)
{
    if (!adding_ && buffer_.isEmpty())
        return true;
    if (!msg::ask(parent, LeaveQuestion)) {
        cancel();
        return true;
    }
    return storeFn ? storeFn() : store();
}

bool RecordSource::closeRequested(QCloseEvent* event, QWidget* parent, const std::function<bool()>& storeFn)
{
    if (settlePending(parent, storeFn))
        return true;
    event->ignore();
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

bool RecordSource::failed(const DbError& e)
{
    // Inside a transaction the window tells the user once it has returned:
    // a box now would keep the transaction (and its locks) open.
    if (db_.inTransaction())
        throw e;
    msg::dbError(messageParent_, e);
    return false;
}

bool RecordSource::store()
{
    if (!adding_ && buffer_.isEmpty())
        return true;
    if (!table_)
        return failed(DbError(QStringLiteral("这个列表不能保存修改")));
    try {
        const TableWriter w = writer();
        if (adding_) {
            // The new row is shown after the rows read so far and stays after
            // every row of the list, read or not, until the list is read again:
            // no count is needed to place it.
            const QVariant id = w.insert(buffer_);
            const PagedQuery::Row row = readRow(id);
            const int at = rowCount();
            emit aboutToInsertRows(at, at);
            rows_.append(row);
            ++changes_;
            emit rowsInserted();
            adding_ = false;
            buffer_.clear();
            setCurrentQuietly(at);
            return true;
        }
        const QVariant id = currentId();
        if (w.storable(buffer_).isEmpty()) {
            buffer_.clear();
            return true;
        }
        if (w.update(id, buffer_) == 0) {
            refuse();
            return false;
        }
        rows_.replace(current_, readRow(id));
        buffer_.clear();
        emit rowChanged(current_);
        fillBoxes();
        return true;
    } catch (const DbError& e) {
        return failed(e);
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
    const QVariant id = currentId();
    try {
        if (writer().remove(id) == 0) {
            refuse();
            return false;
        }
    } catch (const DbError& e) {
        return failed(e);
    }
    const int row = current_;
    const bool readRow = row < rows_.dbRows();
    emit aboutToRemoveRow(row);
    rows_.removeRow(row);
    ++changes_;
    buffer_.clear();
    emit rowRemoved();
    // The last line read so far was deleted: the line after it is read, so
    // that it, and not the one before (or a row stored through the list),
    // becomes current.
    if (readRow && row >= rows_.dbRows() && canFetchMore())
        fetchMore();
    setCurrentQuietly(rowCount() == 0 ? -1 : qMin(row, rowCount() - 1));
    return true;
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
    const Db db = db_;
    try {
        const TableWriter w = writer();
        int written = 0;
        if (cellWriter_) {
            try {
                cellWriter_(db, id, c->name, value);
                written = 1;
            } catch (const Refused& r) {
                if (!r.text.isEmpty())
                    throw DbError(r.text, RefusedInputCode);
            }
        } else {
            written = w.update(id, {{c->name, value}});
        }
        if (written == 0) {
            refuse();
            return WriteResult::Refused;
        }
        rows_.replace(row, readRow(id));
    } catch (const DbError& e) {
        failed(e);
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
    if (db_.inTransaction())
        throw DbError(staleMessage_);
    msg::box(messageParent_, staleMessage_, msg::Icon::Exclamation);
    runOpen(true);
}

// ---------------------------------------------------------------- values as text

QVariant RecordSource::fromText(const QString& text, schema::ColType type) { return values::fromText(text, type); }

QString RecordSource::toText(const QVariant& value, schema::ColType type) { return values::toText(value, type); }

// ---------------------------------------------------------------- bound boxes

void RecordSource::bind(QLineEdit* box, const QString& column) { boxes_->bind(box, column); }
void RecordSource::bind(QPlainTextEdit* box, const QString& column) { boxes_->bind(box, column); }
void RecordSource::bind(QTextEdit* box, const QString& column) { boxes_->bind(box, column); }
void RecordSource::bind(QComboBox* box, const QString& column) { boxes_->bind(box, column); }
void RecordSource::bind(QCheckBox* box, const QString& column) { boxes_->bind(box, column); }
void RecordSource::unbindAll() { boxes_->unbindAll(); }
void RecordSource::refreshBoxes() { fillBoxes(); }
void RecordSource::fillBoxes() { boxes_->fill(); }

}  // namespace cc

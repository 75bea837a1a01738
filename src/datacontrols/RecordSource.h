#pragma once

#include <limits>
// The record source every list and entry window stands on: a list query
// (cc::ListQuery) read a page at a time as the grid or the navigation asks
// (cc::PagedQuery: a list over a large table opens at once), a current row
// with an edit buffer that the bound boxes (cc::BoxBinder) write into, and
// writes that go by the row identity of the window's table (cc::TableWriter),
// never by position or by a key that may repeat.
//
// Failures: outside a transaction the source shows the error box itself (it
// runs at a user's click); inside a Db::transaction() it throws DbError on to
// the window, which shows it after the transaction has returned. A page that
// cannot be read is reported once by loadFailed (the grid shows it).
//
// A window typically does (datacontrols/ListSetup.h sets the source up on
// the connection of the window's login context; the grid and the boxes are
// the form's):
//     Adodc1 = listSource(this, session.db, QStringLiteral("petkh"), QStringLiteral("Adodc1"));
//     ui->DataGrid1->setSource(Adodc1);
//     Adodc1->bind(ui->TxtTel, QStringLiteral("电话"));
//     Adodc1->open(ListQuery::from(QStringLiteral("petkh")).orderBy({QStringLiteral("客户编号")}));
//     ui->Nav->setCaption(QStringLiteral("库中共有 %1 家客户！").arg(Adodc1->count()));

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "core/BackgroundRead.h"
#include "core/Db.h"
#include "core/ListQuery.h"
#include "core/PagedQuery.h"
#include "core/TableWriter.h"

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace cc {

class BoxBinder;

class RecordSource : public QObject {
    Q_OBJECT
public:
    // Rows read per page; the first page is all that opening reads.
    static constexpr int PageSize = 100;
    // Shown when a write finds its row changed or gone (reviewed on another
    // workstation, deleted...): nothing was written and the list is read again.
    static const QString StaleRowMessage;
    // Asked when a row with pending edits is left (askBeforeLeaving).
    static const QString LeaveQuestion;

    explicit RecordSource(QObject* parent = nullptr);
    ~RecordSource() override;

    // ---- connection and table
    // The connection of the window's login context, set before the source
    // reads or writes anything.
    void setDb(const Db& db);
    Db db() const;
    // The table whose rows this source writes: its identity column, its column
    // types and spellings. By name from the program's table records, or by record.
    void setTable(const QString& table);
    void setTable(const schema::Table& record);
    const schema::Table* table() const { return table_ ? &*table_ : nullptr; }

    // ---- list query
    // Reads the list. Only the first page is read now. On failure the error
    // box ("打开记录集错误") is shown (thrown inside a transaction), the
    // source is empty and false returned.
    bool open(const ListQuery& query);
    // Reads the list like open(), its first page on a connection of its own
    // off the window's thread (a filter typed over a million rows): the rows
    // shown stay until the page has arrived, then opened runs. A newer open,
    // openLater, requery or clear overtakes it: its page is dropped unshown
    // and opened never runs. Where no connection of its own can read (inside
    // a transaction, an embedded database in memory) it opens at once.
    void openLater(const ListQuery& query, std::function<void()> opened = {});
    // Whether an openLater's page is still awaited.
    bool isOpening() const { return awaited_ != 0; }
    // The same list again (rows added elsewhere appear); the current row
    // stays at its position where the list still reaches it.
    bool requery();
    // Empties the source (no list).
    void clear();
    bool isOpen() const { return !query_.isEmpty(); }
    const ListQuery& query() const { return query_; }
    // The whole list as one statement in its order, and its bound values:
    // what a report of the list reads.
    QString statement() const;
    QVariantList parameters() const { return query_.params; }

    // ---- columns of the result, named as the table records spell them
    int columnCount() const { return columns_.size(); }
    QString columnName(int col) const { return columns_.value(col); }
    int columnIndex(const QString& name) const;  // letter case ignored; -1 when absent
    // The table record's column behind a result column (nullptr for a column
    // the write table does not hold, such as a computed one).
    const schema::Column* columnRecord(int col) const;
    schema::ColType columnType(int col) const;

    // ---- rows
    // Exact number of rows: one COUNT the first time it is asked (cached until
    // the next open), so opening never pays for it.
    int count();
    bool countKnown() const { return rows_.countKnown(); }
    // The count read off the window's thread (BackgroundRead); applied when
    // it arrives, then done runs (at once when the count is known). Dropped,
    // done with it, when the list is read again meanwhile.
    void countLater(std::function<void()> done = {});
    // Whether a row's number in the list is known: the last rows shown by
    // moveLast before the count has arrived stand right after the rows read
    // from the start, their numbers not yet known.
    bool rowNumberKnown(int row) const { return !rows_.tailLoose() || row < rows_.prefixRows() || row >= rows_.dbRows(); }
    // Rows the source can name now without reading further (all rows once the
    // count is known); grows as pages are fetched.
    int rowCount() const;
    // Rows read from the start of the list so far (the rows a user has
    // scrolled through); the others are read when asked for.
    int fetchedRows() const { return std::min(rows_.prefixRows(), rowCount()); }
    bool canFetchMore() const;
    void fetchMore();
    bool isEmpty();
    // Stored value of a row (the edit buffer does not count here).
    QVariant value(int row, int col);
    QVariant value(int row, const QString& column);
    QVariant rowId(int row);
    // Row of a given identity among the rows read so far; -1 when not read.
    int rowOfId(const QVariant& id) const { return rows_.rowOfId(id); }
    // Shows the values that a store beside the list has just written on the
    // rows of these identities: the rows keep their places and the list is
    // not read again. False (nothing changed) when a row is not among the
    // rows read so far (the list holds more than it has read): read it again then.
    bool showWritten(const QVariantList& ids, const QVariantMap& values);
    // Reads the pages of the list that are not read yet, up to atMost rows
    // (a list of more pages than are kept at once keeps the last ones read).
    void fetchAll(int atMost = std::numeric_limits<int>::max());

    // ---- current row
    int currentRow() const { return current_; }
    bool atEnd() const { return current_ < 0 && !adding_; }  // no current row (EOF/BOF)
    // Moves the current row; a row with pending edits is left by the leave
    // rule first. False when the move was refused or failed.
    bool setCurrentRow(int row);
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    // Value of the current row as the boxes see it: the edit buffer over the stored row.
    QVariant value(const QString& column);
    QVariant currentId();

    // ---- editing the current row
    // Puts a value into the current row's edit buffer (a bound box does this
    // when its text changes); written by store().
    void setValue(const QString& column, const QVariant& value);
    bool isDirty() const { return !buffer_.isEmpty(); }
    bool isAdding() const { return adding_; }
    QVariantMap pendingValues() const { return buffer_; }
    // Begins a new row: the boxes show it empty; store() inserts it.
    void addNew();
    // Writes the edit buffer: a new row is inserted and appended at the end of
    // the list as its current row; a changed row is updated by its identity
    // under the write condition. False (with the box shown) when nothing was
    // written. Without pending changes it does nothing and returns true.
    bool store();
    // Drops the edit buffer (a begun new row disappears; the row that was
    // current before it is current again); the boxes show the stored values.
    void cancel();
    // Deletes the current row by its identity under the write condition;
    // the row that follows becomes current (or the one before when it was last).
    bool remove();

    // A condition every update and delete must still meet at write time, for
    // example "CK = 0" (unreviewed lines only). Written by the window, values bound.
    void setWriteCondition(const QString& sqlCondition, const QVariantList& params = {});
    // Text shown when a write found its row no longer matching (default StaleRowMessage).
    // Inside a transaction it is thrown as a DbError with this text.
    void setStaleRowMessage(const QString& text) { staleMessage_ = text; }
    void setMessageParent(QWidget* w) { messageParent_ = w; }

    enum class WriteResult { Written, Refused, Failed };
    // One cell of a row written at once (an edit in a grid), by identity and
    // under the write condition. Refused: no row matched; the user is told
    // and the list is read again.
    WriteResult writeCell(int row, const QString& column, const QVariant& value);
    // Columns holding review and issue state and row identities: only the
    // review, reverse review and voucher commit change them.
    static bool isProtectedColumn(const QString& column);
    // The store call that writes a cell edit whose change other rows depend
    // on (an order line's amount and receivable, a processing line's 105 %
    // limit, a voucher line's amount): writeCell hands the edit to it in
    // place of writing the cell itself. It gets the row's identity, the
    // column as the table record names it and the value as fromText took the
    // typed text (a number the column's rule refuses stays the text), and
    // writes in one transaction of its own. It throws DbError, or Refused
    // (nothing written): its text is told, the empty one as the stale-row
    // text with the list read again.
    using CellWriter = std::function<void(const Db& db, const QVariant& id, const QString& column, const QVariant& value)>;
    void setCellWriter(CellWriter writer) { cellWriter_ = std::move(writer); }

    // Typed text of a box as the column stores it: numbers by their leading
    // number (empty: no value), yes/no as 0/1, texts as typed.
    // (cc::values::fromText.)
    static QVariant fromText(const QString& text, schema::ColType type);
    // Stored value as a box shows it (cc::values::toText).
    static QString toText(const QVariant& value, schema::ColType type);

    // ---- bound boxes: each shows its column of the current row and writes
    // every change (typed or set by the window) into the edit buffer.
    void bind(QLineEdit* box, const QString& column);
    void bind(QPlainTextEdit* box, const QString& column);
    void bind(QTextEdit* box, const QString& column);
    void bind(QComboBox* box, const QString& column);
    void bind(QCheckBox* box, const QString& column);
    void unbindAll();
    // Shows the current row in the bound boxes again.
    void refreshBoxes();

    // ---- leaving a row with pending edits (moving, requery, another row clicked)
    enum class LeaveAction { Store, Discard, Stay };
    // Default Store: what was typed is kept. A window may ask the user instead.
    void setLeaveRule(std::function<LeaveAction(RecordSource&)> rule) { leaveRule_ = std::move(rule); }
    // The leave rule of the entry windows: LeaveQuestion is asked; yes stores,
    // no drops the edits. With storeNewUnasked a begun new row is stored
    // without the question (the next one is being begun).
    void askBeforeLeaving(QWidget* parent, bool storeNewUnasked = false);
    // Settles pending edits before the window goes on (printing, closing):
    // LeaveQuestion is asked; yes stores them (through store, when given: a
    // window that stores a new row its own way), no drops them. False when
    // they could not be stored: the window stays as it is.
    bool settlePending(QWidget* parent, const std::function<bool()>& store = {});
    // For a window's closeEvent: settles pending edits and ignores the close
    // when they could not be stored. True when the window may close.
    bool closeRequested(QCloseEvent* event, QWidget* parent, const std::function<bool()>& store = {});

signals:
    // The model follows these (the grid).
    void aboutToReset();
    void wasReset();
    void aboutToInsertRows(int first, int last);
    void rowsInserted();
    void aboutToRemoveRow(int row);
    void rowRemoved();
    void rowChanged(int row);
    // The current row moved (or a new row was begun: row is -1 then).
    void currentChanged(int row);
    // A page of the list could not be read: sent once per reading of the
    // list, for the grid or window to show (its rows stay empty).
    void loadFailed(const cc::DbError& error);

private:
    bool runOpen(bool keepPosition, const BackgroundRead::Result* firstPage = nullptr);
    ListQuery identified(const ListQuery& query) const;
    // The count arrived (or was read): the rows it adds come in before the
    // rows stored through the list and after the rows read from the start.
    void applyCount(int n);
    // The list's last page read from its end, placed after the rows read so
    // far; the count follows off the window's thread.
    void readTail();
    void startedReading();
    // A failed page read: told once per reading of the list.
    void pageFailed(const DbError& e);
    // Runs a read of rows; false when it failed (told through pageFailed).
    template <class Read>
    bool paged(Read&& read);
    PagedQuery::Row readRow(const QVariant& id);
    // Rows [first, last] of the statement have been added to the list.
    void rowsArrived(int first, int last);
    TableWriter writer() const;
    bool leaveCurrent();
    void setCurrentQuietly(int row);
    void fillBoxes();
    QString columnSpelling(const QString& field) const;
    schema::ColType lookUpType(int col) const;
    schema::ColType typeOf(const QString& column) const;
    // A failed write: thrown on inside a transaction, shown otherwise; false.
    bool failed(const DbError& e);
    void refuse();

    Db db_;
    std::optional<schema::Table> table_;
    ListQuery query_;
    PagedQuery rows_;
    QStringList columns_;
    QVector<schema::ColType> types_;  // per result column, looked up once per open
    bool loadReported_ = false;
    // Every reading of the list (open, requery, clear, openLater) draws a
    // number; a read off the window's thread for an older number is stale.
    // Shared with the worker thread, which skips a read already overtaken.
    std::shared_ptr<std::atomic<quint64>> reading_ = std::make_shared<std::atomic<quint64>>(0);
    quint64 awaited_ = 0;  // the openLater whose page is awaited; 0 when none
    bool countAsked_ = false;  // a count off the window's thread is under way
    quint64 changes_ = 0;      // rows stored or deleted through the list

    int current_ = -1;
    int beforeAdd_ = -1;
    bool adding_ = false;
    QVariantMap buffer_;

    QString condition_;
    QVariantList conditionParams_;
    QString staleMessage_;
    QPointer<QWidget> messageParent_;

    BoxBinder* boxes_ = nullptr;
    std::function<LeaveAction(RecordSource&)> leaveRule_;
    CellWriter cellWriter_;
};

}  // namespace cc

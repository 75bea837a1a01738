#pragma once
// The three lists of voucher lines that the review window and the issuing
// window show in one place: purchase (DGCg), processing (DGJg) and stock
// production (DGKc) lines, one visible at a time, each with its own record
// source. The review and issue columns are never edited in a grid.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

#include "core/ListQuery.h"
#include "core/Session.h"
#include "vouchers/VoucherStore.h"

class QLabel;
class QWidget;
namespace cc {
class DataGrid;
class RecordSource;
}  // namespace cc

namespace cc::vouchers {

struct LineGrid {
    const VoucherKind* kind = nullptr;
    RecordSource* source = nullptr;
    DataGrid* grid = nullptr;
};

// Which window's lists: the review window's ("准开单审核") or the issuing
// window's ("开单管理"). They differ in the processing list's columns and in
// some money formats.
enum class LineView { Review, Issue };

// The columns the list of a kind's lines shows (the row identity is read from
// the source, never shown); FrmFind_work shows the review window's.
QStringList lineColumns(const VoucherKind& kind, LineView view);
// Sets up the three grids of a window's form ("C", "J", "K" in that order:
// DGCg, DGJg, DGKc) with their sources, columns and formats. A line is edited
// in place only while it is not reviewed (the grid's keyRefused tells the
// window the user tried).
QList<LineGrid> makeLineGrids(QWidget* window, const Session& session, const QList<DataGrid*>& grids, LineView view);
// Shows shown's grid alone among grids, its party caption in partyLabel, and
// returns its list of lines whose party contains the typed party.
ListQuery showLines(const QList<LineGrid>& grids, const LineGrid& shown, QLabel* partyLabel, const QString& party);
// The party label: "供应商名称" for purchase lines, "加工户姓名" otherwise.
// One cell edit of a line grid, in one transaction: a processing line
// (生产明细账) by ProductionStore::editDetail (its amount and the 105 % limit
// of its step), a purchase or stock production line by lines::editUnreviewed
// (its amount); on an unreviewed, unissued line only. Throws Refused (the
// limit's or the column's message; empty when the line was reviewed, issued
// or deleted meanwhile) or DbError; nothing is written then.
void editLine(const Db& db, const QString& table, const QVariant& id, const QString& column, const QVariant& value);

QString partyCaption(const VoucherKind& kind);
// The ids of the rows of the source's list read so far, as they were
// listed; whether the list has rows not read yet.
QVariantList idsRead(RecordSource* source);
bool hasUnreadRows(RecordSource* source);
// Every id of the list: the ids read (as they were listed, a row changed
// elsewhere since among them), then the list's other rows as it stands now.
// Reads on db, which may be a connection of a worker thread. Throws DbError.
QVariantList allIds(const Db& db, const ListQuery& list, const QVariantList& read);

// One row of totals over a list (a count, sums), read off the window's
// thread; of several readings started, only the last one is shown. A
// failed read is read again on the window's thread, where its failure is
// shown (ui::attempt) and show is not called.
class NewestRead {
public:
    void start(QWidget* owner, const Db& db, const QString& sql, const QVariantList& params,
               std::function<void(const QVector<QVariant>&)> show);
    // A reading made by job (totals read in parts): job runs on a thread and
    // a connection of its own and keeps what it read where show finds it;
    // overtaken, safe to ask there, tells it a newer reading has started (it
    // may stop early, show is not called then). A failure job throws is
    // told (ui::show) in place of show.
    void start(QWidget* owner, const Db& db, std::function<void(const Db&, const std::function<bool()>& overtaken)> job,
               std::function<void()> show);
    // A reading started and not shown yet.
    bool isReading() const { return awaited_ != 0; }

private:
    std::shared_ptr<std::atomic<quint64>> last_ = std::make_shared<std::atomic<quint64>>(0);
    quint64 awaited_ = 0;
};

}  // namespace cc::vouchers

#pragma once
// Totals of the voucher lists (开单管理, 应收应付款) summed by the database
// over exactly the listed rows, so the window never reads them one by one.
// The sums are exact money: every stored value taken at six decimals as
// num::Money reads it (PostgreSQL: as decimals; SQLite: as whole
// millionths), a line's amount rounded to the fen as vouchers::lineAmount
// books it, so a total equals the sum of the rows added one by one. No sum
// overflows, however many rows it adds.
//
//     QVariantList params;
//     const QString sql = vouchers::totalsSql(db, list, {vouchers::lineAmountSum(db, kind)}, params);
//     ... BackgroundRead::start(db, sql, params, ...): column 0 the count,
//     column 1.. each sum, read back with vouchers::sumOf().

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>

#include "core/Db.h"
#include "core/ListQuery.h"
#include "core/Numbers.h"
#include "vouchers/VoucherStore.h"

namespace cc::vouchers {

// The exact sum of a stored money column over the rows.
QString moneySum(const Db& db, const QString& column);
// The sum of a stored money column in whole millionths, every value rounded
// at six decimals as num::Money reads an amount: exact for amounts of at
// most six decimals below a billion yuan (all the program stores), and on
// PostgreSQL many times faster than decimals over a million rows (the cash
// statistics). Read back with millionthsOf().
QString millionthsSum(const Db& db, const QString& column);
// A millionths sum read back (NULL, over no rows, is 0). Throws DbError for
// a value that is no such sum.
num::Money millionthsOf(const QVariant& value);
// The exact sum of the lines' amounts (单价 (+ 提成) × quantity, each
// rounded half up to the fen).
QString lineAmountSum(const Db& db, const VoucherKind& kind);
// One line's amount as booked (to the fen), for the rows a voucher prints.
QString lineAmountValue(const Db& db, const VoucherKind& kind);
// The count of the list's rows and the given sums, over the list's conditions.
QString totalsSql(const Db& db, const ListQuery& list, const QStringList& sums, QVariantList& params);
// A sum read back (NULL, over no rows, is 0).
num::Money sumOf(const Db& db, const QVariant& value);

// ---- totals read in parts
// One statement is summed on one core, so over a whole table the count and
// sums of totalsSql are read in parts, each part the list's rows within a
// range of its table's ids, several parts at once on connections of their
// own (BackgroundRead::readParts), and the parts' exact sums added.
struct Parting {
    int mostParts = 32;
    qint64 leastIdsPerPart = 1024;
    int lanes = 4;  // parts read at once
    // A list kept to a run of days (both included) of its dayColumn: its
    // parts are runs of those days, each read through the column's index,
    // so a period's totals read only its own rows (ranges of ids would each
    // read the period's index again, or the whole table's rows).
    QString dayColumn{};
    QDate firstDay{}, lastDay{};
};
struct PartedTotals {
    qint64 rows = 0;
    QVector<num::Money> sums;  // each over every part read; 0 over no rows
    bool stopped = false;      // afterPart stopped the read: the figures are partial
};
// readBack turns a part's sum into money (sumOf or millionthsOf, by how the
// sum is written). afterPart(done, parts) runs on the calling thread once the
// number of parts is known (done 0) and after each part; returning false
// stops the read. Call it off the window's thread. Throws DbError.
PartedTotals totalsInParts(const Db& db, const ListQuery& list, const QStringList& sums,
                           const std::function<num::Money(const QVariant&)>& readBack,
                           const std::function<bool(qint64 done, qint64 parts)>& afterPart = {},
                           const Parting& parting = {});

}  // namespace cc::vouchers

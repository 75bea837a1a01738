#pragma once
// Totals of the voucher lists (开单管理, 应收应付款) summed by the database
// over exactly the listed rows, so the window never reads them one by one.
// The sums are exact money: every stored value taken at six decimals as
// num::Money reads it (PostgreSQL: as decimals; SQLite: as whole
// millionths), a line's amount rounded as vouchers::lineAmount rounds it, so
// a total equals the sum of the rows added one by one.
//
//     QVariantList params;
//     const QString sql = vouchers::totalsSql(db, list, {vouchers::lineAmountSum(db, kind)}, params);
//     ... BackgroundRead::start(db, sql, params, ...): column 0 the count,
//     column 1.. each sum, read back with vouchers::sumOf().

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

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
// A millionths sum read back (NULL, over no rows, is 0).
num::Money millionthsOf(const QVariant& value);
// The exact sum of the lines' amounts (单价 (+ 提成) × quantity).
QString lineAmountSum(const Db& db, const VoucherKind& kind);
// The count of the list's rows and the given sums, over the list's conditions.
QString totalsSql(const Db& db, const ListQuery& list, const QStringList& sums, QVariantList& params);
// A sum read back (NULL, over no rows, is 0).
num::Money sumOf(const Db& db, const QVariant& value);

}  // namespace cc::vouchers

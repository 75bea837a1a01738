#pragma once
// Corrections of one cell of a voucher line (a purchase line 采购单 or a
// stock production line 库存生产单) made in a list before the line is
// reviewed: the typed value by its column's rule, and the amount a voucher
// would book for the line (quantity × (单价 + 提成)) kept within the largest
// amount, in one transaction. A line reviewed or issued meanwhile is left as
// it is.

#include <QString>
#include <QVariant>

#include "core/Db.h"

namespace cc::lines {

// Writes the cell of the unreviewed, unissued line: the value by the
// column's rule (core/ColumnRules.h). Throws DbError(RefusedInputCode) with
// the column's message for a number the rule refuses or whose line amount
// would lie beyond num::MaxAmount, DbError for a column no list edits
// (identity, review and issue state, voucher number), and Refused{} (the
// list's stale-row text) when the line is reviewed, issued or gone.
// Nothing is written then.
void editUnreviewed(const Db& db, const QString& table, const QVariant& id, const QString& column,
                    const QVariant& typed);

// The columns only the review, its reversal and the voucher change.
bool isProtected(const QString& column);

}  // namespace cc::lines

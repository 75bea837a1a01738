#pragma once
// The production account query: the lines of one of the three line tables
// (processing 生产明细账, purchase 采购单, stock production 库存生产单) over
// a period, by a party's name or a voucher number, and the analysis of one
// voucher: whose it is, its amount, whether it was printed (its lines carry
// a number of the table's letter) and whether it was paid (a cash-journal
// row carries the number). Nothing here writes.

#include <QDate>
#include <QString>

#include "core/Db.h"
#include "core/ListQuery.h"
#include "core/Numbers.h"
#include "vouchers/VoucherStore.h"

namespace cc::accounts {

// The date column of a kind's line table: 采购日期 for purchases, else 日期.
QString dateColumn(const VoucherKind& kind);

// The lines of the period, ordered by date: every line when the box's text
// is empty; otherwise the lines whose party or 凭证号 equals the trimmed text
// (a box of blanks finds lines with an empty party or number).
ListQuery lines(const VoucherKind& kind, const QString& boxText, const QDate& from, const QDate& to);

struct Analysis {
    qint64 rows = 0;
    QString party;         // of the first line
    QString firstNumber;   // 凭证号 of the first line ("" when it has none)
    QString lastNumber;    // of the last line
    num::Money amount;     // of every listed line
    bool printed = false;  // the first number begins with the kind's letter
    bool paid = false;     // a cash-journal row carries the first number

    bool oneVoucher() const { return rows > 0 && firstNumber == lastNumber; }
    // The hint bar's text for this result.
    QString text() const;
};

// Reads the listed lines once and analyses them.
Analysis analyse(const Db& db, const VoucherKind& kind, const ListQuery& lines);

inline const QString NothingFound = QStringLiteral("提示：未找到任何数据！");
inline const QString AskForNumber = QStringLiteral("提示：请录入凭证号按“查询”，系统会对单张凭证进行详细分析！");

}  // namespace cc::accounts

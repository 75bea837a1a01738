#pragma once
// The cash journal (现金日记账) beyond the payments the voucher store books:
//
// - statistics: income and the six kinds of expense of a selection of
//   journal rows, summed exactly by the database part by part with a
//   progress report (账目明细查询 by keyword and period, the month and year
//   statistics);
// - entries: one day's movement appended with its expense total (今日支出)
//   and running balance (余额), the previous balance read under the journal's
//   lock inside the insert's transaction, so two workstations chain; every
//   amount held to num::MaxAmount and booked to the fen, the total exact;
// - print: the rows of one query copied into the print table 帐单 under a
//   key made for that print run, and the statement that prints exactly
//   those rows; runs aged by the database's clock (core/Workstation.h).
//
// Failures are thrown as DbError to the window.

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

#include "core/Db.h"
#include "core/ListQuery.h"
#include "core/Numbers.h"
#include "core/Outcome.h"

namespace cc {

namespace cash {

// The sums of one statistics run. Income and 易耗品 start at 0; the five
// other kinds have no value until a row is counted (their boxes stay empty
// when nothing matches). 支出 and 其它 are never summed.
struct Totals {
    qint64 rows = 0;
    bool cancelled = false;  // the run was stopped before its last row
    num::Money income;
    std::optional<num::Money> material, processing, wages, administration, tax;
    num::Money consumables;

    // 材料费 + 加工费 + 员工工资 + 管理费用 + 税金 + 易耗品.
    num::Money expense() const;
    // A kind's sum as its box shows it: empty when it has no value.
    static QString boxText(const std::optional<num::Money>& sum) { return sum ? sum->show() : QString(); }
    // "支出合计：" + expense + "元。"
    QString expenseText() const;
};

// Told as the run goes: parts done of the run's parts.
using Progress = std::function<void(qint64 done, qint64 total)>;

// The selections the statistics windows list and sum, ordered by 日期:
// rows whose 摘要 contains the keyword (blanks kept; a row without 摘要 never
// counts) within the period, both days included;
ListQuery byKeyword(const Db& db, const QString& keyword, const QDate& from, const QDate& to);
// the rows of one month of one year; the rows of one year.
ListQuery byMonth(int year, int month);
ListQuery byYear(int year);
// Every row, ordered by 日期 (the lists at opening).
ListQuery everything();

// Counts and sums the rows of the selection exactly, in up to 32 parts by
// ranges of ids, read several at once on connections of their own where
// the database allows. progress is told at once (0 of N parts) and then
// after each part, the last time with N of N; all on the calling thread.
// cancelled is asked before the first part and after each part but the
// last: once it says true the run stops, and the sums of the parts told
// come back marked cancelled.
Totals tally(const Db& db, const ListQuery& selection, const Progress& progress = {},
             const std::function<bool()>& cancelled = {});

// One entry of the cash journal window.
struct Entry {
    QDate date;
    QString summary;
    num::Money income, material, processing, wages, tax, administration, consumables;
};

// The entry as it is booked: every amount rounded half up to the fen, as
// all booked money is (num::amount). Throws Refused (num::outOfRangeMessage)
// when an amount lies beyond ±num::MaxAmount.
Entry booked(const Entry& entry);
// The entry's expense total: the six expense amounts as booked, added
// exactly (10.4 and 0.2 are 10.6; 2.5 is 2.5). Throws as booked().
num::Money dayExpense(const Entry& entry);

// The period of the cash journal query: every row, one day, or a range of
// days (both included; a first day after the second selects nothing).
struct Period {
    bool all = true;
    QDate first, second;  // second invalid: the one day first

    static Period everything() { return {}; }
    static Period day(const QDate& d) { return {false, d, {}}; }
    static Period range(const QDate& a, const QDate& b) { return {false, a, b}; }
};
// The rows of the period in the entry layout's order, by 日期 then id.
ListQuery journalOf(const Period& period);

}  // namespace cash

class CashJournalStore {
public:
    explicit CashJournalStore(Db db) : db_(std::move(db)) {}

    // The name of the journal's lock: entries append under it.
    static QString lock() { return QStringLiteral("cash:现金日记账"); }

    // The balance now: the 余额 of the latest row (by id) that has one;
    // payment rows carry none. 0 for a journal without such a row.
    num::Money balance() const;

    struct Saved {
        QVariant id;
        num::Money expense;    // 今日支出
        num::Money balance;    // 余额 as stored
    };
    // Appends the entry as booked (cash::booked) in one transaction under
    // the journal's lock: the previous balance is read there, the new balance
    // is previous + income − 今日支出. Refused (num::outOfRangeMessage) for an
    // amount beyond the largest; nothing is written then.
    Saved append(const cash::Entry& entry) const;

    // A key for one print run's rows of 帐单 (its 工作站 column), random
    // (workstation::newRun).
    static QString newPrintRun();
    // Replaces the run's rows of 帐单 by copies of the period's rows, and
    // deletes the rows of the run it replaces (a window's previous print)
    // and of runs not renewed for a day by the database's clock (left by
    // windows closed or programs that ended); the rows of other runs stay.
    // The database copies them: a day in one statement, a range of days in
    // runs of its days, the whole journal in ranges of its ids, each part in
    // a transaction of its own (no other run sees the run's rows). progress
    // is told (parts done, parts) at the start and after each part, and
    // cancelled asked before each: a cancelled or failed copy deletes the
    // run's rows again. Returns the rows copied, -1 when cancelled. Call it
    // off the window's thread for a long period.
    int fillPrintTable(const cash::Period& period, const QString& run, const QString& replaced = {},
                       const cash::Progress& progress = {}, const std::function<bool()>& cancelled = {}) const;
    // The run's window is still open: its rows are renewed (false when it
    // has none).
    bool renewPrintRun(const QString& run) const;
    // The run's rows of 帐单 as the report prints them, by 日期 then id; one
    // bound value, the run.
    static QString printRowsSql();

private:
    Db db_;
};

}  // namespace cc

/*
 * Turns typed attendance days into one row per day in 工时记录 and adds those rows up, either for one
 * employee or for the whole staff in a single run. Saving and the staff run each test for earlier
 * rows inside the transaction that writes, so their answer is a result value while real failures
 * come as DbError. Both ways of summing share the same column list and the same conversion to
 * AttendanceTotals, from which the sentences are built. Names are compared trimmed, because stored
 * names may carry blanks.
 */
#include "staff/AttendanceStore.h"

#include <QHash>
#include <QSysInfo>

#include "core/ListQuery.h"
#include "core/MonthKey.h"
#include "core/Numbers.h"
#include "core/Workstation.h"

namespace cc {

const QString AttendanceStore::AlreadyEnteredMessage = QStringLiteral("此员工该月的考勤已经登记，不能重复保存！");
const QString AttendanceStore::NoRecordsSummary = QStringLiteral("查无相关工作记录！");
// Two different lock names: a month being saved and a staff run do not hold each other up through
// these locks, only a second save or a second run does.
const QString AttendanceStore::SaveLock = QStringLiteral("工时记录");
const QString AttendanceStore::RunLock = QStringLiteral("工时汇总");

namespace {
const QString StaffTable = QStringLiteral("ygb");
const QString RecordTable = QStringLiteral("工时记录");
const QString SummaryTable = QStringLiteral("工时汇总");

// Sums of one employee's month, or of every employee's grouped by 姓名.
const QString TotalsColumns = QStringLiteral(
    "SUM(CASE WHEN 上午 = 1 THEN 1 ELSE 0 END) AS am, SUM(CASE WHEN 下午 = 1 THEN 1 ELSE 0 END) AS pm, "
    "SUM(上午工时) AS amh, SUM(下午工时) AS pmh, SUM(中午加班) AS noon, SUM(晚上加班) AS evening, "
    "COUNT(*) AS n");

AttendanceTotals totalsOf(const QVariantMap& r)
{
    AttendanceTotals t;
    auto v = [&](const char* key) { return r.value(QLatin1String(key)).toDouble(); };
    t.amHalfDays = v("am");
    t.pmHalfDays = v("pm");
    t.workHours = v("amh") + v("pmh");
    t.noonOvertime = v("noon");
    t.eveningOvertime = v("evening");
    return t;
}

// Makes the result independent of the letter case in which a database reports column aliases;
// without it totalsOf could miss "am" or "amh" and read 0.
QVariantMap lowerKeys(const QVariantMap& row)
{
    QVariantMap out;
    for (auto it = row.begin(); it != row.end(); ++it)
        out.insert(it.key().toLower(), it.value());
    return out;
}
}  // namespace

// ---------------------------------------------------------------- runs

QString AttendanceStore::newRun() { return workstation::newRun(); }

// ---------------------------------------------------------------- staff lookup

namespace {

// Employees whose initials equal text, letter case ignored, or whose 姓名
// equals nameText. Names compare without the blanks around them, on both
// sides: a name stored with a blank is found by the name as the box shows it.
QString staffCondition(const Db& db, const QString& text, const QString& nameText, QVariantList& values)
{
    // The placeholders are filled by position: the initials' value has to enter the list before
    // the name's, as in the text. The condition is a bare OR, so joining it to another one with
    // AND needs brackets around it.
    const QString initials = db.equalsIgnoringCase(QStringLiteral("name"), text, values);
    values << nameText.trimmed();
    return initials + QStringLiteral(" OR TRIM(姓名) = ?");
}

}  // namespace

QList<QVariantMap> AttendanceStore::findStaff(const QString& text, const QString& nameText) const
{
    QVariantList params;
    const QString where = staffCondition(db_, text, nameText, params);
    return db_.rows(QStringLiteral("SELECT 姓名, id FROM ygb WHERE %1 ORDER BY id").arg(where), params);
}

// Only builds the statement and fills params; the caller runs it with them. Using staffCondition
// keeps it finding the same employees as findStaff.
QString AttendanceStore::findStaffStatement(const Db& db, const QString& text, const QString& nameText,
                                           QVariantList& params)
{
    QVariantList values;
    const QString where = staffCondition(db, text, nameText, values);
    return ListQuery::from(QStringLiteral("ygb"))
        .select({QStringLiteral("姓名"), QStringLiteral("id")})
        .where(where, values)
        .orderBy({QStringLiteral("id")})
        .pageSql(db, 0, 2, {}, params);
}

// Employees who share a name each keep their own entry. The trimming matters to runAll, which
// looks these names up among equally trimmed keys.
QStringList AttendanceStore::staffNames() const
{
    QStringList out;
    for (const QVariantMap& r : db_.rows(QStringLiteral("SELECT 姓名 FROM ygb ORDER BY id")))
        out << r.value(QStringLiteral("姓名")).toString().trimmed();
    return out;
}

// ---------------------------------------------------------------- entering a month

bool AttendanceStore::monthEntered(const QString& name, const QString& monthKey) const
{
    // One row is proof enough, since saveMonth stores a month's rows all together or not at all.
    return db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT id FROM 工时记录 WHERE TRIM(姓名) = ? AND 月份 = ?")),
                      {name.trimmed(), monthKey})
        .isValid();
}

// Each half-day fills just one of its two columns, and the other is left out of the row. A morning
// in hours mode with "3.5" and an afternoon marked present give 上午工时 from the text and 下午 = 1,
// with neither 上午 nor 下午工时 in the map.
QVariantMap AttendanceStore::dayValues(const DayEntry& day)
{
    QVariantMap row;
    auto half = [&](const HalfDayEntry& h, const QString& flag, const QString& hours) {
        if (h.inHours)
            row.insert(hours, num::storable(h.hoursText));
        else
            row.insert(flag, h.present ? 1 : 0);
    };
    half(day.am, QStringLiteral("上午"), QStringLiteral("上午工时"));
    half(day.pm, QStringLiteral("下午"), QStringLiteral("下午工时"));
    // Hours that do not fit are refused (DbError), never stored as 0.
    row.insert(QStringLiteral("中午加班"), num::storable(day.noonText));
    row.insert(QStringLiteral("晚上加班"), num::storable(day.eveningText));
    return row;
}

AttendanceStore::SaveResult AttendanceStore::saveMonth(const MonthEntry& m) const
{
    const QString key = MonthKey(m.year, m.month);
    const int days = daysInMonth(m.year, m.month);
    // A year and month without days is refused before the transaction starts, so no lock is taken
    // for it.
    if (days == 0)
        throw DbError(QStringLiteral("月份无效：") + key);
    const schema::Table& table = *schema::findTable(RecordTable);
    bool entered = false;
    db_.transaction(
        [&] {
            // Another workstation may have stored the month since "查 询".
            if (monthEntered(m.name, key)) {
                // Returning here ends the transaction with nothing written; the flag carries the
                // outcome out of the lambda.
                entered = true;
                return;
            }
            for (int n = 1; n <= days; ++n) {
                // Day n sits at index n - 1. In a 30-day month the entry at index 30 is never
                // read; a list that is too short yields a default DayEntry, absent in both halves.
                QVariantMap row = dayValues(m.days.value(n - 1));
                row.insert(QStringLiteral("姓名"), m.name);
                row.insert(QStringLiteral("月份"), key);
                row.insert(QStringLiteral("日期"), QDate(m.year, m.month, n));
                db_.insert(table, row);
                if (afterRow)
                    afterRow(n);
            }
        },
        SaveLock);
    return entered ? SaveResult::AlreadyEntered : SaveResult::Saved;
}

// ---------------------------------------------------------------- the summary

AttendanceTotals AttendanceStore::totals(const QString& name, const QString& monthKey) const
{
    // An aggregate without GROUP BY returns one row even when nothing matches, so an unknown name
    // or an empty month ends in zeros, not in an error.
    return totalsOf(lowerKeys(db_.firstRow(
        QStringLiteral("SELECT %1 FROM 工时记录 WHERE TRIM(姓名) = ? AND 月份 = ?").arg(TotalsColumns), {name.trimmed(), monthKey})));
}

// Half-days count as days and typed hours stay apart: 20 mornings and 19 afternoons make (20 + 19)
// / 2 = 19.5 days, with workHours named after them. Noon 2 and evening 3 give 5 hours of overtime.
QString AttendanceStore::monthSummary(const QString& monthKey, const AttendanceTotals& t)
{
    return monthKey + QStringLiteral("累计工作：") + num::show(t.workDays()) + QStringLiteral("天+") +
           num::show(t.workHours) + QStringLiteral("小时；累计加班：") + num::show(t.overtimeTotal()) +
           QStringLiteral("个小时（其中午班") + num::show(t.noonOvertime) + QStringLiteral("个小时，晚班") +
           num::show(t.eveningOvertime) + QStringLiteral("个小时）。");
}

// Leaves the month out, as runAll stores it beside the sentence in 月份.
QString AttendanceStore::storedSummary(const AttendanceTotals& t)
{
    return QStringLiteral("累计工作：") + num::show(t.workDays()) + QStringLiteral("天+") + num::show(t.workHours) +
           QStringLiteral("小时，累计加班：") + num::show(t.overtimeTotal()) + QStringLiteral("个小时（其中午班") +
           num::show(t.noonOvertime) + QStringLiteral("个小时晚班，") + num::show(t.eveningOvertime) +
           QStringLiteral("个小时）。");
}

// The sentence is made from the totals just read, so the report's figures and its text cannot
// disagree.
AttendTotals AttendanceStore::monthTotals(const QString& name, const QString& monthKey) const
{
    const AttendanceTotals t = totals(name, monthKey);
    return {t, monthSummary(monthKey, t)};
}

void AttendanceStore::clearSummaries(const QString& run) const
{
    db_.transaction([&] { workstation::endRun(db_, SummaryTable, run); });
}

bool AttendanceStore::renewRun(const QString& run) const { return workstation::renewRun(db_, run); }

// Tests, sums and inserts in one transaction under RunLock. The outcome is in kind, which stays
// Done unless one of the two early returns changes it.
AttendanceStore::RunResult AttendanceStore::runAll(const QString& monthKey, const QString& run) const
{
    RunResult result;
    const schema::Table& table = *schema::findTable(SummaryTable);
    db_.transaction(
        [&] {
            const QStringList names = staffNames();
            if (names.isEmpty()) {
                result.kind = RunResult::NoStaff;
                return;
            }
            // Every employee gets a row, so a single one shows that the month was done. The test
            // covers this run and this month only: the same window may add another month, and a
            // newly opened window has its own key.
            if (db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT id FROM 工时汇总 WHERE 工作站 = ? AND 月份 = ?")),
                           {run, monthKey})
                    .isValid()) {
                result.kind = RunResult::AlreadyRun;
                return;
            }
            // Comes after both tests, so a call that ends in NoStaff or AlreadyRun neither begins
            // nor renews the run.
            workstation::beginRun(db_, SummaryTable, run);
            // Every employee's sums in one grouped statement over the month.
            QHash<QString, AttendanceTotals> byName;
            for (const QVariantMap& r : db_.rows(
                     QStringLiteral("SELECT 姓名 AS who, %1 FROM 工时记录 WHERE 月份 = ? GROUP BY 姓名").arg(TotalsColumns),
                     {monthKey})) {
                const QVariantMap row = lowerKeys(r);
                // Trimmed like the names from staffNames(), otherwise an employee recorded with a
                // blank would be taken for one without records.
                byName.insert(row.value(QStringLiteral("who")).toString().trimmed(), totalsOf(row));
            }
            // The staff list decides who gets a row, not the records: an employee without records
            // is stored with NoRecordsSummary, and records under a name missing from ygb add
            // nothing.
            for (const QString& name : names) {
                QString sentence = NoRecordsSummary;
                if (auto it = byName.constFind(name); it != byName.constEnd()) {
                    sentence = storedSummary(*it);
                    // Overwritten at each employee with records, so the last in id order remains.
                    // With staff A, B, C and records for A and B only, lastName ends as B while
                    // rows is 3; with no records at all lastTotals stays empty.
                    result.lastName = name;
                    result.lastTotals = *it;
                }
                db_.insert(table, {{QStringLiteral("姓名"), name},
                                   {QStringLiteral("月份"), monthKey},
                                   {QStringLiteral("月度汇总"), sentence},
                                   {QStringLiteral("工作站"), run}});
                ++result.rows;
                if (afterRow)
                    afterRow(result.rows);
            }
        },
        RunLock);
    return result;
}

}  // namespace cc

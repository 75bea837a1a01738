#pragma once
// The attendance's database side: finding an employee by initials or name,
// storing one employee's month (one 工时记录 row per day, all or none), the
// month's totals with their two summary sentences, and the all-employees run
// that fills this workstation's rows of 工时汇总 in one transaction.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "core/Db.h"

namespace cc {

// One half-day as entered: present/absent by its picture, or hours typed.
struct HalfDayEntry {
    bool inHours = false;
    bool present = false;
    QString hoursText;  // read by its leading number in hours mode only
};

// One day row of the entry window.
struct DayEntry {
    HalfDayEntry am;
    HalfDayEntry pm;
    QString noonText;     // 中午加班 as typed
    QString eveningText;  // 晚上加班 as typed
};

// The month to store: the employee and month fixed by the last "查 询",
// and the day rows 1 to 31 (rows past the month's end are not stored).
struct MonthEntry {
    QString name;
    int year = 0;
    int month = 0;
    QList<DayEntry> days;
};

// What one employee's month adds up to.
struct AttendanceTotals {
    double amHalfDays = 0;
    double pmHalfDays = 0;
    double workHours = 0;
    double noonOvertime = 0;
    double eveningOvertime = 0;

    double workDays() const { return (amHalfDays + pmHalfDays) / 2; }
    double overtimeTotal() const { return noonOvertime + eveningOvertime; }
};

// The figures the attendance summary hands to the one-employee report.
struct AttendTotals {
    AttendanceTotals totals;
    QString monthSummary;
};

class AttendanceStore {
public:
    static const QString AlreadyEnteredMessage;  // the month was stored meanwhile
    static const QString NoRecordsSummary;       // stored for an employee without rows
    static const QString SaveLock;
    static const QString RunLock;

    explicit AttendanceStore(Db db) : db_(std::move(db)) {}

    // ---- the run key of 工时汇总: one per opening of the summary window
    // (core/Workstation.h), so that two programs of one host name keep
    // their rows apart.
    static QString newRun();

    // ---- staff lookup: rows of ygb (姓名, id) whose initials equal text,
    // letter case ignored, or whose 姓名 equals nameText, blanks around
    // either aside (a name stored with a blank is found); lowest id first.
    QList<QVariantMap> findStaff(const QString& text, const QString& nameText) const;
    // The same condition read for two rows at most (姓名, id), enough to
    // tell none, one and several apart.
    static QString findStaffStatement(const Db& db, const QString& text, const QString& nameText, QVariantList& params);
    // 姓名 of every employee, trimmed, lowest id first.
    QStringList staffNames() const;

    // ---- entering a month
    bool monthEntered(const QString& name, const QString& monthKey) const;
    // The row stored for one day (without 姓名, 月份 and 日期).
    static QVariantMap dayValues(const DayEntry& day);
    enum class SaveResult { Saved, AlreadyEntered };
    // Stores the month in one transaction under SaveLock: tested again inside
    // it, then one row per day. Throws DbError (nothing stored).
    SaveResult saveMonth(const MonthEntry& month) const;

    // ---- the summary
    AttendanceTotals totals(const QString& name, const QString& monthKey) const;
    // The sentence shown for one employee (with the month in front).
    static QString monthSummary(const QString& monthKey, const AttendanceTotals& t);
    // The sentence the all-employees run stores.
    static QString storedSummary(const AttendanceTotals& t);
    // One employee's month as the one-employee report prints it: the totals
    // and the sentence shown for them. Throws DbError.
    AttendTotals monthTotals(const QString& name, const QString& monthKey) const;

    // Removes the run's summary rows (its window closes).
    void clearSummaries(const QString& run) const;
    // The run's window is still open: its rows are kept (renewed by the
    // database's clock); false when it has none.
    bool renewRun(const QString& run) const;
    struct RunResult {
        enum Kind { Done, AlreadyRun, NoStaff } kind = Done;
        int rows = 0;
        // The last employee with rows in the month and his totals.
        QString lastName;
        std::optional<AttendanceTotals> lastTotals;
    };
    // One 工时汇总 row per employee for the month, in one transaction that
    // first tests whether the run has summarised the month already; the run
    // is begun or renewed there, and runs not renewed for a day are deleted
    // with their rows. Throws DbError (no row of the month added).
    RunResult runAll(const QString& monthKey, const QString& run) const;

    // Tests: called after each row written by saveMonth and runAll (1, 2, ...).
    std::function<void(int row)> afterRow;

private:
    Db db_;
};

}  // namespace cc

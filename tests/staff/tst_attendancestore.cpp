// The attendance store on the engine under test: a month stored all or
// nothing (also against a second workstation, one after the other and at the
// same moment), the month's totals and their
// sentences, and the all-employees run on its own run's summary rows (also
// two programs of one host name at once, as real processes).
#include <QtTest>


#include <atomic>
#include <chrono>
#include <thread>

#include "core/MonthKey.h"
#include "staff/AttendanceStore.h"
#include "support/TestHome.h"
#include "support/Rows.h"

using namespace cc;
using testing::addStaff;
using testing::TestHome;

namespace {

// Gives default-constructed days, which the store writes as absent with zero overtime
// ("0|0|-|-|0|0"). The default is 31 whatever the month is, so cutting the list to the length of
// the month is left to saveMonth.
QList<DayEntry> month(int days = 31) { return QList<DayEntry>(days); }

// The days are taken by value and moved on, so a caller can pass a temporary or keep its own list
// unchanged. Nothing is checked here: m is the calendar month, 3 for March.
MonthEntry entry(const QString& name, int year, int m, QList<DayEntry> days)
{
    return MonthEntry{name, year, m, std::move(days)};
}

// The first field is the mode flag: false stores the presence mark and leaves the hours cell NULL,
// true stores the number in the text and leaves the mark NULL.
HalfDayEntry picture(bool present) { return {false, present, {}}; }
HalfDayEntry hours(const QString& text) { return {true, false, text}; }

// Cell text of a stored value: empty for NULL, numbers in shortest form.
QString cell(const QVariant& v)
{
    // NULL becomes a dash, which keeps a half day without a value apart from one stored as 0 in
    // the joined strings the tests compare.
    if (v.isNull())
        return QStringLiteral("-");
    bool ok = false;
    // Going through double makes the text independent of the column type the driver returns: 1 and
    // 1.0 both give "1", and 4.5 gives "4.5". Text that does not convert is passed through as it
    // is.
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d) : v.toString();
}

// Gives one string per stored day, its six cells joined by bars. Index 0 is the first of the month
// as long as the employee has a single month stored, because the rows come in date order and the
// month is not filtered.
QStringList storedDays(const Db& db, const QString& name)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 上午, 下午, 上午工时, 下午工时, 中午加班, 晚上加班 FROM 工时记录 "
                                                      "WHERE 姓名 = ? ORDER BY 日期"),
                                        {name}))
        out << QStringList{cell(r.value("上午")), cell(r.value("下午")), cell(r.value("上午工时")),
                           cell(r.value("下午工时")), cell(r.value("中午加班")), cell(r.value("晚上加班"))}
                   .join(QLatin1Char('|'));
    return out;
}

// The table name is joined into the statement because a placeholder can stand for a value but not
// for an identifier. Callers pass literal names.
int count(const Db& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// One program of the two that summarise at once, as the summary window
// does: it opens (a run of its own), summarises its month, prints and
// closes, again and again, under the host name both share. Returns the
// prints that held another month or missed some of its own rows.
const QString SummaryRunsArgument = QStringLiteral("--summary-runs");
// The result is the number of bad openings, so 0 means that each opening saw exactly its own rows.
// The arguments must come in the order month, employees, openings, as the starting test lists
// them.
int summariseAsAProgram(const QStringList& afterMode)
{
    // month, employees, openings
    QStringList args;
    // This call also fills args, so it has to come before the at() reads below.
    const Db db = TestHome::programDb(afterMode, &args);
    const QString month = args.at(0);
    const int staff = args.at(1).toInt(), openings = args.at(2).toInt();
    const AttendanceStore store(db);
    int wrong = 0;
    for (int i = 0; i < openings; ++i) {
        // The run, not the host name, is the key of the rows. A fresh one per opening keeps apart
        // the two programs as well as successive openings of the same program.
        const QString run = AttendanceStore::newRun();
        store.runAll(month, run);
        // Leaves a gap between storing and reading in which the other program can store or clear
        // its own rows.
        QThread::msleep(2);
        const QList<QVariantMap> printed =
            db.rows(QStringLiteral("SELECT 姓名, 月份, 月度汇总 FROM 工时汇总 WHERE 工作站 = ? ORDER BY id"), {run});
        // The size catches missing or surplus rows, and the loop below catches rows of the other
        // month. Either check alone would let a mix-up through, such as 12 rows of which one
        // belongs to the other program.
        bool right = printed.size() == staff;
        for (const QVariantMap& r : printed)
            right = right && r.value(QStringLiteral("月份")).toString() == month;
        if (!right) {
            ++wrong;
            // The result carries just a count, so which opening failed and how many rows it saw
            // goes to the error output.
            std::fprintf(stderr, "summary %d of %s printed %d rows\n", i, qPrintable(month), int(printed.size()));
        }
        // Cleared after a bad opening too, because the starting test expects both summary tables
        // to be empty at the end.
        store.clearSummaries(run);
    }
    return wrong;
}

}  // namespace

// Makes DayEntry known to the meta-type system that addColumn and QFETCH work with. The macro
// belongs at global scope, hence its place after the unnamed namespace and the qualified type
// name.
Q_DECLARE_METATYPE(cc::DayEntry)

class TestAttendanceStore : public QObject {
    Q_OBJECT
private slots:

    // Each row pairs one entered day with the six cells expected in the table. A half day fills
    // either its presence cell or its hours cell, and the other stays NULL; overtime is a number
    // in every row, 0 when nothing was typed.
    void dayIsStoredByItsHalfDayModes_data()
    {
        QTest::addColumn<DayEntry>("day");
        QTest::addColumn<QString>("stored");  // 上午|下午|上午工时|下午工时|中午加班|晚上加班
        QTest::newRow("both pictures present") << DayEntry{picture(true), picture(true), {}, {}} << "1|1|-|-|0|0";
        QTest::newRow("pictures absent") << DayEntry{picture(false), picture(false), {}, {}} << "0|0|-|-|0|0";
        // The two halves of a day choose their mode independently: the morning gives NULL and 4.5,
        // the afternoon gives 1 and NULL.
        QTest::newRow("hours 4.5 and present") << DayEntry{hours("4.5"), picture(true), {}, {}} << "-|1|4.5|-|0|0";
        // In hours mode an empty text is stored as 0, not as NULL, and a text that begins with a
        // number keeps that number: "3小时" gives 3.
        QTest::newRow("hours left empty") << DayEntry{hours(""), hours("3小时"), {}, {}} << "-|-|0|3|0|0";
        // Text without a leading number counts as 0 hours and does not make the save fail.
        QTest::newRow("hours not a number") << DayEntry{hours("半天"), picture(false), {}, {}} << "-|0|0|-|0|0";
        // 3.5 typed, then switched back to the picture: the flag counts, not the text.
        QTest::newRow("typed then back to picture")
            << DayEntry{HalfDayEntry{false, true, "3.5"}, picture(false), {}, {}} << "1|0|-|-|0|0";
        // Overtime text is read like the hours text, so the unit in "1.2h" is dropped and 1.2 is
        // stored.
        QTest::newRow("overtime typed") << DayEntry{picture(true), picture(true), "0.5", "1.2h"} << "1|1|-|-|0.5|1.2";
    }
    void dayIsStoredByItsHalfDayModes()
    {
        QFETCH(DayEntry, day);
        QFETCH(QString, stored);
        TestHome home;
        const Db db = home.db();
        QList<DayEntry> days = month();
        // Just the first day is changed, so that the second row can show that its neighbours keep
        // their defaults.
        days[0] = day;
        QCOMPARE(AttendanceStore(db).saveMonth(entry("张三", 2013, 3, days)), AttendanceStore::SaveResult::Saved);
        const QStringList rows = storedDays(db, "张三");
        QCOMPARE(rows.size(), 31);
        QCOMPARE(rows.first(), stored);
        // An untouched day gets a row as well: it is stored as absent in both halves with zero
        // overtime, not skipped.
        QCOMPARE(rows.at(1), QStringLiteral("0|0|-|-|0|0"));
    }

    // The expected row count doubles as the expected last day, so 28 for February 2013 also means
    // that the last stored date is the 28th.
    void onlyTheDaysOfTheMonthAreStored_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("rows");
        QTest::newRow("February") << 2013 << 2 << 28;
        QTest::newRow("February of a leap year") << 2012 << 2 << 29;
        QTest::newRow("April") << 2013 << 4 << 30;
        QTest::newRow("March") << 2013 << 3 << 31;
    }
    void onlyTheDaysOfTheMonthAreStored()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, rows);
        TestHome home;
        const Db db = home.db();
        // The fetched variable month hides the helper of the same name, so the helper has to be
        // called with a leading ::.
        QList<DayEntry> days = ::month();
        // The surplus days must hold real values. With empty ones a store that merely skipped
        // empty days could not be told from one that stops at the end of the month.
        for (DayEntry& d : days)
            d = DayEntry{picture(true), picture(true), "1", "1"};  // rows 29 to 31 filled too
        AttendanceStore(db).saveMonth(entry("张三", year, month, days));
        QCOMPARE(count(db, "工时记录"), rows);
        // Descending date order puts the last stored day first, so a single row is enough to check
        // where the month ends.
        const QVariantMap last = db.firstRow(db.firstRowOnly(
            QStringLiteral("SELECT 月份, 日期 FROM 工时记录 ORDER BY 日期 DESC")));
        QCOMPARE(last.value("月份").toString(), MonthKey(year, month));
        QCOMPARE(last.value("日期").toDate(), QDate(year, month, rows));
    }

    void aMonthIsStoredOnceAcrossWorkstations()
    {
        TestHome home;
        const Db here = home.db();
        const Db there = home.otherWorkstation();
        // The other workstation saves first, so the second save below meets a month that was
        // already complete before it began.
        QCOMPARE(AttendanceStore(there).saveMonth(entry("张三", 2013, 3, month())), AttendanceStore::SaveResult::Saved);
        // This workstation's "查 询" found the month open before the other stored it.
        QCOMPARE(AttendanceStore(here).saveMonth(entry("张三", 2013, 3, month())),
                 AttendanceStore::SaveResult::AlreadyEntered);
        // Still 31 and not 62: the refused save added nothing to the month already there.
        QCOMPARE(count(here, "工时记录"), 31);
        QVERIFY(AttendanceStore(here).monthEntered("张三", "2013年3月"));
        QVERIFY(!AttendanceStore(here).monthEntered("张三", "2013年4月"));
        // Another employee's month is his own.
        QCOMPARE(AttendanceStore(here).saveMonth(entry("李四", 2013, 3, month())), AttendanceStore::SaveResult::Saved);
        // Two employees with 31 rows each. A month is taken per name and month together, not per
        // month alone.
        QCOMPARE(count(here, "工时记录"), 62);
    }

    // Two threads, each with a connection of its own, are held at a common start and then save the
    // same month. Which one wins is left open; what must hold is one Saved, one AlreadyEntered and
    // a single set of 31 rows.
    void twoWorkstationsSavingAtOnceStoreOneMonth()
    {
        TestHome home;
        home.db();
        const ConnectionSettings dbSettings = home.dbSettings();
        AttendanceStore::SaveResult result[2] = {};
        // Each thread writes just its own index of result and failure, and the main thread reads
        // them after both joins, so these arrays need no lock.
        QString failure[2];
        std::atomic<int> ready = 0;
        auto save = [&](int which) {
            const QString name = QStringLiteral("cc:attendance-%1").arg(which);
            try {
                // Opened inside the thread because a Qt SQL connection may be used only by the
                // thread that created it. Each thread has its own connection name for the same
                // reason.
                AttendanceStore store(Db::openSeparate(dbSettings, name, false));
                // Whoever writes first is still inside its transaction when the other begins.
                store.afterRow = [](int row) {
                    // One pause after the first row is enough: 150 ms with the transaction still
                    // open gives the other thread time to run into it.
                    if (row == 1)
                        std::this_thread::sleep_for(std::chrono::milliseconds(150));
                };
                ++ready;
                // Holds each thread until both have opened their connections. Without this the
                // time taken to connect could let one save finish before the other started.
                while (ready < 2)
                    std::this_thread::yield();
                result[which] = store.saveMonth(entry("张三", 2013, 3, month()));
            } catch (const DbError& e) {
                // An exception that left the thread function would end the whole program, so its
                // text is kept for the main thread to check.
                failure[which] = e.boxText();
            }
            // Closed outside the try block, when the store that used the connection has already
            // been destroyed.
            Db::close(name);
        };
        std::thread a(save, 0), b(save, 1);
        a.join();
        b.join();
        // Checked before the results, because a thread that threw leaves its result at the initial
        // value, which says nothing about the save.
        QVERIFY2(failure[0].isEmpty() && failure[1].isEmpty(), qPrintable(failure[0] + failure[1]));
        // The sum accepts either winner, but fails when both threads or neither report Saved.
        QCOMPARE(int(result[0] == AttendanceStore::SaveResult::Saved) + int(result[1] == AttendanceStore::SaveResult::Saved), 1);
        QCOMPARE(int(result[0] == AttendanceStore::SaveResult::AlreadyEntered) +
                     int(result[1] == AttendanceStore::SaveResult::AlreadyEntered),
                 1);
        QCOMPARE(count(home.db(), "工时记录"), 31);
    }

    void aFailedSaveLeavesNoRow()
    {
        TestHome home;
        const Db db = home.db();
        AttendanceStore store(db);
        store.afterRow = [](int row) {
            // Thrown after ten rows have been written, so an empty table afterwards shows that
            // they were rolled back and not that the save failed before writing.
            if (row == 10)
                throw DbError(QStringLiteral("网络中断"));
        };
        QVERIFY_THROWS_EXCEPTION(DbError, store.saveMonth(entry("张三", 2013, 3, month())));
        QCOMPARE(count(db, "工时记录"), 0);
        // The same store and connection are used again without the hook. The second save succeeds
        // only if the failed one left neither an open transaction nor a trace of the month.
        store.afterRow = nullptr;
        QCOMPARE(store.saveMonth(entry("张三", 2013, 3, month())), AttendanceStore::SaveResult::Saved);
        QCOMPARE(count(db, "工时记录"), 31);
    }

    // Initials match in either letter case but as a whole, names match apart from surrounding
    // blanks, and employees who share initials are all returned.
    void staffLookupByInitialsOrName()
    {
        TestHome home;
        const Db db = home.db();
        addStaff(db, "张三", "ZS");
        addStaff(db, "张山", "ZS");
        addStaff(db, "李四", "LS");
        const AttendanceStore store(db);
        auto names = [](const QList<QVariantMap>& rows) {
            QStringList out;
            for (const QVariantMap& r : rows)
                out << r.value("姓名").toString();
            return out;
        };
        QCOMPARE(names(store.findStaff("LS", "LS")), QStringList{"李四"});
        QCOMPARE(names(store.findStaff("ls", "ls")), QStringList{"李四"});
        QCOMPARE(names(store.findStaff("ZS", "ZS")), (QStringList{"张三", "张山"}));  // lowest id first
        QCOMPARE(names(store.findStaff("李四", "李四")), QStringList{"李四"});
        QCOMPARE(names(store.findStaff(" 李四", "李四")), QStringList{"李四"});
        // "L" is just the beginning of "LS", and a beginning does not count as a match here.
        QVERIFY(store.findStaff("L", "L").isEmpty());
        QCOMPARE(store.staffNames(), (QStringList{"张三", "张山", "李四"}));
    }

    void namesStoredWithBlanks()
    {
        TestHome home;
        const Db db = home.db();
        // One name has its blank at the end and the other at the start, so trimming a single side
        // would not be enough.
        addStaff(db, "张三 ", "ZS");
        addStaff(db, " 李四", "LS");
        const AttendanceStore store(db);
        QCOMPARE(store.findStaff("张三", "张三").size(), 1);
        QCOMPARE(store.findStaff("李四 ", "李四 ").size(), 1);
        QCOMPARE(store.staffNames(), (QStringList{"张三", "李四"}));
        QList<DayEntry> full = month();
        for (DayEntry& d : full)
            d = DayEntry{picture(true), picture(true), {}, {}};
        store.saveMonth(entry("张三", 2013, 3, full));
        // The month was saved as "张三" and is asked for with a trailing blank, so blanks in the
        // argument must not matter either.
        QVERIFY(store.monthEntered("张三 ", "2013年3月"));
        // The summary meets the month under the name without its blank.
        QCOMPARE(store.runAll("2013年3月", "A").lastName, QStringLiteral("张三"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 月度汇总 FROM 工时汇总 WHERE 姓名 = ?"), {QStringLiteral("张三")}).toString(),
                 QStringLiteral("累计工作：31天+0小时，累计加班：0个小时（其中午班0个小时晚班，0个小时）。"));
    }

    // Each row gives the days, the full sentence and the two footer figures. A half day marked
    // present counts 0.5 day, while hours are added up separately and do not turn into days.
    void totalsAndSentences_data()
    {
        QTest::addColumn<QList<DayEntry>>("days");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<double>("footerAm");
        QTest::addColumn<double>("footerPm");
        QList<DayEntry> halves = month();
        for (int i = 0; i < 3; ++i)
            halves[i].am.present = true;
        for (int i = 0; i < 2; ++i)
            halves[i].pm.present = true;
        // Three mornings make 1.5 days and two afternoons make 1.0, together the 2.5 days of the
        // sentence.
        QTest::newRow("3 mornings + 2 afternoons")
            << halves << "2013年3月累计工作：2.5天+0小时；累计加班：0个小时（其中午班0个小时，晚班0个小时）。" << 1.5 << 1.0;
        QList<DayEntry> hoursDays = month();
        for (int i = 0; i < 31; ++i) {
            hoursDays[i].pm.present = true;
            if (i < 10)
                hoursDays[i].am = hours("4");
        }
        // All 31 afternoons make 15.5 days, and ten mornings of 4 hours make 40 hours. The morning
        // footer stays 0 because mornings in hours mode are not half days and the other 21 are
        // absent.
        QTest::newRow("10 mornings of 4 hours")
            << hoursDays << "2013年3月累计工作：15.5天+40小时；累计加班：0个小时（其中午班0个小时，晚班0个小时）。" << 0.0
            << 15.5;
        QList<DayEntry> full = month();
        for (DayEntry& d : full)
            d = DayEntry{picture(true), picture(true), {}, {}};
        QTest::newRow("full March")
            << full << "2013年3月累计工作：31天+0小时；累计加班：0个小时（其中午班0个小时，晚班0个小时）。" << 15.5 << 15.5;
        QList<DayEntry> overtime = month();
        overtime[0].noonText = "0.5";
        overtime[1].eveningText = "1.2";
        // Noon 0.5 and evening 1.2 lie on different days and add up to 1.7 for the month. Overtime
        // alone gives no working day, so both footers are 0.
        QTest::newRow("noon 0.5 + evening 1.2")
            << overtime << "2013年3月累计工作：0天+0小时；累计加班：1.7个小时（其中午班0.5个小时，晚班1.2个小时）。" << 0.0
            << 0.0;
    }
    // Reads the month in two ways, through totals with monthSummary and through monthTotals, and
    // requires the same sentence and overtime from both.
    void totalsAndSentences()
    {
        QFETCH(QList<DayEntry>, days);
        QFETCH(QString, summary);
        QFETCH(double, footerAm);
        QFETCH(double, footerPm);
        TestHome home;
        const Db db = home.db();
        const AttendanceStore store(db);
        store.saveMonth(entry("张三", 2013, 3, days));
        const AttendanceTotals t = store.totals("张三", "2013年3月");
        QCOMPARE(AttendanceStore::monthSummary("2013年3月", t), summary);
        const AttendTotals a = store.monthTotals("张三", "2013年3月");
        // The totals count half days, so the footer shows half of them: 31 mornings become 15.5.
        QCOMPARE(a.totals.amHalfDays / 2, footerAm);
        QCOMPARE(a.totals.pmHalfDays / 2, footerPm);
        QCOMPARE(a.monthSummary, summary);
        QCOMPARE(a.totals.overtimeTotal(), t.overtimeTotal());
    }

    // Works on totals set by hand, without a database. The stored sentence has no month in front
    // and its punctuation differs from the one monthSummary builds, so the two texts are not
    // interchangeable.
    void storedSentenceOfAFullMonth()
    {
        AttendanceTotals t;
        t.amHalfDays = t.pmHalfDays = 31;
        QCOMPARE(AttendanceStore::storedSummary(t),
                 QStringLiteral("累计工作：31天+0小时，累计加班：0个小时（其中午班0个小时晚班，0个小时）。"));
        // With evening overtime alone set to 1.2, the figure after the last comma is shown to be
        // the evening one.
        t.eveningOvertime = 1.2;
        QVERIFY(AttendanceStore::storedSummary(t).endsWith(QStringLiteral("晚班，1.2个小时）。")));
    }

    void allEmployeesRun()
    {
        TestHome home;
        const Db db = home.db();
        addStaff(db, "张三", "ZS");
        addStaff(db, "李四", "LS");
        const AttendanceStore store(db);
        QList<DayEntry> full = month();
        for (DayEntry& d : full)
            d = DayEntry{picture(true), picture(true), {}, {}};
        store.saveMonth(entry("张三", 2013, 3, full));

        AttendanceStore::RunResult r = store.runAll("2013年3月", "A");
        QCOMPARE(r.kind, AttendanceStore::RunResult::Done);
        // The employee without any record gets a row too, holding a notice in place of the
        // sentence.
        QCOMPARE(r.rows, 2);
        // 李四 comes later in the list but has no records, so the name reported is that of the last
        // employee with a month to show.
        QCOMPARE(r.lastName, QStringLiteral("张三"));
        QCOMPARE(r.lastTotals->workDays(), 31.0);
        // Reads in id order, so comparing the lists checks the order in which the rows were
        // written as well as their text.
        auto summaries = [&](const QString& ws) {
            QStringList out;
            for (const QVariantMap& row : db.rows(
                     QStringLiteral("SELECT 姓名, 月份, 月度汇总 FROM 工时汇总 WHERE 工作站 = ? ORDER BY id"), {ws}))
                out << row.value("姓名").toString() + "|" + row.value("月份").toString() + "|" +
                           row.value("月度汇总").toString();
            return out;
        };
        const QStringList march{"张三|2013年3月|累计工作：31天+0小时，累计加班：0个小时（其中午班0个小时晚班，0个小时）。",
                                "李四|2013年3月|查无相关工作记录！"};
        QCOMPARE(summaries("A"), march);

        // The same month again: refused, nothing added.
        QCOMPARE(store.runAll("2013年3月", "A").kind, AttendanceStore::RunResult::AlreadyRun);
        QCOMPARE(summaries("A").size(), 2);
        // Another month beside it.
        QCOMPARE(store.runAll("2013年4月", "A").kind, AttendanceStore::RunResult::Done);
        // Two employees times two months: runs of different months collect under the same key
        // until it is cleared.
        QCOMPARE(summaries("A").size(), 4);

        // Another workstation opening the window and running the same month
        // neither removes nor doubles these rows.
        const AttendanceStore other(home.otherWorkstation());
        other.clearSummaries("B");
        QCOMPARE(other.runAll("2013年3月", "B").kind, AttendanceStore::RunResult::Done);
        QCOMPARE(summaries("A").size(), 4);
        QCOMPARE(summaries("B"), march);
        store.clearSummaries("A");
        QVERIFY(summaries("A").isEmpty());
        QCOMPARE(summaries("B"), march);
    }

    void aFailedRunLeavesNoRowOfTheMonth()
    {
        TestHome home;
        const Db db = home.db();
        for (int i = 0; i < 5; ++i)
            addStaff(db, QStringLiteral("员工%1").arg(i), {});
        AttendanceStore store(db);
        store.afterRow = [](int row) {
            // Fails at the third of five employees, so the rows of the first ones have to be taken
            // back. This is the same hook that saveMonth calls after each day.
            if (row == 3)
                throw DbError(QStringLiteral("网络中断"));
        };
        QVERIFY_THROWS_EXCEPTION(DbError, store.runAll("2013年3月", "A"));
        QCOMPARE(count(db, "工时汇总"), 0);
        store.afterRow = nullptr;
        QCOMPARE(store.runAll("2013年3月", "A").rows, 5);
    }

    // Two programs with one host name (two program folders on one computer,
    // a terminal server, cloned PCs) open the summary and run their months
    // at the same time: each prints its own month, all of it and nothing else.
    void twoProgramsOfOneHostNameSummariseTheirOwnMonths()
    {
        TestHome home;
        const Db db = home.db();
        // The number of employees must agree with the "12" passed to the programs below, since
        // each of them compares its row count with that argument.
        for (int i = 0; i < 12; ++i)
            addStaff(db, QStringLiteral("员工%1").arg(i), {});
        constexpr int Openings = 30;
        QList<QStringList> programs;
        for (const QString& month : {QStringLiteral("2013年3月"), QStringLiteral("2013年4月")})
            programs << QStringList{month, QStringLiteral("12"), QString::number(Openings)};
        // Each figure is a program's number of bad openings, so both must be 0 after 30 openings
        // each.
        QCOMPARE(home.runProgramsAtOnce(SummaryRunsArgument, programs), (QList<int>{0, 0}));
        // Each closed its windows: nothing is left behind.
        QCOMPARE(count(db, "工时汇总"), 0);
        // The runs have a table of their own beside the summary rows, and clearing a run must
        // empty both.
        QCOMPARE(count(db, "工作批次"), 0);
    }

    // A run left behind (its program ended) goes with the first run a day
    // after its last renewal by the database's clock; a renewed one stays.
    void summaryRunsAreAgedByTheDatabasesClock()
    {
        TestHome home;
        const Db db = home.db();
        addStaff(db, QStringLiteral("张三"), {});
        const AttendanceStore store(db);
        const QString left = AttendanceStore::newRun(), open = AttendanceStore::newRun();
        store.runAll(QStringLiteral("2013年3月"), left);
        store.runAll(QStringLiteral("2013年3月"), open);
        // A day has 86400 seconds, so moving the renewal back by 86500 puts both runs just past
        // the limit without waiting or touching the computer's clock.
        db.exec(QStringLiteral("UPDATE 工作批次 SET 续期 = 续期 - 86500"));
        // Renewed after the shift, so that this run is current again while the other stays more
        // than a day old.
        QVERIFY(store.renewRun(open));
        // Starting another run is what triggers the removal. It uses a new key and another month,
        // so it adds nothing to the two counts below.
        store.runAll(QStringLiteral("2013年4月"), AttendanceStore::newRun());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 工时汇总 WHERE 工作站 = ?"), {left}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 工时汇总 WHERE 工作站 = ?"), {open}).toInt(), 1);
    }

    void runWithoutStaff()
    {
        TestHome home;
        // An empty staff table has a result kind of its own and is neither an error nor a finished
        // run with zero rows.
        QCOMPARE(AttendanceStore(home.db()).runAll("2013年3月", "A").kind, AttendanceStore::RunResult::NoStaff);
    }
};

// The test executable also serves as the second program: started with the summary argument it runs
// summariseAsAProgram in place of the tests.
CC_TEST_MAIN_WITH_PROGRAM(TestAttendanceStore, SummaryRunsArgument, summariseAsAProgram)
#include "tst_attendancestore.moc"

// Attendance summary timing: 200 employees with every day of one year in
// 工时记录 (flags, hours and overtime mixed), then the all-employees run for
// one month as the summary window does it (grouped sums, 200 工时汇总 rows
// in one transaction, the summary list opened) and the one-employee "查 询"
// (detail list of the month plus its totals). Prints median and slowest.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>

#include "BenchEngines.h"
#include "core/MonthKey.h"
#include "datacontrols/RecordSource.h"
#include "staff/AttendanceStore.h"

using namespace cc;

namespace {

// Both figures are in milliseconds; measure() takes them from one sorted list of runs.
struct Timing {
    double median = 0;
    double slowest = 0;
};

// Times each run on its own, sorts the times and takes the middle and the last: of 7 runs the
// fourth fastest is the median, and of an even number the upper of the two middle ones. At least
// one repetition is needed, as both figures are read from the list.
Timing measure(int reps, const std::function<void()>& step)
{
    QList<double> ms;
    for (int i = 0; i < reps; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms.at(ms.size() / 2), ms.last()};
}

// Replaces whatever the three tables hold: the rows are deleted first, then each employee gets a
// row in ygb and twelve months saved through the store, as many as 2,400 months for 200 employees.
void fill(const Db& db, int employees, int year)
{
    db.exec(QStringLiteral("DELETE FROM 工时记录"));
    db.exec(QStringLiteral("DELETE FROM 工时汇总"));
    db.exec(QStringLiteral("DELETE FROM ygb"));
    const AttendanceStore store(db);
    db.transaction([&] {
        for (int e = 0; e < employees; ++e) {
            // The number is padded to three digits, so e = 7 gives 员工007 and e = 100 gives 员工100,
            // the name the one-employee measurement asks for. That measurement finds rows only
            // with 101 employees or more.
            const QString name = QStringLiteral("员工%1").arg(e, 3, 10, QLatin1Char('0'));
            db.insert(QStringLiteral("ygb"), {{QStringLiteral("姓名"), name}, {QStringLiteral("name"), QStringLiteral("YG%1").arg(e)}});
            for (int m = 1; m <= 12; ++m) {
                QList<DayEntry> days(31);
                for (int d = 0; d < 31; ++d) {
                    // Shifts the pattern by employee, day and month so that neighbouring entries
                    // differ. For e = 0, d = 0, m = 1, k is 1: the morning gets false, true and
                    // "1.5", the afternoon false, true and "2", noon stays empty and the evening
                    // gets "1.2".
                    const int k = e + d + m;
                    days[d].am = {k % 5 == 0, k % 3 != 0, QString::number(k % 4 + 0.5)};
                    days[d].pm = {k % 7 == 0, k % 4 != 0, QString::number(k % 3 + 1)};
                    days[d].noonText = k % 6 == 0 ? QStringLiteral("0.5") : QString();
                    days[d].eveningText = k % 5 == 1 ? QStringLiteral("1.2") : QString();
                }
                store.saveMonth(MonthEntry{name, year, m, days});
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    bench::addEngineOptions(p, QStringLiteral("PostgreSQL database of the bench (created when missing)"));
    p.addOption({QStringLiteral("employees"), QStringLiteral("employees (default 200)"), QStringLiteral("n"), QStringLiteral("200")});
    p.addOption({QStringLiteral("reps"), QStringLiteral("repetitions (default 7)"), QStringLiteral("n"), QStringLiteral("7")});
    p.process(app);
    const int employees = p.value(QStringLiteral("employees")).toInt();
    const int reps = p.value(QStringLiteral("reps")).toInt();
    const int year = 2013;

    return bench::onEngines(p, true, [&](const Db& db, const QString& engine) {
        fill(db, employees, year);
        // Counted in the table after filling, so the printed size is what was really stored.
        const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 工时记录")).toInt();
        const AttendanceStore store(db);
        const QString month = MonthKey(year, 3);
        const QString ws = QStringLiteral("bench");

        // The list is built anew in every run, so its setup and its row count are part of the
        // time.
        const Timing run = measure(reps, [&] {
            store.clearSummaries(ws);  // the window closed and opened again
            store.runAll(month, ws);
            RecordSource list;
            list.setDb(db);
            list.setTable(QStringLiteral("工时汇总"));
            list.open(ListQuery::from(QStringLiteral("工时汇总"))
                          .where(QStringLiteral("工作站 = ?"), {ws})
                          .orderBy({QStringLiteral("id")}));
            list.count();
        });
        // Five times the repetitions, 35 for the default 7. The totals are computed for their time
        // alone and the result is dropped.
        const Timing one = measure(reps * 5, [&] {
            RecordSource detail;
            detail.setDb(db);
            detail.setTable(QStringLiteral("工时记录"));
            detail.open(ListQuery::from(QStringLiteral("工时记录"))
                            .where(QStringLiteral("姓名 = ? AND 月份 = ?"), {QStringLiteral("员工100"), month})
                            .orderBy({QStringLiteral("日期")}));
            detail.count();
            store.totals(QStringLiteral("员工100"), month);
        });
        std::printf("%-10s %7d rows  all-employees run: median %8.2f ms, slowest %8.2f ms\n", qPrintable(engine), rows,
                    run.median, run.slowest);
        std::printf("%-10s %7d rows  one employee:      median %8.2f ms, slowest %8.2f ms\n", qPrintable(engine), rows,
                    one.median, one.slowest);
    });
}

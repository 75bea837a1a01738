// How long the item-number lookups of the packaging data take on every
// keystroke over a large 包装明细: the duplicate test of a new item number,
// the order window's test for a longer item number beginning with the text,
// and the row dialog's search (its rows and their count), typed one character
// at a time; and how long drawing the next purchase order number takes over
// as many 采购单 lines. Fills 100,000 packaging rows (by default) on SQLite and
// PostgreSQL and prints, per lookup, the median and the slowest keystroke.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "BenchEngines.h"
#include "core/Db.h"
#include "core/DocumentNumbers.h"
#include "core/ProgramFolder.h"
#include "datacontrols/RecordSource.h"
#include "masterdata/PackingStore.h"

using namespace cc;

namespace {

// Replaces all packaging rows with numbers HH-0000001 and on, made by the server or by SQLite
// itself. Both branches produce the same values; the packing rate, for example, runs from 1 to 48,
// with n = 47 giving 48 and n = 48 giving 1.
void fill(const Db& db, int rows)
{
    db.query(QStringLiteral("DELETE FROM 包装明细"));
    const QString cols = QStringLiteral("货号, 内包装, 包装率, 单位, 毛重, 净重, 尺码1, 尺码2, 尺码3, 负责人1, 备注");
    if (db.engine() == Engine::Postgres) {
        db.query(QStringLiteral("INSERT INTO 包装明细 (%1) SELECT 'HH-' || lpad(n::text, 7, '0'), '4/袋', n % 48 + 1, "
                                "'PCS', 12.5, 11.0, 60, 40, 30, '王', '备注' || n FROM generate_series(1, %2) AS g(n)")
                     .arg(cols)
                     .arg(rows));
        // PostgreSQL refuses VACUUM inside a transaction, so this branch runs its statements
        // without one. It also refreshes the statistics the planner chooses its indexes by.
        db.query(QStringLiteral("VACUUM ANALYZE 包装明细"));
    } else {
        db.transaction([&] {
            // arg() fills the lowest-numbered markers first, so the two calls use up %1 and %2 and
            // leave %07d for SQLite's printf.
            db.query(QStringLiteral("INSERT INTO 包装明细 (%1) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                    "FROM c WHERE n < %2) SELECT printf('HH-%07d', n), '4/袋', n % 48 + 1, 'PCS', "
                                    "12.5, 11.0, 60, 40, 30, '王', '备注' || n FROM c")
                         .arg(cols)
                         .arg(rows));
        });
        // Gives SQLite's planner statistics for the new rows before anything is timed.
        db.query(QStringLiteral("ANALYZE"));
    }
}

// Fills only the order number and the item number, with orders running from CG13000001 upwards
// without gaps, so that the next number is drawn over a table as large as the packaging one.
void fillPurchaseOrders(const Db& db, int rows)
{
    db.query(QStringLiteral("DELETE FROM 采购单"));
    if (db.engine() == Engine::Postgres) {
        db.query(QStringLiteral("INSERT INTO 采购单 (单号, 货号) SELECT 'CG13' || lpad(n::text, 6, '0'), 'HH' "
                                "FROM generate_series(1, %1) AS g(n)")
                     .arg(rows));
        db.query(QStringLiteral("VACUUM ANALYZE 采购单"));
    } else {
        db.transaction([&] {
            db.query(QStringLiteral("INSERT INTO 采购单 (单号, 货号) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                    "FROM c WHERE n < %1) SELECT printf('CG13%06d', n), 'HH' FROM c")
                         .arg(rows));
        });
        db.query(QStringLiteral("ANALYZE"));
    }
}

// Both in milliseconds, over every keystroke of every repetition.
struct Figures {
    double median = 0;
    double slowest = 0;
};

// Calls lookup with each beginning of typed, from one character to the whole text, and times each
// call separately. HH-0050000 typed 5 times gives 10 x 5 = 50 times, of which the 26th fastest is
// the median. typed must not be empty and reps must be at least 1, or there would be no time to
// report.
template <class F>
Figures perKeystroke(const QString& typed, int reps, F lookup)
{
    QList<double> times;
    for (int r = 0; r < reps; ++r)
        for (int len = 1; len <= typed.size(); ++len) {
            QElapsedTimer t;
            t.start();
            lookup(typed.left(len));
            times << t.nsecsElapsed() / 1e6;
        }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.last()};
}

// Measures the three packaging lookups first and fills 采购单 only afterwards. The results of the
// lookups are ignored; only their time counts.
void run(const Db& db, const QString& engine, int rows, int reps)
{
    fill(db, rows);
    // A number in the middle of the table, typed character by character.
    const QString typed = QStringLiteral("HH-%1").arg(rows / 2, 7, 10, QLatin1Char('0'));
    // One source serves all searches and is opened again for each keystroke, so its setup is not
    // part of the times.
    RecordSource rs;
    rs.setDb(db);
    rs.setTable(QStringLiteral("包装明细"));
    const Figures dup = perKeystroke(typed, reps, [&](const QString& hh) { packing::exists(db, hh); });
    const Figures longer = perKeystroke(typed, reps, [&](const QString& hh) { packing::longerExists(db, hh); });
    // The condition asks for equality, so the nine shorter beginnings of HH-0050000 find nothing
    // and only the complete number finds its row. The count is timed together with the opening.
    const Figures search = perKeystroke(typed, reps, [&](const QString& hh) {
        rs.open(ListQuery::from(QStringLiteral("包装明细"))
                    .where(QStringLiteral("货号 = ?"), {hh})
                    .orderBy({QStringLiteral("id")}));
        rs.count();
    });
    std::printf("%-10s %9d rows  duplicate test: median %7.3f ms, slowest %7.3f ms\n", qPrintable(engine), rows,
                dup.median, dup.slowest);
    std::printf("%-10s %9d rows  longer item:    median %7.3f ms, slowest %7.3f ms\n", qPrintable(engine), rows,
                longer.median, longer.slowest);
    std::printf("%-10s %9d rows  row search:     median %7.3f ms, slowest %7.3f ms\n", qPrintable(engine), rows,
                search.median, search.slowest);

    fillPurchaseOrders(db, rows);
    // The typed text serves only to repeat the call: its two characters give two draws per
    // repetition, 10 for the default 5, and the lambda ignores what it is passed.
    const Figures number = perKeystroke(QStringLiteral("CG"), reps, [&](const QString&) {
        DocumentNumbers::next(db, numbering::purchaseOrder());
    });
    std::printf("%-10s %9d rows  next CG number: median %7.3f ms, slowest %7.3f ms\n", qPrintable(engine), rows,
                number.median, number.slowest);
    // A PostgreSQL database outlives the run, so the order lines are removed here; main removes
    // the packaging rows after run returns.
    db.query(QStringLiteral("DELETE FROM 采购单"));
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, as the platform is chosen there.
    bench::useOffscreenScreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    bench::describe(p, QStringLiteral("Item-number lookups per keystroke over a large packaging table."),
                    QStringLiteral("PostgreSQL database (created when missing; its packaging rows are "
                                              "replaced)"));
    p.addOption({QStringLiteral("rows"), QStringLiteral("packaging rows"), QStringLiteral("n"), QStringLiteral("100000")});
    p.addOption({QStringLiteral("reps"), QStringLiteral("times the number is typed"), QStringLiteral("n"),
                 QStringLiteral("5")});
    p.process(app);

    // Text that is no number converts to 0 and is raised to 1, as is a negative number; the same
    // for reps guarantees at least one time to take the median of.
    const int rows = qMax(1, p.value(QStringLiteral("rows")).toInt());
    const int reps = qMax(1, p.value(QStringLiteral("reps")).toInt());
    // With true the program's own tables are created before the body runs, which fill() relies on,
    // as it only deletes and inserts.
    return bench::onEngines(p, true, [&](const Db& db, const QString& engineName) {
        run(db, engineName, rows, reps);
        db.query(QStringLiteral("DELETE FROM 包装明细"));
    });
}

// How long a list window's grid takes to open over a large table, against
// the same first-page query run bare through the driver. Fills a wide table
// with 10,000, 100,000 and 1,000,000 rows on SQLite and PostgreSQL and
// prints, per size, the median of several runs and the ratio.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPointer>
#include <QEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstdlib>

#include "BenchEngines.h"
#include "BenchPaint.h"
#include "BenchTiming.h"
#include "datacontrols/DataGrid.h"
#include "core/Db.h"
#include "core/ProgramFolder.h"
#include "datacontrols/RecordSource.h"

using namespace cc;

namespace {

schema::Table wideTable()
{
    using namespace schema;
    Table t{QStringLiteral("bench_wide"), QStringLiteral("bench"), {}, {}, {}};
    for (int i = 1; i <= 8; ++i)
        t.columns << text(QStringLiteral("t%1").arg(i));
    for (int i = 1; i <= 6; ++i)
        t.columns << real(QStringLiteral("r%1").arg(i));
    for (int i = 1; i <= 3; ++i)
        t.columns << integer(QStringLiteral("n%1").arg(i));
    t.columns << yesNo(QStringLiteral("ck")) << dateTime(QStringLiteral("d1")) << identity();
    return t;
}

void fill(const Db& db, const schema::Table& t, int rows)
{
    db.query(QStringLiteral("DROP TABLE IF EXISTS bench_wide"));
    for (const QString& s : schema::createStatements(t, db.engine()))
        db.query(s);
    QStringList cols, exprs;
    const QString cat = QStringLiteral("||");
    for (int i = 1; i <= 8; ++i) {
        cols << QStringLiteral("t%1").arg(i);
        exprs << QStringLiteral("'货号-%1-' %2 n").arg(i).arg(cat);
    }
    for (int i = 1; i <= 6; ++i) {
        cols << QStringLiteral("r%1").arg(i);
        exprs << QStringLiteral("n * %1.25").arg(i);
    }
    for (int i = 1; i <= 3; ++i) {
        cols << QStringLiteral("n%1").arg(i);
        exprs << QStringLiteral("n %% %1").arg(i * 7).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    cols << QStringLiteral("ck") << QStringLiteral("d1");
    exprs << QStringLiteral("n % 2");
    if (db.engine() == Engine::Postgres) {
        exprs << QStringLiteral("TIMESTAMP '2013-01-01' + (n % 365) * INTERVAL '1 day'");
        db.query(QStringLiteral("INSERT INTO bench_wide (%1) SELECT %2 FROM generate_series(1, %3) AS g(n)")
                     .arg(cols.join(QLatin1Char(',')), exprs.join(QLatin1Char(','))).arg(rows));
        db.query(QStringLiteral("VACUUM ANALYZE bench_wide"));
    } else {
        exprs << QStringLiteral("date('2013-01-01', '+' || (n % 365) || ' day')");
        db.transaction([&] {
            db.query(QStringLiteral("INSERT INTO bench_wide (%1) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
                                    "SELECT n + 1 FROM c WHERE n < %3) SELECT %2 FROM c")
                         .arg(cols.join(QLatin1Char(',')), exprs.join(QLatin1Char(','))).arg(rows));
        });
        db.query(QStringLiteral("ANALYZE"));
    }
    // The second table of the join: seven kinds, each with an id of its own.
    db.query(QStringLiteral("DROP TABLE IF EXISTS bench_kind"));
    db.query(QStringLiteral("CREATE TABLE bench_kind (id INTEGER PRIMARY KEY, code INTEGER, kname VARCHAR(20))"));
    for (int k = 0; k < 7; ++k)
        db.query(QStringLiteral("INSERT INTO bench_kind (id, code, kname) VALUES (?, ?, ?)"),
                 {k + 1000, k, QStringLiteral("类别%1").arg(k)});
}

// A new grid made, opened on the list and shown until its first page is
// painted (what a window does when it opens).
double newGridOpen(const Db& db, const schema::Table& t, const ListQuery& select)
{
    QElapsedTimer clock;
    clock.start();
    RecordSource rs;
    rs.setDb(db);
    rs.setTable(t);
    DataGrid grid;
    grid.resize(1600, 900);
    grid.setSource(&rs);
    rs.open(select);
    bench::PaintWatch watch(grid.viewport());
    grid.show();
    grid.viewport()->repaint();
    watch.waitBeyond(0);  // the window's first exposure paints it
    return clock.nsecsElapsed() / 1e6;
}

// The list read anew into a grid that is on screen (as every filter change
// and requery of a window does) until its first page is painted.
// Also gives the part of it spent painting (after the source has read its page).
double reopen(RecordSource& rs, DataGrid& grid, bench::PaintWatch& watch, const ListQuery& select, double* painting = nullptr)
{
    const int before = watch.paints;
    QElapsedTimer clock;
    clock.start();
    rs.open(select);
    const qint64 opened = clock.nsecsElapsed();
    grid.viewport()->repaint();
    watch.waitBeyond(before);
    const qint64 total = clock.nsecsElapsed();
    if (painting)
        *painting = (total - opened) / 1e6;
    return total / 1e6;
}

// The statement the grid runs for its first page, taken from an open source.
QString firstPageSql(const Db& db, const schema::Table& t, const ListQuery& select)
{
    RecordSource rs;
    rs.setDb(db);
    rs.setTable(t);
    rs.open(select);
    QVariantList params;
    return rs.query().pageSql(db, 0, RecordSource::PageSize, {}, params);
}

// The same first-page statement, bare: executed and every value read.
double rawPage(const Db& db, const QString& sql)
{
    QElapsedTimer clock;
    clock.start();
    QSqlQuery q(db.qdb());
    q.setForwardOnly(true);
    q.exec(sql);
    const int n = q.record().count();
    QVariant sink;
    while (q.next())
        for (int i = 0; i < n; ++i)
            sink = q.value(i);
    return clock.nsecsElapsed() / 1e6;
}

using Lists = QList<std::pair<QString, ListQuery>>;

void run(const Db& db, const QString& engineName, const QList<int>& sizes, int reps, const Lists& selects)
{
    const schema::Table t = wideTable();
    for (int size : sizes) {
        QElapsedTimer filling;
        filling.start();
        fill(db, t, size);
        std::printf("%-10s %9d rows (filled in %.1f s)\n", qPrintable(engineName), size, filling.elapsed() / 1000.0);
        for (const auto& [label, select] : selects) {
            const QString sql = firstPageSql(db, t, select);
            RecordSource rs;
            rs.setDb(db);
            rs.setTable(t);
            DataGrid shown;
            shown.resize(1600, 900);
            shown.setSource(&rs);
            bench::PaintWatch shownPaints(shown.viewport());
            shown.show();
            shownPaints.waitBeyond(0);  // on screen before anything is timed
            newGridOpen(db, t, select);  // warm caches
            reopen(rs, shown, shownPaints, select);
            rawPage(db, sql);
            QList<double> fresh, again, painting, ready, raw;
            for (int i = 0; i < reps; ++i) {
                fresh << newGridOpen(db, t, select);
                double p = 0;
                again << reopen(rs, shown, shownPaints, select, &p);
                painting << p;
                ready << again.last() - p;  // the list read and the grid's model ready, before painting
                raw << rawPage(db, sql);
            }
            const double f = bench::median(fresh), g = bench::median(again), r = bench::median(raw), d = bench::median(ready);
            std::printf("    %-42s raw first page %7.2f ms | list ready in shown grid (before painting) %7.2f ms,"
                        " ratio %5.2f | list opened and painted %7.2f ms, ratio %5.2f (painting %.2f ms)"
                        " | new grid made and painted %7.2f ms, ratio %5.2f\n",
                        qPrintable(label), r, d, d / r, g, g / r, bench::median(painting), f, f / r);
        }
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenScreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    bench::describe(p, QStringLiteral("Grid opening time against the bare first-page query."),
                    QStringLiteral("an existing PostgreSQL database (created when missing; "
                                              "its table bench_wide is replaced)"));
    p.addOption({QStringLiteral("sizes"), QStringLiteral("row counts, comma separated"), QStringLiteral("sizes"),
                 QStringLiteral("10000,100000,1000000")});
    p.addOption({QStringLiteral("reps"), QStringLiteral("runs per figure (median)"), QStringLiteral("n"),
                 QStringLiteral("7")});
    p.process(app);

    QList<int> sizes;
    for (const QString& s : p.value(QStringLiteral("sizes")).split(QLatin1Char(',')))
        sizes << s.toInt();
    const int reps = qMax(1, p.value(QStringLiteral("reps")).toInt());
    const Lists selects{
        {QStringLiteral("SELECT * FROM bench_wide"), ListQuery::from(QStringLiteral("bench_wide"))},
        {QStringLiteral("SELECT * FROM bench_wide ORDER BY id DESC"),
         ListQuery::from(QStringLiteral("bench_wide")).orderBy({QStringLiteral("id DESC")})},
        // A join with aliases and two columns named id, as voucher and
        // account lists are.
        {QStringLiteral("w.*, k.id, k.kname JOIN bench_kind k ORDER BY w.id DESC"),
         ListQuery::from(QStringLiteral("bench_wide"), QStringLiteral("w"))
             .select({QStringLiteral("w.*"), QStringLiteral("k.id"), QStringLiteral("k.kname")})
             .join(QStringLiteral("bench_kind"), QStringLiteral("k"), QStringLiteral("k.code = w.n1"))
             .orderBy({QStringLiteral("w.id DESC")})}};
    return bench::onEngines(p, false, [&](const Db& db, const QString& engineName) {
        run(db, engineName, sizes, reps, selects);
        if (db.engine() == Engine::Postgres)
        {
            db.query(QStringLiteral("DROP TABLE IF EXISTS bench_wide"));
            db.query(QStringLiteral("DROP TABLE IF EXISTS bench_kind"));
        }
    });
}

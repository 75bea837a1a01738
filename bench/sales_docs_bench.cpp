// The statement window and the delivery note query over large tables:
//  - the statement list (every line of 核账单, hand lines first, then by
//    序号 and id) opened in a new grid until its first page is painted,
//    against the same first-page statement run bare;
//  - drawing the day's statement number (base YYMD, then -1..-5);
//  - the delivery note query of one month (list opened and painted plus the
//    sum label) against its bare first page plus the bare sum.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchEngines.h"
#include "BenchPaint.h"
#include "BenchTiming.h"
#include "core/Db.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "sales/DeliveryNoteStore.h"
#include "sales/StatementStore.h"

using namespace cc;

namespace {

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// A new grid over the list, shown until its first page is painted; then
// `after` (the sum label of the query window).
double gridOpen(const Db& db, const QString& table, const ListQuery& list, const std::function<void()>& after = {})
{
    QElapsedTimer clock;
    clock.start();
    RecordSource rs;
    rs.setDb(db);
    rs.setTable(table);
    DataGrid grid;
    grid.resize(1600, 900);
    grid.setSource(&rs);
    rs.open(list);
    bench::PaintWatch watch(grid.viewport());
    grid.show();
    grid.viewport()->repaint();
    watch.waitBeyond(0);
    if (after)
        after();
    return ms(clock);
}

// The list read anew into a grid already on screen (what 查  询 does in the
// open window) until its first page is painted; then `after`.
double reopen(RecordSource& rs, DataGrid& grid, bench::PaintWatch& watch, const ListQuery& list,
              const std::function<void()>& after = {})
{
    const int before = watch.paints;
    QElapsedTimer clock;
    clock.start();
    rs.open(list);
    grid.viewport()->repaint();
    watch.waitBeyond(before);
    if (after)
        after();
    return ms(clock);
}

QString firstPage(const Db& db, const QString& table, const ListQuery& list, QVariantList& params)
{
    RecordSource rs;
    rs.setDb(db);
    rs.setTable(table);
    rs.open(list);
    params.clear();
    return rs.query().pageSql(db, 0, RecordSource::PageSize, {}, params);
}

double raw(const Db& db, const QString& sql, const QVariantList& params)
{
    QElapsedTimer clock;
    clock.start();
    QSqlQuery q = db.query(sql, params);
    const int n = q.record().count();
    QVariant sink;
    while (q.next())
        for (int i = 0; i < n; ++i)
            sink = q.value(i);
    return ms(clock);
}

// 核账单: rows statements of 3 lines each, numbered over the days of
// 2000-2013; the last few numbers of today's base, so that drawing looks at
// the suffixes. 发货单: rows notes spread over 120 months.
void fill(const Db& db, int rows, const QString& todayBase)
{
    db.exec(QStringLiteral("DELETE FROM 核账单"));
    db.exec(QStringLiteral("DELETE FROM 发货单"));
    const bool pg = db.engine() == Engine::Postgres;
    const QString series = pg ? QStringLiteral("FROM generate_series(1, %1) AS g(n)").arg(rows)
                              : QStringLiteral("FROM c");
    const QString with = pg ? QString()
                            : QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) ")
                                  .arg(rows);
    const QString cat = QStringLiteral("||");
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO 核账单 (单号, 日期, 合约号, 货号, 件数, 数量, 单位, 单价, 金额, 备注, 序号) ") + with +
                QStringLiteral("SELECT 'S' %1 CAST(n / 3 AS VARCHAR(12)), %2, 'HY' %1 CAST(n / 30 AS VARCHAR(12)), "
                               "'A' %1 CAST(n % 5000 AS VARCHAR(12)), n % 40, n % 400, 'PCS', 1.5, (n % 400) * 1.5, '', "
                               "CASE WHEN n % 4 = 0 THEN NULL ELSE n % 3 END ")
                    .arg(cat, pg ? QStringLiteral("DATE '2013-01-01'") : QStringLiteral("'2013-01-01'")) +
                series);
        db.exec(QStringLiteral("INSERT INTO 发货单 (月份, 发货日期, 采购单位, 总金额, 是否含税, 是否付款) ") + with +
                QStringLiteral("SELECT CAST(2004 + (n % 120) / 12 AS VARCHAR(4)) %1 '年' %1 CAST(1 + n % 12 AS VARCHAR(2)) %1 '月', "
                               "%2, '客户' %1 CAST(n % 700 AS VARCHAR(12)), (n % 9000) + 0.5, n % 2, (n / 2) % 2 ")
                    .arg(cat, pg ? QStringLiteral("DATE '2013-01-01'") : QStringLiteral("'2013-01-01'")) +
                series);
        for (const QString& no : {todayBase, todayBase + QStringLiteral("-1"), todayBase + QStringLiteral("-2")})
            db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), no}, {QStringLiteral("货号"), QStringLiteral("A1")}});
    });
    db.exec(pg ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE"));
}

void run(const Db& db, const QString& engineName, const QList<int>& sizes, int reps)
{
    const QDate today(2013, 11, 1);
    for (int size : sizes) {
        QElapsedTimer filling;
        filling.start();
        fill(db, size, QStringLiteral("13111"));
        std::printf("%-10s %9d rows each (filled in %.1f s)\n", qPrintable(engineName), size, filling.elapsed() / 1000.0);

        // The statement list, as the statement window shows it.
        const ListQuery statements =
            ListQuery::from(QStringLiteral("核账单"))
                .orderBy({QStringLiteral("CASE WHEN 序号 IS NULL THEN 0 ELSE 1 END"), QStringLiteral("序号"),
                          QStringLiteral("id")});
        QVariantList sp;
        const QString statementPage = firstPage(db, QStringLiteral("核账单"), statements, sp);
        // The delivery note query of one month (every note of it), and its sum.
        const DeliveryFilter f = DeliveryNoteStore::filter(QStringLiteral("2008年"), QStringLiteral("3月"), {}, true, false);
        const ListQuery notes = ListQuery::from(QStringLiteral("发货单")).where(f.where, f.params).orderBy({QStringLiteral("id")});
        QVariantList np;
        const QString notePage = firstPage(db, QStringLiteral("发货单"), notes, np);
        const QString sumSql = QStringLiteral("SELECT SUM(总金额) FROM 发货单 WHERE ") + f.where;
        const StatementStore statementStore(db);
        const DeliveryNoteStore noteStore(db);
        QString label;

        gridOpen(db, QStringLiteral("核账单"), statements);  // warm caches
        gridOpen(db, QStringLiteral("发货单"), notes);
        RecordSource shownNotes;
        shownNotes.setDb(db);
        shownNotes.setTable(QStringLiteral("发货单"));
        DataGrid noteGrid;
        noteGrid.resize(1600, 900);
        noteGrid.setSource(&shownNotes);
        bench::PaintWatch noteWatch(noteGrid.viewport());
        noteGrid.show();
        noteWatch.waitBeyond(0);
        QList<double> sList, sRaw, number, nList, nNew, nRaw;
        QString drawn;
        for (int i = 0; i < reps; ++i) {
            sList << gridOpen(db, QStringLiteral("核账单"), statements);
            sRaw << raw(db, statementPage, sp);
            QElapsedTimer t;
            t.start();
            drawn = statementStore.nextNumber(today);
            number << ms(t);
            nList << reopen(shownNotes, noteGrid, noteWatch, notes, [&] { label = noteStore.sumLabel(f); });
            nNew << gridOpen(db, QStringLiteral("发货单"), notes, [&] { label = noteStore.sumLabel(f); });
            nRaw << raw(db, notePage, np) + raw(db, sumSql, f.params);
        }
        std::printf("    statement list painted %8.2f ms | raw first page %8.2f ms | ratio %5.2f\n", bench::median(sList),
                    bench::median(sRaw), bench::median(sList) / bench::median(sRaw));
        std::printf("    statement number drawn %8.3f ms (%s)\n", bench::median(number), qPrintable(drawn));
        std::printf("    delivery query painted with sum %8.2f ms | raw first page + sum %8.2f ms | ratio %5.2f (%s)"
                    " | in a new grid %8.2f ms\n",
                    bench::median(nList), bench::median(nRaw), bench::median(nList) / bench::median(nRaw), qPrintable(label), bench::median(nNew));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenScreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    bench::describe(p, QStringLiteral("Statement list and numbering, delivery note query with its sum."),
                    QStringLiteral("a PostgreSQL database (created when missing; its 核账单 and 发货单 "
                                              "rows are replaced)"));
    p.addOption({QStringLiteral("sizes"), QStringLiteral("rows of each table, comma separated"), QStringLiteral("sizes"),
                 QStringLiteral("1000000")});
    p.addOption({QStringLiteral("reps"), QStringLiteral("runs per figure (median)"), QStringLiteral("n"),
                 QStringLiteral("7")});
    p.process(app);
    QList<int> sizes;
    for (const QString& s : p.value(QStringLiteral("sizes")).split(QLatin1Char(',')))
        sizes << s.toInt();
    const int reps = qMax(1, p.value(QStringLiteral("reps")).toInt());
    return bench::onEngines(p, true, [&](const Db& db, const QString& engineName) { run(db, engineName, sizes, reps); });
}

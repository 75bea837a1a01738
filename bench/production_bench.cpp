// Production detail ledger at scale: fills 生产明细账 with many entries and
// times the limit check run on every keystroke of the quantity box and the
// complete store of one entry (transaction, lock, limit re-test, memories,
// stock take, insert, commit). Run by hand; see bench/README.md.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchEngines.h"
#include "BenchTiming.h"
#include "core/Clock.h"
#include "production/ProductionOrderStore.h"
#include "production/ProductionStore.h"
#include "production/StockOrderStore.h"

using namespace cc;

namespace {

// Entries spread over 10,000 order lines (S0 ... S9999), item A1, five steps.
void fill(const Db& db, int rows)
{
    // fill runs once for each size, so every size starts from empty tables and the entries,
    // memories and stock left by the previous one cannot add to its row count or its timings.
    db.exec(QStringLiteral("DELETE FROM 生产明细账"));
    db.exec(QStringLiteral("DELETE FROM 日常生产信息"));
    db.exec(QStringLiteral("DELETE FROM 日常生产信息2"));
    db.exec(QStringLiteral("DELETE FROM 库存表"));
    // Both forms yield one column n counting up from 0, with the count bound as the single
    // parameter: binding 3 gives 0, 1, 2. Rows are thus generated inside the database, not sent
    // one by one.
    const QString series = db.engine() == Engine::Postgres
                               ? QStringLiteral("SELECT g AS n FROM generate_series(0, ? - 1) g")
                               : QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s "
                                                "WHERE n + 1 < ?) SELECT n FROM s");
    // Either spelling ends up as n % 10000, because the replace on the finished statement turns
    // each %% into %. For n = 12345 it gives the text 2345, hence order S2345 and household H2345.
    const QString cat = db.engine() == Engine::Postgres ? QStringLiteral("CAST(n %% 10000 AS TEXT)")
                                                        : QStringLiteral("CAST(n % 10000 AS TEXT)");
    db.transaction([&] {
        // As 10,000 is a multiple of 5, all entries of one order share one step: S7, S10007 and
        // S20007 all get 其它. Each entry counts 1, so 1,000,000 rows put only 100 on an order of
        // 1,000,000.
        db.exec(QStringLiteral("INSERT INTO 生产明细账 (日期, 单号, 货号, 订单数量, 加工户, 加工数量, 单位, 单价, 提成, "
                               "生产流程, 备注, 换算合计) SELECT CURRENT_DATE, 'S' || %1, 'A1', 1000000, 'H' || %1, "
                               "1, 'PCS', 0.5, 0.1, CASE n %% 5 WHEN 0 THEN '加工' WHEN 1 THEN '包装' WHEN 2 THEN '其它' "
                               "WHEN 3 THEN '附件' ELSE '材料' END, 'A1', 1 FROM (%2) q")
                    .arg(cat, series)
                    .replace(QStringLiteral("%%"), QStringLiteral("%")),
                {rows});
    });
    // The odd passes of the store loop in main name household 库存 with this item and quantity 3.
    // The amount on hand is large enough that it stays far above what they can take.
    db.insert(QStringLiteral("库存表"), {{QStringLiteral("品名"), QStringLiteral("红盒")}, {QStringLiteral("现存数量"), 1e9}});
    // Renews the planner's statistics after the bulk change; otherwise PostgreSQL could plan the
    // timed queries from figures that describe the tables before they were filled.
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

// The ? in the result is the row count, so each INSERT wrapped around this text binds exactly one
// value: 10,000 for the items, 100,000 for the order lines.
QString seriesOf(const Db& db)
{
    return db.engine() == Engine::Postgres ? QStringLiteral("SELECT g AS n FROM generate_series(0, ? - 1) g")
                                           : QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 "
                                                            "FROM s WHERE n + 1 < ?) SELECT n FROM s");
}

// Stock production orders and production orders at scale: 100,000 stock
// lines over 10,000 stock items, 100,000 production-order lines over the
// days of 2013 to 2016. Times one complete stock save (number confirmed under
// its lock, line, stock addition, household memory, commit) and "新增单号".
void benchOrders(const Db& db, const QString& engine, int reps)
{
    // A table name cannot be bound as a parameter, so it is put into the text through db.id.
    for (const char* t : {"库存生产单", "库存表", "日常生产信息", "生产单", "已用单号"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(db.id(QString::fromUtf8(t))));
    const QString series = seriesOf(db);
    const int lines = 100000, items = 10000;
    db.transaction([&] {
        // Gives items P0 to P9999, 100 on hand each. The order lines below take their item from n
        // % 10000, so each of them names an item that exists here.
        db.exec(QStringLiteral("INSERT INTO 库存表 (代号, 品名, 现存数量, 单位) SELECT 'P', 'P' || CAST(n AS TEXT), 100, "
                               "'个' FROM (%1) q")
                    .arg(series),
                {items});
        // Numbers KC13000001 .. : every 10 lines share one order.
        db.exec(QStringLiteral("INSERT INTO 库存生产单 (日期, 单号, 品名, 加工户, 数量, 单位, 单价, 提成, 主管) "
                               "SELECT CURRENT_DATE, 'KC13' || SUBSTR(CAST(1000000 + n / 10 AS TEXT), 2), "
                               "'P' || CAST(n % %2 AS TEXT), 'H' || CAST(n % 1000 AS TEXT), 1, '个', 0.5, 0.1, '主管' "
                               "FROM (%1) q")
                    .arg(series)
                    .arg(items),
                {lines});
        // Pairs each household H0 to H999 with the item of the same number, so H13 is known with
        // P13 but not with P97.
        db.exec(QStringLiteral("INSERT INTO 日常生产信息 (加工户, 货号, 单位, 单价) SELECT 'H' || CAST(n AS TEXT), "
                               "'P' || CAST(n AS TEXT), '个', 0.5 FROM (%1) q")
                    .arg(series),
                {1000});
        // Production orders: day numbers of 1,400 days, base and suffixes.
        db.exec(QStringLiteral("INSERT INTO 生产单 (单号, 货号, 数量) SELECT CAST(n % 1400 AS TEXT) || "
                               "CASE WHEN n / 1400 % 6 = 0 THEN '' ELSE '-' || CAST(n / 1400 % 6 AS TEXT) END, "
                               "'A' || CAST(n AS TEXT), 10 FROM (%1) q")
                    .arg(series),
                {lines});
    });
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("ANALYZE"));

    const StockOrderStore stock(db);
    std::vector<double> saves, numbers;
    QElapsedTimer t;
    for (int i = 0; i < reps / 4; ++i) {
        // Numbers past the filled ranges give names the fill did not create: i = 77 makes 1001 and
        // so household H1001, which is reached with 312 reps or more.
        StockOrderEntry e{QStringLiteral("P%1").arg(i * 97 % (items + 50)),  // some new items
                          QStringLiteral("H%1").arg(i * 13 % 1100),           // some new households
                          QStringLiteral("5"),
                          QStringLiteral("个"),
                          QStringLiteral("0.5"),
                          QStringLiteral("0.1"),
                          QStringLiteral("主管"),
                          {}};
        // Drawn before the clock starts, so the figure covers store alone.
        const QString wanted = stock.draw();  // at the window's opening
        t.start();
        stock.store(wanted, e);
        saves.push_back(t.nsecsElapsed() / 1e6);
    }
    const ProductionOrderStore orders(db);
    for (int i = 0; i < reps; ++i) {
        // Steps a week at a time through the 1,400 days: i = 199 is day 1393, and i = 200 wraps to
        // the first date again. The default 200 reps therefore ask for 200 different dates.
        const QDate d = QDate(2013, 1, 1).addDays(i * 7 % 1400);
        t.start();
        orders.newNumber(d);
        numbers.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("%-10s stock save (100,000 lines, 10,000 items): median %.2f ms, slowest %.2f ms   "
                "新增单号 (100,000 order lines): median %.3f ms, slowest %.3f ms\n",
                qPrintable(engine), bench::median(saves), *std::max_element(saves.begin(), saves.end()), bench::median(numbers),
                *std::max_element(numbers.begin(), numbers.end()));
    // Shows the line at once even when output goes to a file or pipe, which would otherwise hold
    // it back during a long run.
    std::fflush(stdout);
    for (const char* tb : {"库存生产单", "库存表", "日常生产信息", "生产单", "已用单号"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(db.id(QString::fromUtf8(tb))));
}

}  // namespace

// Reads the options, then hands bench::onEngines a function that does all the work on the database
// it receives: for each size it fills, times the limit checks, times the stores and prints a line,
// and at the end it runs benchOrders.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    bench::addEngineOptions(p, QStringLiteral("PostgreSQL bench database"));
    p.addOption({QStringLiteral("sizes"), QStringLiteral("entry counts, comma separated"), QStringLiteral("sizes"),
                 QStringLiteral("100000,1000000")});
    p.addOption({QStringLiteral("reps"), QStringLiteral("keystrokes and stores timed"), QStringLiteral("reps"),
                 QStringLiteral("200")});
    // process exits on --help and on any option not yet declared, so all options must be added
    // before it.
    p.process(app);
    const int reps = p.value(QStringLiteral("reps")).toInt();
    return bench::onEngines(p, true, [&](const Db& db, const QString& engine) {
        for (const QString& size : p.value(QStringLiteral("sizes")).split(QLatin1Char(','))) {
            const int rows = size.toInt();
            fill(db, rows);
            const ProductionStore store(db);
            std::vector<double> keys, stores;
            QElapsedTimer t;
            for (int i = 0; i < reps; ++i) {
                // 37 shares no factor with 10,000, so no order repeats within 10,000 passes and a
                // check does not profit from an earlier one on the same order.
                const QString orderNo = QStringLiteral("S%1").arg(i * 37 % 10000);
                t.start();
                // The typed quantity grows from 1 with each pass, and the step cycles through the
                // first three. The answer is dropped, as only the time matters.
                store.limitRefusal(orderNo, QStringLiteral("A1"), production::Steps[i % 3], 1000000,
                                   QStringLiteral("PCS"), i + 1);
                keys.push_back(t.nsecsElapsed() / 1e6);
            }
            for (int i = 0; i < reps / 4; ++i) {
                DetailEntry e;
                e.orderNo = QStringLiteral("S%1").arg(i * 53 % 10000);
                e.itemNo = QStringLiteral("A1");
                e.orderQuantity = 1000000;
                e.orderUnit = QStringLiteral("PCS");
                // Odd passes use 库存. Even ones use 新户0, 新户2 and so on, names fill never writes, so
                // each is a household met for the first time.
                e.household = i % 2 ? QStringLiteral("库存") : QStringLiteral("新户%1").arg(i);
                e.stockItem = QStringLiteral("红盒");
                e.quantity = QStringLiteral("3");
                e.unit = QStringLiteral("PCS");
                e.price = QStringLiteral("0.5");
                e.factor = QStringLiteral("1");
                e.step = production::Steps[i % 3];
                t.start();
                // Entries stored here stay in the ledger until the next fill, but the 50 of a
                // default run hardly change a table of 100,000.
                store.store(e);
                stores.push_back(t.nsecsElapsed() / 1e6);
            }
            std::printf("%-10s %9d entries  limit check: median %.2f ms, slowest %.2f ms   store: median %.2f ms, "
                        "slowest %.2f ms\n",
                        qPrintable(engine), rows, bench::median(keys), *std::max_element(keys.begin(), keys.end()),
                        bench::median(stores), *std::max_element(stores.begin(), stores.end()));
            std::fflush(stdout);
        }
        // benchOrders does not clear this table itself, so it is emptied here.
        db.exec(QStringLiteral("DELETE FROM 生产明细账"));
        // Runs once after all sizes, because its own row counts are fixed and do not follow the
        // sizes option.
        benchOrders(db, engine, reps);
    });
}

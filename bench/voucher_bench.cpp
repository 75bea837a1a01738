// Vouchers at scale: 生产明细账 with many lines, one household with 1,000
// reviewed unissued lines. Times the issue of its voucher from the
// double-click (number, line ids, parameter row) with the preview's rows
// read, the commit at "打印" (number confirmed under its lock, 1,000
// conditional updates, sums, payable) and "审核通过" of the 1,000 lines;
// then "生产账目查询" by voucher number over the same lines, and " 统 计" of
// 现金账目明细统计 over a cash journal of as many rows.
// Run by hand; see bench/README.md.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchEngines.h"
#include "BenchTiming.h"
#include "vouchers/AccountQueryStore.h"
#include "vouchers/CashJournalStore.h"
#include "vouchers/VoucherStore.h"

using namespace cc;

namespace {

const QString Party = QStringLiteral("大户");

QString series(const Db& db)
{
    return db.engine() == Engine::Postgres
               ? QStringLiteral("SELECT g AS n FROM generate_series(0, ? - 1) g")
               : QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s "
                                "WHERE n + 1 < ?) SELECT n FROM s");
}

// Today less a whole number of days given as an expression of n.
QString daysBack(const Db& db, const QString& days)
{
    return db.engine() == Engine::Postgres ? QStringLiteral("CURRENT_DATE - CAST(%1 AS INTEGER)").arg(days)
                                           : QStringLiteral("date('now', '-' || (%1) || ' days')").arg(days);
}

void fill(const Db& db, int rows)
{
    db.exec(QStringLiteral("DELETE FROM 生产明细账"));
    db.exec(QStringLiteral("DELETE FROM 应收应付"));
    const QString household = QStringLiteral("CASE WHEN n < 1000 THEN '%1' ELSE 'H' || CAST(n %% 10000 AS TEXT) END").arg(Party);
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO 生产明细账 (日期, 单号, 货号, 加工户, 加工数量, 单位, 单价, 提成, 凭证号, CK, 是否开单) "
                               "SELECT %3, 'S1', 'A1', %1, 3, 'PCS', 0.125, 0.01, "
                               "CASE WHEN n < 1000 THEN '0' ELSE 'J13' || CAST(100000 + n %% 900000 AS TEXT) END, "
                               "1, CASE WHEN n < 1000 THEN 0 ELSE 1 END FROM (%2) q")
                    .arg(household, series(db), daysBack(db, QStringLiteral("n % 1095")))
                    .replace(QStringLiteral("%%"), QStringLiteral("%")),
                {rows});
    });
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

void reset(const Db& db)
{
    db.exec(QStringLiteral("UPDATE 生产明细账 SET 是否开单 = 0, 凭证号 = '0', CK = 1 WHERE 加工户 = ?"), {Party});
    db.exec(QStringLiteral("DELETE FROM 应收应付"));
}

// "生产账目查询" as FrmFind_work runs it for a typed voucher number and the
// default period: the list's first page read, then every listed line read
// once for the analysis (and the cash journal asked whether it was paid).
// The voucher looked for is that of line 1,100, dated five days ago.
double accountQuery(const Db& db, const VoucherKind& kind, const QString& number, qint64& found)
{
    const QDate today = QDate::currentDate();
    QElapsedTimer t;
    t.start();
    const ListQuery listed = accounts::lines(kind, number, today.addDays(-150), today);
    QVariantList params;
    const int shown = db.rows(listed.pageSql(db, 0, 100, {}, params), params).size();
    const accounts::Analysis a = accounts::analyse(db, kind, listed);
    const double ms = t.nsecsElapsed() / 1e6;
    found = a.rows;
    if (shown != a.rows || !a.oneVoucher())
        std::fprintf(stderr, "unexpected account query: %d shown, %lld analysed\n", shown, static_cast<long long>(a.rows));
    return ms;
}

// The cash journal: rows over three years, entered day by day (a later id
// has a later or the same date), a fifth of them about material (摘要
// "材料款 …"), every amount kind filled, a few with a voucher number.
void fillCash(const Db& db, int rows)
{
    db.exec(QStringLiteral("DELETE FROM 现金日记账"));
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO 现金日记账 (日期, 凭证号, 摘要, 收入, 支出, 材料费, 加工费, 员工工资, 税金, 管理费用, 易耗品, 其它) "
                               "SELECT %1, CASE WHEN n %% 50 = 0 THEN 'J13' || CAST(100000 + n AS TEXT) END, "
                               "CASE WHEN n %% 5 = 0 THEN '材料款 ' ELSE '日常开支 ' END || CAST(n %% 997 AS TEXT), "
                               "(n %% 7) * 1.25, 0, 0.5, 2.25, 10, 0.01, 3.5, 0.5, 1 FROM (%2) q")
                    .arg(daysBack(db, QStringLiteral("1094 - n * 1095 / %1").arg(rows)), series(db))
                    .replace(QStringLiteral("%%"), QStringLiteral("%")),
                {rows});
    });
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("ANALYZE 现金日记账"));
}

struct CashRun {
    double ms = 0;           // click to totals
    double counted = 0;      // click to the first report (0 of N): the rows counted
    double callbackGap = 0;  // longest time without a progress report (click and end included)
    double eventGap = 0;     // longest time without events processed, by the panel's rule
    qint64 rows = 0;
};

// " 统 计" as the statistics panel runs it: the totals walked with a progress
// report, at which events are processed once 40 ms have passed since the last time.
CashRun cashStatistics(const Db& db, const QString& keyword, const QDate& from, const QDate& to)
{
    CashRun r;
    QElapsedTimer t, sinceEvents;
    t.start();
    sinceEvents.start();
    qint64 lastReport = 0, lastEvents = 0;
    const ListQuery selection = cash::byKeyword(db, keyword, from, to);
    const cash::Totals totals = cash::tally(db, selection, [&](qint64, qint64) {
        const qint64 now = t.nsecsElapsed();
        if (lastReport == 0)
            r.counted = now / 1e6;
        r.callbackGap = std::max(r.callbackGap, (now - lastReport) / 1e6);
        lastReport = now;
        if (sinceEvents.elapsed() > 40) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
            r.eventGap = std::max(r.eventGap, (now - lastEvents) / 1e6);
            lastEvents = t.nsecsElapsed();
        }
    });
    const qint64 end = t.nsecsElapsed();
    r.ms = end / 1e6;
    r.callbackGap = std::max(r.callbackGap, (end - lastReport) / 1e6);
    r.eventGap = std::max(r.eventGap, (end - lastEvents) / 1e6);
    r.rows = totals.rows;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    bench::addEngineOptions(p, QStringLiteral("PostgreSQL bench database"));
    p.addOption({QStringLiteral("runs"), QStringLiteral("runs per measurement"), QStringLiteral("n"), QStringLiteral("7")});
    p.addOption({QStringLiteral("sizes"), QStringLiteral("rows of the line table and of the journal, comma separated"),
                 QStringLiteral("list"), QStringLiteral("100000,1000000")});
    p.addOption({QStringLiteral("statistics-only"), QStringLiteral("only the cash statistics")});
    p.process(app);
    const int runs = p.value(QStringLiteral("runs")).toInt();
    QList<int> sizes;
    for (const QString& n : p.value(QStringLiteral("sizes")).split(QLatin1Char(',')))
        sizes << n.toInt();
    const bool vouchersToo = !p.isSet(QStringLiteral("statistics-only"));
    const VoucherKind& kind = *vouchers::named(QStringLiteral("加工单"));
    return bench::onEngines(p, true, [&](const Db& db, const QString& engine) {
        for (const int rows : vouchersToo ? sizes : QList<int>{}) {
            fill(db, rows);
            const QVariant clicked = db.scalar(db.firstRowOnly(QStringLiteral("SELECT id FROM 生产明细账 WHERE 加工户 = ? ORDER BY id")), {Party});
            const VoucherStore store(db);
            std::vector<double> preview, commit, review;
            for (int i = 0; i < runs; ++i) {
                reset(db);
                QElapsedTimer t;
                t.start();
                const VoucherStore::Issue issue = store.prepare(kind, clicked, false, QStringLiteral("开票员"), true);
                QVariantList values;
                const int shown = db.rows(store.previewStatement(issue, values), values).size();
                preview.push_back(t.nsecsElapsed() / 1e6);
                t.restart();
                store.commit(issue);
                commit.push_back(t.nsecsElapsed() / 1e6);
                if (shown != 1000)
                    std::fprintf(stderr, "unexpected preview rows: %d\n", shown);

                db.exec(QStringLiteral("UPDATE 生产明细账 SET CK = 0, 是否开单 = 0, 凭证号 = '0' WHERE 加工户 = ?"), {Party});
                QVariantList ids;
                for (const QVariantMap& r : db.rows(QStringLiteral("SELECT id FROM 生产明细账 WHERE 加工户 = ? AND CK = 0"), {Party}))
                    ids << r.value(QStringLiteral("id"));
                t.restart();
                store.review(kind, ids, QStringLiteral("审核员"));
                review.push_back(t.nsecsElapsed() / 1e6);
            }
            std::printf("%s, %d lines: issue to preview rows %.1f ms, commit at 打印 %.1f ms, 审核通过 of 1,000 %.1f ms (medians)\n",
                        qPrintable(engine), rows, bench::median(preview), bench::median(commit), bench::median(review));
            std::fflush(stdout);

            const QString number = QStringLiteral("J13%1").arg(100000 + 1100);
            std::vector<double> query;
            qint64 found = 0;
            for (int i = 0; i < runs; ++i)
                query.push_back(accountQuery(db, kind, number, found));
            std::printf("%s, %d lines: 生产账目查询 of %s (%lld lines) %.1f ms (median)\n", qPrintable(engine), rows,
                        qPrintable(number), static_cast<long long>(found), bench::median(query));
            std::fflush(stdout);
        }
        db.exec(QStringLiteral("DELETE FROM 生产明细账"));
        db.exec(QStringLiteral("DELETE FROM 应收应付"));

        const QDate today = QDate::currentDate();
        struct Selection {
            const char* name;
            QString keyword;
            QDate from;
        };
        const Selection selections[] = {{"every row", QString(), today.addDays(-1100)},
                                        {"材料 in the default period", QStringLiteral("材料"), today.addDays(-150)}};
        for (const int rows : sizes) {
            fillCash(db, rows);
            for (const Selection& sel : selections) {
                std::vector<double> ms, countMs, callbackGap, eventGap;
                qint64 counted = 0;
                for (int i = 0; i < runs; ++i) {
                    const CashRun r = cashStatistics(db, sel.keyword, sel.from, today);
                    ms.push_back(r.ms);
                    countMs.push_back(r.counted);
                    callbackGap.push_back(r.callbackGap);
                    eventGap.push_back(r.eventGap);
                    counted = r.rows;
                }
                std::printf("%s, %d journal rows: 统计 of %s (%lld rows) %.1f ms (counted at %.1f ms), longest without "
                            "a progress report %.1f ms, without events %.1f ms (medians; worst %.1f ms)\n",
                            qPrintable(engine), rows, sel.name, static_cast<long long>(counted), bench::median(ms), bench::median(countMs),
                            bench::median(callbackGap), bench::median(eventGap), *std::max_element(eventGap.begin(), eventGap.end()));
                std::fflush(stdout);
            }
        }
        db.exec(QStringLiteral("DELETE FROM 现金日记账"));
    });
}

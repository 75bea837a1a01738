// Vouchers at scale: 生产明细账 with many lines, one household with 1,000
// reviewed unissued lines. Times the issue of its voucher from the
// double-click (number, line ids, parameter row) with the preview's rows
// read, the commit at "打印" (number confirmed under its lock, 1,000
// conditional updates, sums, payable) and "审核通过" of the 1,000 lines.
// Run by hand; see bench/README.md.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchEngines.h"
#include "vouchers/VoucherStore.h"

using namespace cc;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const QString Party = QStringLiteral("大户");

void fill(const Db& db, int rows)
{
    db.exec(QStringLiteral("DELETE FROM 生产明细账"));
    db.exec(QStringLiteral("DELETE FROM 应收应付"));
    const QString series = db.engine() == Engine::Postgres
                               ? QStringLiteral("SELECT g AS n FROM generate_series(0, ? - 1) g")
                               : QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s "
                                                "WHERE n + 1 < ?) SELECT n FROM s");
    const QString household = QStringLiteral("CASE WHEN n < 1000 THEN '%1' ELSE 'H' || CAST(n %% 10000 AS TEXT) END").arg(Party);
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO 生产明细账 (日期, 单号, 货号, 加工户, 加工数量, 单位, 单价, 提成, 凭证号, CK, 是否开单) "
                               "SELECT CURRENT_DATE, 'S1', 'A1', %1, 3, 'PCS', 0.125, 0.01, "
                               "CASE WHEN n < 1000 THEN '0' ELSE 'J13' || CAST(100000 + n %% 900000 AS TEXT) END, "
                               "1, CASE WHEN n < 1000 THEN 0 ELSE 1 END FROM (%2) q")
                    .arg(household, series)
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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    bench::addEngineOptions(p, QStringLiteral("PostgreSQL bench database"));
    p.addOption({QStringLiteral("runs"), QStringLiteral("runs per measurement"), QStringLiteral("n"), QStringLiteral("7")});
    p.process(app);
    const int runs = p.value(QStringLiteral("runs")).toInt();
    const VoucherKind& kind = *vouchers::named(QStringLiteral("加工单"));
    return bench::onEngines(p, true, [&](const Db& db, const QString& engine) {
        for (const int rows : {100000, 1000000}) {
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
                        qPrintable(engine), rows, median(preview), median(commit), median(review));
            std::fflush(stdout);
        }
    });
}

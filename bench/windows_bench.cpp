// The real windows over the real tables at 1,000 to 1,000,000 rows, as a
// user meets them: opening to first paint, the item-number lookup of the
// order window on every keystroke, the first and the next row stored through
// a list, "▶|" of a long list not yet counted, and a keystroke in a filter
// box (the keystroke itself, the longest the window's thread is busy until
// the filtered list is shown, and when it is shown).
// Each figure is printed beside the bare statement behind it and the ratio,
// per engine and size; the last lines set the smallest and largest size side
// by side with the targets.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QSqlRecord>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "BenchEngines.h"
#include "core/BackgroundRead.h"
#include "core/Db.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "masterdata/FrmCg.h"
#include "masterdata/FrmFindGys.h"
#include "masterdata/FrmFindKh.h"
#include "masterdata/FrmHh.h"
#include "masterdata/FrmSskc.h"
#include "masterdata/PackingStore.h"
#include "production/FrmSczz.h"
#include "sales/FrmDd.h"

using namespace cc;
using bench::numbered;

namespace {

// Fills one table with rows 1..n, each column an expression of n.
void fill(const Db& db, const QString& table, const QStringList& cols, const QStringList& exprs, int rows)
{
    // Emptied first, so that a rerun or the next size starts from exactly the rows asked for,
    // without those stored by an earlier measurement.
    db.query(QStringLiteral("DELETE FROM ") + db.id(table));
    QStringList ids;
    for (const QString& c : cols)
        ids << db.id(c);
    // The SELECT stops after FROM, and each engine below appends its own source of n. The
    // expressions go in as raw SQL. Keep the spaces around % in them: the final arg(rows) fills
    // the lowest-numbered place marker left, so "n%3" would be taken for one while "n % 48" is
    // not.
    const QString select = QStringLiteral("SELECT %1 FROM ").arg(exprs.join(QStringLiteral(", ")));
    if (db.engine() == Engine::Postgres) {
        db.query(QStringLiteral("INSERT INTO %1 (%2) %3 generate_series(1, %4) AS g(n)")
                     .arg(db.id(table), ids.join(QStringLiteral(", ")), select)
                     .arg(rows));
        // PostgreSQL refuses VACUUM inside a transaction block, so this runs on its own. It clears
        // the rows deleted above and gives the planner statistics for the new row count; without
        // them the timings could reflect a plan chosen for the old size.
        db.query(QStringLiteral("VACUUM ANALYZE ") + db.id(table));
    } else {
        // One transaction around the insert. The recursive query counts n from 1 while n < rows,
        // so the seed row is there even for rows = 0; main() passes at least 1, where both engines
        // give the same number of rows.
        db.transaction([&] {
            db.query(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                    "FROM c WHERE n < %4) %3 c")
                         .arg(db.id(table), ids.join(QStringLiteral(", ")), select)
                         .arg(rows));
        });
    }
}

// Row n carries matching keys across the tables: its item number is the same expression in
// packing, orders, production and purchases, and its order and voucher numbers recur in the
// ledgers. Lookups from one table into another therefore find a row.
void fillAll(const Db& db, int rows)
{
    const bool pg = db.engine() == Engine::Postgres;
    const QString hh = numbered(db, QStringLiteral("HH-"), 7);
    // n % 365 is 0 to 364, so dates run from 2024-01-01 to 2024-12-30 and then repeat: n = 364
    // gives the last day, n = 365 the first again. Each engine needs its own date arithmetic.
    const QString day = pg ? QStringLiteral("DATE '2024-01-01' + (n % 365)")
                           : QStringLiteral("date('2024-01-01', '+' || (n % 365) || ' days')");
    // The packing rate is n % 48 + 1, which stays within 1 to 48 and is never zero.
    fill(db, QStringLiteral("包装明细"), {QStringLiteral("货号"), QStringLiteral("内包装"), QStringLiteral("包装率"), QStringLiteral("单位"), QStringLiteral("毛重"), QStringLiteral("净重"), QStringLiteral("备注")},
         {hh, QStringLiteral("'4/袋'"), QStringLiteral("n % 48 + 1"), QStringLiteral("'PCS'"), QStringLiteral("12.5"), QStringLiteral("11.0"), QStringLiteral("'备注'")}, rows);
    fill(db, QStringLiteral("petkh"), {QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("联系人"), QStringLiteral("电话")},
         {numbered(db, QStringLiteral("Kh"), 7), numbered(db, QStringLiteral("客户公司"), 7), QStringLiteral("'张三'"), QStringLiteral("'0571-1234'")}, rows);
    fill(db, QStringLiteral("供应商"), {QStringLiteral("供应商编号"), QStringLiteral("供应商名称"), QStringLiteral("联系人")},
         {numbered(db, QStringLiteral("GS"), 7), numbered(db, QStringLiteral("供应厂"), 7), QStringLiteral("'李四'")}, rows);
    // All orders belong to one customer, so anything selected by that customer covers the whole
    // table. The amount fits the row: 10 pieces at 2.5 make 25, the same figure the receivables
    // below carry.
    fill(db, QStringLiteral("订单"), {QStringLiteral("单号"), QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("交货时间"), QStringLiteral("货号"), QStringLiteral("数量"), QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("凭证号")},
         {numbered(db, QStringLiteral("DD"), 8), QStringLiteral("'Kh0000001'"), QStringLiteral("'客户公司0000001'"), day, hh, QStringLiteral("10"), QStringLiteral("'PCS'"), QStringLiteral("2.5"), QStringLiteral("25"), numbered(db, QStringLiteral("X"), 8)}, rows);
    fill(db, QStringLiteral("生产总账"), {QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("客户名称"), QStringLiteral("货号"), QStringLiteral("数量"), QStringLiteral("单位")},
         {day, numbered(db, QStringLiteral("DD"), 8), QStringLiteral("'客户公司0000001'"), hh, QStringLiteral("10"), QStringLiteral("'PCS'")}, rows);
    fill(db, QStringLiteral("应收应付"), {QStringLiteral("凭证号"), QStringLiteral("对方单位"), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("应收")},
         {numbered(db, QStringLiteral("X"), 8), QStringLiteral("'客户公司0000001'"), QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("25")}, rows);
    fill(db, QStringLiteral("采购单"), {QStringLiteral("单号"), QStringLiteral("采购日期"), QStringLiteral("供应商编号"), QStringLiteral("供应商名称"), QStringLiteral("货号"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("凭证号"), QStringLiteral("CK")},
         {numbered(db, QStringLiteral("CG"), 8), day, QStringLiteral("'GS0000001'"), QStringLiteral("'供应厂0000001'"), hh, QStringLiteral("5"), QStringLiteral("1.5"), numbered(db, QStringLiteral("C"), 8), QStringLiteral("0")}, rows);
    fill(db, QStringLiteral("库存表"), {QStringLiteral("代号"), QStringLiteral("品名"), QStringLiteral("现存数量"), QStringLiteral("单位"), QStringLiteral("已用数量")},
         {numbered(db, QStringLiteral("KC"), 7), numbered(db, QStringLiteral("库存品"), 7), QStringLiteral("n % 100"), QStringLiteral("'PCS'"), QStringLiteral("n % 7")}, rows);
    // One ANALYZE covers all tables here; on PostgreSQL fill() has already done it table by table.
    if (!pg)
        db.query(QStringLiteral("ANALYZE"));
}

// Taken from nanoseconds, because elapsed() counts whole milliseconds and many figures here can be
// below one.
double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// f returns its own time instead of being timed from outside, so it can prepare and clean up
// without that counting. reps must be at least 1. With an even count the upper of the two middle
// values is taken: for 4 runs, the third smallest.
template <class F>
double median(int reps, F f)
{
    QList<double> times;
    for (int r = 0; r < reps; ++r)
        times << f();
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

template <class F>
double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return ms(t);
}

// The bare first page of a list: the statement the list runs, every value read.
double rawPage(const Db& db, const ListQuery& list)
{
    QVariantList params;
    // The SQL and its parameters are built before the clock starts; only running the statement and
    // reading the rows is timed.
    const QString sql = list.pageSql(db, 0, RecordSource::PageSize, {}, params);
    return timed([&] {
        QSqlQuery q = db.query(sql, params);
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i)
                q.value(i);
    });
}

// One measured time in milliseconds and the bare statement it is compared with.
struct Figure {
    double value = 0;
    double raw = -1;  // the bare statement; -1 when none applies
};
using Figures = QMap<QString, Figure>;  // by measurement, in the order printed

// Time from the window's construction to its first paint; what the window
// does after that (counts, totals) is then let run.
class FirstPaint : public QObject {
public:
    // Only a reference to the timer is kept, so the timer must outlive this object.
    explicit FirstPaint(const QElapsedTimer& t) : t_(t) {}
    // Stays -1 until a paint event arrives, which is also how openWindow() knows to keep waiting.
    double at = -1;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Later paints leave the first time untouched. The event is passed on, so the window still
        // draws itself.
        if (e->type() == QEvent::Paint && at < 0)
            at = ms(t_);
        return QObject::eventFilter(o, e);
    }

private:
    const QElapsedTimer& t_;
};

// Builds a window of type W, shows it and returns the milliseconds until its first paint event, or
// -1 if none came. The window is destroyed on return, so each call measures a fresh one.
template <class W>
double openWindow(const Session& s)
{
    QElapsedTimer t;
    t.start();
    // Declared before the window, so it is destroyed after it and the installed filter stays valid
    // for the window's whole life.
    FirstPaint painted(t);
    auto w = std::make_unique<W>(s);
    w->installEventFilter(&painted);
    w->show();
    // Limited to 1000 turns, so a window that is never painted cannot hang the run.
    for (int i = 0; i < 1000 && painted.at < 0; ++i)
        QCoreApplication::processEvents();
    // The paint time is already fixed, so this work does not count. Finishing it here keeps it
    // from running into the next measurement.
    TypingPause::flushAll();
    QCoreApplication::processEvents();
    return painted.at;
}

// Fills the tables for one size and takes all figures on them. The order matters: the stores of
// part 3 add rows to the packing, order and purchase tables, so the openings and item keystrokes,
// which expect exactly the filled rows, come first.
Figures run(const Db& db, int rows, int reps)
{
    fillAll(db, rows);
    Session s;
    s.db = db;
    Figures f;
    const auto byId = [](const QString& table) { return ListQuery::from(table).orderBy({QStringLiteral("id")}); };
    // ---- opening to first paint
    const auto open = [&](const QString& name, const QString& table, auto opener) {
        // The result is dropped; one-off costs of a first opening would otherwise fall into the
        // first repetition.
        opener();  // warm
        // QMap sorts by key, so the leading digit keeps the measurements in groups; print() cuts
        // it off. The raw value is a single run made after the openings, not a median.
        f[QStringLiteral("1 open %1").arg(name)] = {median(reps, opener), rawPage(db, ListQuery::from(table))};
    };
    open(QStringLiteral("FrmHh"), QStringLiteral("包装明细"), [&] { return openWindow<FrmHh>(s); });
    open(QStringLiteral("FrmFindKh"), QStringLiteral("petkh"), [&] { return openWindow<FrmFindKh>(s); });
    open(QStringLiteral("FrmFindGys"), QStringLiteral("供应商"), [&] { return openWindow<FrmFindGys>(s); });
    open(QStringLiteral("FrmDd"), QStringLiteral("订单"), [&] { return openWindow<FrmDd>(s); });
    open(QStringLiteral("FrmCg"), QStringLiteral("采购单"), [&] { return openWindow<FrmCg>(s); });
    open(QStringLiteral("FrmSskc"), QStringLiteral("库存表"), [&] { return openWindow<FrmSskc>(s); });
    open(QStringLiteral("FrmSczz"), QStringLiteral("生产总账"), [&] { return openWindow<FrmSczz>(s); });

    // ---- FrmDd: the item number typed a character at a time (longer-number test)
    {
        FrmDd w(s);
        w.show();
        QCoreApplication::processEvents();
        // Found by object name, so renaming the box in the window needs the same change here.
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("TxtHh"));
        // An item from the middle of the table: 1000 rows give HH-0000500, ten characters and so
        // ten keystrokes per repetition. With the default 5 repetitions that makes 50 times in
        // each list.
        const QString typed = QStringLiteral("HH-%1").arg(rows / 2, 7, 10, QLatin1Char('0'));
        QList<double> keys, raws;
        for (int r = 0; r < reps; ++r) {
            box->clear();
            for (int len = 1; len <= typed.size(); ++len) {
                // setText() emits textChanged but not textEdited, and the event loop is not run
                // here, so this is what the window does directly within the change. The same
                // prefix is then given to the bare lookup.
                keys << timed([&] { box->setText(typed.left(len)); });
                raws << timed([&] { packing::longerExists(db, typed.left(len)); });
            }
        }
        // The two lists are sorted separately, so the slowest keystroke and the slowest bare
        // lookup may belong to different prefixes.
        std::sort(keys.begin(), keys.end());
        std::sort(raws.begin(), raws.end());
        f[QStringLiteral("2 FrmDd item keystroke (slowest)")] = {keys.last(), raws.last()};
        f[QStringLiteral("2 FrmDd item keystroke (median)")] = {keys.at(keys.size() / 2), raws.at(raws.size() / 2)};
    }

    // ---- the first and the next row stored through a list opened as the window opens it
    const auto store = [&](const QString& table, const QVariantMap& values) {
        // Opened outside the timing, and used for both rows, so the first time includes whatever
        // the list does once before it can store and the second does not.
        RecordSource rs;
        rs.setDb(db);
        rs.setTable(table);
        rs.open(byId(table));
        QList<double> t;
        for (int i = 0; i < 2; ++i) {
            t << timed([&] {
                rs.addNew();
                for (auto it = values.cbegin(); it != values.cend(); ++it)
                    rs.setValue(it.key(), it.value());
                rs.store();
            });
        }
        // The same values inserted directly, as the measure for both stores. Together with those,
        // a call adds three rows to the table.
        const double raw = timed([&] { db.insert(table, values); });
        f[QStringLiteral("3 first store %1").arg(table)] = {t.at(0), raw};
        f[QStringLiteral("3 next store %1").arg(table)] = {t.at(1), raw};
    };
    store(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QStringLiteral("ZZ-NEW")}, {QStringLiteral("包装率"), 12}});
    store(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("DDNEW")}, {QStringLiteral("货号"), QStringLiteral("HH-0000001")}, {QStringLiteral("数量"), 3}});
    store(QStringLiteral("采购单"), {{QStringLiteral("单号"), QStringLiteral("CGNEW")}, {QStringLiteral("货号"), QStringLiteral("HH-0000001")}, {QStringLiteral("数量"), 3}});

    // ---- "▶|" in a list not yet counted (FrmFindhh's whole list by identity)
    {
        const ListQuery list = byId(QStringLiteral("包装明细"));
        // A new RecordSource per repetition, because a list that already knows its count would no
        // longer show the cost being measured.
        const double last = median(reps, [&] {
            RecordSource rs;
            rs.setDb(db);
            rs.setTable(QStringLiteral("包装明细"));
            rs.open(list);
            const double t = timed([&] {
                rs.moveLast();
                rs.value(QStringLiteral("货号"));  // the row shown
            });
            // Kept out of the figure, but done before the next repetition so that its count does
            // not compete with the next jump.
            BackgroundRead::settle();  // the count that follows off the window's thread
            return t;
        });
        // The raw figure is the first page in the same order, so the ratio compares reaching the
        // end with reading the start.
        f[QStringLiteral("4 ▶| 包装明细 by id")] = {last, rawPage(db, list)};
    }

    // ---- a filter keystroke: the keystroke itself, then the window's event
    // loop run until the filtered list and its count or totals are shown,
    // every turn of it timed: the longest is the longest a key pressed
    // meanwhile would wait.
    const auto filter = [&](const QString& name, QWidget* w, const QString& boxName, const QString& text) {
        w->show();
        QCoreApplication::processEvents();
        auto* box = w->findChild<QLineEdit*>(boxName);
        auto* pause = w->findChild<TypingPause*>();
        auto* source = w->findChild<RecordSource*>(QStringLiteral("Adodc1"));
        QList<double> keys, blocks, shown;
        // Runs the event loop once and keeps the longest turn in the last entry of blocks, so an
        // entry must have been added before it is called.
        const auto turn = [&] {
            const double t = timed([] { QCoreApplication::processEvents(); });
            blocks.last() = qMax(blocks.last(), t);
        };
        for (int r = 0; r < reps; ++r) {
            // Clearing the box can itself start a filter; flushing the pause here gets that going
            // outside the timed keystrokes.
            box->clear();
            TypingPause::flushAll();
            for (int len = 1; len <= text.size(); ++len) {
                keys << timed([&] { box->setText(text.left(len)); });
                blocks << 0;
                // Started after setText() has returned, so the time until shown does not include
                // the keystroke itself.
                QElapsedTimer t;
                t.start();
                for (;;) {
                    turn();
                    // The list is not finished while the typing pause runs, a background read is
                    // out or the source is opening. Nothing waits here: the loop keeps polling, so
                    // events are handled as soon as they arrive.
                    if (pause->isPending() || BackgroundRead::pending() > 0 || source->isOpening())
                        continue;
                    // A finished read may start another, such as totals after the list. Only when
                    // nothing is under way after this further turn is the filter taken as shown.
                    turn();  // results handed back, and what they start
                    if (BackgroundRead::pending() == 0 && !source->isOpening())
                        break;
                }
                // The pause is a fixed wait, not work, so it is taken off: a list ready 40 ms
                // after the pause ran out counts as 40.
                shown << ms(t) - TypingPause::PauseMs;
            }
        }
        std::sort(keys.begin(), keys.end());
        std::sort(blocks.begin(), blocks.end());
        std::sort(shown.begin(), shown.end());
        // No single statement matches these figures, so raw is -1 and print() leaves out the raw
        // and ratio columns.
        f[QStringLiteral("5 %1 keystroke (slowest)").arg(name)] = {keys.last(), -1};
        f[QStringLiteral("5 %1 longest wait of a key meanwhile").arg(name)] = {blocks.last(), -1};
        f[QStringLiteral("5 %1 filter shown after pause (median)").arg(name)] = {shown.at(shown.size() / 2), -1};
        delete w;
    };
    // Both texts occur inside the filled names rather than at their start, as 公司0000 does in
    // 客户公司0000001. The first is typed in six keystrokes, the second in five.
    filter(QStringLiteral("FrmFindKh"), new FrmFindKh(s), QStringLiteral("Txt1_1"), QStringLiteral("公司0000"));
    filter(QStringLiteral("FrmSskc"), new FrmSskc(s), QStringLiteral("Txtpm"), QStringLiteral("品0000"));
    return f;
}

void print(const QString& engine, int rows, const Figures& f)
{
    for (auto it = f.cbegin(); it != f.cend(); ++it) {
        // mid(2) drops the sorting digit and its blank. A raw time of exactly 0 prints a ratio of
        // 0.0 instead of dividing by it.
        if (it->raw >= 0)
            std::printf("%-10s %9d  %-44s %9.2f ms  raw %8.2f ms  x%.1f\n", qPrintable(engine), rows,
                        qPrintable(it.key().mid(2)), it->value, it->raw, it->raw > 0 ? it->value / it->raw : 0.0);
        else
            std::printf("%-10s %9d  %-44s %9.2f ms\n", qPrintable(engine), rows, qPrintable(it.key().mid(2)), it->value);
    }
    // Large sizes take long, so finished figures are pushed out at once even when the output goes
    // to a file or pipe.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which chooses its platform plugin while being constructed.
    bench::useOffscreenScreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    bench::describe(p, QStringLiteral("The real windows over the real tables at growing sizes."),
                    QStringLiteral("PostgreSQL database (created when missing; its tables are emptied "
                                              "and filled)"));
    p.addOption({QStringLiteral("sizes"), QStringLiteral("rows per table, comma separated"), QStringLiteral("list"),
                 QStringLiteral("1000,100000,1000000")});
    p.addOption({QStringLiteral("reps"), QStringLiteral("repetitions per figure"), QStringLiteral("n"), QStringLiteral("5")});
    p.process(app);
    QList<int> sizes;
    // Text that is not a number converts to 0 and is raised to 1, so "1000,x" measures 1000 rows
    // and then 1.
    for (const QString& s : p.value(QStringLiteral("sizes")).split(QLatin1Char(',')))
        sizes << qMax(1, s.toInt());
    // At least one repetition, since median() and the sorted lists in run() read an element
    // without checking for an empty list.
    const int reps = qMax(1, p.value(QStringLiteral("reps")).toInt());
    return bench::onEngines(p, true, [&](const Db& db, const QString& engine) {
        // Sorted by size, so first() and last() are the smallest and the largest. A size given
        // twice is measured twice and keeps the later figures.
        QMap<int, Figures> all;
        for (int rows : sizes) {
            QElapsedTimer t;
            t.start();
            all[rows] = run(db, rows, reps);
            std::printf("%-10s %9d  (filled and measured in %.1f s)\n", qPrintable(engine), rows, t.elapsed() / 1000.0);
            print(engine, rows, all[rows]);
        }
        // Smallest and largest size side by side.
        const Figures& small = all.first();
        const Figures& large = all.last();
        std::printf("\n%s: %d rows | %d rows (raw), ratio to raw\n", qPrintable(engine), sizes.first(), sizes.last());
        for (auto it = large.cbegin(); it != large.cend(); ++it) {
            // A measurement absent at the smallest size would give a default Figure with value 0.
            // The raw time and ratio in the row come from the largest size only.
            const Figure a = small.value(it.key());
            std::printf("| %s | %s | %.2f ms | %.2f ms | %s | %s |\n", qPrintable(engine), qPrintable(it.key().mid(2)),
                        a.value, it->value, it->raw >= 0 ? qPrintable(QString::number(it->raw, 'f', 2) + QStringLiteral(" ms")) : "",
                        it->raw > 0 ? qPrintable(QString::number(it->value / it->raw, 'f', 1)) : "");
        }
        std::fflush(stdout);
        // The tables are left empty, not dropped, which also removes the rows added by the store
        // measurements.
        for (const QString& t : {QStringLiteral("包装明细"), QStringLiteral("petkh"), QStringLiteral("供应商"), QStringLiteral("订单"),
                                 QStringLiteral("生产总账"), QStringLiteral("应收应付"), QStringLiteral("采购单"), QStringLiteral("库存表")})
            db.query(QStringLiteral("DELETE FROM ") + db.id(t));
    });
}

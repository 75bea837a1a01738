// The voucher and finance windows over their tables at 1,000 to 1,000,000
// rows, measured by how long the window's thread is held: a 1 ms heartbeat
// timer runs beside each action, and the longest gap between two of its
// ticks is the longest a key pressed meanwhile would wait. For each action:
// that longest block, the time until its result is shown (for a keystroke,
// after the typing pause), and the memory it grew by; and what closing the
// window gives back.
//
// The line tables (采购单, 生产明细账, 库存生产单) hold the size each, the
// newest 500 lines unreviewed, the 500 before reviewed and not issued, the
// rest issued; 应收应付 holds half the size, 现金日记账 the size over three
// years.
#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <tuple>

#include "BenchEngines.h"
#include "core/BackgroundRead.h"
#include "core/Db.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "reports/FrmRpt.h"
#include "vouchers/CashTotalsPanel.h"
#include "vouchers/FrmCK.h"
#include "vouchers/FrmKd.h"
#include "vouchers/FrmRtj.h"
#include "vouchers/FrmXjzd.h"
#include "vouchers/FrmYsYf.h"

using namespace cc;
using bench::numbered;

namespace {

// ---------------------------------------------------------------- filling

// Rows 1..n of one table, each column an expression of n, in one statement.
void fill(const Db& db, const QString& table, const QList<std::pair<QString, QString>>& columns, int rows)
{
    // Rows left from an earlier size or run go first, so the table ends with exactly the asked
    // number.
    db.query(QStringLiteral("DELETE FROM ") + db.id(table));
    QStringList ids, exprs;
    for (const auto& [c, e] : columns) {
        ids << db.id(c);
        exprs << e;
    }
    // The three-argument arg replaces %1, %2 and %3 in one pass, by number and not by place in the
    // text; the second arg then puts the row count into %4, the marker left over.
    if (db.engine() == Engine::Postgres) {
        db.query(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM generate_series(1, %4) AS g(n)")
                     .arg(db.id(table), ids.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")))
                     .arg(rows));
        // PostgreSQL refuses VACUUM inside a transaction, so this branch runs its statements bare.
        // The fresh statistics keep the planner from working with those of the previous size.
        db.query(QStringLiteral("VACUUM ANALYZE ") + db.id(table));
    } else {
        // SQLite counts with a recursive query: it starts at 1 and adds a row while n is below the
        // limit, so a limit of 1000 ends with n = 1000. The seed row exists whatever the limit, so
        // a table is never left empty here.
        db.transaction([&] {
            db.query(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                    "FROM c WHERE n < %4) SELECT %3 FROM c")
                         .arg(db.id(table), ids.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")))
                         .arg(rows));
        });
    }
}

// Empties and refills the tables the windows read, so that n = rows is the newest line. The state
// columns are cut by position from the end: rows must be at least 1000, which main ensures, or the
// cut at rows - 1000 falls below zero.
void fillAll(const Db& db, int rows)
{
    const bool pg = db.engine() == Engine::Postgres;
    // Integer division spreads the rows evenly over the days: n = rows gives 1095 days after
    // 2022-01-01, which is 2024-12-31. The date ranges picked in run rest on this span. At a
    // million rows the product reaches 1,095,000,000, still within a 32-bit integer.
    const QString day = pg ? QStringLiteral("DATE '2022-01-01' + (n * 1095 / %1)").arg(rows)
                           : QStringLiteral("date('2022-01-01', '+' || (n * 1095 / %1) || ' days')").arg(rows);
    // With 10,000 rows, n = 9501 to 10,000 get 0 and all before them 1.
    const QString ck = QStringLiteral("CASE WHEN n > %1 THEN 0 ELSE 1 END").arg(rows - 500);
    // The cut lies 500 rows earlier than the one for CK, so an issued line is also a reviewed one.
    // With 1000 rows the cut is 0 and no line at all is issued.
    const QString issued = QStringLiteral("CASE WHEN n > %1 THEN 0 ELSE 1 END").arg(rows - 1000);
    // Only %1 is filled here. %2 stays open for the voucher.arg calls below, where each table puts
    // in its own numbered expression; lines not yet issued carry the text '0'.
    const QString voucher = QStringLiteral("CASE WHEN n > %1 THEN '0' ELSE %2 END").arg(rows - 1000);
    const QString household = pg ? QStringLiteral("'加工户' || (n % 1000)") : QStringLiteral("'加工户' || (n % 1000)");
    fill(db, QStringLiteral("采购单"),
         {{QStringLiteral("单号"), numbered(db, QStringLiteral("CG"), 8)}, {QStringLiteral("采购日期"), day},
          {QStringLiteral("供应商编号"), QStringLiteral("'GS0000001'")},
          {QStringLiteral("供应商名称"), QStringLiteral("'供应厂' || (n % 1000)")},
          {QStringLiteral("货号"), numbered(db, QStringLiteral("HH-"), 7)}, {QStringLiteral("数量"), QStringLiteral("n % 50 + 1")},
          {QStringLiteral("单价"), QStringLiteral("1.5")}, {QStringLiteral("是否开单"), issued}, {QStringLiteral("CK"), ck},
          {QStringLiteral("凭证号"), voucher.arg(numbered(db, QStringLiteral("C"), 8))}},
         rows);
    fill(db, QStringLiteral("生产明细账"),
         {{QStringLiteral("日期"), day}, {QStringLiteral("单号"), numbered(db, QStringLiteral("DD"), 8)},
          {QStringLiteral("货号"), numbered(db, QStringLiteral("HH-"), 7)}, {QStringLiteral("加工户"), household},
          {QStringLiteral("加工数量"), QStringLiteral("n % 50 + 1")}, {QStringLiteral("单价"), QStringLiteral("0.125")},
          {QStringLiteral("提成"), QStringLiteral("0.01")}, {QStringLiteral("生产流程"), QStringLiteral("'加工'")},
          {QStringLiteral("是否开单"), issued}, {QStringLiteral("CK"), ck},
          {QStringLiteral("凭证号"), voucher.arg(numbered(db, QStringLiteral("J"), 8))}},
         rows);
    fill(db, QStringLiteral("库存生产单"),
         {{QStringLiteral("日期"), day}, {QStringLiteral("单号"), numbered(db, QStringLiteral("KC"), 8)},
          {QStringLiteral("品名"), QStringLiteral("'纸箱'")}, {QStringLiteral("加工户"), household},
          {QStringLiteral("数量"), QStringLiteral("n % 50 + 1")}, {QStringLiteral("单价"), QStringLiteral("0.3")},
          {QStringLiteral("提成"), QStringLiteral("0")}, {QStringLiteral("是否开单"), issued}, {QStringLiteral("CK"), ck},
          {QStringLiteral("凭证号"), voucher.arg(numbered(db, QStringLiteral("K"), 8))}},
         rows);
    // Half as many rows, but at least one. The voucher number typed into FrmYsYf later is rows /
    // 4, which lies inside this range.
    fill(db, QStringLiteral("应收应付"),
         {{QStringLiteral("凭证号"), numbered(db, QStringLiteral("J"), 8)}, {QStringLiteral("对方单位"), household},
          {QStringLiteral("数量"), QStringLiteral("n % 50 + 1")}, {QStringLiteral("金额"), QStringLiteral("n % 1000 + 0.25")},
          {QStringLiteral("应付"), QStringLiteral("n % 1000 + 0.25")}},
         std::max(1, rows / 2));
    // The CASE has no ELSE, so the nine rows between two balances hold NULL and not zero.
    fill(db, QStringLiteral("现金日记账"),
         {{QStringLiteral("日期"), day}, {QStringLiteral("凭证号"), numbered(db, QStringLiteral("J"), 8)},
          {QStringLiteral("摘要"), QStringLiteral("'付加工户' || (n % 1000) || '加工费'")},
          {QStringLiteral("收入"), QStringLiteral("n % 7")}, {QStringLiteral("加工费"), QStringLiteral("n % 13 + 0.5")},
          {QStringLiteral("易耗品"), QStringLiteral("0.25")},
          // every tenth row an entry with its running balance
          {QStringLiteral("余额"), QStringLiteral("CASE WHEN n % 10 = 0 THEN n * 0.5 END")}},
         rows);
    db.query(QStringLiteral("DELETE FROM 帐单"));
    if (!pg) {
        // Run once after all tables are filled; for PostgreSQL fill has already done it table by
        // table.
        db.query(QStringLiteral("ANALYZE"));
        // The fill's log written back now, not at the first write measured.
        db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
}

// ---------------------------------------------------------------- measuring

double residentMb()
{
    // The second field of statm is the resident set in pages: 25,600 pages of 4096 bytes make 100
    // MB. A file that can't be opened, or a field that is absent, gives 0 instead of an error.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// The window's thread held: the longest gap between two ticks of a 1 ms timer.
class Heartbeat {
public:
    // The timer belongs to the thread that creates the object and ticks only while that thread
    // runs its event loop; that dependence is what makes a gap between ticks a measure of
    // blocking. It therefore has to be created on the window's thread, after QApplication.
    Heartbeat()
    {
        clock_.start();
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    // Called right before an action. Moving last_ up to now keeps time spent earlier, such as
    // filling tables, out of the next gap.
    void reset()
    {
        last_ = clock_.nsecsElapsed();
        longest_ = 0;
    }
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    // Ticks once itself, so that a gap still open is counted too. If the last tick came at 3 ms
    // and the thread was then held until 40 ms with no event handled since, the result is 37 and
    // not the longest gap before it.
    double longestMs()
    {
        tick();
        return longest_ / 1e6;
    }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0, longest_ = 0;
};

// One row of the result table. Times are in milliseconds and memory in megabytes; closeMeasured
// alone puts megabytes into shown as well. A key below zero means nothing was typed, and its cell
// is printed empty.
struct Figure {
    double block = 0, shown = 0, memory = 0;
    double key = -1;  // the slowest keystroke itself
};

// Whether the window has shown everything it started reading.
bool settled(QWidget* w, const std::function<bool()>& extra)
{
    // A pause still running means the search it holds back has not begun, so the list on screen is
    // still the one for the text before.
    for (TypingPause* p : w->findChildren<TypingPause*>())
        if (p->isPending())
            return false;
    for (RecordSource* s : w->findChildren<RecordSource*>())
        if (s->isOpening())
            return false;
    // This count is not tied to w: a read begun by another window would keep this one waiting too.
    if (BackgroundRead::pending() > 0)
        return false;
    // extra returns true while work goes on that the checks above don't ask about; an empty
    // function counts as no such work.
    return !extra || !extra();
}

// Runs the event loop until the window is settled twice, with further rounds of events between the
// two checks. There is no time limit, so whatever busy reports must come to an end.
void waitShown(QWidget* w, const std::function<bool()>& busy = {})
{
    for (;;) {
        // Returns after about 5 ms at the latest, or sooner when no event is waiting, so the loop
        // keeps turning and the heartbeat keeps ticking while a read runs elsewhere.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!settled(w, busy))
            continue;
        // Results handed back, and what they start.
        QCoreApplication::processEvents();
        // A second round for events the first one queued. If either round started a new read or
        // pause, the check below sees it and the waiting goes on.
        QCoreApplication::processEvents();
        if (settled(w, busy))
            return;
    }
}

// Shared by all the measuring functions below, which use it without a null check; main points it
// at its own Heartbeat before the first run.
Heartbeat* beat = nullptr;

// One action: started by act, done when the window has shown its result.
Figure measure(QWidget* w, const std::function<void()>& act, const std::function<bool()>& busy = {})
{
    // act runs straight through on this thread with no tick in between, so its own time counts
    // toward the block as well as toward shown. The resident size is read before the clock starts
    // and after both times are taken, which keeps reading /proc out of them. Memory can come out
    // negative when the process has given pages back.
    const double before = residentMb();
    QElapsedTimer t;
    beat->reset();
    t.start();
    act();
    waitShown(w, busy);
    Figure f;
    f.shown = t.nsecsElapsed() / 1e6;
    f.block = beat->longestMs();
    f.memory = residentMb() - before;
    return f;
}

// Typing text into box a character at a time, as fast as a typist: the
// slowest keystroke, the longest block over the whole typing and the time
// from the last key until the result is shown, less the typing pause.
Figure typing(QWidget* w, QLineEdit* box, const QString& text)
{
    // text must not be empty, as t is started only inside the loop.
    const double before = residentMb();
    Figure f;
    beat->reset();
    QElapsedTimer t;
    for (int len = 1; len <= text.size(); ++len) {
        QElapsedTimer k;
        k.start();
        // Each step sets the whole prefix: 加工户12 becomes 加, 加工 and so on, five changes with four
        // gaps between them.
        box->setText(text.left(len));
        f.key = std::max(f.key, k.nsecsElapsed() / 1e6);
        // Started anew after every key, so after the loop it counts from the end of the last
        // keystroke. That keystroke's own cost is in key and not in shown.
        t.start();
        if (len == text.size())
            break;
        // 60 ms between keys, the window answering meanwhile.
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < 60)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The last typing pause is still to run out here; its fixed length is taken off in the next
    // line, which leaves the search and the showing of its result.
    waitShown(w);
    f.shown = t.nsecsElapsed() / 1e6 - TypingPause::PauseMs;
    f.block = beat->longestMs();
    f.memory = residentMb() - before;
    return f;
}

using Figures = QList<std::pair<QString, Figure>>;

// "▶|": shown once the list's last row is current and painted (read from
// the list's end, its row number not yet known); the exact count that
// places it follows off the window's thread, and is given on a row of its own.
void measureLast(QWidget* w, RecordSource* source, Figures& out, const QString& name)
{
    const double before = residentMb();
    QElapsedTimer t;
    beat->reset();
    t.start();
    source->moveLast();
    QCoreApplication::processEvents();  // the grid repainted
    Figure f;
    // Taken after a single round of events, before waiting for the count.
    f.shown = t.nsecsElapsed() / 1e6;
    waitShown(w);
    // The same clock still runs, so this time includes the one for the last rows. The block read
    // next also covers both stages, which is why the second row leaves its own at 0.
    const double counted = t.nsecsElapsed() / 1e6;
    f.block = beat->longestMs();
    f.memory = residentMb() - before;
    out << std::pair{name + QStringLiteral(" (moveLast): last rows shown"), f};
    out << std::pair{name + QStringLiteral(": exact count arrived"), Figure{0, counted, 0}};
}

// Opens a window of type W and waits until its first lists are shown. The caller owns the returned
// window and must hand it to closeMeasured together with the rssBefore set here, as both memory
// figures there are differences from it.
template <class W>
W* openMeasured(const Session& s, Figures& out, const QString& name, double& rssBefore)
{
    // Freed heap pages that earlier windows left behind go back to the system first. Otherwise the
    // new window could fill them without the resident size growing, and its memory would look too
    // small.
    malloc_trim(0);
    rssBefore = residentMb();
    W* w = nullptr;
    beat->reset();
    QElapsedTimer t;
    t.start();
    // The constructor lies inside the measured time, so reads it makes on this thread count as
    // block.
    w = new W(s);
    w->show();
    waitShown(w);
    Figure o;
    o.shown = t.nsecsElapsed() / 1e6;
    o.block = beat->longestMs();
    o.memory = residentMb() - rssBefore;
    out << std::pair{name + QStringLiteral(" open"), o};
    return w;
}

// Deletes the window, so w is dangling for the caller afterwards.
void closeMeasured(QWidget* w, Figures& out, const QString& name, double rssBefore)
{
    // Read before the delete, at the window's size after all its actions and not just after
    // opening.
    const double open = residentMb();
    delete w;
    BackgroundRead::settle();
    QCoreApplication::processEvents();
    // Trimmed last, when the window and what was still queued for it are gone; without it, freed
    // pages still held by the allocator would count as memory the window kept.
    malloc_trim(0);
    Figure f;
    f.memory = residentMb() - rssBefore;  // what stays after closing
    f.shown = open - rssBefore;           // what the window held open
    out << std::pair{name + QStringLiteral(" closed (held open / kept after)"), f};
}

template <class W>
W* child(QWidget* w, const char* name)
{
    // Gives null when no child of that type has the name. The callers use the result at once, so
    // the names in run must match the object names set in the windows.
    return w->findChild<W*>(QString::fromLatin1(name));
}

// Fills the tables for one size and takes each window through its actions, each step starting from
// the state the one before left. Main pairs the results of two sizes by position, so every size
// must add the same rows in the same order: an action left out at one size would shift all after
// it.
Figures run(const Db& db, int rows)
{
    QElapsedTimer filling;
    filling.start();
    fillAll(db, rows);
    std::printf("# filled %d rows per table in %.1f s\n", rows, filling.elapsed() / 1000.0);
    std::fflush(stdout);
    Session s;
    s.db = db;
    s.user = {QStringLiteral("审核员"), QStringLiteral("u1"), QStringLiteral("审核员")};
    Figures f;
    double rss = 0;

    // ---- 开单管理
    {
        auto* w = openMeasured<FrmKd>(s, f, QStringLiteral("FrmKd"), rss);
        f << std::pair{QStringLiteral("FrmKd 全  部"), measure(w, [&] { child<QRadioButton>(w, "Opt1")->click(); })};
        // Follows the click on 全  部, so the jump to the end runs over that list.
        measureLast(w, w->current().source, f, QStringLiteral("FrmKd ▶| in 全  部"));
        f << std::pair{QStringLiteral("FrmKd 未开单"), measure(w, [&] { child<QRadioButton>(w, "Opt3")->click(); })};
        // click() toggles the box, so what this step measures depends on the state the box was in
        // before.
        f << std::pair{QStringLiteral("FrmKd 已审核 off"), measure(w, [&] { child<QCheckBox>(w, "CK")->click(); })};
        f << std::pair{QStringLiteral("FrmKd 采购单"), measure(w, [&] { child<QRadioButton>(w, "OptCg")->click(); })};
        f << std::pair{QStringLiteral("FrmKd 加工单"), measure(w, [&] { child<QRadioButton>(w, "OptJg")->click(); })};
        f << std::pair{QStringLiteral("FrmKd keystrokes 加工户12"), typing(w, child<QLineEdit>(w, "TxtName"), QStringLiteral("加工户12"))};
        closeMeasured(w, f, QStringLiteral("FrmKd"), rss);
    }
    // ---- 应收应付款
    {
        auto* w = openMeasured<FrmYsYf>(s, f, QStringLiteral("FrmYsYf"), rss);
        f << std::pair{QStringLiteral("FrmYsYf 全部款项"), measure(w, [&] { child<QRadioButton>(w, "OptAll")->click(); })};
        f << std::pair{QStringLiteral("FrmYsYf 凭证号 + Enter"), measure(w, [&] {
                           auto* box = child<QLineEdit>(w, "TxtPzh");
                           // Padded to eight digits: with 1000 rows it is J00000250.
                           box->setText(QStringLiteral("J%1").arg(rows / 4, 8, 10, QLatin1Char('0')));
                           QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                           // sendEvent delivers the key before it returns and takes no ownership,
                           // so the event can live on the stack.
                           QCoreApplication::sendEvent(box, &enter);
                       })};
        // Leaves the single voucher searched for above and lists everything again, untimed, so
        // that the jump below has a long list to cross.
        child<QRadioButton>(w, "OptAll")->click();
        waitShown(w);
        measureLast(w, w->findChild<RecordSource*>(), f, QStringLiteral("FrmYsYf ▶|"));
        closeMeasured(w, f, QStringLiteral("FrmYsYf"), rss);
    }
    // ---- 现金日记帐查询
    {
        auto* w = openMeasured<FrmXjzd>(s, f, QStringLiteral("FrmXjzd"), rss);
        auto* select = w->findChild<QPushButton*>(QStringLiteral("CmdSelect"));
        f << std::pair{QStringLiteral("FrmXjzd 查询 one day"), measure(w, [&] {
                           // Day 516 of the filled span: one row (n = 472) at 1000 rows, 914 rows
                           // at a million. The step therefore still grows with the size, though
                           // far less than the whole journal does.
                           w->findChild<QLineEdit*>(QStringLiteral("TxtRq"))->setText(QStringLiteral("2023-6-1"));
                           select->click();
                       })};
        // 生成报表: until the preview shows its first page (the copy into the
        // print table and the read back run off the window's thread).
        const auto printed = [&](const QString& name) {
            // isPrinting is passed as busy, so the wait lasts until the window says its printing
            // is over.
            f << std::pair{name, measure(w, [&] { w->print(); }, [&] { return w->isPrinting(); })};
            // Closed after the figure is taken, so that closing costs nothing in it and no old
            // preview stands open during the next action. There may be none, hence the check.
            if (FrmRpt* r = w->preview())
                r->close();
        };
        printed(QStringLiteral("FrmXjzd 生成报表 of the day"));
        f << std::pair{QStringLiteral("FrmXjzd 查询 all"), measure(w, [&] {
                           w->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
                           select->click();
                       })};
        printed(QStringLiteral("FrmXjzd 生成报表 of all (查询所有详单)"));
        // 取消 at once: the copy stops before its next part.
        f << std::pair{QStringLiteral("FrmXjzd 生成报表 of all, 取消 at once"), measure(w, [&] {
                           w->print();
                           w->print();
                       }, [&] { return w->isPrinting(); })};
        measureLast(w, w->findChild<DataGrid*>(QStringLiteral("DataGrid1"))->source(), f, QStringLiteral("FrmXjzd ▶|"));
        closeMeasured(w, f, QStringLiteral("FrmXjzd"), rss);
        // Opening again after a query (nothing left to clear).
        auto* again = openMeasured<FrmXjzd>(s, f, QStringLiteral("FrmXjzd again"), rss);
        closeMeasured(again, f, QStringLiteral("FrmXjzd again"), rss);
    }
    // ---- 现金账目明细统计
    {
        auto* w = openMeasured<FrmRtj>(s, f, QStringLiteral("FrmRtj"), rss);
        // Wide enough to hold the whole filled journal, 2022 to 2024.
        w->findChild<QDateEdit*>(QStringLiteral("DT1"))->setDate(QDate(2000, 1, 1));
        w->findChild<QDateEdit*>(QStringLiteral("DT2"))->setDate(QDate(2030, 1, 1));
        QElapsedTimer t;
        // Stays -1 when the bar never moves above 0, and is printed so.
        double firstMove = -1;
        QProgressBar* bar = w->findChild<QProgressBar*>(QStringLiteral("PBar1"));
        auto* count = w->findChild<QPushButton*>(QStringLiteral("CmdCont"));
        auto* totals = w->findChild<CashTotalsPanel*>(QStringLiteral("Totals"));
        // The lambda holds t and firstMove by reference. That holds because closeMeasured deletes
        // the window, and the bar with it, before this block ends.
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
            // Only the first value above 0 counts: a reset to 0 is no progress, and later runs
            // find firstMove already set.
            if (v > 0 && firstMove < 0)
                firstMove = t.nsecsElapsed() / 1e6;
        });
        double busyShown = -1;
        f << std::pair{QStringLiteral("FrmRtj 统计 (whole journal)"), measure(w, [&] {
                           t.start();
                           count->click();
                           // A Qt progress bar whose minimum and maximum are both 0 shows itself
                           // as busy. Asked as soon as click() returns, this tells how long the
                           // user waits for a sign that the run has begun; otherwise busyShown
                           // stays -1.
                           if (bar->maximum() == 0)
                               busyShown = t.nsecsElapsed() / 1e6;
                       }, [&] { return totals->isRunning(); })};
        f << std::pair{QStringLiteral("FrmRtj 统计: run shown as begun"), Figure{0, busyShown, 0}};
        f << std::pair{QStringLiteral("FrmRtj 统计: bar first moves"), Figure{0, firstMove, 0}};
        // The default period's length (150 days) at the journal's end, and one day.
        for (const auto& [name, from, to] : {std::tuple{QStringLiteral("FrmRtj 统计 150 days"), QDate(2024, 8, 4), QDate(2024, 12, 31)},
                                             std::tuple{QStringLiteral("FrmRtj 统计 one day"), QDate(2023, 6, 1), QDate(2023, 6, 1)}}) {
            // Set outside the measured action. 2024-08-04 to 2024-12-31 is 150 days counting both
            // ends, and the later date is the one the newest filled row carries.
            w->findChild<QDateEdit*>(QStringLiteral("DT1"))->setDate(from);
            w->findChild<QDateEdit*>(QStringLiteral("DT2"))->setDate(to);
            f << std::pair{name, measure(w, [&] { count->click(); }, [&] { return totals->isRunning(); })};
        }
        // Back to the whole journal, so that the run has as much as possible still ahead of it
        // when the second click comes.
        w->findChild<QDateEdit*>(QStringLiteral("DT1"))->setDate(QDate(2000, 1, 1));
        w->findChild<QDateEdit*>(QStringLiteral("DT2"))->setDate(QDate(2030, 1, 1));
        f << std::pair{QStringLiteral("FrmRtj 统计 cancelled at once"), measure(w, [&] {
                           // No event is handled between the two clicks, so the second arrives
                           // before any result of the first can be delivered.
                           count->click();
                           count->click();
                       }, [&] { return totals->isRunning(); })};
        closeMeasured(w, f, QStringLiteral("FrmRtj"), rss);
    }
    // ---- 准开单审核
    {
        auto* w = openMeasured<FrmCK>(s, f, QStringLiteral("FrmCK"), rss);
        f << std::pair{QStringLiteral("FrmCK 加工单审核"), measure(w, [&] { child<QRadioButton>(w, "Opt2")->click(); })};
        f << std::pair{QStringLiteral("FrmCK 未审核 off"), measure(w, [&] { child<QCheckBox>(w, "ChkCk")->click(); })};
        measureLast(w, w->current().source, f, QStringLiteral("FrmCK ▶| in the reviewed"));
        // The second click on the same box puts it back as it was before the step two above, and
        // the typing below searches that list.
        f << std::pair{QStringLiteral("FrmCK 未审核 on"), measure(w, [&] { child<QCheckBox>(w, "ChkCk")->click(); })};
        f << std::pair{QStringLiteral("FrmCK keystrokes 加工户12"), typing(w, child<QLineEdit>(w, "TxtName"), QStringLiteral("加工户12"))};
        closeMeasured(w, f, QStringLiteral("FrmCK"), rss);
    }
    // ---- 审核通过 of many listed lines (a tenth of the size, at most 100,000)
    {
        // 100 lines at 1000 rows, 100,000 at a million and no more beyond that.
        const int many = std::min(100000, rows / 10);
        // The ids need not start at 1, since emptying a table doesn't by itself restart its
        // numbering. Counting from the lowest, ids 5001 to 5100 are taken when firstId is 5001 and
        // many is 100.
        const qint64 firstId = db.scalar(QStringLiteral("SELECT MIN(id) FROM 生产明细账")).toLongLong();
        // Makes the oldest lines unreviewed and not issued again, under a household name the fill
        // gives to no line, so that typing it lists just these. Later steps at this size see the
        // changed table; the next size fills it afresh.
        db.exec(QStringLiteral("UPDATE 生产明细账 SET CK = 0, 是否开单 = 0, 加工户 = '批量户' WHERE id < ?"), {firstId + many});
        // In PostgreSQL an UPDATE leaves the old row versions behind and the statistics out of
        // date; both are cleared up before the window is timed.
        if (db.engine() == Engine::Postgres)
            db.query(QStringLiteral("VACUUM ANALYZE 生产明细账"));
        auto* w = openMeasured<FrmCK>(s, f, QStringLiteral("FrmCK 批量"), rss);
        child<QRadioButton>(w, "Opt2")->click();
        // Used here only to enter the name and wait for the list; its figure is dropped.
        typing(w, child<QLineEdit>(w, "TxtName"), QStringLiteral("批量户"));
        msg::script::answer(msg::Answer::No);  // not on to 开单管理
        // click() does nothing on a disabled button, and the row below would then show a very
        // short time for no work. This line in the output tells the two apart.
        if (!child<QPushButton>(w, "CmdCk")->isEnabled())
            std::printf("# 审核通过 not enabled: %d rows listed\n", w->current().source->rowCount());
        msg::script::clear();
        Figure r = measure(w, [&] { child<QPushButton>(w, "CmdCk")->click(); });
        if (!msg::script::texts().isEmpty())
            std::printf("# told: %s\n", qPrintable(msg::script::texts().join(QLatin1Char('|'))));
        // Asked from the table and not from the window, and put into the row's name, so a time can
        // be read against the number of lines really reviewed.
        const int reviewed = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 加工户 = '批量户' AND CK = 1")).toInt();
        f << std::pair{QStringLiteral("FrmCK 审核通过 of %1 lines (%2 reviewed)").arg(many).arg(reviewed), r};
        closeMeasured(w, f, QStringLiteral("FrmCK 批量"), rss);
    }
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before QApplication, which picks its screen platform as it is constructed.
    bench::useOffscreenScreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    bench::describe(p, QStringLiteral("The voucher and finance windows at growing sizes: the longest block of "
                                               "the window's thread, the time until shown, the memory."),
                    QStringLiteral("PostgreSQL database (created when missing; its tables are emptied and filled)"));
    p.addOption({QStringLiteral("sizes"), QStringLiteral("rows per table, comma separated"), QStringLiteral("list"),
                 QStringLiteral("1000,1000000")});
    p.process(app);
    QList<int> sizes;
    // Text that is no number becomes 0 and so 1000, as does any smaller size: fillAll needs the
    // newest 1000 rows to exist.
    for (const QString& v : p.value(QStringLiteral("sizes")).split(QLatin1Char(',')))
        sizes << std::max(1000, v.toInt());
    // Message boxes are answered by script from here on; one waiting for a click would hold the
    // run forever.
    msg::script::enable();
    // Lives on main's stack beyond every run, so the pointer in beat stays valid throughout.
    Heartbeat hb;
    beat = &hb;
    return bench::onEngines(p, true, [&](const Db& db, const QString& engine) {
        QList<Figures> all;
        for (int rows : sizes)
            all << run(db, rows);
        // Only the first and last size get columns; sizes between them are run but not shown. With
        // a single size both columns hold the same figures.
        std::printf("\n| engine | action | block %d | block %d | shown %d | shown %d | memory %d | key %d |\n", sizes.first(),
                    sizes.last(), sizes.first(), sizes.last(), sizes.last(), sizes.last());
        std::printf("|---|---|---|---|---|---|---|---|\n");
        const Figures& small = all.first();
        const Figures& large = all.last();
        for (int i = 0; i < large.size(); ++i) {
            // Rows are matched by position. The empty Figure stands in where the small run has
            // fewer, and binding it to the reference keeps it alive for the loop's body.
            const Figure& a = i < small.size() ? small.at(i).second : Figure{};
            const Figure& b = large.at(i).second;
            // Name, memory and key come from the large run alone, so a row whose name holds a
            // count shows the one for the last size.
            std::printf("| %s | %s | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f MB | %s |\n", qPrintable(engine),
                        qPrintable(large.at(i).first), a.block, b.block, a.shown, b.shown, b.memory,
                        b.key >= 0 ? qPrintable(QString::number(b.key, 'f', 1) + QStringLiteral(" ms")) : "");
        }
        std::fflush(stdout);
        // The filled rows are removed once the table is printed; the tables themselves stay.
        for (const char* t : {"采购单", "生产明细账", "库存生产单", "应收应付", "现金日记账", "帐单"})
            db.query(QStringLiteral("DELETE FROM ") + db.id(QString::fromUtf8(t)));
    });
}

// Every window of the window registry over full tables, measured by how long
// the window's thread is blocked, not by its first paint. The tables the
// windows read are filled with the given number of rows each; then each
// window is opened from the registry and every action of it that reads is
// run: the opening, each keystroke in each box, each option, the buttons
// that list, sum or preview, "▶|" and Ctrl+End in each list.
//
// For each action: the longest gap of a 1 ms heartbeat timer on the
// window's thread from the action until its result is shown (a key pressed
// meanwhile waits that long), the time until the result is shown (every
// typing pause run, every read off the thread handed back, every preview's
// first page drawn; the typing pause itself taken off) and the growth of the
// process's resident memory since the window was opened; after closing, the
// memory the window kept.
//
// Windows that list the cash journal, the vouchers and the payables (FrmKd,
// FrmYsYf, FrmXjzd, FrmRtj, FrmCK) are measured by their own benchmark.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "BenchEngines.h"
#include "all/Windows.h"
#include "core/BackgroundRead.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "core/Db.h"
#include "core/Session.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "reports/FrmRpt.h"
#include "schema/Schema.h"
#include "schema/Upgrades.h"
#include "shell/WindowRegistry.h"

using namespace cc;

namespace {

const QStringList OwnBenchmark{QStringLiteral("FrmKd"), QStringLiteral("FrmYsYf"), QStringLiteral("FrmXjzd"),
                               QStringLiteral("FrmRtj"), QStringLiteral("FrmCK")};

// Tables no window lists by the thousand: settings, users, numbers drawn,
// print tables filled at print time, scratch lists.
bool filled(const schema::Table& t)
{
    static const QStringList skipped{QStringLiteral("数据库版本"), QStringLiteral("已用单号"), QStringLiteral("参数传递"),
                                     QStringLiteral("帐单"), QStringLiteral("自定义工具栏"),
                                     // the quotation being built, emptied as the window opens
                                     QStringLiteral("lsbjd")};
    return t.subsystem != QStringLiteral("administration") && t.subsystem != QStringLiteral("schema") &&
           t.starterRows.isEmpty() && !skipped.contains(t.name) && !t.name.startsWith(QStringLiteral("Print"));
}

// The prefix of a numbered column's values: document numbers of a kind
// carry their kind's letters, as the program draws them; others the first
// character of the column's name.
QString prefixOf(const schema::Table& t, const schema::Column& c)
{
    static const QMap<QString, QString> kinds{{QStringLiteral("采购单/单号"), QStringLiteral("CG")},
                                              {QStringLiteral("库存生产单/单号"), QStringLiteral("KC")},
                                              {QStringLiteral("petkh/客户编号"), QStringLiteral("Kh")},
                                              {QStringLiteral("供应商/供应商编号"), QStringLiteral("GS")}};
    return kinds.value(t.name + QLatin1Char('/') + c.name, c.name.left(1));
}

// A value of the column for row n, as an expression of n.
QString valueOf(const Db& db, const schema::Table& t, const schema::Column& c)
{
    const bool pg = db.engine() == Engine::Postgres;
    using schema::ColType;
    if (c.name == QStringLiteral("月份"))  // 2014年3月 ... spread over 120 months
        return QStringLiteral("CAST(2014 + (n / 12) % 10 AS TEXT) || '年' || CAST(1 + n % 12 AS TEXT) || '月'");
    switch (c.type) {
    case ColType::Text: {
        const QString prefix = prefixOf(t, c);
        if (pg)
            return QStringLiteral("'%1' || lpad(n::text, 7, '0')").arg(prefix);
        return QStringLiteral("printf('%1%07d', n)").arg(prefix);
    }
    case ColType::LongText:
        return QStringLiteral("'备注'");
    case ColType::Integer:
        // A quarter empty: lines typed by hand have no position, say.
        return QStringLiteral("CASE WHEN n % 4 = 0 THEN NULL ELSE n % 1000 END");
    case ColType::Float:
        return QStringLiteral("(n % 1000) * 0.5");
    case ColType::YesNo:
        return QStringLiteral("n % 2");
    case ColType::Date:
    case ColType::DateTime:
        return pg ? QStringLiteral("DATE '2014-01-01' + (n % 3650)")
                  : QStringLiteral("date('2014-01-01', '+' || (n % 3650) || ' days')");
    case ColType::Blob:
    case ColType::Identity:
        break;
    }
    return QStringLiteral("NULL");
}

void fillTable(const Db& db, const schema::Table& t, int rows)
{
    QStringList cols, exprs;
    for (const schema::Column& c : t.columns)
        if (c.type != schema::ColType::Identity && c.type != schema::ColType::Blob) {
            cols << db.id(c.name);
            exprs << valueOf(db, t, c);
        }
    db.query(QStringLiteral("DELETE FROM ") + db.id(t.name));
    if (cols.isEmpty())
        return;
    if (db.engine() == Engine::Postgres) {
        db.query(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM generate_series(1, %4) AS g(n)")
                     .arg(db.id(t.name), cols.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")))
                     .arg(rows));
        db.query(QStringLiteral("VACUUM ANALYZE ") + db.id(t.name));
    } else {
        db.transaction([&] {
            db.query(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                                    "WHERE n < %4) SELECT %3 FROM c")
                         .arg(db.id(t.name), cols.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")))
                         .arg(rows));
        });
    }
}

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The window's thread's heartbeat: a 1 ms timer whose longest gap is the
// longest the thread was busy with anything else.
class Heartbeat : public QObject {
public:
    Heartbeat()
    {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { beat(); });
        clock_.start();
        timer_.start();
    }
    void reset()
    {
        longest_ = 0;
        last_ = clock_.nsecsElapsed();
    }
    double longest()
    {
        beat();
        return longest_;
    }

private:
    void beat()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = qMax(longest_, (now - last_) / 1e6);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    double longest_ = 0;
};

struct Figure {
    QString window;
    QString action;
    double key = 0;     // the action itself (the keystroke, the click), ms
    double block = 0;   // longest heartbeat gap, ms
    double shown = 0;   // until the result is shown, ms
    double memory = 0;  // growth since the window opened, MB
    bool keystroke = false;
    bool timedOut = false;
};

// Whether something the window started is still going on: a typing pause
// or its later steps, a list awaited, a read off the thread, a preview's
// layout before its first page.
bool busy(QWidget* w)
{
    if (BackgroundRead::pending() > 0)
        return true;
    if (w) {
        for (TypingPause* p : w->findChildren<TypingPause*>())
            if (p->isPending())
                return true;
        for (RecordSource* s : w->findChildren<RecordSource*>())
            if (s->isOpening())
                return true;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* rpt = qobject_cast<FrmRpt*>(top); rpt && rpt->isVisible() && rpt->pagesShown() == 0)
            return true;
    return false;
}

class Runner {
public:
    Runner(const Session& s, const QString& engine, int rows) : session_(s), engine_(engine), rows_(rows) {}
    QList<Figure> figures;

    void measureWindow(const QString& target)
    {
        const WindowEntry* found = windows().entry(target);
        if (!found || !found->create)
            return;
        QCoreApplication::processEvents();
        malloc_trim(0);
        base_ = residentMb();
        QPointer<QWidget> w;
        window_ = target;
        act(QStringLiteral("open"), nullptr, false, [&] {
            w = found->create(session_);
            w->show();
        });
        if (!w)
            return;
        current_ = w;
        // Each box typed into a character at a time, then emptied again.
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            if (!w || !box->isVisible() || !box->isEnabled() || box->isReadOnly() || box->objectName().isEmpty() || box->objectName().startsWith(QStringLiteral("qt_")) ||
                qobject_cast<QComboBox*>(box->parentWidget()))
                continue;
            const QString before = box->text();
            const QString typed = QStringLiteral("0001");
            QList<Figure> keys;
            for (int len = 1; len <= typed.size() && w; ++len)
                keys << act(QStringLiteral("keystroke ") + box->objectName(), w, true,
                            [&] { box->setText(typed.left(len)); }, false);
            if (w)
                keys << act(QStringLiteral("keystroke ") + box->objectName(), w, true, [&] { box->setText(before); }, false);
            Figure worst = keys.value(0);
            for (const Figure& k : keys) {
                worst.block = qMax(worst.block, k.block);
                worst.key = qMax(worst.key, k.key);
                worst.shown = qMax(worst.shown, k.shown);
                worst.memory = qMax(worst.memory, k.memory);
                worst.timedOut = worst.timedOut || k.timedOut;
            }
            worst.action = QStringLiteral("keystroke ") + box->objectName() + QStringLiteral(" (slowest of 5)");
            record(worst);
        }
        // Each option.
        for (QRadioButton* option : w ? w->findChildren<QRadioButton*>() : QList<QRadioButton*>{})
            if (w && option->isVisible() && option->isEnabled())
                record(act(QStringLiteral("option ") + option->text().trimmed(), w, false, [&] { option->click(); }, false));
        // The buttons of this window that list, sum or preview.
        for (const QString& name : buttons().value(target)) {
            if (!w)
                break;
            if (auto prepare = preparations().value(target + QLatin1Char('/') + name))
                prepare(w);
            auto* b = w->findChild<QAbstractButton*>(name);
            if (!b || !b->isEnabled())
                continue;
            record(act(QStringLiteral("button ") + b->text().trimmed(), w, false, [&] { b->click(); }, false));
            closePreviews();
        }
        // "▶|" and Ctrl+End in each list.
        for (DataGrid* grid : w ? w->findChildren<DataGrid*>() : QList<DataGrid*>{}) {
            if (!w || !grid->isVisible() || !grid->source() || !grid->source()->isOpen())
                continue;
            if (auto* last = w->findChild<QToolButton*>(QStringLiteral("Last")); last && last->isVisible())
                record(act(QStringLiteral("▶| ") + grid->objectName(), w, false, [&] {
                    grid->source()->moveFirst();
                    last->click();
                }, false));
            record(act(QStringLiteral("Ctrl+End ") + grid->objectName(), w, false, [&] {
                grid->setFocus();
                QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
                QApplication::sendEvent(grid, &home);
                QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                QApplication::sendEvent(grid, &end);
            }, false));
        }
        // Closing gives the rows back.
        if (w) {
            w->close();
            delete w.data();
        }
        closePreviews();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        malloc_trim(0);
        Figure closed{window_, QStringLiteral("memory kept after closing")};
        closed.memory = residentMb() - base_;
        print(closed);
        figures << closed;
        current_ = nullptr;
    }

private:
    // Runs one action and the event loop until its result is shown.
    Figure act(const QString& name, QWidget* w, bool keystroke, const std::function<void()>& action, bool keep = true)
    {
        Figure f{window_, name};
        f.keystroke = keystroke;
        QCoreApplication::processEvents();
        heart_.reset();
        QElapsedTimer t;
        t.start();
        action();
        f.key = t.nsecsElapsed() / 1e6;
        QWidget* watched = w ? w : current_.data();
        // Until nothing the action started is going on twice in a row, 2 ms apart.
        int quiet = 0;
        while (quiet < 2) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (busy(watched ? watched : nullptr)) {
                quiet = 0;
            } else {
                ++quiet;
                QElapsedTimer pause;
                pause.start();
                while (pause.elapsed() < 2)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
            if (t.elapsed() > 120000) {
                f.timedOut = true;
                break;
            }
        }
        f.block = heart_.longest();
        f.shown = t.nsecsElapsed() / 1e6 - (keystroke ? TypingPause::PauseMs : 0) - 4;
        f.memory = residentMb() - base_;
        if (keep)
            record(f);
        return f;
    }

    void record(const Figure& f)
    {
        figures << f;
        print(f);
    }

    void print(const Figure& f) const
    {
        std::printf("%s | %d | %s | %s | key %.1f ms | block %.1f ms | shown %.1f ms | memory %.1f MB |%s\n",
                    qPrintable(engine_), rows_, qPrintable(f.window), qPrintable(f.action), f.key, f.block,
                    qMax(0.0, f.shown), f.memory,
                    f.timedOut ? "  (not shown within 120 s)" : "");
        std::fflush(stdout);
    }

    static void closePreviews()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* rpt = qobject_cast<FrmRpt*>(top)) {
                rpt->close();
                delete rpt;
            }
    }

    // The buttons that list, sum or preview, by window, in the order clicked.
    static QMap<QString, QStringList> buttons()
    {
        return {
            {QStringLiteral("FrmFindFhd"), {QStringLiteral("CmdFind"), QStringLiteral("CmdPrint")}},
            {QStringLiteral("FrmHzd"), {QStringLiteral("CmdFind"), QStringLiteral("CmdPrint")}},
        };
    }
    // What a button needs set first (window/button).
    static QMap<QString, std::function<void(QWidget*)>> preparations()
    {
        return {
            {QStringLiteral("FrmFindFhd/CmdFind"),
             [](QWidget* w) {
                 auto* month = w->findChild<QComboBox*>(QStringLiteral("CombYf"));
                 auto* year = w->findChild<QComboBox*>(QStringLiteral("CombNf"));
                 year->setCurrentText(QStringLiteral("2015年"));
                 month->setCurrentIndex(2);
                 if (auto* all = w->findChild<QCheckBox*>(QStringLiteral("ChkAll")); !all->isChecked())
                     all->click();
                 w->findChild<QLineEdit*>(QStringLiteral("TxtLtd"))->clear();
                 TypingPause::flushAll();
             }},
            {QStringLiteral("FrmHzd/CmdFind"),
             [](QWidget* w) {
                 if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("TxtHyh")))
                     box->setText(QStringLiteral("合0000500"));
                 TypingPause::flushAll();
             }},
            {QStringLiteral("FrmHzd/CmdPrint"),
             [](QWidget* w) {
                 if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("TxtDh")))
                     box->setText(QStringLiteral("单0000500"));
                 TypingPause::flushAll();
             }},
        };
    }

    Session session_;
    QString engine_;
    int rows_;
    QString window_;
    QPointer<QWidget> current_;
    Heartbeat heart_;
    double base_ = 0;
};

// A database of an earlier version at this size: the indexes of the steps
// after it taken away, its version recorded; then the upgrade is timed as the
// program's start runs it, each change's time and the whole printed.
void timeUpgrade(const Db& db, const QString& engine, int rows, int from)
{
    for (const schema::UpgradeStep& step : schema::upgradeSteps()) {
        if (step.version <= from)
            continue;
        for (const schema::Change& c : step.changes) {
            if (c.kind != schema::Change::Kind::AddIndex)
                continue;
            const schema::Table* t = schema::findTable(c.table);
            if (c.index.contains && db.engine() == Engine::Sqlite)
                db.query(QStringLiteral("DROP TABLE IF EXISTS ") + db.id(schema::containsTable(c.table, c.index)));
            else
                db.query(QStringLiteral("DROP INDEX IF EXISTS ") + db.id(schema::indexName(*t, c.index)));
        }
    }
    db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {from});
    if (db.engine() == Engine::Sqlite)
        db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QElapsedTimer whole, change;
    whole.start();
    change.start();
    QString last;
    double longest = 0;
    ensureSchema(db, schema::allTables(), schema::upgradeSteps(), [&](const UpgradeProgress& u) {
        if (!last.isEmpty()) {
            const double ms = change.nsecsElapsed() / 1e6;
            longest = std::max(longest, ms);
            std::printf("%s | %d | upgrade | %s | %.0f ms |\n", qPrintable(engine), rows, qPrintable(last), ms);
        }
        last = QStringLiteral("%1/%2 step %3 %4").arg(u.done).arg(u.total).arg(u.version).arg(u.what);
        change.restart();
        std::fflush(stdout);
    });
    std::printf("%s | %d | upgrade from version %d | whole %.1f s | longest change %.1f s |\n", qPrintable(engine), rows,
                from, whole.elapsed() / 1000.0, longest / 1000.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenScreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    bench::describe(p, QStringLiteral("Every registered window's reading actions over full tables."),
                    QStringLiteral("PostgreSQL database (created when missing; its tables are emptied "
                                              "and filled)"));
    p.addOption({QStringLiteral("rows"), QStringLiteral("rows per table"), QStringLiteral("n"), QStringLiteral("1000")});
    p.addOption({QStringLiteral("windows"), QStringLiteral("only these windows, comma separated"), QStringLiteral("list")});
    p.addOption({QStringLiteral("keep"), QStringLiteral("use the tables as they are filled already")});
    p.addOption({QStringLiteral("upgrade-from"),
                 QStringLiteral("after filling: take the indexes of the later upgrade steps away, record this version "
                                "and time the upgrade back to the program's version (no window is measured)"),
                 QStringLiteral("version")});
    p.process(app);
    const int rows = qMax(1, p.value(QStringLiteral("rows")).toInt());
    QStringList only = p.value(QStringLiteral("windows")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    registerAllWindows();
    msg::script::enable();  // no box waits for a click: each takes its harmless answer
    return bench::onEngines(p, true, [&](const Db& db, const QString& engine) {
        if (!p.isSet(QStringLiteral("keep"))) {
            QElapsedTimer t;
            t.start();
            for (const schema::Table& table : schema::allTables())
                if (filled(table))
                    fillTable(db, table, rows);
            if (db.engine() == Engine::Sqlite)
                db.query(QStringLiteral("ANALYZE"));
            std::printf("%-10s %9d  (tables filled in %.1f s)\n", qPrintable(engine), rows, t.elapsed() / 1000.0);
            std::fflush(stdout);
        }
        if (p.isSet(QStringLiteral("upgrade-from"))) {
            timeUpgrade(db, engine, rows, p.value(QStringLiteral("upgrade-from")).toInt());
            return;
        }
        QTemporaryDir folder;
        // Previews read on the program's connection: the bench database, with
        // the shipped report layouts in the program folder.
        if (engine == QStringLiteral("SQLite")) {
            modMain::DbSettings.DbServer = QStringLiteral("sqlite");
            modMain::DbSettings.DbName = QStringLiteral("bench");
        } else {
            setProgramFolder(folder.path());
            modMain::DbSettings.DbServer = p.value(QStringLiteral("pg"));
            modMain::DbSettings.DbUser = p.value(QStringLiteral("pg-user"));
            modMain::DbSettings.DbPassword = p.value(QStringLiteral("pg-password"));
            modMain::DbSettings.DbName = p.value(QStringLiteral("pg-database"));
        }
        modMain::RebuildConnStr();
        QDir dir(QCoreApplication::applicationDirPath());
        while (!dir.exists(QStringLiteral("home/CReport")) && dir.cdUp()) {
        }
        QDir().mkpath(programPath(QStringLiteral("CReport")));
        for (const QString& f : QDir(dir.filePath(QStringLiteral("home/CReport"))).entryList(QDir::Files))
            QFile::copy(dir.filePath(QStringLiteral("home/CReport/") + f), programPath(QStringLiteral("CReport/") + f));
        Session s;
        s.db = db;
        s.user = {QStringLiteral("系统管理员"), QStringLiteral("admin"), QStringLiteral("系统管理员")};
        Runner runner(s, engine, rows);
        for (const QString& target : windows().targets()) {
            if (OwnBenchmark.contains(target) || (!only.isEmpty() && !only.contains(target)))
                continue;
            runner.measureWindow(target);
        }
    });
}

// 复制数据库 at a million rows: an embedded database of this program holding
// 1,000,000 rows (生产明细账 400,000, 采购单 200,000, 应收应付 200,000,
// 现金日记账 200,000) copied through the window into a new PostgreSQL
// database, and that copied back into a new embedded one. For each copy: the
// time until the window shows the comparison, the longest gap of a 1 ms
// heartbeat on the window's thread meanwhile (the longest a key pressed then
// would wait), and whether every table's rows and amount sums agree.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "BenchEngines.h"
#include "administration/FrmCopyDb.h"
#include "core/Db.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"

using namespace cc;

namespace {

// Adds rows numbered n = 1 to rows in a single statement; values is a list of SQL expressions over
// n, in the order of columns. The numbers come from a recursive query, so no row passes through
// the program.
void fill(const Db& db, const QString& table, const QString& columns, const QString& values, int rows)
{
    db.transaction([&] {
        // values must be put in last: its printf formats, such as %08d, contain a percent sign
        // with digits, which a later arg() could take for a place marker.
        db.query(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                                "WHERE n < %3) SELECT %4 FROM c")
                     .arg(table, columns)
                     .arg(rows)
                     .arg(values));
    });
}

// Fills the four tables in the proportion 4 : 2 : 2 : 2, so the total is ten times scale:
// 1,000,000 rows for 100,000. The expressions use SQLite's own date() and printf(), so s has to
// name an embedded database.
void fillSource(const ConnectionSettings& s, int scale)
{
    const Db db = Db::openSeparate(s, QStringLiteral("bench-fill"));
    // Row n = 1 becomes 2022-01-02, DD00000001, HH-0000001, 加工户1 and quantity 2. The remainders
    // make values repeat: 1,095 dates, 5,000 item numbers, 1,000 workshops and quantities from 1
    // to 50.
    fill(db, QStringLiteral("生产明细账"), QStringLiteral("日期, 单号, 货号, 加工户, 加工数量, 单价, 提成, 生产流程, 凭证号"),
         QStringLiteral("date('2022-01-01', '+' || (n % 1095) || ' days'), printf('DD%08d', n), printf('HH-%07d', n % 5000), "
                        "'加工户' || (n % 1000), n % 50 + 1, 0.125, 0.01, '加工', printf('J%08d', n)"),
         4 * scale);
    fill(db, QStringLiteral("采购单"), QStringLiteral("单号, 采购日期, 供应商名称, 货号, 数量, 单价, 凭证号"),
         QStringLiteral("printf('CG%08d', n), date('2022-01-01', '+' || (n % 1095) || ' days'), '供应厂' || (n % 1000), "
                        "printf('HH-%07d', n % 5000), n % 50 + 1, 1.5, printf('C%08d', n)"),
         2 * scale);
    fill(db, QStringLiteral("应收应付"), QStringLiteral("凭证号, 对方单位, 数量, 金额, 应付"),
         QStringLiteral("printf('J%08d', n), '加工户' || (n % 1000), n % 50 + 1, n % 1000 + 0.25, n % 1000 + 0.25"), 2 * scale);
    // The voucher numbers J00000001 and on are the same as in 生产明细账 and 应收应付. Unlike the 0.25
    // above, 0.1 has no exact binary form, so the sums of this table carry rounding.
    fill(db, QStringLiteral("现金日记账"), QStringLiteral("日期, 凭证号, 摘要, 收入, 加工费"),
         QStringLiteral("date('2022-01-01', '+' || (n % 1095) || ' days'), printf('J%08d', n), '付加工户' || (n % 1000) || '加工费', "
                        "n % 7, n % 13 + 0.1"),
         2 * scale);
    // Moves what a write-ahead log still holds into the database file and empties the log, so the
    // timed copy does not begin with the leftovers of the filling.
    db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    Db::close(QStringLiteral("bench-fill"));
}

// Measures how long the window's thread is kept from its events. The timer can tick only while
// that thread handles events, so a long step shows as a gap between two ticks: ticks at 10 ms and
// 250 ms give a longest gap of 240 ms. All times are kept in nanoseconds since clock started.
struct Heartbeat {
    QElapsedTimer clock;
    QTimer timer;
    qint64 last = 0, longest = 0;
    Heartbeat()
    {
        clock.start();
        timer.setInterval(1);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        timer.start();
    }
};

// One copy through the window: the configured database is the target.
bool copyThroughWindow(const QString& label, const ConnectionSettings& source, const ConnectionSettings& target)
{
    // These settings are shared by the whole program, so each copy overwrites them and rebuilds
    // the connection string before the window is made.
    modMain::DbSettings.DbServer = target.server;
    modMain::DbSettings.DbUser = target.user;
    modMain::DbSettings.DbPassword = target.password;
    modMain::DbSettings.DbName = target.database;
    modMain::RebuildConnStr();
    FrmCopyDb w{Session{}};
    w.show();
    // The fields are found by their object names, which must stay in step with those the window
    // gives them.
    w.findChild<QLineEdit*>(QStringLiteral("TxtServer"))->setText(source.server);
    w.findChild<QLineEdit*>(QStringLiteral("TxtUser"))->setText(source.user);
    w.findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(source.password);
    w.findChild<QLineEdit*>(QStringLiteral("TxtDataBase"))->setText(source.database);
    // The answer is laid ready before the click, since nobody is there to press a button.
    msg::script::answer(msg::Answer::Yes);
    bool ended = false, copied = false;
    QObject::connect(&w, &FrmCopyDb::copyEnded, [&](bool ok) {
        ended = true;
        copied = ok;
    });
    Heartbeat beat;
    QElapsedTimer took;
    took.start();
    // Starts the first gap here, so the time spent showing the window and filling its fields is
    // not counted as a block.
    beat.last = beat.clock.nsecsElapsed();
    // click() runs the connected handler before it returns, so work done there counts both in the
    // total and as a gap.
    w.findChild<QPushButton*>(QStringLiteral("CmdCopy"))->click();
    // Handling events here keeps the window and the heartbeat alive; only copyEnded ends the loop.
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = took.elapsed() / 1000.0;
    const QString result = w.findChild<QPlainTextEdit*>(QStringLiteral("TxtResult"))->toPlainText();
    // Both are needed: the window reports success, and its comparison text nowhere contains 不一致,
    // the word for a mismatch.
    const bool agree = copied && !result.contains(QStringLiteral("不一致"));
    std::printf("%-22s %8.1f s   longest block %6.1f ms   %s\n", qPrintable(label), seconds, beat.longest / 1e6,
                agree ? "every table's rows and sums agree" : qPrintable(QStringLiteral("FAILED: ") + msg::script::texts().join(QLatin1Char(' '))));
    std::printf("%s\n", qPrintable(result));
    // Shows the first copy's figures while the second is still running, even when the output goes
    // to a file.
    std::fflush(stdout);
    // Must follow the output above, which reads the collected message texts on failure.
    msg::script::clear();
    return agree;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Has to come before QApplication, which reads the platform variable when it is constructed.
    bench::useOffscreenScreen();
    QApplication app(argc, argv);
    QCommandLineParser p;
    bench::describe(p, QStringLiteral("复制数据库 of a million rows, SQLite to PostgreSQL and back"),
                    QStringLiteral("PostgreSQL database the copy goes into (dropped and made anew)"));
    p.addOption({QStringLiteral("scale"), QStringLiteral("rows per tenth of the database (default 100000)"),
                 QStringLiteral("rows"), QStringLiteral("100000")});
    p.process(app);
    const int scale = p.value(QStringLiteral("scale")).toInt();
    msg::script::enable();
    // Holds both embedded databases, source and back, and is deleted with its contents when main
    // returns.
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    const ConnectionSettings source{QStringLiteral("sqlite"), {}, {}, QStringLiteral("source")};
    const ConnectionSettings back{QStringLiteral("sqlite"), {}, {}, QStringLiteral("back")};
    // Begins on the maintenance database postgres, because PostgreSQL does not drop a database
    // from a connection to that same database.
    ConnectionSettings pg{p.value(QStringLiteral("pg")), p.value(QStringLiteral("pg-user")), p.value(QStringLiteral("pg-password")),
                          QStringLiteral("postgres")};
    try {
        QElapsedTimer took;
        took.start();
        fillSource(source, scale);
        std::printf("source filled: %d rows in %.1f s\n", 10 * scale, took.elapsed() / 1000.0);
        // The default name is shared with other benchmarks, and the database is dropped below; the
        // default is therefore turned into cc_bench_copy, while any other name is used as given.
        const QString name = p.value(QStringLiteral("pg-database")) == QStringLiteral("cc_bench")
                                 ? QStringLiteral("cc_bench_copy")
                                 : p.value(QStringLiteral("pg-database"));
        {
            const Db admin = Db::openSeparate(pg, QStringLiteral("bench-admin"), false);
            // FORCE ends sessions still connected to the database, which would otherwise make the
            // drop fail.
            admin.query(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            // template0 allows an encoding other than that of the server's usual template.
            admin.query(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
            Db::close(QStringLiteral("bench-admin"));
        }
        // From here pg names the new database: the target of the first copy and the source of the
        // second.
        pg.database = name;
        const bool there = copyThroughWindow(QStringLiteral("SQLite -> PostgreSQL"), source, pg);
        const bool home = copyThroughWindow(QStringLiteral("PostgreSQL -> SQLite"), pg, back);
        // Closes the connections while the temporary folder still exists.
        Db::closeAll();
        return there && home ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.boxText()));
        return 1;
    }
}

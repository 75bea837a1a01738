// Clerks issuing vouchers side by side, each a program of its own (real
// processes on one database): every process previews and prints "J", "C"
// and "K" vouchers of its own households, and closes some previews without
// printing; one is killed halfway. No print is refused for a number, no
// number is issued twice, and the numbers issued, the numbers given back and
// the killed program's held number together run without a gap.
// A program killed with a preview open: its number stays held while its
// lease runs and is then taken by the next preview.
// A program stopped (SIGSTOP: a computer asleep, a debugger) inside its
// print's transaction: another clerk's preview of the kind goes on (the
// server ends the frozen transaction) or is told to try again, within the
// limits; the woken program's print is refused and nothing is issued twice.
// The side-by-side run also stops one clerk for a while.
//
// The side-by-side run lasts 10 s; `--seconds N` runs it longer, e.g.
//     CC_TEST_ENGINE=pg build/tests/vouchers_tst_issuingrace --seconds 60 clerksIssuingSideBySide
#include <QtTest>

#include <QProcess>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <cstdio>

#include <signal.h>

#include "core/Clock.h"
#include "core/DocumentNumbers.h"
#include "core/ProgramFolder.h"
#include "support/Rows.h"
#include "support/TestHome.h"
#include "vouchers/VoucherStore.h"

using namespace cc;
using testing::TestHome;

namespace {

const QString ClerkArgument = QStringLiteral("--clerk");
const QString HolderArgument = QStringLiteral("--hold");
const QString FrozenArgument = QStringLiteral("--frozen");
// Short limits for the clerks of these tests, the program's 30/45/15 s
// scaled down: a frozen transaction ends after 2 s on PostgreSQL, a lock
// wait lasts 6 s, a SQLite writer waits 6 s for the file.
const WaitLimits TestLimits{2, 6, 6};
// How long a clerk stays stopped: longer than the idle limit, shorter
// than the waits.
constexpr int StoppedMs = 4000;
constexpr int Clerks = 8;
int runSeconds = 10;

const VoucherKind& kindOf(QChar letter) { return *vouchers::ofNumber(QString(letter)); }

// One reviewed, unissued line of the party, as the review leaves it.
QVariant addLine(const Db& db, QChar letter, const QString& party, double quantity)
{
    if (letter == QLatin1Char('C'))
        return testing::addPurchase(db, party, quantity, 1.5, 1, QStringLiteral("0"), QStringLiteral("CG00000001"), {});
    if (letter == QLatin1Char('J'))
        return testing::addProcessing(db, party, quantity, 1.1, 0.1, 1, QStringLiteral("0"), QDate());
    return testing::addStockOrder(db, QStringLiteral("KC00000001"), party, quantity, 2.0, 0.5);
}

// The database of the test, as a started process is told it.
QStringList databaseArguments(const TestHome& home)
{
    return {home.dir(), home.dbSettings().server, home.dbSettings().user, home.dbSettings().database};
}

Db openFromArguments(const QStringList& args, const QString& name)
{
    setProgramFolder(args.value(0));
    Db::setWaitLimits(TestLimits);
    return Db::openSeparate(ConnectionSettings{args.value(1), args.value(2), {}, args.value(3)}, name, false);
}

// A clerk: for the given seconds, one voucher after another of its own
// households, each previewed for a moment, then printed or (one in five)
// closed without printing. Prints what it did as one line.
int clerk(const QStringList& args)
{
    const int worker = args.value(4).toInt();
    const int seconds = args.value(5).toInt();
    int issued = 0, cancelled = 0, refused = 0, errors = 0, waited = 0;
    try {
        const Db db = openFromArguments(args, QStringLiteral("clerk"));
        const VoucherStore store(db);
        QRandomGenerator random(quint32(worker) * 7919u + 1u);
        QDeadlineTimer deadline(seconds * 1000);
        for (int n = 0; !deadline.hasExpired(); ++n) {
            const QChar letter = QStringLiteral("JCK").at(random.bounded(3));
            const QString party = QStringLiteral("户%1-%2").arg(worker).arg(random.bounded(4));
            try {
                const QVariant line = addLine(db, letter, party, 1 + random.bounded(9));
                const VoucherStore::Issue issue = store.prepare(kindOf(letter), line, false, QStringLiteral("开票员"), true);
                QThread::msleep(random.bounded(30));  // the preview stands open
                if (random.bounded(5) == 0) {
                    store.release(issue);
                    ++cancelled;
                } else {
                    try {
                        store.commit(issue);
                    } catch (...) {
                        // As the preview does when it closes: the number goes back.
                        store.release(issue);
                        throw;
                    }
                    ++issued;
                }
            } catch (const Refused& r) {
                ++refused;
                std::fprintf(stderr, "refused: %s\n", qPrintable(r.text));
            } catch (const DbError& e) {
                // Told to try again (the clerk was stopped, or waited for one that was).
                ++(e.code() == BusyCode ? waited : errors);
                std::fprintf(stderr, "error: %s\n", e.what());
            }
            QThread::msleep(random.bounded(20));
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    std::printf("%d %d %d %d %d\n", issued, cancelled, refused, errors, waited);
    return 0;
}

// A clerk whose program is stopped inside its print: previews the "J"
// voucher of the line, says "inside" once the print's transaction has
// issued it (uncommitted), stands still there a moment (the test stops it
// meanwhile), then ends the transaction. Prints "issued" or what it was told.
int frozen(const QStringList& args)
{
    try {
        const Db db = openFromArguments(args, QStringLiteral("frozen"));
        const VoucherStore store(db);
        const VoucherStore::Issue issue = store.prepare(kindOf(QLatin1Char('J')), args.value(4).toLongLong(), false, {}, true);
        try {
            db.transaction([&] {
                store.commit(issue);
                std::printf("inside %s\n", qPrintable(issue.number));
                std::fflush(stdout);
                QThread::msleep(1000);
            });
            std::printf("issued\n");
        } catch (const DbError& e) {
            store.release(issue);
            std::printf("told: %s\n", e.what());
        } catch (const Refused& r) {
            std::printf("refused: %s\n", qPrintable(r.text));
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    return 0;
}

// A program with a preview open: takes the number of a "J" voucher, says
// it, and renews it as an open preview does until it is killed.
int holder(const QStringList& args)
{
    DocumentNumbers::setLease({args.value(5).toInt(), 1});
    try {
        const Db db = openFromArguments(args, QStringLiteral("holder"));
        const VoucherStore store(db);
        const VoucherStore::Issue issue = store.prepare(kindOf(QLatin1Char('J')), args.value(4).toLongLong(), false, {}, true);
        std::printf("%s\n", qPrintable(issue.number));
        std::fflush(stdout);
        for (;;) {
            QThread::msleep(DocumentNumbers::lease().renewSeconds * 1000 / 2);
            store.renew(issue);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
}

QString numberOf(QChar letter, int sequence)
{
    return QString(letter) + QStringLiteral("%1%2").arg(clock::currentYear() % 100, 2, 10, QLatin1Char('0')).arg(sequence, 6, 10, QLatin1Char('0'));
}

QStringList column(const Db& db, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    for (const QVariantMap& r : db.rows(sql, params))
        out << r.first().toString().trimmed();
    return out;
}

}  // namespace

class TestIssuingRace : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        DocumentNumbers::setLease({});
        Db::setWaitLimits({});
    }

    void previewOfAKilledProgramComesBackAfterItsLease()
    {
        TestHome home;
        const Db db = home.db();
        constexpr int LeaseSeconds = 2;
        DocumentNumbers::setLease({LeaseSeconds, 1});
        const QVariant held = addLine(db, QLatin1Char('J'), QStringLiteral("张三"), 10);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      QStringList{HolderArgument} + databaseArguments(home) +
                          QStringList{held.toString(), QString::number(LeaseSeconds)});
        QVERIFY(program.waitForReadyRead(30000));
        QCOMPARE(QString::fromUtf8(program.readLine()).trimmed(), numberOf(QLatin1Char('J'), 1));

        // Alive, it keeps its number past the lease.
        const VoucherStore store(db);
        auto preview = [&](const QString& household) {
            return store.prepare(kindOf(QLatin1Char('J')), addLine(db, QLatin1Char('J'), household, 1), false, {}, true);
        };
        QTest::qWait((LeaseSeconds + 1) * 1000);
        const VoucherStore::Issue second = preview(QStringLiteral("李四"));
        QCOMPARE(second.number, numberOf(QLatin1Char('J'), 2));

        // Killed: its number stays held while the lease runs ...
        program.kill();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        const VoucherStore::Issue third = preview(QStringLiteral("王五"));
        QCOMPARE(third.number, numberOf(QLatin1Char('J'), 3));
        // ... and is then taken by the next preview: no gap is left.
        QTest::qWait(LeaseSeconds * 1000 + 500);
        const VoucherStore::Issue first = preview(QStringLiteral("赵六"));
        QCOMPARE(first.number, numberOf(QLatin1Char('J'), 1));
        for (const VoucherStore::Issue& issue : {second, third, first})
            store.commit(issue);
        QCOMPARE(column(db, QStringLiteral("SELECT 凭证号 FROM 应收应付 ORDER BY 凭证号")),
                 (QStringList{numberOf(QLatin1Char('J'), 1), numberOf(QLatin1Char('J'), 2), numberOf(QLatin1Char('J'), 3)}));
        // The killed program's line was never issued.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 是否开单 FROM 生产明细账 WHERE id = ?"), {held}).toInt(), 0);
    }

    void clerkStoppedInsideThePrint()
    {
        Db::setWaitLimits(TestLimits);
        TestHome home;
        const Db db = home.db();
        const QVariant frozenLine = addLine(db, QLatin1Char('J'), QStringLiteral("张三"), 10);
        const QVariant line = addLine(db, QLatin1Char('J'), QStringLiteral("李四"), 5);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      QStringList{FrozenArgument} + databaseArguments(home) + QStringList{frozenLine.toString()});
        QVERIFY(program.waitForReadyRead(30000));
        const QString inside = QString::fromUtf8(program.readLine()).trimmed();
        QCOMPARE(inside, QStringLiteral("inside ") + numberOf(QLatin1Char('J'), 1));
        QCOMPARE(::kill(pid_t(program.processId()), SIGSTOP), 0);

        // Another clerk previews a voucher of the kind while the frozen one
        // holds its number lock and its lines.
        const VoucherStore store(db);
        QElapsedTimer waited;
        waited.start();
        QString told;
        VoucherStore::Issue issue;
        try {
            issue = store.prepare(kindOf(QLatin1Char('J')), line, false, {}, true);
        } catch (const DbError& e) {
            QCOMPARE(e.code(), BusyCode);
            told = e.boxText();
        }
        QVERIFY2(waited.elapsed() < 60000, qPrintable(QString::number(waited.elapsed())));
        if (TestHome::isPostgres()) {
            // The server ended the frozen transaction: this preview went on,
            // under the number the frozen print had not issued.
            QVERIFY2(told.isEmpty(), qPrintable(told));
            QVERIFY(waited.elapsed() >= TestLimits.idleSeconds * 1000 - 500);
            QCOMPARE(issue.number, numberOf(QLatin1Char('J'), 2));
        } else {
            // SQLite cannot end another program's transaction: told to try again.
            QCOMPARE(told, BusyMessage);
        }
        QTest::qWait(std::max(0, StoppedMs - int(waited.elapsed())));

        // The frozen clerk wakes: its print is refused, nothing written.
        QCOMPARE(::kill(pid_t(program.processId()), SIGCONT), 0);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const QString woke = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
        QVERIFY2(woke == QStringLiteral("told: ") + StalledMessage,
                 qPrintable(woke));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 是否开单 FROM 生产明细账 WHERE id = ?"), {frozenLine}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 应收应付")).toInt(), 0);

        // Then the other clerk's voucher prints (on SQLite, previewed again).
        if (!TestHome::isPostgres())
            issue = store.prepare(kindOf(QLatin1Char('J')), line, false, {}, true);
        store.commit(issue);
        QCOMPARE(column(db, QStringLiteral("SELECT 凭证号 FROM 应收应付")), QStringList{issue.number});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1")).toInt(), 1);
        // The frozen print's number went back and is handed out again.
        QCOMPARE(store.prepare(kindOf(QLatin1Char('J')), frozenLine, false, {}, true).number,
                 TestHome::isPostgres() ? numberOf(QLatin1Char('J'), 1) : numberOf(QLatin1Char('J'), 2));
    }

    void clerksIssuingSideBySide()
    {
        TestHome home;
        const Db db = home.db();
        QList<QProcess*> clerks;
        for (int i = 0; i < Clerks; ++i) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     QStringList{ClerkArgument} + databaseArguments(home) + QStringList{QString::number(i), QString::number(runSeconds)});
            clerks << p;
        }
        // A third of the way, the second clerk's program is stopped for a
        // while, whatever it is doing; halfway, the first clerk's is killed.
        QTest::qWait(runSeconds * 300);
        QCOMPARE(::kill(pid_t(clerks[1]->processId()), SIGSTOP), 0);
        QTest::qWait(StoppedMs);
        QCOMPARE(::kill(pid_t(clerks[1]->processId()), SIGCONT), 0);
        QTest::qWait(std::max(0, runSeconds * 200 - StoppedMs));
        clerks[0]->kill();
        int issued = 0, cancelled = 0, refused = 0, errors = 0, failed = 0, waited = 0, waitedElsewhere = 0;
        for (QProcess* p : clerks) {
            QVERIFY(p->waitForFinished((runSeconds + 120) * 1000));
            const QStringList figures = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (p == clerks[0]) {
                if (p->exitStatus() != QProcess::CrashExit)
                    ++failed;
            } else if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0 || figures.size() != 5) {
                ++failed;
            } else {
                issued += figures[0].toInt();
                cancelled += figures[1].toInt();
                refused += figures[2].toInt();
                errors += figures[3].toInt();
                waited += figures[4].toInt();
                if (p != clerks[1])
                    waitedElsewhere += figures[4].toInt();
            }
        }
        qDeleteAll(clerks);
        const int heldByTheKilled = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 预留单号 WHERE 持有者 <> ''")).toInt();
        qInfo("%d clerks, %d s, %s: %d vouchers issued by the %d that ran to the end (%.1f/s), %d previews closed "
              "without printing, %d refused, %d errors, %d told to try again (%d of them by the stopped clerk); "
              "%d numbers given back and waiting for the next preview, %d held by the killed program's preview",
              Clerks, runSeconds, TestHome::isPostgres() ? "PostgreSQL" : "SQLite", issued, Clerks - 1,
              issued / double(runSeconds), cancelled, refused, errors, waited, waited - waitedElsewhere,
              db.scalar(QStringLiteral("SELECT COUNT(*) FROM 预留单号 WHERE 持有者 = ''")).toInt(), heldByTheKilled);
        QCOMPARE(failed, 0);
        QCOMPARE(refused, 0);
        QCOMPARE(errors, 0);
        // The others waited for the stopped clerk no longer than they wait
        // for a lock: none of them was told to try again.
        QCOMPARE(waitedElsewhere, 0);
        QVERIFY(issued > 0);
        // The killed program had at most one preview open; its number comes
        // back when the lease runs out (previewOfAKilledProgramComesBackAfterItsLease).
        QVERIFY(heldByTheKilled <= 1);

        int issuedOfKinds = 0;
        for (const QChar letter : {QLatin1Char('J'), QLatin1Char('C'), QLatin1Char('K')}) {
            const VoucherKind& k = kindOf(letter);
            // One payable per voucher, no number twice.
            const QStringList payables =
                column(db, QStringLiteral("SELECT 凭证号 FROM 应收应付 WHERE 凭证号 LIKE ? ORDER BY 凭证号"), {QString(letter) + QLatin1Char('%')});
            QCOMPARE(QSet<QString>(payables.cbegin(), payables.cend()).size(), payables.size());
            issuedOfKinds += payables.size();
            // The lines carry exactly those numbers, each with its payable's quantity.
            QCOMPARE(column(db, QStringLiteral("SELECT DISTINCT 凭证号 FROM %1 WHERE 是否开单 = 1 ORDER BY 凭证号").arg(k.table)),
                     payables);
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 应收应付 p WHERE 凭证号 LIKE ? AND 数量 <> "
                                              "(SELECT SUM(%1) FROM %2 l WHERE l.凭证号 = p.凭证号)")
                                   .arg(k.quantityColumn, k.table),
                               {QString(letter) + QLatin1Char('%')})
                         .toInt(),
                     0);
            // The numbers given back and not taken again, and the killed
            // program's, are the only ones missing below the highest.
            const QStringList notIssued = column(db, QStringLiteral("SELECT 单号 FROM 预留单号 WHERE 种类 = ?"), {QString(letter)});
            QStringList all = payables + notIssued;
            all.sort();
            QStringList expected;
            for (int n = 1; n <= all.size(); ++n)
                expected << numberOf(letter, n);
            QCOMPARE(all, expected);
        }
        QVERIFY(issuedOfKinds >= issued);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2 && args[1] == ClerkArgument)
        return clerk(args.mid(2));
    if (args.size() >= 2 && args[1] == HolderArgument)
        return holder(args.mid(2));
    if (args.size() >= 2 && args[1] == FrozenArgument)
        return frozen(args.mid(2));
    const qsizetype at = args.indexOf(QStringLiteral("--seconds"));
    if (at > 0 && at + 1 < args.size()) {
        runSeconds = args[at + 1].toInt();
        args.remove(at, 2);
    }
    TestIssuingRace test;
    return QTest::qExec(&test, args);
}

#include "tst_issuingrace.moc"

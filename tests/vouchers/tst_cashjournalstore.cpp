// The cash journal on the engine under test: the statistics of a keyword
// and period, of a month and of a year (exact sums with 易耗品's decimals, a
// run with no row, long runs with their progress), entries with their day's
// expense and running balance (also after a payment row and from two
// workstations at once), amounts held to the largest and sums that never
// overflow, and the print table filled with one query's rows, each print
// run with its own rows, aged by the database's clock (also two programs of
// one host name whose clocks are two days apart, as real processes).
#include <QtTest>


#include <mutex>
#include <thread>

#include "core/Clock.h"
#include "core/Workstation.h"
#include "support/Rows.h"
#include "support/TestHome.h"
#include "vouchers/CashJournalStore.h"

using namespace cc;
using num::Money;
using testing::addCash;
using testing::TestHome;

namespace {

Money m(const char* text) { return Money::fromText(QString::fromLatin1(text)); }
Money m(const QString& text) { return Money::fromText(text); }

cash::Entry entry(const QDate& date, const QString& income, const QStringList& expenses = {})
{
    cash::Entry e;
    e.date = date;
    e.summary = QStringLiteral("登记");
    e.income = m(income);
    Money* amounts[] = {&e.material, &e.processing, &e.wages, &e.tax, &e.administration, &e.consumables};
    for (int i = 0; i < expenses.size(); ++i)
        *amounts[i] = m(expenses[i]);
    return e;
}

const QDate D(2014, 3, 10);

// One program of the two that print at once: it reports the host name both
// share, then prints its day's rows again and again, each print replacing
// its previous one, and reads back what each print would show. Returns the
// prints that showed another day's rows or missed some of its own.
const QString PrintRunsArgument = QStringLiteral("--print-runs");
int printAsAProgram(const QStringList& afterMode)
{
    // day, rows of the day, prints, days the program's clock is ahead
    QStringList args;
    const Db db = TestHome::programDb(afterMode, &args);
    clock::set(QDateTime::currentDateTime().addDays(args.at(3).toInt()));
    const QDate day = QDate::fromString(args.at(0), Qt::ISODate);
    const int rows = args.at(1).toInt(), prints = args.at(2).toInt();
    const CashJournalStore store(db);
    int wrong = 0;
    QString previous;
    for (int i = 0; i < prints; ++i) {
        const QString run = CashJournalStore::newPrintRun();
        store.fillPrintTable(cash::Period::day(day), run, previous);
        previous = run;
        // The preview reads the rows a moment after they were filled.
        QThread::msleep(2);
        const QList<QVariantMap> printed = db.rows(CashJournalStore::printRowsSql(), {run});
        bool right = printed.size() == rows;
        for (const QVariantMap& r : printed)
            right = right && r.value(QStringLiteral("日期")).toDate() == day;
        if (!right) {
            ++wrong;
            std::fprintf(stderr, "print %d of %s showed %d rows\n", i, qPrintable(args.at(0)), int(printed.size()));
        }
    }
    return wrong;
}

}  // namespace

class TestCashJournalStore : public QObject {
    Q_OBJECT
private slots:
    void consumablesKeepTheirDecimals_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("sum");
        QTest::newRow("halves") << QStringList{"0.5", "0.5"} << QStringLiteral("1");
        QTest::newRow("tenths") << QStringList{"0.3", "0.4"} << QStringLiteral("0.7");
        QTest::newRow("odd halves") << QStringList{"1.5", "2.5"} << QStringLiteral("4");
    }
    void consumablesKeepTheirDecimals()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, sum);
        TestHome home;
        const Db db = home.db();
        for (const QString& v : values)
            addCash(db, D, QStringLiteral("易耗品"), {{QStringLiteral("易耗品"), v.toDouble()}, {QStringLiteral("支出"), 99.0}});
        const cash::Totals t = cash::tally(db, cash::byKeyword(db, {}, D.addDays(-1), D));
        QCOMPARE(t.consumables.show(), sum);
        QCOMPARE(t.expense().show(), sum);  // 支出 is no part of it
        QCOMPARE(t.expenseText(), QStringLiteral("支出合计：%1元。").arg(sum));
    }

    void sumsEveryKindOfTheKeywordAndPeriod()
    {
        TestHome home;
        const Db db = home.db();
        auto amounts = [](double income, double material, double fee) {
            return QVariantMap{{QStringLiteral("收入"), income}, {QStringLiteral("材料费"), material},
                               {QStringLiteral("加工费"), fee}, {QStringLiteral("员工工资"), 1.25},
                               {QStringLiteral("管理费用"), 2.0}, {QStringLiteral("税金"), 0.1},
                               {QStringLiteral("其它"), 500.0}};
        };
        addCash(db, QDate(2014, 3, 1), QStringLiteral("付张三加工费"), amounts(0, 0, 100.1));     // first day
        addCash(db, QDate(2014, 3, 31), QStringLiteral("收张三客户款"), amounts(300.2, 0, 0));   // last day
        addCash(db, QDate(2014, 2, 28), QStringLiteral("付张三货款"), amounts(0, 70, 0));       // before
        addCash(db, QDate(2014, 4, 1), QStringLiteral("付张三货款"), amounts(0, 70, 0));        // after
        addCash(db, QDate(2014, 3, 5), QStringLiteral("付李四货款"), amounts(0, 70, 0));        // other name
        addCash(db, QDate(2014, 3, 5), QString(), amounts(1000, 0, 0));                        // no 摘要
        const cash::Totals t = cash::tally(db, cash::byKeyword(db, QStringLiteral("张三"), QDate(2014, 3, 1), QDate(2014, 3, 31)));
        QCOMPARE(t.rows, 2);
        QCOMPARE(t.income.show(), QStringLiteral("300.2"));
        QCOMPARE(cash::Totals::boxText(t.material), QStringLiteral("0"));
        QCOMPARE(cash::Totals::boxText(t.processing), QStringLiteral("100.1"));
        QCOMPARE(cash::Totals::boxText(t.wages), QStringLiteral("2.5"));
        QCOMPARE(cash::Totals::boxText(t.tax), QStringLiteral("0.2"));
        QCOMPARE(t.expense().show(), QStringLiteral("106.8"));
        // an empty keyword counts every row with a summary
        QCOMPARE(cash::tally(db, cash::byKeyword(db, {}, QDate(2014, 3, 1), QDate(2014, 3, 31))).rows, 3);
    }

    void keywordMatchesAsTyped_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("rows");
        QTest::newRow("percent") << "付100%" << 1;
        QTest::newRow("underscore") << "A_1" << 1;
        QTest::newRow("quote") << "王'五" << 1;
        QTest::newRow("plain text of two rows") << "货款" << 2;
    }
    void keywordMatchesAsTyped()
    {
        // A typed % _ or quote matches that character only.
        QFETCH(QString, keyword);
        QFETCH(int, rows);
        TestHome home;
        const Db db = home.db();
        addCash(db, D, QStringLiteral("付100%货款"), {{QStringLiteral("收入"), 1.0}});
        addCash(db, D, QStringLiteral("王'五 A_1 货款"), {{QStringLiteral("收入"), 1.0}});
        addCash(db, D, QStringLiteral("付1000 王x五 AB1"), {{QStringLiteral("收入"), 1.0}});
        QCOMPARE(cash::tally(db, cash::byKeyword(db, keyword, D, D)).rows, rows);
    }

    void noRowGivesZeroIncomeAndEmptyKinds()
    {
        TestHome home;
        const Db db = home.db();
        addCash(db, D, QStringLiteral("付张三货款"), {{QStringLiteral("材料费"), 5.0}});
        QList<std::pair<qint64, qint64>> told;
        const cash::Totals t = cash::tally(db, cash::byKeyword(db, QStringLiteral("王五"), D, D),
                                           [&](qint64 done, qint64 total) { told << std::pair{done, total}; });
        QCOMPARE(t.rows, 0);
        QCOMPARE(t.income.show(), QStringLiteral("0"));
        QCOMPARE(t.consumables.show(), QStringLiteral("0"));
        QCOMPARE(cash::Totals::boxText(t.material), QString());
        QCOMPARE(cash::Totals::boxText(t.tax), QString());
        QCOMPARE(t.expenseText(), QStringLiteral("支出合计：0元。"));
        QCOMPARE(told.last().first, told.last().second);  // the bar ends full
    }

    void fortyThousandRowsAreCountedWithTheirProgress()
    {
        TestHome home;
        const Db db = home.db();
        db.transaction([&] {
            for (int i = 0; i < 40000; ++i)
                addCash(db, D, QStringLiteral("行"), {{QStringLiteral("易耗品"), 0.5}, {QStringLiteral("收入"), 0.01}});
        });
        // Every row's decimals land in the sums, whichever part sums it.
        addCash(db, D, QStringLiteral("末行"), {{QStringLiteral("税金"), 0.003125}, {QStringLiteral("收入"), -0.5}});
        qint64 last = -1, parts = -1, calls = 0;
        bool rising = true;
        const cash::Totals t = cash::tally(db, cash::everything(), [&](qint64 done, qint64 total) {
            rising = rising && done >= last && (parts < 0 || total == parts);
            last = done;
            parts = total;
            ++calls;
        });
        QVERIFY(rising);
        QVERIFY2(parts > 10, qPrintable(QString::number(parts)));  // the bar moves many times
        QCOMPARE(last, parts);
        QCOMPARE(calls, parts + 1);
        QCOMPARE(t.rows, 40001);
        QCOMPARE(t.consumables.show(), QStringLiteral("20000"));
        QCOMPARE(t.income.show(), QStringLiteral("399.5"));
        QCOMPARE(cash::Totals::boxText(t.tax), QStringLiteral("0.003125"));
        QCOMPARE(cash::Totals::boxText(t.material), QStringLiteral("0"));
        // A keyword selection over the same parts: only its rows.
        const cash::Totals one = cash::tally(db, cash::byKeyword(db, QStringLiteral("末行"), D, D));
        QCOMPARE(one.rows, 1);
        QCOMPARE(one.income.show(), QStringLiteral("-0.5"));
        QCOMPARE(one.consumables.show(), QStringLiteral("0"));
        // A part that fails, read beside the others, fails the run here.
        ListQuery broken = cash::everything();
        broken.where(QStringLiteral("没有此列 = 1"));
        QVERIFY_THROWS_EXCEPTION(DbError, cash::tally(db, broken));
    }

    // A period is summed in runs of its days (read through the 日期 index),
    // never in ranges of the whole journal's ids: a day is one statement,
    // both end days count, rows outside the period never do.
    void aPeriodIsSummedInRunsOfItsDays()
    {
        TestHome home;
        const Db db = home.db();
        const QDate first(2014, 1, 1);
        db.transaction([&] {
            for (int day = 0; day < 100; ++day)
                for (int i = 0; i < 3; ++i)
                    addCash(db, first.addDays(day), QStringLiteral("行"), {{QStringLiteral("收入"), 0.25}});
        });
        const struct {
            ListQuery selection;
            qint64 rows;
            qint64 parts;
        } cases[] = {
            {cash::byKeyword(db, {}, first.addDays(10), first.addDays(10)), 3, 1},
            {cash::byKeyword(db, {}, first.addDays(10), first.addDays(19)), 30, 10},
            {cash::byKeyword(db, {}, first.addDays(-5), first.addDays(200)), 300, 32},
            {cash::byMonth(2014, 2), 84, 28},
            {cash::byYear(2014), 300, 32},
        };
        for (const auto& c : cases) {
            qint64 parts = -1;
            const cash::Totals t = cash::tally(db, c.selection, [&](qint64, qint64 total) { parts = total; });
            QCOMPARE(t.rows, c.rows);
            QCOMPARE(parts, c.parts);
            QCOMPARE(t.income.show(), QString::number(c.rows * 0.25));
        }
    }

    // The print table is filled by the database in parts (the whole journal
    // by ranges of ids, a range of days by runs of days), the progress told
    // after each; a copy cancelled between parts leaves no row of its run.
    void printTableFilledInPartsAndCancelled()
    {
        TestHome home;
        const Db db = home.db();
        db.transaction([&] {
            for (int i = 0; i < 9000; ++i)
                addCash(db, D.addDays(-(i % 30)), QStringLiteral("行"), {{QStringLiteral("收入"), 1.0}});
        });
        const CashJournalStore store(db);
        const auto rowsOf = [&](const QString& run) {
            return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 帐单 WHERE 工作站 = ?"), {run}).toInt();
        };
        const struct {
            cash::Period period;
            int rows;
            qint64 parts;
        } cases[] = {
            {cash::Period::everything(), 9000, 2},
            {cash::Period::range(D.addDays(-9), D), 3000, 10},
            {cash::Period::day(D), 300, 1},
        };
        for (const auto& c : cases) {
            const QString run = CashJournalStore::newPrintRun();
            QList<std::pair<qint64, qint64>> told;
            QCOMPARE(store.fillPrintTable(c.period, run, {}, [&](qint64 done, qint64 parts) { told.append({done, parts}); }), c.rows);
            QCOMPARE(rowsOf(run), c.rows);
            QCOMPARE(told.size(), c.parts + 1);
            QCOMPARE(told.last(), (std::pair<qint64, qint64>{c.parts, c.parts}));
        }
        const QString first = CashJournalStore::newPrintRun();
        QCOMPARE(store.fillPrintTable(cash::Period::everything(), first), 9000);
        // Cancelled after the first part: the run is gone again, and so is the run it replaced.
        const QString second = CashJournalStore::newPrintRun();
        qint64 reported = 0;
        QCOMPARE(store.fillPrintTable(cash::Period::everything(), second, first, [&](qint64 done, qint64) { reported = done; },
                                      [&] { return reported >= 1; }),
                 -1);
        QCOMPARE(rowsOf(second), 0);
        QCOMPARE(rowsOf(first), 0);
    }

    void statisticsCancelledHalfwayStop()
    {
        TestHome home;
        const Db db = home.db();
        db.transaction([&] {
            for (int i = 0; i < 10000; ++i)
                addCash(db, D, QStringLiteral("行"), {{QStringLiteral("收入"), 1.0}});
        });
        qint64 last = 0, parts = 0;
        bool stop = false;
        const cash::Totals t = cash::tally(
            db, cash::everything(),
            [&](qint64 done, qint64 total) {
                last = done;
                parts = total;
                stop = stop || 2 * done >= total;
            },
            [&] { return stop; });
        QVERIFY(t.cancelled);
        QVERIFY2(t.rows >= 4000 && t.rows < 10000, qPrintable(QString::number(t.rows)));
        QVERIFY(last < parts);  // the last report (N of N) is never told
        QCOMPARE(t.income.show(), QString::number(t.rows));  // the rows walked, summed exactly
        // Cancelled before it starts: nothing is read.
        const cash::Totals none = cash::tally(db, cash::everything(), {}, [] { return true; });
        QVERIFY(none.cancelled);
        QCOMPARE(none.rows, 0);
        // Not cancelled: every row.
        QCOMPARE(cash::tally(db, cash::everything(), {}, [] { return false; }).rows, 10000);
    }

    void monthOfOneYearAndWholeYear()
    {
        TestHome home;
        const Db db = home.db();
        addCash(db, QDate(2013, 3, 1), QStringLiteral("a"), {{QStringLiteral("收入"), 1.0}});
        addCash(db, QDate(2013, 3, 31), QStringLiteral("b"), {{QStringLiteral("收入"), 2.0}});
        addCash(db, QDate(2014, 3, 15), QStringLiteral("c"), {{QStringLiteral("收入"), 4.0}});
        addCash(db, QDate(2013, 12, 31), QStringLiteral("d"), {{QStringLiteral("收入"), 8.0}});
        addCash(db, QDate(2014, 1, 1), QStringLiteral("e"), {{QStringLiteral("收入"), 16.0}});
        QCOMPARE(cash::tally(db, cash::byMonth(2013, 3)).income.show(), QStringLiteral("3"));
        QCOMPARE(cash::tally(db, cash::byMonth(2014, 3)).income.show(), QStringLiteral("4"));
        QCOMPARE(cash::tally(db, cash::byYear(2013)).income.show(), QStringLiteral("11"));
        QCOMPARE(cash::tally(db, cash::byYear(2014)).income.show(), QStringLiteral("20"));
    }

    // 今日支出 is the exact sum of the day's expenses, each booked to the
    // fen; the balance moves by exactly that much.
    void entriesChainTheirBalance_data()
    {
        QTest::addColumn<QStringList>("expenses");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("balance");
        QTest::newRow("10.4 + 0.2") << QStringList{"10.4", "0", "0.2"} << QStringLiteral("0") << "10.6" << "-10.6";
        QTest::newRow("0.5") << QStringList{"0", "0", "0", "0", "0", "0.5"} << QStringLiteral("0") << "0.5" << "-0.5";
        QTest::newRow("1.5") << QStringList{"0", "0", "0", "1.5"} << QStringLiteral("0") << "1.5" << "-1.5";
        QTest::newRow("2.5 books 2.5") << QStringList{"0", "0", "2.5"} << QStringLiteral("0") << "2.5" << "-2.5";
        QTest::newRow("half a fen") << QStringList{"0.005"} << QStringLiteral("0.0049") << "0.01" << "-0.01";
        QTest::newRow("income 100.5") << QStringList{} << QStringLiteral("100.5") << "0" << "100.5";
        // Beyond a 32-bit whole number: stored exactly on every engine.
        QTest::newRow("four largest") << QStringList{"0", "0", "1e9", "1e9", "1e9", "999999999.99"} << QStringLiteral("0")
                                      << "3999999999.99" << "-3999999999.99";
    }
    void entriesChainTheirBalance()
    {
        QFETCH(QStringList, expenses);
        QFETCH(QString, income);
        QFETCH(QString, expense);
        QFETCH(QString, balance);
        TestHome home;
        const CashJournalStore store(home.db());
        QCOMPARE(store.balance().show(), QStringLiteral("0"));  // empty journal
        const CashJournalStore::Saved first = store.append(entry(D, income, expenses));
        QCOMPARE(first.expense.text(), expense);
        QCOMPARE(first.balance.text(), balance);
        const QVariantMap row = home.db().firstRow(QStringLiteral("SELECT 今日支出, 余额 FROM 现金日记账 WHERE id = ?"), {first.id});
        QCOMPARE(Money::fromValue(row.value(QStringLiteral("今日支出"))).text(), expense);
        QCOMPARE(Money::fromValue(row.value(QStringLiteral("余额"))).text(), balance);
        // a second entry starts from the first one's balance
        const CashJournalStore::Saved second = store.append(entry(D, "1000"));
        QCOMPARE(second.balance, first.balance + m("1000"));
    }

    // Every amount of an entry lies within the largest amount; what lies
    // beyond is refused with the range message and nothing is written, on
    // either engine (no database error). Statistics over any number of
    // rows at the largest amount, and over rows stored larger by older
    // programs, are exact.
    void amountsBeyondTheLargestAreRefusedAndSumsNeverOverflow()
    {
        TestHome home;
        const Db db = home.db();
        const CashJournalStore store(db);
        const auto refused = [&](const cash::Entry& e) {
            try {
                store.append(e);
            } catch (const Refused& r) {
                return r.text == num::outOfRangeMessage();
            }
            return false;
        };
        QVERIFY(refused(entry(D, "5e12")));
        QVERIFY(refused(entry(D, "0", {"0", "0", "5e12"})));
        QVERIFY(refused(entry(D, "0", {"0", "0", "3e9"})));  // an int column would fail on PostgreSQL
        QVERIFY(refused(entry(D, "-1000000000.01")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 现金日记账")).toInt(), 0);

        // Rows at the largest amount, more than 64-bit millionths can add.
        db.transaction([&] {
            for (int i = 0; i < 10000; ++i)
                addCash(db, D, QStringLiteral("登记"), {{QStringLiteral("收入"), 1e9}, {QStringLiteral("员工工资"), 1e9},
                                                      {QStringLiteral("易耗品"), 999999999.99}});
            // and rows an older program stored beyond it
            for (int i = 0; i < 3; ++i)
                addCash(db, D, QStringLiteral("登记"), {{QStringLiteral("收入"), 5e12}, {QStringLiteral("员工工资"), 5e12}});
        });
        for (const ListQuery& q : {cash::everything(), cash::byMonth(2014, 3), cash::byYear(2014),
                                   cash::byKeyword(db, QStringLiteral("登记"), D, D)}) {
            const cash::Totals t = cash::tally(db, q);
            QCOMPARE(t.rows, 10003);
            QCOMPARE(t.income.text(), QStringLiteral("25000000000000"));
            QCOMPARE(t.wages->text(), QStringLiteral("25000000000000"));
            QCOMPARE(t.consumables.text(), QStringLiteral("9999999999900"));
            QCOMPARE(t.expense().text(), QStringLiteral("34999999999900"));
        }
        // An entry after them books on the balance as always.
        QCOMPARE(store.append(entry(D, "1e9", {"0", "0", "2.5"})).expense.text(), QStringLiteral("2.5"));
    }

    void aPaymentRowLeavesTheBalanceAsItWas()
    {
        TestHome home;
        const CashJournalStore store(home.db());
        store.append(entry(D, "1234.56"));
        addCash(home.db(), D, QStringLiteral("付张三加工费"), {{QStringLiteral("凭证号"), QStringLiteral("J14000001")},
                                                          {QStringLiteral("支出"), 50.0}, {QStringLiteral("加工费"), 50.0}});
        QCOMPARE(store.balance().show(), QStringLiteral("1234.56"));
        QCOMPARE(store.append(entry(D, "0", {"10"})).balance.show(), QStringLiteral("1224.56"));
    }

    void twoWorkstationsSavingAtOnceChain()
    {
        TestHome home;
        const ConnectionSettings dbSettings = home.dbSettings();
        CashJournalStore(home.db()).append(entry(D, "100"));
        QString failure;
        std::mutex mx;
        auto saveMany = [&](int which) {
            const QString name = QStringLiteral("cc:cash-%1").arg(which);
            try {
                const CashJournalStore store(Db::openSeparate(dbSettings, name, false));
                for (int i = 0; i < 10; ++i)
                    store.append(entry(D, "10", {"3"}));
            } catch (const DbError& e) {
                std::lock_guard<std::mutex> lock(mx);
                failure += e.boxText();
            }
            Db::close(name);
        };
        std::thread a(saveMany, 0), b(saveMany, 1);
        a.join();
        b.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // every entry follows the one before it by id: 100 + 20 × 7
        Money expected = m("100");
        for (const QVariantMap& r : home.db().rows(QStringLiteral("SELECT 余额 FROM 现金日记账 WHERE id > (SELECT MIN(id) FROM 现金日记账) ORDER BY id"))) {
            expected += m("7");
            QCOMPARE(Money::fromValue(r.value(QStringLiteral("余额"))), expected);
        }
        QCOMPARE(expected, m("240"));
    }

    void printTableHoldsOneQuerysRows_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("second");
        QTest::addColumn<int>("rows");
        QTest::newRow("everything") << true << QDate() << QDate() << 3;
        QTest::newRow("one day") << false << QDate(2014, 3, 2) << QDate() << 1;
        QTest::newRow("range") << false << QDate(2014, 3, 1) << QDate(2014, 3, 2) << 2;
        QTest::newRow("reversed range") << false << QDate(2014, 3, 2) << QDate(2014, 3, 1) << 0;
    }
    void eachWorkstationReplacesOnlyItsOwnPrintRows()
    {
        TestHome home;
        const CashJournalStore here(home.db()), there(home.otherWorkstation());
        for (int d = 1; d <= 3; ++d)
            here.append(entry(QDate(2014, 3, d), QStringLiteral("10")));
        QCOMPARE(here.fillPrintTable(cash::Period::day(QDate(2014, 3, 1)), QStringLiteral("甲")), 1);
        QCOMPARE(there.fillPrintTable(cash::Period::range(QDate(2014, 3, 2), QDate(2014, 3, 3)), QStringLiteral("乙")), 2);
        // 甲 prints again, another day: 乙's rows stay as they were.
        QCOMPARE(here.fillPrintTable(cash::Period::day(QDate(2014, 3, 3)), QStringLiteral("甲")), 1);
        const auto printed = [&](const QString& workstation) {
            QList<QDate> days;
            for (const QVariantMap& r : home.db().rows(CashJournalStore::printRowsSql(), {workstation}))
                days << r.value(QStringLiteral("日期")).toDate();
            return days;
        };
        QCOMPARE(printed(QStringLiteral("甲")), (QList<QDate>{QDate(2014, 3, 3)}));
        QCOMPARE(printed(QStringLiteral("乙")), (QList<QDate>{QDate(2014, 3, 2), QDate(2014, 3, 3)}));
    }

    void printTableHoldsOneQuerysRows()
    {
        QFETCH(bool, all);
        QFETCH(QDate, first);
        QFETCH(QDate, second);
        QFETCH(int, rows);
        TestHome home;
        const CashJournalStore store(home.db());
        for (int d = 1; d <= 3; ++d)
            store.append(entry(QDate(2014, 3, d), QStringLiteral("10")));
        store.fillPrintTable(cash::Period::everything(), QStringLiteral("甲"));
        const cash::Period p = all ? cash::Period::everything()
                                   : (second.isValid() ? cash::Period::range(first, second) : cash::Period::day(first));
        QCOMPARE(store.fillPrintTable(p, QStringLiteral("甲")), rows);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 帐单")).toInt(), rows);
        if (rows == 1) {
            const QVariantMap r = home.db().firstRow(QStringLiteral("SELECT * FROM 帐单"));
            QCOMPARE(r.value(QStringLiteral("工作站")).toString(), QStringLiteral("甲"));
            const QVariantMap j = home.db().firstRow(QStringLiteral("SELECT * FROM 现金日记账 WHERE 日期 = ?"), {first});
            QCOMPARE(r.value(QStringLiteral("id")).toLongLong(), j.value(QStringLiteral("id")).toLongLong());
            QCOMPARE(r.value(QStringLiteral("余额")).toDouble(), 20.0);
        }
    }

    // Two programs with one host name (two program folders on one computer,
    // a terminal server, cloned PCs) whose clocks are two days apart print
    // different days at the same time: each print shows its own day's rows,
    // all of them and nothing else.
    void twoProgramsOfOneHostNamePrintTheirOwnRows()
    {
        TestHome home;
        workstation::setName(QStringLiteral("PC-01"));
        const QDate first(2014, 3, 1), second(2014, 3, 2);
        for (const QDate& d : {first, second})
            for (int i = 0; i < 30; ++i)
                addCash(home.db(), d, QStringLiteral("登记"), {{QStringLiteral("收入"), i + 1.0}});
        constexpr int Prints = 40;
        QList<QStringList> programs;
        for (const QDate& d : {first, second})
            programs << QStringList{d.toString(Qt::ISODate), QStringLiteral("30"), QString::number(Prints),
                                    QString::number(d == first ? 0 : 2)};
        QCOMPARE(home.runProgramsAtOnce(PrintRunsArgument, programs), (QList<int>{0, 0}));
        workstation::setName({});
        // Each program's last print stays, its earlier ones were replaced.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 帐单")).toInt(), 60);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT 工作站) FROM 帐单")).toInt(), 2);
    }

    // A print run's rows are deleted by the first print a day after its
    // last renewal by the database's clock, never sooner, whatever a
    // workstation's clock says; a run renewed by its open window stays.
    void printRunsAreAgedByTheDatabasesClock()
    {
        TestHome home;
        const Db db = home.db();
        const CashJournalStore store(db);
        store.append(entry(D, QStringLiteral("10")));
        const QString left = CashJournalStore::newPrintRun(), open = CashJournalStore::newPrintRun();
        store.fillPrintTable(cash::Period::day(D), left);
        store.fillPrintTable(cash::Period::day(D), open);
        // A workstation whose date is two days ahead prints: nothing is old.
        clock::set(QDateTime::currentDateTime().addDays(2));
        store.fillPrintTable(cash::Period::day(D), CashJournalStore::newPrintRun());
        clock::set({});
        QCOMPARE(db.rows(CashJournalStore::printRowsSql(), {left}).size(), 1);
        QCOMPARE(db.rows(CashJournalStore::printRowsSql(), {open}).size(), 1);
        // A day passes on the database's clock; the open window renews its run.
        db.exec(QStringLiteral("UPDATE 工作批次 SET 续期 = 续期 - 86500"));
        QVERIFY(store.renewPrintRun(open));
        store.fillPrintTable(cash::Period::day(D), CashJournalStore::newPrintRun());
        QCOMPARE(db.rows(CashJournalStore::printRowsSql(), {left}).size(), 0);
        QCOMPARE(db.rows(CashJournalStore::printRowsSql(), {open}).size(), 1);
        QVERIFY(!store.renewPrintRun(left));
    }
};

CC_TEST_MAIN_WITH_PROGRAM(TestCashJournalStore, PrintRunsArgument, printAsAProgram)
#include "tst_cashjournalstore.moc"

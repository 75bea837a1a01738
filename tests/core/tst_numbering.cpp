// Numbers of purchase orders, customers and suppliers: the next number after
// the greatest stored one, the yearly restart, and a number drawn at opening
// confirmed (or replaced by the next free one) when the first row is stored.
#include <QtTest>

#include <QSqlRecord>

#include <thread>

#include "core/Clock.h"
#include "core/DocumentNumbers.h"
#include "schema/Schema.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

// Checks how DocumentNumbers finds, confirms and stores numbers under the rules from numbering. A
// NumberRule carries the prefix, table and column; next() proposes a number from what is stored,
// and confirm() or store() settles it, replacing it if it has been taken meanwhile. Tests whose
// numbers carry a year mostly fix the clock first, because the two digits after the prefix come
// from it. Each test works on the database of its own TestHome, and some open a second connection
// to play another workstation.
class TestNumbering : public QObject {
    Q_OBJECT

    static NumberRule ruleNamed(const QString& prefix)
    {
        // Only CG and Kh are looked at by name. Every other prefix falls through to the supplier
        // rule, which the GS rows rely on.
        if (prefix == QLatin1String("CG"))
            return numbering::purchaseOrder();
        return prefix == QLatin1String("Kh") ? numbering::customer() : numbering::supplier();
    }

private slots:
    // Qt Test runs this after every test function and every data row, so a year fixed by one of
    // them does not reach the next.
    void cleanup() { clock::set({}); }

    void nextAfterGreatestStored_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CG empty") << "CG" << QStringList{} << 2013 << "CG13000001";
        // Numbers of earlier years do not carry over: 900 and 317 are ignored and 2013 starts at
        // 1.
        QTest::newRow("CG earlier year") << "CG" << QStringList{"CG11000900", "CG12000317"} << 2013 << "CG13000001";
        // The greatest number of the current year counts, not the greatest serial or the last row:
        // 317 beats 41, and 999 belongs to 2012, so 318 follows.
        QTest::newRow("CG same year") << "CG" << QStringList{"CG12000999", "CG13000317", "CG13000041"} << 2013 << "CG13000318";
        // A stored number from a later year does not restart the count. Its serial 5 goes on as 6
        // under the current year's 13.
        QTest::newRow("CG clock set back") << "CG" << QStringList{"CG14000005"} << 2013 << "CG13000006";
        QTest::newRow("Kh empty") << "Kh" << QStringList{} << 2013 << "Kh0001";
        QTest::newRow("Kh 0009") << "Kh" << QStringList{"Kh0001", "Kh0009"} << 2013 << "Kh0010";
        QTest::newRow("Kh 0999") << "Kh" << QStringList{"Kh0999", "Kh0998"} << 2013 << "Kh1000";
        // Only the digits up to the first letter are read: 12 gives 13, filled up to four digits
        // again.
        QTest::newRow("Kh 12ab") << "Kh" << QStringList{"Kh12ab"} << 2013 << "Kh0013";
        // Four digits are a minimum width, not a limit. Compared as text, Kh9999 would beat
        // Kh10000 and give out Kh10000 a second time.
        QTest::newRow("Kh past four digits") << "Kh" << QStringList{"Kh9999", "Kh10000"} << 2013 << "Kh10001";
        QTest::newRow("GS empty") << "GS" << QStringList{} << 2013 << "GS0001";
        QTest::newRow("GS 0009") << "GS" << QStringList{"GS0009"} << 2013 << "GS0010";
        QTest::newRow("GS 0999") << "GS" << QStringList{"GS0999"} << 2013 << "GS1000";
    }
    void nextAfterGreatestStored()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, stored);
        QFETCH(int, year);
        QFETCH(QString, expected);
        TestHome home;
        clock::set(QDateTime(QDate(year, 6, 1), QTime(9, 0)));
        const NumberRule rule = ruleNamed(prefix);
        // Plain inserts in the order of the row, so the result cannot depend on DocumentNumbers
        // having issued these numbers itself.
        for (const QString& n : stored)
            home.db().insert(rule.table, {{rule.column, n}});
        QCOMPARE(DocumentNumbers::next(home.db(), rule), expected);
    }

    void voucherLettersAndVoidedNumbers()
    {
        // A voided purchase voucher leaves "0" behind, which never counts;
        // "X" numbers go on across years.
        QCOMPARE(DocumentNumbers::after(numbering::voucher(QLatin1Char('X'), QStringLiteral("订单")), QStringLiteral("X13000057"), 2014),
                 QStringLiteral("X14000058"));
        // With the letter C the serial 57 is dropped at the turn of the year, where X went on to
        // 58. Both checks hand over the last number themselves and need no database.
        QCOMPARE(DocumentNumbers::after(numbering::voucher(QLatin1Char('C'), QStringLiteral("采购单")), QStringLiteral("C13000057"), 2014),
                 QStringLiteral("C14000001"));
        TestHome home;
        clock::set(QDateTime(QDate(2013, 6, 1), QTime(9, 0)));
        // This row is the only one in the table, so "0" must neither be parsed as a number nor
        // stop the search.
        home.db().insert(QStringLiteral("采购单"), {{QStringLiteral("凭证号"), QStringLiteral("0")}});
        QCOMPARE(DocumentNumbers::next(home.db(), numbering::voucher(QLatin1Char('C'), QStringLiteral("采购单"))),
                 QStringLiteral("C13000001"));
    }

    void vouchersInARowAfterALaterYear_data()
    {
        // A number of a later year than the clock's: each voucher issued
        // after it takes the next number of the current year.
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("later");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("expected");
        // After the first round the table holds both J15000003 and J14000004. Going by the greater
        // year alone would yield J14000004 again; the serial has to go on from the current year's
        // own numbers once there are some.
        QTest::newRow("J15000003 in 2014") << QChar('J') << "生产明细账" << "J15000003" << 2014
                                           << QStringList{"J14000004", "J14000005", "J14000006"};
        QTest::newRow("C27000003 in 2026") << QChar('C') << "采购单" << "C27000003" << 2026
                                           << QStringList{"C26000004", "C26000005", "C26000006"};
        QTest::newRow("K16000009 in 2015") << QChar('K') << "库存生产单" << "K16000009" << 2015
                                           << QStringList{"K15000010", "K15000011", "K15000012"};
        QTest::newRow("X15000010 in 2014") << QChar('X') << "订单" << "X15000010" << 2014
                                           << QStringList{"X14000011", "X14000012", "X14000013"};
    }
    void vouchersInARowAfterALaterYear()
    {
        QFETCH(QChar, letter);
        QFETCH(QString, table);
        QFETCH(QString, later);
        QFETCH(int, year);
        QFETCH(QStringList, expected);
        TestHome home;
        clock::set(QDateTime(QDate(year, 6, 1), QTime(9, 0)));
        // Order vouchers have a rule of their own, which looks in several tables; the other
        // letters are tied to the table passed in.
        const NumberRule rule = letter == QLatin1Char('X') ? numbering::orderVoucher() : numbering::voucher(letter, table);
        home.db().insert(table, {{QStringLiteral("凭证号"), later}});
        QStringList issued;
        for (int i = 0; i < expected.size(); ++i) {
            const QString drawn = DocumentNumbers::next(home.db(), rule);
            // A proposed number must be free by the same test that confirm() and store() are
            // expected to agree with.
            QVERIFY(!DocumentNumbers::isTaken(home.db(), rule, drawn));
            // Issued as a voucher is: its lines and its payable carry it.
            home.db().transaction([&] {
                // Confirming and inserting share one transaction under the rule's lock, so nobody
                // else can take the number between the two steps. It is still free here, so it
                // comes back unchanged.
                QCOMPARE(DocumentNumbers::confirm(home.db(), rule, drawn), drawn);
                home.db().insert(table, {{QStringLiteral("凭证号"), drawn}});
                home.db().insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), drawn}});
            }, rule.lockName());
            // Collected outside the transaction; the whole series is compared at the end, so a
            // repeated or skipped number shows in its context.
            issued << drawn;
        }
        QCOMPARE(issued, expected);
    }

    void registeredNumberIsNeverGivenAgain_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("purchase order") << "CG" << "CG13000001" << "CG13000002";
        QTest::newRow("order voucher") << "X" << "X13000001" << "X13000002";
    }
    void registeredNumberIsNeverGivenAgain()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestHome home;
        clock::set(QDateTime(QDate(2013, 6, 1), QTime(9, 0)));
        const NumberRule rule = prefix == QLatin1String("CG") ? numbering::purchaseOrder() : numbering::orderVoucher();
        const QString drawn = DocumentNumbers::next(home.db(), rule);
        QCOMPARE(drawn, first);
        // store() calls the function with the number it settled on and returns that number. The
        // row has to be written with n, which may differ from the drawn one.
        QCOMPARE(DocumentNumbers::store(home.db(), rule, drawn,
                                        [&](const QString& n) { home.db().insert(rule.table, {{rule.column, n}}); }),
                 first);
        // Every row of the number deleted: another window still gets the next one,
        home.db().exec(QStringLiteral("DELETE FROM ") + rule.table);
        // No row carries the first number any more, yet it stays used: these kinds remember issued
        // numbers apart from their rows. The second connection shows that this memory lies in the
        // database, not in the process.
        QCOMPARE(DocumentNumbers::next(home.otherWorkstation(), rule), second);
        QVERIFY(DocumentNumbers::isTaken(home.db(), rule, first));
        // also when it asks for that very number.
        const Db other = home.otherWorkstation();
        // Asking for a used number is not an error: store() passes the next free one to the
        // function and returns it.
        QCOMPARE(DocumentNumbers::store(other, rule, first, [&](const QString& n) { other.insert(rule.table, {{rule.column, n}}); }),
                 second);
    }

    void customerNumberOfADeletedRowIsGivenAgain()
    {
        TestHome home;
        const NumberRule rule = numbering::customer();
        // An empty drawn number makes store() pick one itself.
        const QString used = DocumentNumbers::store(home.db(), rule, {}, [&](const QString& n) {
            home.db().insert(rule.table, {{rule.column, n}});
        });
        QCOMPARE(used, QStringLiteral("Kh0001"));
        // Customer numbers have no such memory. With the last row gone, counting starts again at
        // Kh0001, unlike purchase orders and order vouchers.
        home.db().exec(QStringLiteral("DELETE FROM petkh"));
        QCOMPARE(DocumentNumbers::next(home.db(), rule), QStringLiteral("Kh0001"));
    }

    void orderVoucherFollowsEveryTableOfTheKind_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("order lines") << "订单";
        QTest::newRow("receivables") << "应收应付";
        QTest::newRow("income of pay-first lines") << "总账";
    }
    void orderVoucherFollowsEveryTableOfTheKind()
    {
        QFETCH(QString, table);
        TestHome home;
        clock::set(QDateTime(QDate(2013, 6, 1), QTime(9, 0)));
        // Other letters and a foreign value in the same columns never count.
        home.db().insert(QStringLiteral("总账"), {{QStringLiteral("凭证号"), QStringLiteral("K13000999")}});
        home.db().insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("C13000999")}});
        home.db().insert(QStringLiteral("订单"), {{QStringLiteral("凭证号"), QStringLiteral("0")}});
        // The X number goes into just one table for each data row, so each row proves that this
        // very table is searched. The K and C numbers end in 999 and would give a much greater
        // result if their letters were not filtered out.
        home.db().insert(table, {{QStringLiteral("凭证号"), QStringLiteral("X13000041")}});
        const NumberRule rule = numbering::orderVoucher();
        QCOMPARE(DocumentNumbers::next(home.db(), rule), QStringLiteral("X13000042"));
        // isTaken() has to search the same tables as next(), or a number found in the ledger could
        // be confirmed again.
        QVERIFY(DocumentNumbers::isTaken(home.db(), rule, QStringLiteral("X13000041")));
    }

    void greatestBetweenManyOfOneWidth()
    {
        // Many numbers of one width and a few grown past it: the longest wins.
        TestHome home;
        clock::set(QDateTime(QDate(2013, 6, 1), QTime(9, 0)));
        const NumberRule rule = numbering::supplier();
        home.db().transaction([&] {
            // The serials run from 19 to 9500 in steps of 19. As 19 * 500 = 9500 stays below 9973,
            // the remainder never wraps and no number occurs twice.
            for (int i = 1; i <= 500; ++i)
                home.db().insert(rule.table, {{rule.column, QStringLiteral("GS%1").arg(i * 19 % 9973, 4, 10, QLatin1Char('0'))}});
            // As text GS10002 sorts before GS9500, so length has to be compared first. The greater
            // of the two long numbers goes in first, so the last row inserted is not the answer
            // either.
            home.db().insert(rule.table, {{rule.column, QStringLiteral("GS10002")}});
            home.db().insert(rule.table, {{rule.column, QStringLiteral("GS10001")}});
        });
        QCOMPARE(DocumentNumbers::next(home.db(), rule), QStringLiteral("GS10003"));
    }

    // The first number of a new year: no stored or registered number has
    // the year's prefix. It is found by probes of the (length, number)
    // indexes, not by a walk over them: the plans of the statements read the
    // index by its length and the year's range on both engines.
    void newYearsFirstNumberIsFoundThroughTheIndex()
    {
        TestHome home;
        const Db db = home.db();
        const NumberRule rule = numbering::purchaseOrder();
        clock::set(QDateTime(QDate(2013, 6, 1), QTime(9, 0)));
        // Fills the table and the register of used numbers 已用单号 alike, since next() has to find
        // nothing for 2014 in either of them.
        db.transaction([&] {
            for (int n = 1; n <= 3000; ++n) {
                const QString number = QStringLiteral("CG13%1").arg(n, 6, 10, QLatin1Char('0'));
                db.insert(rule.table, {{rule.column, number}});
                db.insert(QStringLiteral("已用单号"), {{QStringLiteral("种类"), rule.prefix}, {QStringLiteral("单号"), number}});
            }
            // A longer hand-typed number of another kind's letters.
            db.insert(rule.table, {{rule.column, QStringLiteral("XX130000000001")}});
        });
        // Gives the planner statistics on the filled tables, so that the plans checked below are
        // chosen for thousands of rows and not for empty tables.
        db.query(QStringLiteral("ANALYZE"));
        clock::set(QDateTime(QDate(2014, 1, 2), QTime(9, 0)));
        QCOMPARE(DocumentNumbers::next(db, rule), QStringLiteral("CG14000001"));
        clock::set(QDateTime(QDate(2013, 6, 1), QTime(9, 0)));
        // Back in 2013 the same data must give 3001, which shows that the longer XX number does
        // not hide the shorter numbers of this kind.
        QCOMPARE(DocumentNumbers::next(db, rule), QStringLiteral("CG13003001"));

        // Returns the plan of a statement as text. Values replace the question marks from left to
        // right, so they must come in the order of the placeholders and be written as SQL
        // literals, quotes included. The statement is taken by value, so the caller's copy keeps
        // its placeholders.
        const auto planOf = [&](QString sql, const QStringList& values) {
            // EXPLAIN takes no bound value: the values written in (no quote in them).
            for (const QString& v : values)
                sql.replace(sql.indexOf(QLatin1Char('?')), 1, v);
            QSqlQuery q = db.query((TestHome::isPostgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql);
            // PostgreSQL returns the plan in its first column, SQLite puts the readable text in
            // the last one.
            const int col = TestHome::isPostgres() ? 0 : q.record().count() - 1;
            QStringList plan;
            while (q.next())
                plan << q.value(col).toString();
            return plan.join(QLatin1Char('\n'));
        };
        const QString kind = QStringLiteral("'CG'");
        // One entry for the rule's own table and one for the register. The index names are worked
        // out from the schema, so they follow a change in naming. The register holds several
        // kinds, so its index begins with the kind and its statements take 'CG' before the other
        // values.
        const struct {
            bool inRegister;
            QString index;
            QStringList before;
        } reads[] = {
            {false, schema::indexName(*schema::findTable(rule.table), {{rule.column}, false, rule.column}), {}},
            {true, schema::indexName(*schema::findTable(QStringLiteral("已用单号")), {{QStringLiteral("种类"), QStringLiteral("单号")}, false, QStringLiteral("单号")}), {kind}},
        };
        for (const auto& read : reads) {
            const QStringList sql = DocumentNumbers::greatestReads(db, rule, read.inRegister);
            // The first statement looks for a length, the second for the greatest number of that
            // length within the year.
            QCOMPARE(sql.size(), 2);
            // The first probe gets a length bound far above any number stored here. The second
            // gets length 10, that of CG14000001, and the range from 'CG14' up to 'CG15', followed
            // by the pattern for the prefix.
            const QStringList plans{planOf(sql.at(0), read.before + QStringList{QStringLiteral("2147483647")}),
                                    planOf(sql.at(1), read.before + QStringList{QStringLiteral("10"), QStringLiteral("'CG14'"),
                                                                                QStringLiteral("'CG15'"), QStringLiteral("'CG14%'")})};
            for (const QString& plan : plans) {
                QVERIFY2(plan.contains(read.index), qPrintable(plan));
                if (TestHome::isPostgres()) {
                    // "Index Cond" means that the conditions narrow the index lookup itself; as a
                    // mere filter they would still let the whole index be read.
                    QVERIFY2(plan.contains(QStringLiteral("Index Cond")) && !plan.contains(QStringLiteral("Seq Scan")), qPrintable(plan));
                } else {
                    // SQLite writes SEARCH for a lookup by key and SCAN for a walk over a table or
                    // index, so one SCAN anywhere in the plan fails the check.
                    QVERIFY2(plan.contains(QStringLiteral("SEARCH")) && !plan.contains(QStringLiteral("SCAN")), qPrintable(plan));
                }
            }
            // The range probe reads the year's range of one length.
            QVERIFY2(plans.at(1).contains(TestHome::isPostgres() ? QStringLiteral("'CG15'") : QStringLiteral("单号<?")), qPrintable(plans.at(1)));
        }
    }

    // Drawing a number reserves nothing; only storing decides. A free number is kept even if it
    // leaves a gap: GS0007 stays although GS0003 would be next.
    void numberTakenMeanwhileGivesNextFree()
    {
        TestHome home;
        clock::set(QDateTime(QDate(2013, 6, 1), QTime(9, 0)));
        const NumberRule rule = numbering::supplier();
        const QString drawn = DocumentNumbers::next(home.db(), rule);
        QCOMPARE(drawn, QStringLiteral("GS0001"));
        // A plain insert from a second connection, between drawing and storing, plays the
        // colleague who was faster.
        home.otherWorkstation().insert(rule.table, {{rule.column, drawn}});
        const QString used = DocumentNumbers::store(home.db(), rule, drawn, [&](const QString& n) {
            home.db().insert(rule.table, {{rule.column, n}, {QStringLiteral("供应商名称"), QStringLiteral("甲")}});
        });
        QCOMPARE(used, QStringLiteral("GS0002"));
        // Still free: kept as drawn.
        QCOMPARE(DocumentNumbers::store(home.db(), rule, QStringLiteral("GS0007"), [](const QString&) {}),
                 QStringLiteral("GS0007"));
    }

    void twoWorkstationsConfirmingAtOnceGetTwoNumbers()
    {
        TestHome home;
        home.db();
        const NumberRule rule = numbering::purchaseOrder();
        // Drawn once and handed to both threads, so that they are certain to compete for the same
        // number.
        const QString drawn = DocumentNumbers::next(home.db(), rule);
        // Each thread writes only its own element, and both are read after the joins, so no lock
        // is needed.
        QString used[2];
        auto storeFirstLine = [&](int which) {
            const QString name = QStringLiteral("cc:numbering-%1").arg(which);
            {
                // Each thread opens a connection under its own name, because Qt allows a database
                // connection to be used only in the thread that created it.
                const Db db = Db::openSeparate(home.dbSettings(), name, false);
                used[which] = DocumentNumbers::store(db, rule, drawn, [&](const QString& n) {
                    db.insert(QStringLiteral("采购单"), {{QStringLiteral("单号"), n}, {QStringLiteral("货号"), QString::number(which)}});
                });
            }
            // The inner block has ended the life of db by now, so no handle is still in use when
            // the connection is closed by name.
            Db::close(name);
        };
        std::thread a(storeFirstLine, 0), b(storeFirstLine, 1);
        a.join();
        b.join();
        QVERIFY(used[0] != used[1]);
        // Which thread wins is left open: one keeps CG…0001 as drawn, the other gets the next free
        // number.
        QVERIFY(used[0] == drawn || used[1] == drawn);
        // Counts the rows as well as the returned values: both lines were stored, under two
        // different numbers.
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT 单号) FROM 采购单")).toInt(), 2);
    }
};

QTEST_MAIN(TestNumbering)
#include "tst_numbering.moc"

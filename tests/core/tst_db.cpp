// The database layer on the engine under test: tables created on first
// connect, bound values, transactions, and numbers drawn under the lock.
#include <QtTest>

#include <thread>

#include "core/Db.h"
#include "core/Secrets.h"
#include "core/SharedState.h"
#include "schema/Rights.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

// Tests that need a database make a TestHome of their own, so no rows pass from one test to the
// next. The engine is the one TestHome was set up for, and isPostgres marks the places where the
// two behave differently. The tests of statement text and connection strings open no database.
class TestDbLayer : public QObject {
    Q_OBJECT
private slots:
    // The first open has to create every declared table and the starter rows: one row for each
    // entry of the rights catalogue, and one administrator whose password is stored as a hash.
    void newDatabaseGetsTablesAndStarterRows()
    {
        TestHome home;
        const Db db = home.db();
        for (const schema::Table& t : schema::allTables())
            QVERIFY2(db.tableExists(t.name), qPrintable(t.name));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 权限设置")).toInt(), schema::rightsCatalogue().size());
        const QVariantMap admin = db.firstRow(QStringLiteral("SELECT * FROM 系统人员"));
        QCOMPARE(admin.value(QStringLiteral("用户名")).toString(), QStringLiteral("admin"));
        QCOMPARE(admin.value(QStringLiteral("CK")).toInt(), 1);
        QVERIFY(passwords::verify(admin.value(QStringLiteral("口令")).toString(), testing::AdminPassword));
        // A second connect leaves existing tables and rows alone.
        Db::closeAll();
        // Opening again runs the same start-up on a filled database. A count of 2 here would mean
        // that the starter rows were inserted a second time.
        const Db again = home.db();
        QCOMPARE(again.scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员")).toInt(), 1);
    }

    // The inserts name only the identifying columns, so the flags read back are the column
    // defaults. A missing default would also read as 0, since a null converts to 0.
    void newUserRowStartsWithRightsOff()
    {
        TestHome home;
        home.db().exec(QStringLiteral("INSERT INTO 系统人员 (用户名, 姓名) VALUES (?, ?)"), {QStringLiteral("u"), QStringLiteral("张三")});
        const QVariantMap row = home.db().firstRow(QStringLiteral("SELECT * FROM 系统人员 WHERE 用户名 = ?"), {QStringLiteral("u")});
        for (const QString& code : schema::allRightsCodes())
            QCOMPARE(row.value(code).toInt(), 0);
        // Toolbar rows are keyed by the person's name, 张三, and not by the login name u.
        home.db().exec(QStringLiteral("INSERT INTO 自定义工具栏 (使用者) VALUES (?)"), {QStringLiteral("张三")});
        const QVariantMap bar = home.db().firstRow(QStringLiteral("SELECT * FROM 自定义工具栏 WHERE 使用者 = ?"), {QStringLiteral("张三")});
        const QVariantMap admin = home.db().firstRow(QStringLiteral("SELECT * FROM 自定义工具栏 WHERE 使用者 = ?"), {QStringLiteral("系统管理员")});
        for (const QString& flag : schema::toolbarFlagColumns()) {
            QCOMPARE(bar.value(flag).toInt(), 0);
            QCOMPARE(admin.value(flag).toInt(), 1);  // the administrator starts with every button
        }
    }

    // Each row gives the typed text and the column values that contain it literally. The order of
    // an expected list does not matter, as both sides are sorted before they are compared.
    void containsMatchesTypedWildcardsLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ignoringCase");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << "abc" << false << QStringList{"abc_d", "xabcx"};
        // Taken as a pattern, 50% would also match a value that merely has 50 in it; here the
        // percent sign must be present in the value.
        QTest::newRow("percent") << "50%" << false << QStringList{"50%off"};
        QTest::newRow("percent alone") << "%" << false << QStringList{"50%off"};
        // As a wildcard the underscore would let a_c match abc_d and xabcx too. Taken literally,
        // only the value a_c is left.
        QTest::newRow("underscore") << "a_c" << false << QStringList{"a_c"};
        QTest::newRow("backslash") << "\\" << false << QStringList{"a\\b"};
        // The backslash is the usual escape character of LIKE. Left unescaped it would swallow
        // itself and the search would look for a plain b.
        QTest::newRow("backslash before a wildcard") << "\\b" << false << QStringList{"a\\b"};
        // In SQL Server's LIKE, [x] stands for the single character x, which would also match
        // xabcx.
        QTest::newRow("bracket") << "[x]" << false << QStringList{"[x]"};
        QTest::newRow("quote") << "O'Neil" << false << QStringList{"O'Neil"};
        QTest::newRow("chinese") << "公司" << false << QStringList{"上海公司乙", "公司甲"};
        QTest::newRow("chinese, three characters") << "海公司" << false << QStringList{"上海公司乙"};
        // The empty text at the head of the list is the row whose column holds no value. A plain
        // LIKE '%%' is not true for a null, so this case needs its own handling in the condition.
        QTest::newRow("empty matches all, empty column too")
            << "" << false << QStringList{"", "50%off", "O'Neil", "[x]", "a\\b", "a_c", "abc_d", "xabcx", "上海公司乙", "公司甲"};
        QTest::newRow("case counts") << "ABC" << false << QStringList{};
        QTest::newRow("case ignored") << "ABC" << true << QStringList{"abc_d", "xabcx"};
        QTest::newRow("case ignored, wildcard literal") << "A_C" << true << QStringList{"a_c"};
        QTest::newRow("case ignored, empty") << "" << true
                                             << QStringList{"", "50%off", "O'Neil", "[x]", "a\\b", "a_c", "abc_d", "xabcx", "上海公司乙", "公司甲"};
        // One or two characters: no trigram, the column's values compared.
        QTest::newRow("underscore alone") << "_" << false << QStringList{"a_c", "abc_d"};
        QTest::newRow("quote alone") << "'" << false << QStringList{"O'Neil"};
        QTest::newRow("two, percent first") << "%o" << false << QStringList{"50%off"};
        // Only abc_d has an underscore after a c; in a_c it comes before.
        QTest::newRow("two, underscore last") << "c_" << false << QStringList{"abc_d"};
        QTest::newRow("two, chinese") << "海公" << false << QStringList{"上海公司乙"};
        // Case-free, through the case-free trigram table from three characters.
        QTest::newRow("case ignored, percent") << "%OF" << true << QStringList{"50%off"};
        QTest::newRow("case ignored, quote") << "o'n" << true << QStringList{"O'Neil"};
        QTest::newRow("case ignored, underscore") << "C_D" << true << QStringList{"abc_d"};
        // With a working wildcard this would find a_c, abc_d and xabcx, since each has a c
        // somewhere after an a.
        QTest::newRow("case ignored, wildcard is no wildcard") << "A%C" << true << QStringList{};
        QTest::newRow("case ignored, chinese") << "海公司" << true << QStringList{"上海公司乙"};
        QTest::newRow("case ignored, two with quote") << "'N" << true << QStringList{"O'Neil"};
        QTest::newRow("case ignored, one underscore") << "_" << true << QStringList{"a_c", "abc_d"};
        QTest::newRow("case ignored, two, percent") << "%O" << true << QStringList{"50%off"};
    }
    // Stores the same values in one of two tables, then builds the condition in its plain and its
    // indexed form and expects the same rows from both. The overload with a table name is the
    // indexed one.
    void containsMatchesTypedWildcardsLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ignoringCase);
        QFETCH(QStringList, expected);
        TestHome home;
        const Db db = home.db();
        // Columns the searches filter, each with its "contains" index: the
        // customers' names (letter case kept), the staff's initials (letter
        // case ignored); one row without a value.
        const QString table = ignoringCase ? QStringLiteral("ygb") : QStringLiteral("petkh");
        const QString column = ignoringCase ? QStringLiteral("name") : QStringLiteral("公司名称");
        for (const char* v : {"xabcx", "50%off", "a_c", "abc_d", "[x]", "O'Neil", "a\\b", "公司甲", "上海公司乙"})
            db.insert(table, {{column, QString::fromUtf8(v)}});
        // Fills another column and leaves the searched one null. Only the empty search may find
        // this row.
        db.insert(table, {{ignoringCase ? QStringLiteral("姓名") : QStringLiteral("客户编号"), QStringLiteral("K1")}});
        // On PostgreSQL the same rows come through the index as through a scan.
        for (const bool scan : {true, false}) {
            // The second pass exists for PostgreSQL's planner, which prefers a scan on so small a
            // table. Other engines stop after the first pass.
            if (!scan && !TestHome::isPostgres())
                break;
            // Makes the planner avoid sequential scans, so that the index is used wherever the
            // condition allows it. The setting belongs to the session and is therefore reset after
            // the pass.
            if (!scan)
                db.query(QStringLiteral("SET enable_seqscan = off"));
            // The column's own condition, and the one through its "contains"
            // index (SQLite's trigram table), find the same rows.
            for (const bool indexed : {false, true}) {
                // A fresh list for each condition: the call appends its bound values here, and
                // they must match the placeholders of this one statement.
                QVariantList params;
                const QString where = ignoringCase ? (indexed ? db.containsIgnoringCase(table, column, typed, params)
                                                              : db.containsIgnoringCase(column, typed, params))
                                                   : (indexed ? db.contains(table, column, typed, params)
                                                              : db.contains(column, typed, params));
                QStringList got;
                for (const QVariantMap& r :
                     db.rows(QStringLiteral("SELECT %1 AS v FROM %2 WHERE ").arg(column, table) + where, params))
                    got << r.value(QStringLiteral("v")).toString();
                // The query has no ORDER BY, and a scan and an index may deliver the rows in
                // different orders.
                got.sort();
                expected.sort();
                QCOMPARE(got, expected);
            }
            if (!scan)
                db.query(QStringLiteral("RESET enable_seqscan"));
        }
    }

    // The data names the state after all the changes: 50%off became 50%改名, xabcx became null,
    // O'Neil was deleted and 新来的公司 was added.
    void indexedContainsFollowsChangedRows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("inserted") << "新来的" << QStringList{"新来的公司"};
        QTest::newRow("renamed, new name") << "50%改" << QStringList{"50%改名"};
        QTest::newRow("renamed, old name gone") << "50%off" << QStringList{};
        QTest::newRow("deleted") << "O'Neil" << QStringList{};
        QTest::newRow("kept") << "a_c" << QStringList{"a_c"};
        QTest::newRow("emptied") << "xabcx" << QStringList{};
    }
    void indexedContainsFollowsChangedRows()
    {
        // Rows written, changed and deleted after the "contains" index was
        // made are found by the indexed condition as they now are.
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        TestHome home;
        const Db db = home.db();
        for (const char* v : {"xabcx", "50%off", "a_c", "O'Neil"})
            db.insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QString::fromUtf8(v)}});
        // All four kinds of change run in one transaction, after the first rows are already
        // indexed. An index that followed inserts alone would still find 50%off, xabcx and O'Neil.
        db.transaction([&] {
            db.insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QStringLiteral("新来的公司")}});
            db.exec(QStringLiteral("UPDATE petkh SET 公司名称 = ? WHERE 公司名称 = ?"),
                    {QStringLiteral("50%改名"), QStringLiteral("50%off")});
            db.exec(QStringLiteral("UPDATE petkh SET 公司名称 = NULL WHERE 公司名称 = ?"), {QStringLiteral("xabcx")});
            db.exec(QStringLiteral("DELETE FROM petkh WHERE 公司名称 = ?"), {QStringLiteral("O'Neil")});
        });
        QVariantList params;
        const QString where = db.contains(QStringLiteral("petkh"), QStringLiteral("公司名称"), typed, params);
        QStringList got;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 公司名称 FROM petkh WHERE ") + where, params))
            got << r.value(QStringLiteral("公司名称")).toString();
        // No sorting is needed, because each typed text finds one row at most.
        QCOMPARE(got, expected);
    }

    // The first insert succeeds and the second names a table that does not exist. The error has to
    // reach the caller, and the row X1 has to be gone.
    void failedTransactionLeavesNothing()
    {
        TestHome home;
        const Db db = home.db();
        bool thrown = false;
        try {
            db.transaction([&] {
                db.exec(QStringLiteral("INSERT INTO 权限设置 (界面编号, 界面名称) VALUES (?, ?)"), {QStringLiteral("X1"), QStringLiteral("一")});
                db.exec(QStringLiteral("INSERT INTO 不存在的表 (a) VALUES (?)"), {1});
            });
        } catch (const DbError& e) {
            thrown = true;
            QVERIFY(e.boxText().startsWith(QStringLiteral("错误描述:")));
        }
        QVERIFY(thrown);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 权限设置 WHERE 界面编号 = ?"), {QStringLiteral("X1")}).toInt(), 0);
        // The connection is usable afterwards.
        db.transaction([&] { db.exec(QStringLiteral("UPDATE 权限设置 SET 进入 = 1")); });
        QCOMPARE(db.scalar(QStringLiteral("SELECT MIN(进入) FROM 权限设置")).toInt(), 1);
    }

    // An inner transaction has to be undone back to its own start and no further. Expected in the
    // end are O1, written before the failure, and I2 and O2, written after it; I1 goes with the
    // failed inner one.
    void innerFailureCaughtByItsCallerUndoesOnlyTheInnerWrites()
    {
        TestHome home;
        const Db db = home.db();
        auto add = [&](const char* code) {
            db.exec(QStringLiteral("INSERT INTO 权限设置 (界面编号, 界面名称) VALUES (?, 'n')"), {QString::fromUtf8(code)});
        };
        db.transaction([&] {
            add("O1");
            try {
                db.transaction([&] {
                    add("I1");
                    db.exec(QStringLiteral("INSERT INTO 不存在的表 (a) VALUES (?)"), {1});
                });
                // Returns from the outer lambda only, not from the test function; the failure is
                // recorded all the same.
                QFAIL("the inner failure was not passed on");
            } catch (const DbError&) {
                // The caller shows its message and goes on.
            }
            // A nested transaction may also name a lock, although the outer one took none.
            db.transaction([&] { add("I2"); }, QStringLiteral("test-number"));
            add("O2");
        });
        QStringList stored;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 界面编号 FROM 权限设置 WHERE 界面名称 = 'n' ORDER BY 界面编号")))
            stored << r.value(QStringLiteral("界面编号")).toString();
        QCOMPARE(stored, (QStringList{"I2", "O1", "O2"}));
    }

    // Whether W1 is stored depends on the engine, so the test asks only that the outcome and the
    // report agree: one row if transaction returned normally, none if it threw.
    void aTransactionReportsWhatItStored()
    {
        // A failed statement that the body swallows: on an engine that then
        // refuses the whole transaction, that must come out as an error.
        TestHome home;
        const Db db = home.db();
        bool committed = true;
        try {
            db.transaction([&] {
                db.exec(QStringLiteral("INSERT INTO 权限设置 (界面编号, 界面名称) VALUES ('W1', 'n')"));
                try {
                    // There is no inner transaction around this statement. PostgreSQL marks the
                    // whole transaction as failed and turns its commit into a rollback, while
                    // SQLite undoes just the failed statement and can still commit W1.
                    db.exec(QStringLiteral("INSERT INTO 不存在的表 (a) VALUES (?)"), {1});
                } catch (const DbError&) {
                }
            });
        } catch (const DbError&) {
            committed = false;
        }
        const int stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 权限设置 WHERE 界面编号 = 'W1'")).toInt();
        QCOMPARE(stored, committed ? 1 : 0);
    }

    void firstRowOnSqlServer_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "SELECT 用户名 FROM 系统人员" << "SELECT TOP 1 用户名 FROM 系统人员";
        QTest::newRow("distinct") << "select distinct 单号 FROM 订单" << "select distinct TOP 1 单号 FROM 订单";
        QTest::newRow("line break") << "SELECT\n  * FROM 订单" << "SELECT\n  TOP 1 * FROM 订单";
    }
    void firstRowOnSqlServer()
    {
        QFETCH(QString, select);
        QFETCH(QString, expected);
        // TOP 1 belongs after SELECT, or after DISTINCT if there is one. The letter case and line
        // breaks of the statement stay as written. Only text is compared, so no SQL Server is
        // needed.
        QCOMPARE(Db::firstRowOnly(select, schema::Engine::SqlServer), expected);
        QCOMPARE(Db::firstRowOnly(select, schema::Engine::Postgres), select + QStringLiteral(" LIMIT 1"));
    }

    void twoWorkstationsNeverDrawTheSameNumber()
    {
        TestHome home;
        // Creates the tables before the threads start, since their own opens pass false.
        home.db();  // tables
        const ConnectionSettings dbSettings = home.dbSettings();
        QList<int> drawn[2];
        auto draw = [&](int which) {
            // Each thread is one workstation with its own connection.
            const QString name = QStringLiteral("cc:draw-%1").arg(which);
            {
                const Db db = Db::openSeparate(dbSettings, name, false);
                for (int i = 0; i < 25; ++i) {
                    db.transaction(
                        [&] {
                            // COALESCE makes the first number 1, as MAX over no rows is null.
                            const int next = db.scalar(QStringLiteral("SELECT COALESCE(MAX(进入), 0) + 1 FROM 权限设置 WHERE 界面编号 = 'N'")).toInt();
                            db.exec(QStringLiteral("INSERT INTO 权限设置 (界面编号, 界面名称, 进入) VALUES ('N', 'n', ?)"), {next});
                            // Each thread writes to its own list, so the lists need no lock, and
                            // they are read only after both joins.
                            drawn[which] << next;
                        },
                        QStringLiteral("test-number"));
                }
            }
            Db::close(name);
        };
        std::thread a(draw, 0), b(draw, 1);
        a.join();
        b.join();
        QList<int> all = drawn[0] + drawn[1];
        std::sort(all.begin(), all.end());
        // Two threads with 25 draws each must give exactly 1 to 50. A number drawn twice would
        // show in the sorted list as a value that differs from its position plus one.
        QCOMPARE(all.size(), 50);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i], i + 1);
    }

    // Settings that cannot name a database are refused with the reason, not
    // taken for something else (port 5432, a file outside the program folder).
    void settingsThatNameNoDatabaseAreRefused_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("reason");
        QTest::newRow("port not a number") << "pg:127.0.0.1:55x" << "db" << "端口号“55x”不是有效的数字";
        QTest::newRow("empty port") << "pg:127.0.0.1:" << "db" << "端口号“”不是有效的数字";
        // A number, but above 65535, the highest port there is.
        QTest::newRow("port too large") << "pg:127.0.0.1:70000" << "db" << "端口号“70000”";
        QTest::newRow("two ports") << "pg:h:1:2" << "db" << "pg:主机:端口";
        QTest::newRow("folder in the name") << "sqlite" << "sub/pet_data" << "不能含有路径分隔符";
        QTest::newRow("backslash") << "sqlite" << "..\\pet_data" << "不能含有路径分隔符";
        // Has no path separator, so the two dots are refused on their own account. The spelling
        // SQLite shows that the engine's name is recognised in any letter case used here.
        QTest::newRow("parent folder") << "SQLite" << "..pet" << "“..”";
    }
    void settingsThatNameNoDatabaseAreRefused()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, reason);
        TestHome home(false);
        const ConnectionSettings dbSettings{server, QStringLiteral("postgres"), {}, database};
        QVERIFY(dbSettings.problem().contains(reason));
        try {
            // Has to throw before anything is opened, with the same sentence that problem() gives,
            // so that a caller may ask beforehand or catch the error and show the same text.
            Db::openSeparate(dbSettings, QStringLiteral("cc:test-bad"));
            QFAIL("settings taken");
        } catch (const DbError& e) {
            QCOMPARE(e.description(), dbSettings.problem());
        }
        // A refused SQLite name must not leave a new database file behind in the program folder.
        QVERIFY(QDir(home.dir()).entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty());
        // The counterpart: usable settings give an empty text. The port may be left out.
        QCOMPARE((ConnectionSettings{QStringLiteral("pg:h:6000"), {}, {}, {}}.problem()), QString());
        QCOMPARE((ConnectionSettings{QStringLiteral("pg:h"), {}, {}, {}}.problem()), QString());
        QCOMPARE((ConnectionSettings{QStringLiteral("sqlite"), {}, {}, QStringLiteral("pet_data")}.problem()), QString());
    }

    // Instances started together on a new program folder (a new database)
    // all come up: none meets "database is locked" while switching to WAL.
    void instancesStartingTogetherOnANewDatabaseAllComeUp()
    {
        // Whether the instances collide depends on timing, so the start is repeated, each round on
        // a new folder and therefore a new database.
        for (int round = 0; round < 4; ++round) {
            TestHome home(false);
            home.writeSetupIni();
            const ConnectionSettings dbSettings = home.dbSettings();
            constexpr int Instances = 8;
            // Each thread writes to its own element, which is read only after the join. The checks
            // are made on the test's own thread and the errors are merely collected here.
            QStringList failures[Instances];
            int users[Instances] = {};
            std::vector<std::thread> threads;
            for (int i = 0; i < Instances; ++i)
                threads.emplace_back([&, i] {
                    const QString name = QStringLiteral("cc:start-%1").arg(i);
                    try {
                        // Opened without the false used elsewhere, so each of the eight goes
                        // through creating the tables and the starter rows.
                        const Db db = Db::openSeparate(dbSettings, name);
                        users[i] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 系统人员")).toInt();
                    } catch (const DbError& e) {
                        failures[i] << e.description();
                    }
                    Db::close(name);
                });
            for (std::thread& t : threads)
                t.join();
            for (int i = 0; i < Instances; ++i) {
                QVERIFY2(failures[i].isEmpty(), qPrintable(failures[i].join(QLatin1Char(' '))));
                // Exactly one user: whichever instance came first wrote the administrator, and the
                // other seven did not add another.
                QCOMPARE(users[i], 1);
            }
        }
    }

    // Values the server refuses (a NUL character, a text too long for an
    // index) come back as a sentence for the user, not the statement's error.
    void refusedValuesAreToldInASentence_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("NUL") << QStringLiteral("A1") + QChar(0) + QStringLiteral("x") << "空字符";
        QString longText;
        // A fixed seed gives the same text on each run. The product wraps at 32 bits, which is
        // defined for unsigned numbers: the first step gives 3429651764, shifted right by 8 it is
        // 13397077, modulo 20000 it is 17077, and so the first character is 0x90B5.
        quint32 seed = 7;
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 1103515245u + 12345u;
            longText += QChar(0x4e00 + int((seed >> 8) % 20000));  // varied, so that it does not compress
        }
        // Each of the 4000 characters takes three bytes in UTF-8, about 12000 bytes in all, far
        // more than an entry of a PostgreSQL B-tree index can hold.
        QTest::newRow("too long for the index") << longText << "太长";
    }
    void refusedValuesAreToldInASentence()
    {
        QFETCH(QString, value);
        QFETCH(QString, sentence);
        TestHome home;
        const Db db = home.db();
        auto store = [&] { db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), value}, {QStringLiteral("数量"), 1}}); };
        // Here the value has to come back unchanged, with its NUL and in its full length, and the
        // rest of the test does not apply.
        if (!TestHome::isPostgres()) {
            // The embedded database keeps such values.
            store();
            QCOMPARE(db.scalar(QStringLiteral("SELECT 单号 FROM 订单")).toString(), value);
            return;
        }
        try {
            db.transaction(store);
            QFAIL("value taken");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains(sentence), qPrintable(e.description()));
            // The server's raw text begins with ERROR; it must not show through in the sentence
            // for the user.
            QVERIFY(!e.description().contains(QStringLiteral("ERROR")));
            QVERIFY(e.boxText().startsWith(QStringLiteral("错误描述:")));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 0);
    }

    // Two spellings of the connection string are held fixed: the one kept in the shared settings,
    // and the quoted one handed to ODBC.
    void connStrKeepsItsFixedForm()
    {
        modMain::DbSettings.DbServer = QStringLiteral("  pg:db1 ");
        modMain::DbSettings.DbUser = QStringLiteral(" sa");
        modMain::DbSettings.DbPassword = QStringLiteral("p=w;x ");
        modMain::DbSettings.DbName = QStringLiteral("pet_data");
        modMain::RebuildConnStr();
        // Spaces around each setting are cut, but nothing is quoted: the semicolon inside the
        // password appears as typed. The form stays that of SQL Server even when the server names
        // PostgreSQL.
        QCOMPARE(modMain::DbSettings.ConnStr, QStringLiteral("driver={SQL Server};server=pg:db1;uid=sa;pwd=p=w;x;database=pet_data"));
        const ConnectionSettings odbc{QStringLiteral("srv"), QStringLiteral("sa"), QStringLiteral("a;b}c"), QStringLiteral("d")};
        // Braces let a value contain a semicolon, and a closing brace inside it is doubled, so
        // a;b}c becomes {a;b}}c}.
        QCOMPARE(odbc.odbcConnectString(), QStringLiteral("DRIVER={SQL Server};SERVER={srv};UID={sa};PWD={a;b}}c};DATABASE={d}"));
        // A server that is neither sqlite nor begins with pg: is taken for a SQL Server.
        QCOMPARE(odbc.engine(), schema::Engine::SqlServer);
        QCOMPARE((ConnectionSettings{QStringLiteral("SQLite"), {}, {}, {}}.engine()), schema::Engine::Sqlite);
        QCOMPARE((ConnectionSettings{QStringLiteral("pg:h:6000"), {}, {}, {}}.pgPort()), 6000);
        // The row identity keeps one spelling in every row read, whichever table spells it otherwise.
        QCOMPARE(canonicalColumnName(QStringLiteral("ID")), QStringLiteral("id"));
        QCOMPARE(canonicalColumnName(QStringLiteral("id")), QStringLiteral("id"));
        // These settings are shared by the whole process, so they are put back for whatever test
        // runs next.
        modMain::ResetAll();
    }
};

QTEST_MAIN(TestDbLayer)
#include "tst_db.moc"

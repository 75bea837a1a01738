// Schema versions: a database made by an earlier program is brought up to the
// table records step by step, keeps its rows, and a database of a newer
// program is refused and left as it is.
#include <QtTest>

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/Db.h"
#include "schema/Upgrades.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

namespace {

using namespace schema;

const QString Sample = QStringLiteral("样品");

// The sample table as the earlier program made it ...
Table oldSample()
{
    return Table{Sample, QStringLiteral("test"), {text(QStringLiteral("名称")), real(QStringLiteral("数量")), identity()}, {}, {}};
}

// ... and as the records have it now, with the steps that lead there.
QList<Table> newTables()
{
    Table sample = oldSample();
    sample.columns.insert(2, real(QStringLiteral("单价"), 0));
    sample.columns.insert(3, text(QStringLiteral("产地")));
    sample.indexes << Index{{QStringLiteral("名称")}, false};
    const Table detail{QStringLiteral("样品明细"), QStringLiteral("test"),
                       {text(QStringLiteral("名称")), integer(QStringLiteral("件数"), 1), identity()},
                       {},
                       {{{QStringLiteral("名称"), QStringLiteral("起始行")}}}};
    return {sample, detail};
}

QList<UpgradeStep> steps()
{
    return {{2, {addColumn(Sample, real(QStringLiteral("单价"), 0)), addIndex(Sample, {{QStringLiteral("名称")}, false})}},
            {3, {addTable(QStringLiteral("样品明细")), addColumn(Sample, text(QStringLiteral("产地")))}}};
}

bool hasColumn(const Db& db, const QString& table, const QString& column)
{
    const QSqlRecord rec = db.qdb().record(table);
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i) == column)
            return true;
    return false;
}

// A database of the earlier program with three sample rows.
Db olderDatabase(const TestHome& home)
{
    const Db db = Db::openSeparate(home.dbSettings(), QStringLiteral("cc:test-older"), false);
    for (const QString& stmt : createStatements(oldSample(), db.engine()))
        db.query(stmt);
    for (const char* name : {"甲", "乙", "丙"})
        db.exec(QStringLiteral("INSERT INTO 样品 (名称, 数量) VALUES (?, ?)"), {QString::fromUtf8(name), 2.5});
    return db;
}

// The version of a database made before the "contains" indexes.
constexpr int BeforeContainsIndexes = 4;

bool indexExists(const Db& db, const QString& name)
{
    return db.scalar(db.engine() == Engine::Postgres
                         ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                         : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                     {name})
               .toInt() == 1;
}

// The plan of a statement, one line per step.
QString planOf(const Db& db, const QString& select)
{
    QStringList plan;
    QSqlQuery q = db.query((db.engine() == Engine::Postgres ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                           select);
    const int col = db.engine() == Engine::Postgres ? 0 : q.record().count() - 1;
    while (q.next())
        plan << q.value(col).toString();
    return plan.join(QLatin1Char('\n'));
}

// The "contains" indexes of the table records, by name.
// The "contains" indexes of the records as the engine has them: the trigram
// indexes on PostgreSQL, the trigram full-text tables on SQLite.
QStringList containsIndexNames(Engine engine)
{
    QStringList names;
    for (const Table& t : allTables())
        for (const Index& i : t.indexes)
            if (i.contains)
                names << (engine == Engine::Postgres ? indexName(t, i) : containsTable(t.name, i));
    return names;
}

// Those of them the database has.
QStringList containsIndexesPresent(const Db& db)
{
    QStringList present;
    for (const QString& name : containsIndexNames(db.engine())) {
        const QString sql = db.engine() == Engine::Postgres
                                ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ? AND indexdef LIKE '%gin_trgm_ops%'")
                                : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        if (db.scalar(sql, {name}).toInt() == 1)
            present << name;
    }
    return present;
}

}  // namespace

class TestSchemaVersions : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseStartsAtTheCurrentVersion()
    {
        TestHome home;
        QCOMPARE(schemaVersion(home.db()), currentVersion());
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 数据库版本")).toInt(), 1);
    }

    void olderDatabaseGainsTheNewColumnsAndKeepsItsRows()
    {
        TestHome home(false);
        const Db db = olderDatabase(home);
        QCOMPARE(schemaVersion(db), 0);
        ensureSchema(db, newTables(), steps());
        QCOMPARE(schemaVersion(db), 3);
        QVERIFY(hasColumn(db, Sample, QStringLiteral("单价")));
        QVERIFY(hasColumn(db, Sample, QStringLiteral("产地")));
        const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT 名称, 数量, 单价, 产地 FROM 样品 ORDER BY id"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value(QStringLiteral("名称")).toString(), QStringLiteral("甲"));
        QCOMPARE(rows[2].value(QStringLiteral("名称")).toString(), QStringLiteral("丙"));
        for (const QVariantMap& r : rows) {
            QCOMPARE(r.value(QStringLiteral("数量")).toDouble(), 2.5);
            QCOMPARE(r.value(QStringLiteral("单价")).toDouble(), 0.0);  // the default reaches the rows already there
            QVERIFY(r.value(QStringLiteral("单价")).isValid() && !r.value(QStringLiteral("单价")).isNull());
            QVERIFY(r.value(QStringLiteral("产地")).isNull());
        }
        // A new row gets the default too; the new table has its starter row.
        db.exec(QStringLiteral("INSERT INTO 样品 (名称) VALUES ('丁')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 单价 FROM 样品 WHERE 名称 = '丁'")).toDouble(), 0.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 件数 FROM 样品明细 WHERE 名称 = '起始行'")).toInt(), 1);
        // Meeting it again changes nothing.
        ensureSchema(db, newTables(), steps());
        QCOMPARE(schemaVersion(db), 3);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 样品明细")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 样品")).toInt(), 4);
    }

    void failedStepUndoesItsOwnChangesOnly()
    {
        TestHome home(false);
        const Db db = olderDatabase(home);
        QList<UpgradeStep> broken = steps();
        broken[1].changes.prepend(addColumn(Sample, text(QStringLiteral("等级"))));
        broken[1].changes << addTable(QStringLiteral("无此表"));
        QVERIFY_THROWS_EXCEPTION(DbError, ensureSchema(db, newTables(), broken));
        QCOMPARE(schemaVersion(db), 2);
        QVERIFY(hasColumn(db, Sample, QStringLiteral("单价")));
        QVERIFY(!hasColumn(db, Sample, QStringLiteral("等级")));
        QVERIFY(!db.tableExists(QStringLiteral("样品明细")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 样品")).toInt(), 3);
    }

    void newerDatabaseIsRefusedAndLeftUntouched()
    {
        TestHome home(false);
        const Db db = olderDatabase(home);
        ensureSchema(db, newTables(), steps());
        db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = 4"));
        db.exec(QStringLiteral("DROP TABLE 样品明细"));
        try {
            ensureSchema(db, newTables(), steps());
            QFAIL("a newer database was taken");
        } catch (const DbError& e) {
            QCOMPARE(e.code(), NewerDatabaseCode);
            QVERIFY2(e.description().contains(QStringLiteral("较新版本的程序")), qPrintable(e.description()));
            QVERIFY(e.description().contains(QStringLiteral("未作任何改动")));
        }
        QCOMPARE(schemaVersion(db), 4);
        QVERIFY(!db.tableExists(QStringLiteral("样品明细")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 样品")).toInt(), 3);
    }

    void installedDatabaseGainsTheProgramsOwnSteps()
    {
        // A database of the program before document numbers were read from
        // (length, number) indexes: version 1, without those indexes and
        // without the register of drawn numbers.
        TestHome home;
        const Table& customers = *findTable(QStringLiteral("petkh"));
        const QString index = indexName(customers, Index{{QStringLiteral("客户编号")}, false, QStringLiteral("客户编号")});
        const auto indexExists = [&](const Db& db) {
            return db.scalar(db.engine() == Engine::Postgres
                                 ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                                 : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                             {index})
                       .toInt() == 1;
        };
        QVERIFY(indexExists(home.db()));
        home.db().query(QStringLiteral("DROP INDEX %1").arg(index));
        home.db().query(QStringLiteral("DROP TABLE 已用单号"));
        home.db().exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = 1"));
        home.db().insert(QStringLiteral("petkh"), {{QStringLiteral("客户编号"), QStringLiteral("Kh0001")}});
        Db::closeAll();
        const Db db = home.db();
        QCOMPARE(schemaVersion(db), currentVersion());
        QVERIFY(indexExists(db));
        QVERIFY(db.tableExists(QStringLiteral("已用单号")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM petkh")).toInt(), 1);
    }

    void searchedColumnsHaveContainsIndexes()
    {
        // The customer, supplier and stock searches' columns, the production
        // ledger's number, the payables' voucher number, the production lines'
        // household, the staff's initials (with letter case ignored and as
        // typed), names, telephones and addresses, the quotations' numbers,
        // their lines' numbers and product numbers, the products' numbers and
        // the processing register's names, items and addresses.
        TestHome home;
        const QStringList expected = containsIndexNames(TestHome::isPostgres() ? Engine::Postgres : Engine::Sqlite);
        QCOMPARE(expected.size(), 23);
        {
            const Db db = home.db();
            QCOMPARE(containsIndexesPresent(db), expected);
            // An installed database of a version before them gains them, with
            // the rows it already has.
            for (const QString& name : expected)
                db.query(QStringLiteral("DROP %1 %2").arg(TestHome::isPostgres() ? QStringLiteral("INDEX") : QStringLiteral("TABLE"), name));
            if (!TestHome::isPostgres())
                for (const QVariantMap& t : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'tr_%'")))
                    db.query(QStringLiteral("DROP TRIGGER %1").arg(t.value(QStringLiteral("name")).toString()));
            QCOMPARE(containsIndexesPresent(db), QStringList{});
            db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {BeforeContainsIndexes});
            db.insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QStringLiteral("升级前的公司")}});
        }
        Db::closeAll();
        const Db upgraded = home.db();
        QCOMPARE(schemaVersion(upgraded), currentVersion());
        QCOMPARE(containsIndexesPresent(upgraded), expected);
        QVariantList before;
        const QString old = upgraded.contains(QStringLiteral("petkh"), QStringLiteral("公司名称"), QStringLiteral("升级前"), before);
        QCOMPARE(upgraded.scalar(QStringLiteral("SELECT COUNT(*) FROM petkh WHERE ") + old, before).toInt(), 1);

        // A filter of three characters or more is answered from the index.
        upgraded.transaction([&] {
            for (int n = 1; n <= 2000; ++n)
                upgraded.insert(QStringLiteral("petkh"),
                                {{QStringLiteral("客户编号"), QStringLiteral("Kh%1").arg(n)},
                                 {QStringLiteral("公司名称"), QStringLiteral("公司%1有限").arg(QString::number(n * 7919, 16))}});
        });
        // VACUUM empties the index's list of pending entries, which the planner costs high.
        if (TestHome::isPostgres())
            upgraded.query(QStringLiteral("VACUUM ANALYZE petkh"));
        QVariantList params;
        QString where = upgraded.contains(QStringLiteral("petkh"), QStringLiteral("公司名称"), QStringLiteral("abc1"), params);
        // EXPLAIN takes no bound value: the values written in (no quote in them).
        for (const QVariant& p : params)
            where.replace(where.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + p.toString() + QLatin1Char('\''));
        if (TestHome::isPostgres())
            upgraded.query(QStringLiteral("SET enable_seqscan = off"));
        const QString plan = planOf(upgraded, QStringLiteral("SELECT COUNT(*) FROM petkh WHERE ") + where);
        if (TestHome::isPostgres())
            upgraded.query(QStringLiteral("RESET enable_seqscan"));
        const QString index = TestHome::isPostgres()
                                  ? indexName(*findTable(QStringLiteral("petkh")), containsIndex(QStringLiteral("公司名称")))
                                  : containsTable(QStringLiteral("petkh"), QStringLiteral("公司名称"));
        QVERIFY2(plan.contains(index), qPrintable(plan));
        QVERIFY2(TestHome::isPostgres() || !plan.contains(QStringLiteral("SCAN petkh")), qPrintable(plan));
    }

    void lookupsAreServedByIndexes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ignoringCase");
        QTest::addColumn<QString>("index");
        const Table& staff = *findTable(QStringLiteral("ygb"));
        const bool pg = TestHome::isPostgres();
        QTest::newRow("employee by initials or name")
            << "ygb" << "" << "zs" << false << indexName(staff, throughIndex(QStringLiteral("upper"), QStringLiteral("name")));
        QTest::newRow("payables by voucher number") << "应收应付" << "凭证号" << "J1400" << false << QString();
        QTest::newRow("production lines by household") << "生产明细账" << "加工户" << "H1234" << false << QString();
        QTest::newRow("quotations by number") << "报价单" << "单号" << "BJ140" << false << QString();
        QTest::newRow("quotation lines by number") << "报价产品明细" << "单号" << "BJ140" << false << QString();
        QTest::newRow("quotation lines by product") << "报价产品明细" << "编号" << "P-10" << false << QString();
        QTest::newRow("product photo by number") << "pet" << "编号" << "P-10" << false << QString();
        QTest::newRow("register by name") << "jiagong" << "姓名" << "张三丰" << false << QString();
        QTest::newRow("register by item") << "jiagong" << "货号" << "A-100" << false << QString();
        QTest::newRow("register by address") << "jiagong" << "地址" << "解放路" << false << QString();
        QTest::newRow("initials contain, letter case ignored")
            << "ygb" << "name" << "zsA" << true
            << (pg ? indexName(staff, containsIgnoringCaseIndex(QStringLiteral("name")))
                   : containsTable(QStringLiteral("ygb"), QStringLiteral("name"), true));
        // A text of one character has no trigram: SQLite reads the column's
        // own index, narrower than the rows (PostgreSQL scans in parallel).
        QTest::newRow("customer contact person, one character")
            << "petkh" << "联系人" << "0" << false
            << indexName(*findTable(QStringLiteral("petkh")), Index{{QStringLiteral("联系人")}, false});
        QTest::newRow("supplier contact person, two characters")
            << "供应商" << "联系人" << "_0" << false
            << indexName(*findTable(QStringLiteral("供应商")), Index{{QStringLiteral("联系人")}, false});
    }
    void lookupsAreServedByIndexes()
    {
        // An installed database of the version before gains the indexes;
        // the lookups read through them, not through every row.
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, ignoringCase);
        QFETCH(QString, index);
        const bool pg = TestHome::isPostgres();
        const bool shortText = typed.size() < 3;
        if (pg && shortText)
            QSKIP("no index narrows a text of one or two characters on PostgreSQL");
        TestHome home;
        {
            const Db db = home.db();
            db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = 8"));
            const Table& record = *findTable(table);
            for (const Index& i : record.indexes)
                if (!i.through.isEmpty() || i.contains || i.columns == QStringList{QStringLiteral("联系人")})
                    db.query(i.contains && !pg ? QStringLiteral("DROP TABLE IF EXISTS %1").arg(containsTable(table, i))
                                               : QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexName(record, i)));
        }
        Db::closeAll();
        const Db db = home.db();
        QCOMPARE(schemaVersion(db), currentVersion());
        QString where;
        QVariantList params;
        if (column.isEmpty()) {
            where = db.equalsIgnoringCase(QStringLiteral("name"), typed, params) + QStringLiteral(" OR TRIM(姓名) = ?");
            params << typed;
        } else {
            where = ignoringCase ? db.containsIgnoringCase(table, column, typed, params)
                                 : db.contains(table, column, typed, params);
            if (index.isEmpty())
                index = pg ? indexName(*findTable(table), containsIndex(column)) : containsTable(table, column);
        }
        for (const QVariant& p : params)
            where.replace(where.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + p.toString() + QLatin1Char('\''));
        if (pg)
            db.query(QStringLiteral("SET enable_seqscan = off"));
        // A short text's rows are counted (the search windows' count).
        const QString plan = planOf(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                            .arg(shortText ? QStringLiteral("COUNT(*)") : QStringLiteral("id"), table, where));
        if (pg)
            db.query(QStringLiteral("RESET enable_seqscan"));
        QVERIFY2(plan.contains(index), qPrintable(plan));
        // Not the rows themselves (SQLite's plan line "SCAN <table>" alone).
        QVERIFY2(pg || !plan.split(QLatin1Char('\n')).contains(QStringLiteral("SCAN ") + table), qPrintable(plan));
    }

    void ledgerAndStatementIndexesReachAnInstalledDatabase()
    {
        // A database of the version before the production ledger's and the
        // statements' list indexes, with its rows.
        TestHome home;
        const Table& ledger = *findTable(QStringLiteral("生产总账"));
        const Table& statements = *findTable(QStringLiteral("核账单"));
        const Table& notes = *findTable(QStringLiteral("发货单"));
        const QString number = indexName(ledger, containsIndex(QStringLiteral("单号")));
        const QString item = indexName(ledger, Index{{QStringLiteral("货号")}, false});
        const QString handTyped = indexName(statements, nullsFirstIndex({QStringLiteral("序号"), QStringLiteral("id")}));
        const QString month = indexName(notes, Index{{QStringLiteral("月份"), QStringLiteral("id")}, false});
        const QString stockNumber = indexName(*findTable(QStringLiteral("库存生产单")),
                                              Index{{QStringLiteral("单号")}, false, QStringLiteral("单号")});
        const bool pg = TestHome::isPostgres();
        // Where each engine has them: the trigram and NULLs-first ones on PostgreSQL only.
        const QStringList expected =
            pg ? QStringList{number, item, handTyped, month, stockNumber} : QStringList{item, month, stockNumber};
        const auto present = [&](const Db& db) {
            QStringList out;
            for (const QString& name : {number, item, handTyped, month, stockNumber})
                if (db.scalar(pg ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                                 : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                              {name})
                        .toInt() == 1)
                    out << name;
            return out;
        };
        {
            const Db db = home.db();
            QCOMPARE(present(db), expected);
            for (const QString& name : expected)
                db.query(QStringLiteral("DROP INDEX %1").arg(db.id(name)));
            db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = 5"));
            db.insert(QStringLiteral("生产总账"), {{QStringLiteral("单号"), QStringLiteral("DD001")}, {QStringLiteral("货号"), QStringLiteral("A1")}});
            db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("H1")}, {QStringLiteral("序号"), 1}});
            db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("H1")}});
            QCOMPARE(present(db), QStringList{});
        }
        Db::closeAll();
        const Db db = home.db();
        QCOMPARE(schemaVersion(db), currentVersion());
        QCOMPARE(present(db), expected);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产总账")).toInt(), 1);
        // The statements' order: the hand-typed line (no 序号) first on every engine.
        QVERIFY(db.scalar(QStringLiteral("SELECT 序号 FROM 核账单 ORDER BY ") + nullsFirstOrder(QStringLiteral("序号"), db.engine()) +
                          QStringLiteral(", id LIMIT 1"))
                    .isNull());
        if (!pg)
            return;
        // That order is read from the index, not sorted.
        db.query(QStringLiteral("SET enable_seqscan = off"));
        db.query(QStringLiteral("SET enable_sort = off"));
        QStringList plan;
        QSqlQuery q = db.query(QStringLiteral("EXPLAIN SELECT * FROM 核账单 ORDER BY 序号 NULLS FIRST, id LIMIT 100"));
        while (q.next())
            plan << q.value(0).toString();
        db.query(QStringLiteral("RESET enable_seqscan"));
        db.query(QStringLiteral("RESET enable_sort"));
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(handTyped), qPrintable(plan.join(QLatin1Char('\n'))));
    }

    void databaseWithoutTheTrigramExtensionStillWorks()
    {
        if (!TestHome::isPostgres())
            QSKIP("the trigram extension exists on PostgreSQL only");
        // A function of the extension's name already there: the server
        // refuses to create the extension, as it does without its files or
        // without the right to create it.
        TestHome home(false);
        const Db db = Db::openSeparate(home.dbSettings(), QStringLiteral("cc:test-no-trigram"), false);
        db.query(QStringLiteral("CREATE FUNCTION public.similarity(text, text) RETURNS real LANGUAGE sql AS 'SELECT 0::real'"));
        ensureSchema(db);
        QCOMPARE(schemaVersion(db), currentVersion());
        QCOMPARE(containsIndexesPresent(db), QStringList{});
        QVERIFY(db.tableExists(QStringLiteral("帐单")));  // the tables made after them too
        db.insert(QStringLiteral("petkh"), {{QStringLiteral("公司名称"), QStringLiteral("上海公司乙")}});
        QVariantList params;
        const QString where = db.contains(QStringLiteral("公司名称"), QStringLiteral("海公司"), params);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM petkh WHERE ") + where, params).toInt(), 1);

        // The upgrade step goes by without them as well.
        db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {BeforeContainsIndexes});
        ensureSchema(db);
        QCOMPARE(schemaVersion(db), currentVersion());
        QCOMPARE(containsIndexesPresent(db), QStringList{});
    }

    void installedDatabaseGainsTheReviewListIndexesAndThePrintTablesWorkstation()
    {
        // A database of the program before: the voucher line tables without
        // the review list indexes, 帐单 without 工作站 and with a row of the
        // last query.
        const QStringList lineTables{QStringLiteral("采购单"), QStringLiteral("生产明细账"), QStringLiteral("库存生产单")};
        QStringList names;
        for (const QString& t : lineTables)
            for (const Index& i : reviewListIndexes())
                names << indexName(*findTable(t), i);
        TestHome home;
        {
            const Db db = home.db();
            for (const QString& name : names) {
                QVERIFY2(indexExists(db, name), qPrintable(name));
                db.query(QStringLiteral("DROP INDEX %1").arg(name));
            }
            Table oldPrint = *findTable(QStringLiteral("帐单"));
            oldPrint.columns.removeLast();
            oldPrint.indexes.clear();
            QCOMPARE(findTable(QStringLiteral("帐单"))->columns.last().name, QStringLiteral("工作站"));
            db.query(QStringLiteral("DROP TABLE 帐单"));
            for (const QString& stmt : createStatements(oldPrint, db.engine()))
                db.query(stmt);
            db.exec(QStringLiteral("INSERT INTO 帐单 (id, 摘要, 收入) VALUES (7, '旧行', 12.5)"));
            db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = 5"));
        }
        Db::closeAll();
        const Db db = home.db();
        QCOMPARE(schemaVersion(db), currentVersion());
        for (const QString& name : names)
            QVERIFY2(indexExists(db, name), qPrintable(name));
        QVERIFY(hasColumn(db, QStringLiteral("帐单"), QStringLiteral("工作站")));
        // The row of an older program's print, which no run of the new
        // program renews, is gone (the working tables are cleared when their
        // runs begin to be registered).
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 帐单")).toInt(), 0);

        // The first page of unreviewed lines, and of unissued reviewed ones,
        // is read from an index in the list's order: no sort of the table.
        db.query(TestHome::isPostgres()
                     ? QStringLiteral("INSERT INTO 生产明细账 (加工户, CK, 是否开单) SELECT '户' || n, 1, 1 FROM generate_series(1, 3000) AS g(n)")
                     : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 3000) "
                                      "INSERT INTO 生产明细账 (加工户, CK, 是否开单) SELECT '户' || n, 1, 1 FROM g"));
        db.query(QStringLiteral("INSERT INTO 生产明细账 (加工户, CK, 是否开单) VALUES ('新户', 0, 0)"));
        db.query(QStringLiteral("ANALYZE"));
        const Table& lines = *findTable(QStringLiteral("生产明细账"));
        for (const auto& [where, index] :
             {std::pair{QStringLiteral("CK = 0"), indexName(lines, reviewListIndexes().at(0))},
              std::pair{QStringLiteral("CK = 1 AND 是否开单 = 0"), indexName(lines, reviewListIndexes().at(1))}}) {
            const QString plan = planOf(db, QStringLiteral("SELECT * FROM 生产明细账 WHERE %1 ORDER BY id LIMIT 100").arg(where));
            QVERIFY2(plan.contains(index), qPrintable(plan));
            QVERIFY2(!plan.contains(QStringLiteral("Sort")) && !plan.contains(QStringLiteral("B-TREE")), qPrintable(plan));
        }
    }

    // A database of the program before booked money was whole fen: open
    // receivables and payables with more decimals are rounded half up to
    // the fen, one below half a fen is settled (no row stays open showing
    // ￥0.00), rows of whole fen are left as they are; the cash journal's
    // 今日支出 takes amounts with decimals and beyond 32 bits on every
    // engine; the working tables' rows of older programs go, and runs are
    // registered from then on.
    void installedDatabaseGainsWholeFenAndRegisteredRuns()
    {
        TestHome home;
        {
            const Db db = home.db();
            if (db.engine() == Engine::Postgres)
                for (const char* t : {"现金日记账", "帐单"})
                    db.query(QStringLiteral("ALTER TABLE %1 ALTER COLUMN 今日支出 TYPE integer").arg(QString::fromUtf8(t)));
            db.query(QStringLiteral("DROP TABLE 工作批次"));
            const auto open = [&](const QString& number, double receivable, double payable) {
                db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), number},
                                                       {QStringLiteral("对方单位"), QStringLiteral("甲")},
                                                       {QStringLiteral("金额"), receivable + payable},
                                                       {QStringLiteral("应收"), receivable},
                                                       {QStringLiteral("应付"), payable}});
            };
            open(QStringLiteral("X14000001"), 0.000001, 0);
            open(QStringLiteral("X14000002"), 0.005, 0);
            open(QStringLiteral("X14000003"), 1.005, 0);
            open(QStringLiteral("J14000001"), 0, 7.124);
            open(QStringLiteral("J14000002"), 0, 0.0049);
            open(QStringLiteral("C14000001"), 0, 12.34);
            db.exec(QStringLiteral("INSERT INTO 帐单 (id, 摘要, 收入, 工作站) VALUES (7, '旧行', 12.5, 'PC-01')"));
            db.exec(QStringLiteral("INSERT INTO 工时汇总 (姓名, 月份, 工作站) VALUES ('张三', '2013年3月', 'PC-01')"));
            db.exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = 11"));
        }
        Db::closeAll();
        const Db db = home.db();
        QCOMPARE(schemaVersion(db), currentVersion());
        QStringList open;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 凭证号, 金额, 应收, 应付 FROM 应收应付 ORDER BY 凭证号")))
            open << r.value(QStringLiteral("凭证号")).toString() + QLatin1Char(' ') +
                        QString::number(r.value(QStringLiteral("应收")).toDouble()) + QLatin1Char(' ') +
                        QString::number(r.value(QStringLiteral("应付")).toDouble());
        QCOMPARE(open, (QStringList{"C14000001 0 12.34", "J14000001 0 7.12", "X14000002 0.01 0", "X14000003 1.01 0"}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 帐单")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 工时汇总")).toInt(), 0);
        QVERIFY(db.tableExists(QStringLiteral("工作批次")));
        for (const char* t : {"现金日记账", "帐单"}) {
            const QString table = QString::fromUtf8(t);
            db.exec(QStringLiteral("INSERT INTO %1 (日期, 今日支出) VALUES (?, ?)").arg(table), {QDate(2014, 3, 1), 3999999999.99});
            QCOMPARE(db.scalar(QStringLiteral("SELECT 今日支出 FROM %1").arg(table)).toDouble(), 3999999999.99);
        }
    }

    void programRefusesADatabaseOfANewerProgram()
    {
        TestHome home;
        home.db().exec(QStringLiteral("UPDATE 数据库版本 SET 版本 = ?"), {currentVersion() + 1});
        home.db().exec(QStringLiteral("DROP TABLE 总账"));
        Db::closeAll();
        try {
            home.db();
            QFAIL("a newer database was taken");
        } catch (const DbError& e) {
            QCOMPARE(e.code(), NewerDatabaseCode);
        }
        const Db look = Db::openSeparate(home.dbSettings(), QStringLiteral("cc:test-look"), false);
        QVERIFY(!look.tableExists(QStringLiteral("总账")));
        QCOMPARE(schemaVersion(look), currentVersion() + 1);
    }
};

QTEST_MAIN(TestSchemaVersions)
#include "tst_schemaversions.moc"

#include "schema/Upgrades.h"

namespace schema {

// ---------------------------------------------------------------- the steps

namespace {
Index byLength(const QString& column) { return {{column}, false, column}; }
}  // namespace

// Every change to a table record of an installed program gets a step here,
// at the end, with the next version number, e.g.
//
//     {2, {addColumn(QStringLiteral("订单"), real(QStringLiteral("折扣"), 0)),
//          addIndex(QStringLiteral("订单"), {{QStringLiteral("货号")}, false}),
//          addTable(QStringLiteral("样品"))}},
//
// and the record itself (src/schema/*Tables.cpp) is changed the same way.
// A step is never edited once released: databases already past it keep it.
const QList<UpgradeStep>& upgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        // Document numbers read the greatest number of a kind from the end of
        // a (length, number) index; the register of drawn numbers is a new table.
        {2,
         {addIndex(QStringLiteral("petkh"), byLength(QStringLiteral("客户编号"))),
          addIndex(QStringLiteral("供应商"), byLength(QStringLiteral("供应商编号"))),
          addIndex(QStringLiteral("采购单"), byLength(QStringLiteral("单号"))),
          addIndex(QStringLiteral("采购单"), byLength(QStringLiteral("凭证号"))),
          addIndex(QStringLiteral("订单"), byLength(QStringLiteral("凭证号"))),
          addIndex(QStringLiteral("总账"), byLength(QStringLiteral("凭证号"))),
          addIndex(QStringLiteral("应收应付"), byLength(QStringLiteral("凭证号"))),
          addTable(QStringLiteral("已用单号"))}},
        // Vouchers are issued by household and numbered from the end of the
        // lines' (length, voucher number) index; print parameters and the
        // cash journal are new tables.
        {3,
         {addIndex(QStringLiteral("生产明细账"), byLength(QStringLiteral("凭证号"))),
          addIndex(QStringLiteral("库存生产单"), {{QStringLiteral("加工户")}, false}),
          addIndex(QStringLiteral("库存生产单"), byLength(QStringLiteral("凭证号"))),
          addTable(QStringLiteral("参数传递")),
          addTable(QStringLiteral("现金日记账"))}},
        // The production account query finds a voucher's lines by their
        // number and a period's lines by date; the cash journal prints
        // through the new table 帐单.
        {4,
         {addIndex(QStringLiteral("生产明细账"), {{QStringLiteral("凭证号")}, false}),
          addIndex(QStringLiteral("生产明细账"), {{QStringLiteral("日期")}, false}),
          addIndex(QStringLiteral("库存生产单"), {{QStringLiteral("凭证号")}, false}),
          addIndex(QStringLiteral("库存生产单"), {{QStringLiteral("日期")}, false}),
          addIndex(QStringLiteral("采购单"), {{QStringLiteral("采购日期")}, false}),
          addTable(QStringLiteral("帐单"))}},
        // The per-keystroke filters of the customer, supplier and stock
        // searches are served by "contains" (trigram) indexes on PostgreSQL;
        // the other engines have none.
        {5,
         {addIndex(QStringLiteral("petkh"), containsIndex(QStringLiteral("客户编号"))),
          addIndex(QStringLiteral("petkh"), containsIndex(QStringLiteral("公司名称"))),
          addIndex(QStringLiteral("petkh"), containsIndex(QStringLiteral("联系人"))),
          addIndex(QStringLiteral("供应商"), containsIndex(QStringLiteral("供应商编号"))),
          addIndex(QStringLiteral("供应商"), containsIndex(QStringLiteral("供应商名称"))),
          addIndex(QStringLiteral("供应商"), containsIndex(QStringLiteral("联系人"))),
          addIndex(QStringLiteral("库存表"), containsIndex(QStringLiteral("代号"))),
          addIndex(QStringLiteral("库存表"), containsIndex(QStringLiteral("品名")))}},
        // The review and voucher lists read their first page of unreviewed
        // (or unissued) lines from an index in their order; the cash
        // journal's print table keeps each workstation's rows apart.
        {6,
         {addIndex(QStringLiteral("采购单"), reviewListIndexes().at(0)),
          addIndex(QStringLiteral("采购单"), reviewListIndexes().at(1)),
          addIndex(QStringLiteral("生产明细账"), reviewListIndexes().at(0)),
          addIndex(QStringLiteral("生产明细账"), reviewListIndexes().at(1)),
          addIndex(QStringLiteral("库存生产单"), reviewListIndexes().at(0)),
          addIndex(QStringLiteral("库存生产单"), reviewListIndexes().at(1)),
          addColumn(QStringLiteral("帐单"), text(QStringLiteral("工作站"))),
          addIndex(QStringLiteral("帐单"), {{QStringLiteral("工作站")}, false})}},
        // The production ledger's filters: its number "contains" the typed
        // text (trigram index on PostgreSQL) and its item number equals it;
        // the statements list hand-typed lines (no 序号) first from an index
        // in that order on PostgreSQL (the other engines' (序号, id) index
        // already reads NULLs first); a month's delivery notes are read in
        // their order from a (月份, id) index, also for a month without any;
        // the next stock production order number is read from the end of a
        // (length, number) index.
        {7,
         {addIndex(QStringLiteral("生产总账"), containsIndex(QStringLiteral("单号"))),
          addIndex(QStringLiteral("生产总账"), {{QStringLiteral("货号")}, false}),
          addIndex(QStringLiteral("核账单"), nullsFirstIndex({QStringLiteral("序号"), QStringLiteral("id")})),
          addIndex(QStringLiteral("发货单"), {{QStringLiteral("月份"), QStringLiteral("id")}, false}),
          addIndex(QStringLiteral("库存生产单"), byLength(QStringLiteral("单号")))}},
        // A voucher preview takes its number when it opens: the numbers held
        // by open previews are a new table.
        {8, {addTable(QStringLiteral("预留单号"))}},
        // Every "contains" filter is served by an index on SQLite too (a
        // trigram full-text table kept by triggers), so the columns that had
        // a trigram index on PostgreSQL only get theirs there; the payables'
        // voucher number and the production lines' household get one on both.
        {9,
         {addIndex(QStringLiteral("petkh"), containsIndex(QStringLiteral("客户编号"))),
          addIndex(QStringLiteral("petkh"), containsIndex(QStringLiteral("公司名称"))),
          addIndex(QStringLiteral("petkh"), containsIndex(QStringLiteral("联系人"))),
          addIndex(QStringLiteral("供应商"), containsIndex(QStringLiteral("供应商编号"))),
          addIndex(QStringLiteral("供应商"), containsIndex(QStringLiteral("供应商名称"))),
          addIndex(QStringLiteral("供应商"), containsIndex(QStringLiteral("联系人"))),
          addIndex(QStringLiteral("库存表"), containsIndex(QStringLiteral("代号"))),
          addIndex(QStringLiteral("库存表"), containsIndex(QStringLiteral("品名"))),
          addIndex(QStringLiteral("生产总账"), containsIndex(QStringLiteral("单号"))),
          addIndex(QStringLiteral("应收应付"), containsIndex(QStringLiteral("凭证号"))),
          addIndex(QStringLiteral("生产明细账"), containsIndex(QStringLiteral("加工户"))),
          // The attendance windows' employee lookups: initials with letter
          // case ignored, the name without its blanks.
          addIndex(QStringLiteral("ygb"), throughIndex(QStringLiteral("upper"), QStringLiteral("name"))),
          addIndex(QStringLiteral("ygb"), throughIndex(QStringLiteral("TRIM"), QStringLiteral("姓名")))}},
        // A text of one or two characters has no trigram: on SQLite its
        // count reads the column's own index, narrower than the rows, so the
        // contact persons get one (the other "contains" columns have theirs).
        // The staff window's searches get trigram indexes: the initials
        // with letter case ignored, the name, telephone and address as
        // typed; so do the production orders' initials.
        {10,
         {addIndex(QStringLiteral("petkh"), {{QStringLiteral("联系人")}, false}),
          addIndex(QStringLiteral("供应商"), {{QStringLiteral("联系人")}, false}),
          addIndex(QStringLiteral("ygb"), containsIgnoringCaseIndex(QStringLiteral("name"))),
          addIndex(QStringLiteral("ygb"), containsIndex(QStringLiteral("姓名"))),
          addIndex(QStringLiteral("ygb"), containsIndex(QStringLiteral("电话"))),
          addIndex(QStringLiteral("ygb"), containsIndex(QStringLiteral("地址"))),
          addIndex(QStringLiteral("ygb"), containsIndex(QStringLiteral("name")))}},
        // The remaining "contains" searches get trigram indexes: the customer
        // lookup's columns have theirs; the quotation finder's numbers and
        // product numbers, the product photo lookup and the processing
        // register's boxes get one each. The searches within one order line
        // or one item (the household and remark of a line's handed
        // quantities, the remembered households of an item) read that line's
        // or item's own index first and compare the few rows it holds: a
        // trigram lookup there would gather the matches of the whole table
        // first. So would the cash journal's description, summed in ranges
        // of ids: each range would gather every match of the journal again.
        {11,
         {addIndex(QStringLiteral("报价单"), containsIndex(QStringLiteral("单号"))),
          addIndex(QStringLiteral("报价产品明细"), containsIndex(QStringLiteral("单号"))),
          addIndex(QStringLiteral("报价产品明细"), containsIndex(QStringLiteral("编号"))),
          addIndex(QStringLiteral("pet"), containsIndex(QStringLiteral("编号"))),
          addIndex(QStringLiteral("jiagong"), containsIndex(QStringLiteral("姓名"))),
          addIndex(QStringLiteral("jiagong"), containsIndex(QStringLiteral("货号"))),
          addIndex(QStringLiteral("jiagong"), containsIndex(QStringLiteral("地址")))}},
        // Booked money is whole fen. The day's expense total of the cash
        // journal (and of its print table) is the exact sum of the day's
        // expenses, no longer a whole number: where the column is an integer
        // it becomes a float. Open receivables and payables stored with more
        // decimals are rounded half up to the fen; one that rounds to
        // nothing (below half a fen) is settled and its row deleted.
        {12,
         {changeColumnType(QStringLiteral("现金日记账"), real(QStringLiteral("今日支出"))),
          changeColumnType(QStringLiteral("帐单"), real(QStringLiteral("今日支出"))),
          roundToFen(QStringLiteral("应收应付"), {QStringLiteral("应收"), QStringLiteral("应付")})}},
        // The cash journal's print runs and the attendance summary's runs
        // are registered in a new table and aged by the database's clock,
        // renewed while their window is open; the summary's rows are keyed
        // by run, not by host name, as the print table's are. The rows left
        // in both working tables by older programs (keyed by a workstation's
        // clock or host name, which no run renews) are deleted.
        {13,
         {addTable(QStringLiteral("工作批次")), clearTable(QStringLiteral("帐单")),
          clearTable(QStringLiteral("工时汇总"))}},
    };
    return steps;
}

// ---------------------------------------------------------------- helpers

const Table& versionTable()
{
    static const Table t{QStringLiteral("数据库版本"), QStringLiteral("schema"), {integer(VersionColumn)}, {}, {}};
    return t;
}

Change addColumn(const QString& table, const Column& column)
{
    return Change{Change::Kind::AddColumn, table, column, {}, {}};
}

Change addIndex(const QString& table, const Index& index) { return Change{Change::Kind::AddIndex, table, {}, index, {}}; }

Change addTable(const QString& table) { return Change{Change::Kind::AddTable, table, {}, {}, {}}; }

Change changeColumnType(const QString& table, const Column& column)
{
    return Change{Change::Kind::ChangeColumnType, table, column, {}, {}};
}

Change clearTable(const QString& table) { return Change{Change::Kind::ClearTable, table, {}, {}, {}}; }

Change roundToFen(const QString& table, const QStringList& columns)
{
    return Change{Change::Kind::RoundToFen, table, {}, {}, columns};
}

QString changeColumnTypeStatement(const QString& table, const Column& column, Engine engine)
{
    const QString type = columnTypeName(column.type, engine);
    switch (engine) {
    case Engine::Sqlite:
        return {};
    case Engine::Postgres:
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3")
            .arg(ident(table, engine), ident(column.name, engine), type);
    case Engine::SqlServer:
        break;
    }
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3").arg(ident(table, engine), ident(column.name, engine), type);
}

int versionAfter(const QList<UpgradeStep>& steps)
{
    int v = BaseVersion;
    for (const UpgradeStep& s : steps)
        v = std::max(v, s.version);
    return v;
}

QString addColumnStatement(const QString& table, const Column& column, Engine engine)
{
    const QString def = columnDefinition(column, engine);
    switch (engine) {
    case Engine::SqlServer:
        // WITH VALUES gives the rows already there the default, as the other
        // engines do by themselves.
        return QStringLiteral("ALTER TABLE %1 ADD %2%3")
            .arg(ident(table, engine), def,
                 column.defaultValue.isValid() ? QStringLiteral(" WITH VALUES") : QString());
    case Engine::Sqlite:
    case Engine::Postgres:
        break;
    }
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(ident(table, engine), def);
}

QString createIndexStatement(const Table& table, const Index& index, Engine engine)
{
    const QString name = indexName(table, index);
    QString create = indexStatement(table, index, name, engine);
    if (create.isEmpty())
        return {};
    if (engine == Engine::SqlServer)
        return QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = '%1') %2").arg(name, create);
    return create.replace(QStringLiteral("INDEX "), QStringLiteral("INDEX IF NOT EXISTS "));
}

}  // namespace schema

/*
 * Builds the records of the master data tables: products, categories, packaging, cartons, rules,
 * customers, suppliers and purchase lines. Each record is plain data, a list of columns with their
 * input rules and a list of indexes, put together from the shared column helpers and the small
 * local ones below. masterdataTables() returns them in one list, which allTables() joins to those
 * of the other areas; nothing here talks to a database. Positions matter: an index takes its name
 * from its place in its table's list, and findColumn() answers with the first table that has a
 * column name.
 */
#include "schema/Schema.h"

namespace schema {

namespace {
// Fixes the area to "masterdata" and leaves the starter rows empty; a table that is to begin with
// rows has them appended to the finished record, as 类别 does.
Table table(const QString& name, QList<Column> columns, QList<Index> indexes = {})
{
    return Table{name, QStringLiteral("masterdata"), std::move(columns), std::move(indexes), {}};
}
// The false is the unique flag: the database takes two rows with the same number without
// complaint.
Index by(const QString& column) { return {{column}, false}; }
// Document numbers: the greatest one of a kind is read from the index's end.
Index byLength(const QString& column) { return {{column}, false, column}; }
}  // namespace

// Add a new index at the end of a table's list: one put in the middle shifts the numbers, and so
// the names, of those after it.
QList<Table> masterdataTables()
{
    QList<Table> out;

    // Products (samples) with their photo.
    out << table(QStringLiteral("pet"),
                 {text(QStringLiteral("类别")), text(QStringLiteral("编号")), text(QStringLiteral("品名")),
                  text(QStringLiteral("规格")), count(QStringLiteral("装箱率")), price(QStringLiteral("单价")),
                  text(QStringLiteral("单位")), text(QStringLiteral("外箱尺码")), blob(QStringLiteral("photo")),
                  longText(QStringLiteral("备注")), quantity(QStringLiteral("毛重")), quantity(QStringLiteral("净重")),
                  quantity(QStringLiteral("尺码1")), quantity(QStringLiteral("尺码2")), quantity(QStringLiteral("尺码3")),
                  identity()},
                 {by(QStringLiteral("编号")), containsIndex(QStringLiteral("编号"))});

    // Held in a local variable because << copies the record into the list: the starter rows must
    // be in it before that.
    Table categories = table(QStringLiteral("类别"), {text(QStringLiteral("类别")), identity()});
    // The rows name 类别 alone, so the identity is left to the database. The narrow literals are
    // decoded as UTF-8, so this file must stay saved in UTF-8.
    for (const char* c : {"宠物窝", "宠物垫", "宠物玩具", "宠物服装", "猫爬架", "其他"})
        categories.starterRows << QVariantMap{{QStringLiteral("类别"), QString::fromUtf8(c)}};
    out << categories;

    // Packaging data per item number; 单价 is read by the consignment sheet only.
    out << table(QStringLiteral("包装明细"),
                 {text(QStringLiteral("产品编号")), text(QStringLiteral("货号")), text(QStringLiteral("内包装")),
                  // A 包装率 box reading "pcs" stores 0 ("12pcs" 12).
                  count(QStringLiteral("包装率")).junkAsZero(), text(QStringLiteral("单位")),
                  quantity(QStringLiteral("毛重")), quantity(QStringLiteral("净重")), quantity(QStringLiteral("尺码1")),
                  quantity(QStringLiteral("尺码2")), quantity(QStringLiteral("尺码3")), yesNo(QStringLiteral("桶")),
                  price(QStringLiteral("桶单价")), text(QStringLiteral("负责人1")), text(QStringLiteral("负责人2")),
                  text(QStringLiteral("负责人3")), text(QStringLiteral("备注")), identity(),
                  price(QStringLiteral("单价"))},
                 {by(QStringLiteral("货号"))});

    // This table has no index. One on 货号 would fail on SQL Server, where long text becomes
    // nvarchar(max), which cannot be an index key.
    out << table(QStringLiteral("纸箱表"),
                 {text(QStringLiteral("序号")), longText(QStringLiteral("货号")), text(QStringLiteral("唛头")),
                  price(QStringLiteral("单价")), count(QStringLiteral("库存数量")), quantity(QStringLiteral("尺码1")),
                  quantity(QStringLiteral("尺码2")), quantity(QStringLiteral("尺码3")), identity()});

    // The firm's rules as rich text; 编号 is supplied by the database.
    out << table(QStringLiteral("制度"), {identity(QStringLiteral("编号")), longText(QStringLiteral("制度"))});

    // 客户编号 has three indexes for different work: the plain one finds an exact number, the length
    // one the greatest number ("K9" comes before "K10" there, 2 characters before 3), the contains
    // one a fragment.
    out << table(QStringLiteral("petkh"),
                 {text(QStringLiteral("客户编号")), text(QStringLiteral("电话")), text(QStringLiteral("传真")),
                  text(QStringLiteral("手机")), text(QStringLiteral("联系人")), text(QStringLiteral("公司名称")),
                  text(QStringLiteral("地址")), text(QStringLiteral("税号")), text(QStringLiteral("网址")),
                  text(QStringLiteral("Email")), longText(QStringLiteral("备注")), identity()},
                 {by(QStringLiteral("客户编号")), by(QStringLiteral("公司名称")), byLength(QStringLiteral("客户编号")),
                  // The search windows filter these at every pause in typing.
                  containsIndex(QStringLiteral("客户编号")), containsIndex(QStringLiteral("公司名称")),
                  containsIndex(QStringLiteral("联系人")),
                  // A text of one or two characters has no trigram: its
                  // count reads this index in place of the whole rows.
                  by(QStringLiteral("联系人"))});

    // The same seven indexes in the same order as petkh. 银行账号 is text, so leading zeros and long
    // numbers keep all their digits.
    out << table(QStringLiteral("供应商"),
                 {text(QStringLiteral("供应商编号")), text(QStringLiteral("电话")), text(QStringLiteral("传真")),
                  text(QStringLiteral("手机")), text(QStringLiteral("联系人")), text(QStringLiteral("供应商名称")),
                  text(QStringLiteral("地址")), text(QStringLiteral("银行账号")), text(QStringLiteral("开户行")),
                  text(QStringLiteral("网址")), text(QStringLiteral("Email")), longText(QStringLiteral("备注")),
                  identity()},
                 {by(QStringLiteral("供应商编号")), by(QStringLiteral("供应商名称")), byLength(QStringLiteral("供应商编号")),
                  containsIndex(QStringLiteral("供应商编号")), containsIndex(QStringLiteral("供应商名称")),
                  containsIndex(QStringLiteral("联系人")), by(QStringLiteral("联系人"))});

    // The two indexes of reviewListIndexes() follow the six listed here as numbers 7 and 8; they
    // need the columns CK, 是否开单 and id in this table. The list type is spelled out because a bare
    // braced list cannot stand to the left of +.
    out << table(QStringLiteral("采购单"),
                 {text(QStringLiteral("单号")), date(QStringLiteral("采购日期")), text(QStringLiteral("供应商编号")),
                  text(QStringLiteral("供应商名称")), text(QStringLiteral("货号")),
                  quantity(QStringLiteral("数量")).refusedWith(QStringLiteral("请输入数量~！")), text(QStringLiteral("单位")),
                  price(QStringLiteral("单价")).refusedWith(QStringLiteral("请输入单价！")), text(QStringLiteral("采购方式")),
                  yesNo(QStringLiteral("是否开单")), text(QStringLiteral("备注")), text(QStringLiteral("凭证号")),
                  text(QStringLiteral("审核人")), yesNo(QStringLiteral("CK")), identity()},
                 QList<Index>{by(QStringLiteral("单号")), by(QStringLiteral("供应商名称")), by(QStringLiteral("凭证号")),
                  byLength(QStringLiteral("单号")), byLength(QStringLiteral("凭证号")), by(QStringLiteral("采购日期"))} +
                     reviewListIndexes());

    return out;
}

}  // namespace schema

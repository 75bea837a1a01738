#include "schema/Schema.h"

namespace schema {

namespace {
Table table(const QString& name, QList<Column> columns, QList<Index> indexes = {})
{
    return Table{name, QStringLiteral("sales"), std::move(columns), std::move(indexes), {}};
}
Index by(const QString& column) { return {{column}, false}; }
// Document numbers: the greatest one of a kind is read from the index's end.
Index byLength(const QString& column) { return {{column}, false, column}; }
}  // namespace

QList<Table> salesTables()
{
    QList<Table> out;

    // Customer order lines. The first twelve columns are what the order list
    // shows, in this order. 凭证号 is the "X" voucher the line's receivable
    // is booked under; 生产总账id ties the line to the production ledger line
    // stored with it, so edits and deletes reach exactly that ledger line.
    out << table(QStringLiteral("订单"),
                 {text(QStringLiteral("单号")), text(QStringLiteral("客户编号")), text(QStringLiteral("客户名称")),
                  text(QStringLiteral("交货地点")), date(QStringLiteral("交货时间")), text(QStringLiteral("货号")),
                  quantity(QStringLiteral("数量")).refusedWith(QStringLiteral("请输入数量~！")), text(QStringLiteral("单位")),
                  price(QStringLiteral("单价")).refusedWith(QStringLiteral("请输入单价！")),
                  // 件数 may be below 0 as the order window always stored it.
                  count(QStringLiteral("件数")).mayBeNegative().refusedWith(QStringLiteral("请输入件数！")),
                  money(QStringLiteral("金额")), text(QStringLiteral("备注")),
                  text(QStringLiteral("凭证号")), integer(QStringLiteral("生产总账id")), identity()},
                 {by(QStringLiteral("单号")), by(QStringLiteral("凭证号")), byLength(QStringLiteral("凭证号"))});

    // One production ledger line per order line. The production ledger window
    // reads these columns partly by position: keep their order, identity last.
    // New lines are stored without 完工 and so are open (0).
    out << table(QStringLiteral("生产总账"),
                 {date(QStringLiteral("日期")), text(QStringLiteral("单号")), text(QStringLiteral("客户名称")),
                  text(QStringLiteral("货号")), quantity(QStringLiteral("数量")), text(QStringLiteral("单位")),
                  yesNo(QStringLiteral("完工"), 0), text(QStringLiteral("备注")), identity()},
                 {by(QStringLiteral("单号")), containsIndex(QStringLiteral("单号")), by(QStringLiteral("货号"))});

    // Income of pay-first order lines.
    out << table(QStringLiteral("总账"),
                 {date(QStringLiteral("日期")), text(QStringLiteral("凭证号")), text(QStringLiteral("摘要")),
                  real(QStringLiteral("收入")), identity()},
                 {by(QStringLiteral("凭证号")), byLength(QStringLiteral("凭证号"))});

    // Reconciliation statement lines: one statement is the lines under one
    // 单号. 序号 is the line's position within one order import (empty on
    // lines typed by hand). Statements are found by number and by contract.
    out << table(QStringLiteral("核账单"),
                 {text(QStringLiteral("单号")), date(QStringLiteral("日期")), text(QStringLiteral("合约号")),
                  text(QStringLiteral("货号")), real(QStringLiteral("件数")), real(QStringLiteral("数量")),
                  text(QStringLiteral("单位")), real(QStringLiteral("单价")), real(QStringLiteral("金额")),
                  text(QStringLiteral("备注")), integer(QStringLiteral("序号")), identity()},
                 {by(QStringLiteral("单号")), by(QStringLiteral("合约号")), {{QStringLiteral("序号"), QStringLiteral("id")}, false},
                  nullsFirstIndex({QStringLiteral("序号"), QStringLiteral("id")})});

    // Print table of the statements: no window reads or writes it.
    out << table(QStringLiteral("PrintHZD"), {identity()});

    // The current sea-export consignment list, one list for all workstations.
    out << table(QStringLiteral("出口委托"),
                 {text(QStringLiteral("单号")), text(QStringLiteral("货号")), real(QStringLiteral("件数")),
                  real(QStringLiteral("包装率")), real(QStringLiteral("合计数量")), text(QStringLiteral("单位")),
                  real(QStringLiteral("单价")), real(QStringLiteral("件毛重")), real(QStringLiteral("毛重合计")),
                  real(QStringLiteral("件净重")), real(QStringLiteral("净重合计")), text(QStringLiteral("尺码")),
                  text(QStringLiteral("体积")), identity()});

    // Delivery notes, queried by month.
    out << table(QStringLiteral("发货单"),
                 {text(QStringLiteral("月份")), date(QStringLiteral("发货日期")), text(QStringLiteral("采购单位")),
                  // An amount box that is no number stores 0.
                  money(QStringLiteral("总金额")).junkAsZero(), yesNo(QStringLiteral("是否含税")), yesNo(QStringLiteral("是否付款")),
                  text(QStringLiteral("备注")), identity()},
                 {by(QStringLiteral("月份")), {{QStringLiteral("月份"), QStringLiteral("id")}, false}});

    // Quotation headers.
    out << table(QStringLiteral("报价单"),
                 {text(QStringLiteral("单号")), text(QStringLiteral("客户编号")), text(QStringLiteral("公司名称")),
                  text(QStringLiteral("联系电话")), text(QStringLiteral("手机")), text(QStringLiteral("联系人")),
                  text(QStringLiteral("E_mail")), text(QStringLiteral("交货地点")), date(QStringLiteral("报价日期")),
                  text(QStringLiteral("备注")), text(QStringLiteral("操作员")), identity()},
                 {by(QStringLiteral("单号")), containsIndex(QStringLiteral("单号"))});

    // Quotation lines (报价产品明细) and the quotation being built (lsbjd,
    // one scratch list for all workstations): the same columns.
    for (const QString& name : {QStringLiteral("报价产品明细"), QStringLiteral("lsbjd")})
        out << table(name,
                     {text(QStringLiteral("单号")), text(QStringLiteral("编号")), text(QStringLiteral("品名")),
                      text(QStringLiteral("规格")), real(QStringLiteral("装箱率")), real(QStringLiteral("单价")),
                      text(QStringLiteral("单位")), text(QStringLiteral("外箱尺码")), text(QStringLiteral("备注")),
                      identity()},
                     name == QStringLiteral("lsbjd")
                         ? QList<Index>{by(QStringLiteral("单号"))}
                         : QList<Index>{by(QStringLiteral("单号")), containsIndex(QStringLiteral("单号")),
                                        containsIndex(QStringLiteral("编号"))});

    return out;
}

}  // namespace schema

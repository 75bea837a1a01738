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
                  real(QStringLiteral("数量")), text(QStringLiteral("单位")), real(QStringLiteral("单价")),
                  real(QStringLiteral("件数")), real(QStringLiteral("金额")), text(QStringLiteral("备注")),
                  text(QStringLiteral("凭证号")), integer(QStringLiteral("生产总账id")), identity()},
                 {by(QStringLiteral("单号")), by(QStringLiteral("凭证号")), byLength(QStringLiteral("凭证号"))});

    // One production ledger line per order line. The production ledger window
    // reads these columns partly by position: keep their order, identity last.
    // New lines are stored without 完工 and so are open (0).
    out << table(QStringLiteral("生产总账"),
                 {date(QStringLiteral("日期")), text(QStringLiteral("单号")), text(QStringLiteral("客户名称")),
                  text(QStringLiteral("货号")), real(QStringLiteral("数量")), text(QStringLiteral("单位")),
                  yesNo(QStringLiteral("完工"), 0), text(QStringLiteral("备注")), identity()},
                 {by(QStringLiteral("单号"))});

    // Income of pay-first order lines.
    out << table(QStringLiteral("总账"),
                 {date(QStringLiteral("日期")), text(QStringLiteral("凭证号")), text(QStringLiteral("摘要")),
                  real(QStringLiteral("收入")), identity()},
                 {by(QStringLiteral("凭证号")), byLength(QStringLiteral("凭证号"))});

    return out;
}

}  // namespace schema

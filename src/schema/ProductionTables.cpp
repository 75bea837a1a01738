#include "schema/Schema.h"

namespace schema {

namespace {
Table table(const QString& name, QList<Column> columns, QList<Index> indexes = {})
{
    return Table{name, QStringLiteral("production"), std::move(columns), std::move(indexes), {}};
}
}  // namespace

QList<Table> productionTables()
{
    QList<Table> out;
    // Stock items: created by stock production orders, read by the stock view.
    out << Table{QStringLiteral("库存表"),
                 QStringLiteral("production"),
                 {text(QStringLiteral("代号")), text(QStringLiteral("品名")), real(QStringLiteral("现存数量")),
                  text(QStringLiteral("单位")), real(QStringLiteral("已用数量"), 0), text(QStringLiteral("主管")),
                  text(QStringLiteral("备注")), identity(QStringLiteral("ID"))},
                 {{{QStringLiteral("代号")}, false}, {{QStringLiteral("品名")}, false},
                  // FrmSskc filters both at every pause in typing.
                  containsIndex(QStringLiteral("代号")), containsIndex(QStringLiteral("品名"))},
                 {}};

    // One quantity of an order line handed to a household (or taken from
    // stock, household "库存") for one process step. The review and voucher
    // lists show these columns in this order. 是否开单 and CK start at 0: the
    // review selects CK = 0, the voucher issue 是否开单 = 0. 换算合计 is the
    // quantity in order units, on which the 105 % limit of a step is summed.
    out << table(QStringLiteral("生产明细账"),
                 {date(QStringLiteral("日期")), text(QStringLiteral("单号")), text(QStringLiteral("货号")),
                  quantity(QStringLiteral("订单数量")), text(QStringLiteral("内包装")), text(QStringLiteral("加工户")),
                  quantity(QStringLiteral("加工数量")), text(QStringLiteral("单位")), price(QStringLiteral("单价")),
                  price(QStringLiteral("提成")), yesNo(QStringLiteral("是否开单"), 0), text(QStringLiteral("生产流程")),
                  text(QStringLiteral("备注")), text(QStringLiteral("凭证号")), text(QStringLiteral("审核人")),
                  yesNo(QStringLiteral("CK"), 0), quantity(QStringLiteral("换算合计")), identity()},
                 QList<Index>{{{QStringLiteral("单号"), QStringLiteral("货号"), QStringLiteral("生产流程")}, false},
                  {{QStringLiteral("加工户")}, false},
                  {{QStringLiteral("凭证号")}, false, QStringLiteral("凭证号")},
                  // the production account query: a voucher's lines, a period's lines
                  {{QStringLiteral("凭证号")}, false},
                  {{QStringLiteral("日期")}, false}} + reviewListIndexes() +
                     QList<Index>{containsIndex(QStringLiteral("加工户"))});

    // What the entry window remembers of a household's first entry.
    out << table(QStringLiteral("日常生产信息"),
                 {text(QStringLiteral("加工户")), text(QStringLiteral("货号")), text(QStringLiteral("单位")),
                  price(QStringLiteral("单价")), price(QStringLiteral("提成")), text(QStringLiteral("主管")),
                  text(QStringLiteral("备注")), identity()},
                 {{{QStringLiteral("货号")}, false}, {{QStringLiteral("加工户")}, false}});

    // The production unit, factor and price first entered for an item in a step.
    out << table(QStringLiteral("日常生产信息2"),
                 {text(QStringLiteral("货号")), text(QStringLiteral("生产流程")), text(QStringLiteral("单位")),
                  text(QStringLiteral("生产单位")), quantity(QStringLiteral("单位换算")), price(QStringLiteral("生产单价")),
                  identity()},
                 {{{QStringLiteral("货号"), QStringLiteral("生产流程")}, false}});

    // Lines of stock production orders ("KC" numbers): work paid to a
    // household to produce a stock item.
    out << table(QStringLiteral("库存生产单"),
                 {date(QStringLiteral("日期")), text(QStringLiteral("单号")), text(QStringLiteral("品名")),
                  text(QStringLiteral("加工户")),
                  // A quantity that is no number ("abc") adds 0 to the stock.
                  quantity(QStringLiteral("数量")).junkAsZero().refusedWith(QStringLiteral("请输入数量~！")),
                  text(QStringLiteral("单位")), price(QStringLiteral("单价")).refusedWith(QStringLiteral("请输入单价！")),
                  price(QStringLiteral("提成")), yesNo(QStringLiteral("是否开单"), 0),
                  text(QStringLiteral("备注")), text(QStringLiteral("凭证号")), text(QStringLiteral("审核人")),
                  text(QStringLiteral("主管")), yesNo(QStringLiteral("CK"), 0), identity()},
                 QList<Index>{{{QStringLiteral("单号")}, false},
                  {{QStringLiteral("加工户")}, false},
                  {{QStringLiteral("凭证号")}, false, QStringLiteral("凭证号")},
                  {{QStringLiteral("凭证号")}, false},
                  {{QStringLiteral("日期")}, false},
                  {{QStringLiteral("单号")}, false, QStringLiteral("单号")}} + reviewListIndexes());

    // Production orders: the factory's own plan of what to produce for one
    // ship date. The lines of one order share 单号 (a number of the day);
    // 货号 is kept as typed.
    out << table(QStringLiteral("生产单"),
                 {text(QStringLiteral("单号")), date(QStringLiteral("日期")), text(QStringLiteral("货号")),
                  text(QStringLiteral("合约号")), count(QStringLiteral("件数")), quantity(QStringLiteral("数量")),
                  text(QStringLiteral("单位")), text(QStringLiteral("负责人1")), text(QStringLiteral("负责人2")),
                  text(QStringLiteral("负责人3")), text(QStringLiteral("备注")), identity()},
                 {{{QStringLiteral("单号")}, false}});

    // Print table of production orders, named by the data environment's
    // command CmdScd; nothing writes it.
    out << table(QStringLiteral("PrintScd"), {integer(QStringLiteral("序号")), identity()});

    // The register of work handed out to home processors and brought back.
    out << table(QStringLiteral("jiagong"),
                 {text(QStringLiteral("姓名")), text(QStringLiteral("地址")), text(QStringLiteral("电话")),
                  text(QStringLiteral("货号")), whole(QStringLiteral("发活数")), whole(QStringLiteral("收活数")),
                  text(QStringLiteral("备注")), identity()},
                 {containsIndex(QStringLiteral("姓名")), containsIndex(QStringLiteral("货号")),
                  containsIndex(QStringLiteral("地址"))});
    return out;
}

}  // namespace schema

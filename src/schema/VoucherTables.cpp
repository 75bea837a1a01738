#include "schema/Schema.h"

namespace schema {

QList<Table> voucherTables()
{
    QList<Table> out;

    // The open receivable ("X" customer-order vouchers) or payable ("C", "J",
    // "K") of one voucher, one row per voucher number. Each writer sets one of
    // 应收 and 应付; the other keeps its default 0, on which the payables
    // window filters and sums.
    out << Table{QStringLiteral("应收应付"),
                 QStringLiteral("vouchers"),
                 {text(QStringLiteral("凭证号")), text(QStringLiteral("对方单位")), real(QStringLiteral("数量")),
                  real(QStringLiteral("金额")), real(QStringLiteral("应收"), 0), real(QStringLiteral("应付"), 0),
                  identity()},
                 {{{QStringLiteral("凭证号")}, false}, {{QStringLiteral("凭证号")}, false, QStringLiteral("凭证号")},
                  containsIndex(QStringLiteral("凭证号"))},
                 {}};

    // The print parameters every voucher report joins to its lines: one row,
    // overwritten at each issue (the preview is given the values themselves).
    out << Table{QStringLiteral("参数传递"),
                 QStringLiteral("vouchers"),
                 {text(QStringLiteral("参数1")), text(QStringLiteral("参数2")), text(QStringLiteral("参数3")),
                  text(QStringLiteral("参数4")), identity()},
                 {},
                 {QVariantMap{{QStringLiteral("参数1"), QString()}}}};

    // The cash journal: one row per movement. A payment or receipt row
    // carries its voucher number and leaves 今日支出 and 余额 empty; the
    // amount columns default to 0, on which the statistics add up.
    QList<Column> cash{date(QStringLiteral("日期")), text(QStringLiteral("凭证号")), longText(QStringLiteral("摘要"))};
    // An amount typed that is no number is booked as 0.
    for (const char* c : {"收入", "支出", "材料费", "加工费", "员工工资", "税金", "管理费用", "易耗品", "其它"})
        cash << money(QString::fromUtf8(c), 0).junkAsZero();
    // 今日支出 is the exact sum of the six expense amounts, a float as they are.
    cash << identity() << real(QStringLiteral("今日支出")) << real(QStringLiteral("余额"));
    out << Table{QStringLiteral("现金日记账"),
                 QStringLiteral("vouchers"),
                 cash,
                 {{{QStringLiteral("凭证号")}, false}, {{QStringLiteral("日期")}, false}},
                 {}};

    // The print table of the cash journal: copies of journal rows, in the
    // journal's columns and order, then the print run they belong to (in
    // 工作站, registered in 工作批次): each window prints its own rows. id
    // receives the copied row's id.
    QList<Column> print = cash;
    for (Column& c : print)
        if (c.type == ColType::Identity)
            c = integer(QStringLiteral("id"));
    print << text(QStringLiteral("工作站"));
    out << Table{QStringLiteral("帐单"), QStringLiteral("vouchers"), print, {{{QStringLiteral("工作站")}, false}}, {}};

    return out;
}

}  // namespace schema

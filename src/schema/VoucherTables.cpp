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
                 {{{QStringLiteral("凭证号")}, false}, {{QStringLiteral("凭证号")}, false, QStringLiteral("凭证号")}},
                 {}};

    return out;
}

}  // namespace schema

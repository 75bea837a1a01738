/*
 * Supplies the two constant descriptions from which the register and search windows take their
 * table, columns, numbering rule and texts, so one window class serves both kinds.
 */
#include "masterdata/Parties.h"

namespace cc::masterdata {

// Built on the first call and kept until the program ends, so windows may hold the reference.
const PartyKind& customers()
{
    // Values follow the field order of PartyKind; two swapped strings would still compile.
    static const PartyKind kind{
        QStringLiteral("petkh"),
        QStringLiteral("客户编号"),
        QStringLiteral("公司名称"),
        {QStringLiteral("客户编号"), QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("手机"),
         QStringLiteral("联系人"), QStringLiteral("公司名称"), QStringLiteral("地址"), QStringLiteral("税号"),
         QStringLiteral("网址"), QStringLiteral("Email"), QStringLiteral("备注")},
        numbering::customer(),
        QStringLiteral("客户资料登记"),
        QStringLiteral(" 家客户！"),
        QStringLiteral("确实要删除客户“"),
        QStringLiteral("删除客户!"),
        QStringLiteral("FrmFindKh"),
        QStringLiteral("客户资料.rpt"),
    };
    return kind;
}

const PartyKind& suppliers()
{
    // Column i is bound to box TxtKh_i: the key must stay first and the multi-line 备注 last, here
    // TxtKh_11.
    static const PartyKind kind{
        QStringLiteral("供应商"),
        QStringLiteral("供应商编号"),
        QStringLiteral("供应商名称"),
        {QStringLiteral("供应商编号"), QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("手机"),
         QStringLiteral("联系人"), QStringLiteral("供应商名称"), QStringLiteral("地址"), QStringLiteral("银行账号"),
         QStringLiteral("开户行"), QStringLiteral("网址"), QStringLiteral("Email"), QStringLiteral("备注")},
        numbering::supplier(),
        QStringLiteral("供应商资料登记"),
        QStringLiteral(" 家供应商！"),
        QStringLiteral("确实要删除供应商“"),
        QStringLiteral("删除供应商!"),
        QStringLiteral("FrmFindGys"),
        QStringLiteral("供应商资料.rpt"),
    };
    return kind;
}

}  // namespace cc::masterdata

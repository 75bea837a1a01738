#include "masterdata/Parties.h"

namespace cc::masterdata {

const PartyKind& customers()
{
    static const PartyKind kind{
        QStringLiteral("petkh"),
        QStringLiteral("客户编号"),
        QStringLiteral("公司名称"),
        {QStringLiteral("客户编号"), QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("手机"),
         QStringLiteral("联系人"), QStringLiteral("公司名称"), QStringLiteral("地址"), QStringLiteral("税号"),
         QStringLiteral("网址"), QStringLiteral("Email"), QStringLiteral("备注")},
        {QStringLiteral("客户编号："), QStringLiteral("电    话："), QStringLiteral("传    真："),
         QStringLiteral("手    机："), QStringLiteral("联 系 人："), QStringLiteral("公司名称："),
         QStringLiteral("地    址："), QStringLiteral("税    号："), QStringLiteral("网    址："),
         QStringLiteral("E_Mail："), QStringLiteral("备    注：")},
        numbering::customer(),
        QStringLiteral("FrmKH"),
        QStringLiteral("客户资料登记"),
        QStringLiteral(" 家客户！"),
        QStringLiteral("确实要删除客户“"),
        QStringLiteral("删除客户!"),
        QStringLiteral("FrmFindKh"),
        QStringLiteral("客户查询"),
        QStringLiteral("客户编号："),
        QStringLiteral("客户资料.rpt"),
    };
    return kind;
}

const PartyKind& suppliers()
{
    static const PartyKind kind{
        QStringLiteral("供应商"),
        QStringLiteral("供应商编号"),
        QStringLiteral("供应商名称"),
        {QStringLiteral("供应商编号"), QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("手机"),
         QStringLiteral("联系人"), QStringLiteral("供应商名称"), QStringLiteral("地址"), QStringLiteral("银行账号"),
         QStringLiteral("开户行"), QStringLiteral("网址"), QStringLiteral("Email"), QStringLiteral("备注")},
        {QStringLiteral("供应商编号："), QStringLiteral("电    话："), QStringLiteral("传    真："),
         QStringLiteral("手    机："), QStringLiteral("联 系 人："), QStringLiteral("公司名称："),
         QStringLiteral("地    址："), QStringLiteral("银行账号："), QStringLiteral("开 户 行："),
         QStringLiteral("网    址："), QStringLiteral("E_Mail："), QStringLiteral("备    注：")},
        numbering::supplier(),
        QStringLiteral("FrmGys"),
        QStringLiteral("供应商资料登记"),
        QStringLiteral(" 家供应商！"),
        QStringLiteral("确实要删除供应商“"),
        QStringLiteral("删除供应商!"),
        QStringLiteral("FrmFindGys"),
        QStringLiteral("供应商查询"),
        QStringLiteral("供应商编号："),
        QStringLiteral("供应商资料.rpt"),
    };
    return kind;
}

}  // namespace cc::masterdata

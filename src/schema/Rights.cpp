/*
 * Holds three fixed lists behind accessor functions: the rights codes with their labels, the codes
 * read for the menu, and the columns of the shortcut buttons. Each list is built at the first call
 * and then shared by reference, so a caller may keep the reference. allRightsCodes() is derived
 * from the catalogue and follows it by itself, while the menu list is typed separately and has to
 * be kept in step by hand.
 */
#include "schema/Rights.h"

namespace schema {

const QList<RightsCode>& rightsCatalogue()
{
    // The code is the key, not the label: 预留 stands at D5, E1, E2 and E3, and the labels of B2 and
    // B6 differ in one character.
    static const QList<RightsCode> codes = {
        {QStringLiteral("S1"), QStringLiteral("数据清空")},
        {QStringLiteral("S2"), QStringLiteral("权限设置")},
        {QStringLiteral("S3"), QStringLiteral("用户管理")},
        {QStringLiteral("A1"), QStringLiteral("产品资料录入")},
        {QStringLiteral("A2"), QStringLiteral("包装资料设置")},
        {QStringLiteral("A3"), QStringLiteral("客户档案")},
        {QStringLiteral("A4"), QStringLiteral("供货商档案")},
        {QStringLiteral("B1"), QStringLiteral("生产安排单")},
        {QStringLiteral("B2"), QStringLiteral("加工发放记录")},
        {QStringLiteral("B3"), QStringLiteral("生产总账")},
        {QStringLiteral("B4"), QStringLiteral("开单管理")},
        {QStringLiteral("B5"), QStringLiteral("库存生产单")},
        {QStringLiteral("B6"), QStringLiteral("加工发放纪录")},
        {QStringLiteral("B7"), QStringLiteral("工具发放记录")},
        {QStringLiteral("CK"), QStringLiteral("准开单审核")},
        {QStringLiteral("C1"), QStringLiteral("采购入库")},
        {QStringLiteral("C2"), QStringLiteral("海运出口委托单")},
        {QStringLiteral("C3"), QStringLiteral("生产安排单(导航树)")},
        {QStringLiteral("C4"), QStringLiteral("销售核账单")},
        {QStringLiteral("D1"), QStringLiteral("客户订单")},
        {QStringLiteral("D2"), QStringLiteral("海运出口委托")},
        {QStringLiteral("D3"), QStringLiteral("核账单")},
        {QStringLiteral("D4"), QStringLiteral("供货商资料查询")},
        {QStringLiteral("D5"), QStringLiteral("预留")},
        {QStringLiteral("E1"), QStringLiteral("预留")},
        {QStringLiteral("E2"), QStringLiteral("预留")},
        {QStringLiteral("E3"), QStringLiteral("预留")},
        {QStringLiteral("F1"), QStringLiteral("职工档案")},
        {QStringLiteral("F2"), QStringLiteral("职工考勤登记")},
        {QStringLiteral("F3"), QStringLiteral("职工考勤汇总")},
        {QStringLiteral("G1"), QStringLiteral("应收应付款")},
        {QStringLiteral("G2"), QStringLiteral("现金日记帐")},
        {QStringLiteral("G3"), QStringLiteral("账目明细查询")},
        {QStringLiteral("G4"), QStringLiteral("职工工资")},
    };
    return codes;
}

QStringList allRightsCodes()
{
    QStringList out;
    for (const RightsCode& r : rightsCatalogue())
        out << r.code;
    return out;
}

const QStringList& MenuRightsCodes()
{
    // These are 28 of the 34 catalogue codes; B2, C2, C3, C4, E2 and E3 are not among them. Keep
    // exactly one space between codes: split() keeps empty parts, so a double space would add an
    // empty code.
    static const QStringList codes = QStringLiteral("S1 S2 S3 A1 A2 A3 A4 B1 CK B3 B4 B5 B6 B7 C1 D1 D2 D3 D4 D5 E1 F1 F2 F3 G1 G2 G3 G4")
                                         .split(QLatin1Char(' '));
    return codes;
}

const QStringList& toolbarFlagColumns()
{
    // The position carries the meaning: entry 0 belongs to button 4, entry 2 (纸箱资料录入) to button 6,
    // entry 19 to button 23. Sorting the list or inserting in the middle would tie flags to other
    // buttons.
    static const QStringList cols = {
        QStringLiteral("产品资料录入"), QStringLiteral("包装资料设置"), QStringLiteral("纸箱资料录入"),
        QStringLiteral("员工资料录入"), QStringLiteral("加工发放记录"), QStringLiteral("工具发放记录"),
        QStringLiteral("客户订单"), QStringLiteral("海运出口委托单"), QStringLiteral("生产安排单"),
        QStringLiteral("销售核账单"), QStringLiteral("客户资料登记"), QStringLiteral("客户资料查询"),
        QStringLiteral("供货商资料登记"), QStringLiteral("供货商资料查询"), QStringLiteral("准开单审核"),
        QStringLiteral("采购单"), QStringLiteral("生产总账"), QStringLiteral("开单管理"),
        QStringLiteral("考勤登记"), QStringLiteral("考勤汇总"),
    };
    return cols;
}

}  // namespace schema

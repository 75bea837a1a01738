#pragma once
// Customers (petkh) and suppliers (供应商): what their register and search
// windows differ in beyond their forms. Every window of either kind works
// from one of these.

#include <QString>
#include <QStringList>

#include "core/DocumentNumbers.h"

namespace cc::masterdata {

struct PartyKind {
    QString table;
    QString keyColumn;         // 客户编号 / 供应商编号
    QString nameColumn;        // 公司名称 / 供应商名称
    QStringList columns;       // the boxes' and grid's columns in their order
    NumberRule numbers;        // "Kh" / "GS" + four digits

    QString registerCaption;   // 客户资料登记 / 供应商资料登记
    QString countNoun;         // " 家客户！" / " 家供应商！"
    QString deleteQuestion;    // "确实要删除客户“" / "确实要删除供应商“"
    QString deleteTitle;       // "删除客户!" / "删除供应商!"

    QString searchWindow;      // FrmFindKh / FrmFindGys
    QString reportFile;        // 客户资料.rpt / 供应商资料.rpt
};

const PartyKind& customers();
const PartyKind& suppliers();

}  // namespace cc::masterdata

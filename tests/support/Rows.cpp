#include "support/Rows.h"

#include <QVariantMap>

namespace testing {

QVariant addProcessing(const cc::Db& db, const QString& household, double qty, double price, double bonus, int ck,
                       const QString& voucher, const QDate& day)
{
    return db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("日期"), day},
                                                   {QStringLiteral("单号"), QStringLiteral("S1")},
                                                   {QStringLiteral("货号"), QStringLiteral("A1")},
                                                   {QStringLiteral("加工户"), household},
                                                   {QStringLiteral("加工数量"), qty},
                                                   {QStringLiteral("单价"), price},
                                                   {QStringLiteral("提成"), bonus},
                                                   {QStringLiteral("CK"), ck},
                                                   {QStringLiteral("是否开单"), voucher == QStringLiteral("0") ? 0 : 1},
                                                   {QStringLiteral("凭证号"), voucher}});
}

QVariant addPurchase(const cc::Db& db, const QString& supplier, double qty, double price, int ck,
                     const QString& voucher)
{
    return db.insert(QStringLiteral("采购单"), {{QStringLiteral("单号"), QStringLiteral("CG14000001")},
                                               {QStringLiteral("供应商编号"), QStringLiteral("G01")},
                                               {QStringLiteral("供应商名称"), supplier},
                                               {QStringLiteral("货号"), QStringLiteral("B1")},
                                               {QStringLiteral("数量"), qty},
                                               {QStringLiteral("单价"), price},
                                               {QStringLiteral("CK"), ck},
                                               {QStringLiteral("是否开单"), voucher == QStringLiteral("0") ? 0 : 1},
                                               {QStringLiteral("凭证号"), voucher}});
}

void addPayable(const cc::Db& db, const QString& number, const QString& party, double open,
                std::optional<bool> receivable)
{
    const bool isReceivable = receivable.value_or(number.startsWith(QLatin1Char('X')));
    db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), number},
                                          {QStringLiteral("对方单位"), party},
                                          {QStringLiteral("数量"), 1},
                                          {QStringLiteral("金额"), open},
                                          {isReceivable ? QStringLiteral("应收") : QStringLiteral("应付"), open}});
}

void addStaff(const cc::Db& db, const QString& name, const QString& initials, const QString& tel,
              const QString& addr)
{
    QVariantMap row{{QStringLiteral("姓名"), name}, {QStringLiteral("name"), initials}};
    if (!tel.isNull())
        row.insert(QStringLiteral("电话"), tel);
    if (!addr.isNull())
        row.insert(QStringLiteral("地址"), addr);
    db.insert(QStringLiteral("ygb"), row);
}

}  // namespace testing

/*
 * Adds single rows of test data, with fixed values for columns the caller has no say in. Each
 * function gathers a map from column to value and hands it to db.insert(); those that return
 * something pass on its result. What the caller leaves unset is mostly kept out of the map, so the
 * column is not written at all, which differs from writing an empty text or 0. No state is kept
 * between calls, so they can come in any order.
 */
#include "support/Rows.h"

#include <QVariantMap>

namespace testing {

namespace {
// Writes a text column only when the test gave it a value.
void insertGiven(QVariantMap& row, const QString& column, const QString& value)
{
    // Null and empty are treated alike here, so an empty text cannot be stored this way.
    if (!value.isEmpty())
        row.insert(column, value);
}
}  // namespace

// 是否开单 follows from the voucher: "0" stands for none and gives 0, while any other text, even an
// empty one, gives 1. An invalid day leaves 日期 out.
QVariant addProcessing(const cc::Db& db, const QString& household, double qty, double price, double bonus, int ck,
                       const QString& voucher, const QDate& day, const QString& unit)
{
    QVariantMap row{{QStringLiteral("单号"), QStringLiteral("S1")},
                    {QStringLiteral("货号"), QStringLiteral("A1")},
                    {QStringLiteral("加工户"), household},
                    {QStringLiteral("加工数量"), qty},
                    {QStringLiteral("单价"), price},
                    {QStringLiteral("提成"), bonus},
                    {QStringLiteral("CK"), ck},
                    {QStringLiteral("是否开单"), voucher == QStringLiteral("0") ? 0 : 1},
                    {QStringLiteral("凭证号"), voucher}};
    if (day.isValid())
        row.insert(QStringLiteral("日期"), day);
    insertGiven(row, QStringLiteral("单位"), unit);
    return db.insert(QStringLiteral("生产明细账"), row);
}

// 是否开单 is derived from the voucher as in addProcessing(). The order number is written even when
// empty, whereas an empty supplier number is left out.
QVariant addPurchase(const cc::Db& db, const QString& supplier, double qty, double price, int ck,
                     const QString& voucher, const QString& orderNo, const QString& supplierNo)
{
    QVariantMap row{{QStringLiteral("单号"), orderNo},
                    {QStringLiteral("供应商名称"), supplier},
                    {QStringLiteral("货号"), QStringLiteral("B1")},
                    {QStringLiteral("数量"), qty},
                    {QStringLiteral("单价"), price},
                    {QStringLiteral("CK"), ck},
                    {QStringLiteral("是否开单"), voucher == QStringLiteral("0") ? 0 : 1},
                    {QStringLiteral("凭证号"), voucher}};
    insertGiven(row, QStringLiteral("供应商编号"), supplierNo);
    return db.insert(QStringLiteral("采购单"), row);
}

// All arguments are written as given, so an empty supervisor is stored as an empty text. The
// voucher is fixed at "0".
QVariant addStockOrder(const cc::Db& db, const QString& orderNo, const QString& household, double qty, double price,
                       double bonus, const QString& supervisor, int ck)
{
    return db.insert(QStringLiteral("库存生产单"), {{QStringLiteral("单号"), orderNo},
                                                   {QStringLiteral("品名"), QStringLiteral("纸箱")},
                                                   {QStringLiteral("加工户"), household},
                                                   {QStringLiteral("数量"), qty},
                                                   {QStringLiteral("单价"), price},
                                                   {QStringLiteral("提成"), bonus},
                                                   {QStringLiteral("主管"), supervisor},
                                                   {QStringLiteral("CK"), ck},
                                                   {QStringLiteral("凭证号"), QStringLiteral("0")}});
}

QVariant addPacking(const cc::Db& db, const QString& item, const QVariant& rate, const PackingColumns& columns)
{
    // The free columns go in first, so item, rate and the other named fields win over an entry of
    // the same name. An empty unit or inner packing leaves such an entry standing.
    QVariantMap row = columns.more;
    row.insert(QStringLiteral("货号"), item);
    row.insert(QStringLiteral("包装率"), rate);
    insertGiven(row, QStringLiteral("单位"), columns.unit);
    insertGiven(row, QStringLiteral("内包装"), columns.inner);
    // Three cases: unset writes neither column, false writes 0 and true writes 1. The price goes
    // in with both of the latter, and a price given without drum is ignored.
    if (columns.drum) {
        row.insert(QStringLiteral("桶"), *columns.drum ? 1 : 0);
        row.insert(QStringLiteral("桶单价"), columns.drumPrice);
    }
    // Entry 0 goes to 负责人1, and entries after the third are ignored. An empty entry keeps its
    // place: a list of "" and "乙" fills 负责人2 alone.
    for (qsizetype i = 0; i < columns.heads.size() && i < 3; ++i)
        insertGiven(row, QStringLiteral("负责人%1").arg(i + 1), columns.heads.at(i));
    return db.insert(QStringLiteral("包装明细"), row);
}

QVariant addProductionLine(const cc::Db& db, const QString& number, const QString& item,
                           std::optional<double> quantity, const QDate& day)
{
    QVariantMap row{{QStringLiteral("单号"), number}, {QStringLiteral("货号"), item}};
    // An unset quantity leaves the column out, while a quantity of 0 is written as 0.
    if (quantity)
        row.insert(QStringLiteral("数量"), *quantity);
    if (day.isValid())
        row.insert(QStringLiteral("日期"), day);
    return db.insert(QStringLiteral("生产单"), row);
}

// The total goes into both 加工数量 and 换算合计, so the row reads as if no unit conversion had changed
// it. As a QVariant it may also be null.
QVariant addStepEntry(const cc::Db& db, const QString& step, const QVariant& total, const StepEntry& entry)
{
    QVariantMap row{{QStringLiteral("单号"), entry.orderNo},
                    {QStringLiteral("货号"), entry.item},
                    {QStringLiteral("订单数量"), entry.orderQty},
                    {QStringLiteral("加工户"), entry.household},
                    {QStringLiteral("加工数量"), total},
                    {QStringLiteral("生产流程"), step},
                    {QStringLiteral("换算合计"), total}};
    insertGiven(row, QStringLiteral("单位"), entry.unit);
    insertGiven(row, QStringLiteral("备注"), entry.remark);
    return db.insert(QStringLiteral("生产明细账"), row);
}

// Apart from the number, each column is optional. A price of 0 is stored, and only an unset one is
// left out; an empty photo is left out too.
QVariant addProduct(const cc::Db& db, const QString& number, std::optional<double> price,
                    const ProductColumns& columns)
{
    QVariantMap row{{QStringLiteral("编号"), number}};
    insertGiven(row, QStringLiteral("类别"), columns.category);
    insertGiven(row, QStringLiteral("品名"), columns.name);
    insertGiven(row, QStringLiteral("规格"), columns.size);
    if (price)
        row.insert(QStringLiteral("单价"), *price);
    insertGiven(row, QStringLiteral("单位"), columns.unit);
    if (!columns.photo.isEmpty())
        row.insert(QStringLiteral("photo"), columns.photo);
    return db.insert(QStringLiteral("pet"), row);
}

QVariant addCash(const cc::Db& db, const QDate& day, const QString& summary, const QVariantMap& amounts)
{
    // The amounts come first, so day replaces a 日期 among them.
    QVariantMap row = amounts;
    row.insert(QStringLiteral("日期"), day);
    // The test is for null, not for empty: QString() leaves 摘要 out, or as amounts has it, while ""
    // stores an empty text.
    if (!summary.isNull())
        row.insert(QStringLiteral("摘要"), summary);
    return db.insert(QStringLiteral("现金日记账"), row);
}

void addPayable(const cc::Db& db, const QString& number, const QString& party, double open,
                std::optional<bool> receivable)
{
    // An explicit choice wins; otherwise the number decides. "X19000001" is a receivable, and a
    // number without a leading capital X is a payable.
    const bool isReceivable = receivable.value_or(number.startsWith(QLatin1Char('X')));
    // The open sum is written twice, as 金额 and in one of 应收 and 应付. The other of the two is not
    // written.
    db.insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), number},
                                          {QStringLiteral("对方单位"), party},
                                          {QStringLiteral("数量"), 1},
                                          {QStringLiteral("金额"), open},
                                          {isReceivable ? QStringLiteral("应收") : QStringLiteral("应付"), open}});
}

// 姓名 and name are separate columns, for the name and its initials. Telephone and address are left
// out when null, but an empty text is stored, so a test can have either.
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

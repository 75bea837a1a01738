/*
 * Books delivery notes and builds the queries that find them again by month. filter() makes a
 * condition with its bound values, and the sum and print statements append that condition, so both
 * cover the same notes. The statements carry placeholders and must be run with the params of the
 * same filter.
 */
#include "sales/DeliveryNoteStore.h"

#include "core/Numbers.h"


namespace cc {

// The month has no leading zero, and filter() must arrive at exactly this text for a note to be
// found.
QString DeliveryNoteStore::monthKey(const QDate& date)
{
    return QStringLiteral("%1年%2月").arg(date.year()).arg(date.month());
}

DeliveryFilter DeliveryNoteStore::filter(const QString& year, const QString& month, const QString& purchaser,
                                         bool allOfMonth, bool paid)
{
    // The two list texts are joined unchanged: 2013年 and 3月 give 2013年3月, as monthKey() does.
    DeliveryFilter f{QStringLiteral("月份 = ?"), {year.trimmed() + month.trimmed()}};
    if (!purchaser.isEmpty()) {
        f.where += QStringLiteral(" AND 采购单位 = ?");
        f.params << purchaser;
    }
    if (!allOfMonth) {
        f.where += QStringLiteral(" AND 是否付款 = ?");
        f.params << (paid ? 1 : 0);
    }
    return f;
}

QString DeliveryNoteStore::sumLabel(const DeliveryFilter& f) const
{
    return sumLabelOf(db_.scalar(sumStatement(f), f.params));
}

QString DeliveryNoteStore::sumStatement(const DeliveryFilter& f)
{
    return QStringLiteral("SELECT SUM(总金额) FROM 发货单 WHERE ") + f.where;
}

QString DeliveryNoteStore::sumLabelOf(const QVariant& sum)
{
    // SUM over no rows is NULL, which leaves the label as 合计：元整 instead of showing a zero.
    return QStringLiteral("合计：") + (sum.isNull() ? QString() : num::show(sum.toDouble())) + QStringLiteral("元整");
}

QString DeliveryNoteStore::printStatement(const DeliveryFilter& f)
{
    return QStringLiteral("SELECT * FROM 发货单 WHERE ") + f.where + QStringLiteral(" ORDER BY id");
}

void DeliveryNoteStore::add(const DeliveryNote& n) const
{
    // A total lies between 0 and the largest amount, and is booked to the
    // fen as all money is (rounded half up).
    if (!num::inRange(n.amount) || n.amount < 0)
        throw DbError(num::outOfRangeMessage(), RefusedInputCode);
    const double amount = num::Money::fromStored(n.amount).toFen().toDouble();
    // The month key is stored beside the date and queries read only the key, so a changed date
    // needs a new key.
    db_.insert(QStringLiteral("发货单"), {{QStringLiteral("月份"), monthKey(n.shipDate)},
                                       {QStringLiteral("发货日期"), n.shipDate},
                                       {QStringLiteral("采购单位"), n.purchaser},
                                       {QStringLiteral("总金额"), amount},
                                       {QStringLiteral("是否含税"), n.taxIncluded ? 1 : 0},
                                       {QStringLiteral("是否付款"), n.paid ? 1 : 0}});
}

}  // namespace cc

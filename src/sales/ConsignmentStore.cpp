#include "sales/ConsignmentStore.h"

#include "core/Numbers.h"

namespace cc {

ConsignmentFigures ConsignmentStore::figures(const std::optional<PackingInfo>& packing, const QString& quantity)
{
    ConsignmentFigures f;
    if (!packing)
        return f;
    f.size = num::show(packing->size1) + QChar(0x00D7) + num::show(packing->size2) + QChar(0x00D7) + num::show(packing->size3);
    // Without pieces per carton there are no cartons and nothing follows from them.
    if (packing->rate == 0)
        return f;
    f.cartons = num::show(num::val(quantity.trimmed()) / packing->rate);
    const double cartons = num::val(f.cartons);
    f.gross = num::show(cartons * packing->grossWeight);
    f.net = num::show(cartons * packing->netWeight);
    const double cube = num::val(num::show(packing->size1 * packing->size2 * packing->size3));
    f.volume = num::show(cube * cartons / 1000000);
    return f;
}

void ConsignmentStore::add(const QString& itemNo, const PackingInfo& packing, const QString& quantity) const
{
    // A quantity that is no number ("abc" would be 0 pieces), below 0 or
    // beyond the largest amount, or whose cartons or value at the
    // packaging's price are, is never written.
    const std::optional<double> typed = num::typedNumber(quantity);
    if (!typed || *typed < 0 || (!num::quotient(*typed, packing.rate) && packing.rate != 0) ||
        (packing.rate != 0 && !num::inRange(*typed / packing.rate)) || !num::amount(*typed, packing.price))
        throw DbError(num::outOfRangeMessage(), RefusedInputCode);
    const ConsignmentFigures f = figures(packing, quantity);
    QVariantMap v{{QStringLiteral("货号"), itemNo.trimmed()},
                  {QStringLiteral("件数"), num::val(f.cartons)},
                  {QStringLiteral("包装率"), packing.rate},
                  {QStringLiteral("合计数量"), num::val(quantity.trimmed())},
                  {QStringLiteral("单位"), packing.unit.trimmed()},
                  {QStringLiteral("件毛重"), packing.grossWeight},
                  {QStringLiteral("毛重合计"), num::val(f.gross)},
                  {QStringLiteral("件净重"), packing.netWeight},
                  {QStringLiteral("净重合计"), num::val(f.net)},
                  {QStringLiteral("尺码"), f.size},
                  {QStringLiteral("体积"), f.volume}};
    // A packaging row without a unit price leaves the line's price empty.
    if (packing.price != 0)
        v.insert(QStringLiteral("单价"), packing.price);
    db_.insert(QStringLiteral("出口委托"), v);
}

void ConsignmentStore::removeItem(const QString& itemNo) const
{
    db_.exec(QStringLiteral("DELETE FROM 出口委托 WHERE 货号 = ?"), {itemNo.trimmed()});
}

void ConsignmentStore::clear() const { db_.exec(QStringLiteral("DELETE FROM 出口委托")); }

bool ConsignmentStore::isEmpty() const
{
    return !db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT 1 FROM 出口委托"))).isValid();
}

QList<QVariantMap> ConsignmentStore::lines() const
{
    return db_.rows(QStringLiteral("SELECT * FROM 出口委托 ORDER BY id"));
}

}  // namespace cc

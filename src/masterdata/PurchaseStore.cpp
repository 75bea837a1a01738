#include "masterdata/PurchaseStore.h"

#include "core/ColumnRules.h"
#include "core/Db.h"
#include "core/Numbers.h"

namespace cc::purchase {

std::optional<Field> firstRefused(const Numbers& typed)
{
    // By the rules of the line's columns: a price below 0 would book a
    // payable that no payment can settle.
    const std::optional<double> quantity = rules::typed(rules::column(QStringLiteral("采购单"), QStringLiteral("数量")), typed.quantity);
    if (!quantity)
        return Field::Quantity;
    const std::optional<double> price = rules::typed(rules::column(QStringLiteral("采购单"), QStringLiteral("单价")), typed.price);
    if (!price || !num::amount(*quantity, *price))
        return Field::Price;
    return std::nullopt;
}

QString refusedMessage(Field field)
{
    return field == Field::Quantity ? QStringLiteral("请输入数量~！") : QStringLiteral("请输入单价！");
}

QVariantMap lineValues(const Numbers& typed)
{
    if (const auto refused = firstRefused(typed))
        throw DbError(refusedMessage(*refused), RefusedInputCode);
    return {{QStringLiteral("数量"), num::val(typed.quantity)}, {QStringLiteral("单价"), num::val(typed.price)}};
}

}  // namespace cc::purchase

#include "masterdata/PurchaseStore.h"

#include "core/Db.h"
#include "core/Numbers.h"

namespace cc::purchase {

std::optional<Field> firstRefused(const Numbers& typed)
{
    const std::optional<double> quantity = num::typedNumber(typed.quantity);
    if (!quantity || *quantity < 0)
        return Field::Quantity;
    const std::optional<double> price = num::typedNumber(typed.price);
    // A price below 0 would book a payable that no payment can settle.
    if (!price || *price < 0 || !num::amount(*quantity, *price))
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

#pragma once
// The numbers of a purchase line (采购单) as typed into the purchase entry:
// the checks that keep its amount (quantity × price, what the purchase
// voucher books) within what a voucher can carry, and the values written.

#include <QString>
#include <QVariantMap>

#include <optional>

namespace cc::purchase {

// The boxes of a purchase line that money is computed from, as typed.
struct Numbers {
    QString quantity;  // 数量
    QString price;     // 单价
};

enum class Field { Quantity, Price };

// The first box whose text cannot be stored: no number ("0x10", "abc"),
// beyond the largest amount (num::MaxAmount) or below 0; then the price when
// the amount quantity × price lies beyond the largest amount. Nothing when
// both can be stored (an empty box is the window's required check).
std::optional<Field> firstRefused(const Numbers& typed);
// The box's message: "请输入数量~！" or "请输入单价！".
QString refusedMessage(Field field);

// 数量 and 单价 as a purchase line stores them (the boxes' leading numbers).
// Throws DbError (the box's message) for what firstRefused() refuses, so
// nothing is written.
QVariantMap lineValues(const Numbers& typed);

}  // namespace cc::purchase

#pragma once
// Packaging data of one item number (包装明细): the values a new row takes
// from the typed boxes, and the insert that refuses an item number that
// already has a row. The packaging window stores through it; customer order
// entry adds the row of an item number without one through it too, and reads
// an item's packaging and whether typing may go on through it.

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "core/Db.h"

namespace cc {

// Packaging data of one item number.
struct PackingInfo {
    QString unit;
    QString innerPacking;
    double rate = 0;  // 包装率: pieces per carton
    bool tong = false;        // 桶: packed in buckets, charged on a line of their own
    double tongPrice = 0;     // 桶单价
    double grossWeight = 0;   // 毛重 of one carton
    double netWeight = 0;     // 净重 of one carton
    double size1 = 0, size2 = 0, size3 = 0;  // 尺码1..3 of the carton
    double price = 0;         // 单价
};

}  // namespace cc

namespace cc::packing {

// The boxes of a packaging row as typed.
struct Entry {
    QString hh;      // 货号
    QString bzl;     // 包装率
    QString nbz;     // 内包装
    QString dw;      // 单位
    QString mz;      // 毛重
    QString jz;      // 净重
    QString cm1, cm2, cm3;
    bool tong = false;  // 含桶
    QString tongPrice;  // 桶单价
    QString fzr1, fzr2, fzr3;
    QString bz;      // 备注
};

// The columns a new row is written with: 货号 trimmed and 包装率 always;
// every other column only when its box holds text (texts trimmed, numbers by
// the number the text begins with, 桶 = 1 only when ticked). Columns left
// out keep the database default.
// Throws DbError (outOfRangeMessage) for a number that does not fit or lies
// beyond the largest amount (num::MaxAmount).
QVariantMap newRowValues(const Entry& e);

// Whether an item number (trimmed) already has a row.
bool exists(const Db& db, const QString& hh);

// The packaging of an item number (trimmed): its first row, if any.
std::optional<PackingInfo> find(const Db& db, const QString& hh);

// Whether a stored item number is longer than the text (trimmed) and begins
// with it (then typing may go on: A1 typed while A12 exists). One probe of
// the 货号 index over the range of numbers that begin with the text, reading
// at most one row.
bool longerExists(const Db& db, const QString& text);

// Runs insert (which writes the new row and returns whether it did) unless
// the item number (trimmed) already has a row. The test and the insert run in
// one transaction under the item-number lock, so two workstations storing
// the same new item number at once add one row. Returns false when the item
// number was taken. Throws DbError.
bool storeIfNew(const Db& db, const QString& hh, const std::function<bool()>& insert, bool* taken = nullptr);

// Inserts a new row unless its item number already has one. The test and the
// insert run in one transaction under the item-number lock, so two
// workstations storing the same new item number at once add one row.
// Returns the new row's identity, or an invalid value when the item number
// was taken. Throws DbError.
QVariant insertNew(const Db& db, const QVariantMap& values);

inline const QString DuplicateMessage = QStringLiteral("此货号已存在，不能重复录入，请检查！");

}  // namespace cc::packing

#pragma once
// Stock production orders (库存生产单, "KC" numbers): work paid to a
// household to produce a stock item. Every line saved during one opening of
// the window carries the opening's number; the number is confirmed at the
// first save under its number lock, and the line, its addition to stock and
// the household memory are written in that one transaction. No box is shown
// here: refusals come back as results, failures as DbError.

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "core/Db.h"
#include "core/WriteWatch.h"

namespace cc {

// One line as typed into the window's boxes.
struct StockOrderEntry {
    QString name;  // 品名
    QString household;
    QString quantity;
    QString unit;
    QString price;
    QString commission;
    QString supervisor;
    QString remark;
};

// The boxes a save needs, in the order they are checked.
enum class StockField { Name, Household, Quantity, Unit, Price, Supervisor, Commission };

class StockOrderStore : public WriteWatch {
public:
    static inline const QString IssuedMessage = QStringLiteral("此单已经开单，不能删除！");

    explicit StockOrderStore(Db db) : db_(std::move(db)) {}

    // The first box that is empty (a box of blanks counts as empty), then
    // the first whose number cannot be stored: beyond the largest amount
    // (1e400, "nan", 1e12), a price or commission that is no number ("0x10",
    // "abc"), below 0, or with an amount beyond the largest amount
    // (num::MaxAmount).
    static std::optional<StockField> firstMissing(const StockOrderEntry& e);
    static QString missingMessage(StockField field);

    // The number an opening shows: the one after the greatest stored. Nothing is reserved.
    QString draw() const;

    struct Stored {
        QString number;  // the number the line was stored under
        QVariant id;
        bool itemCreated = false;
        bool householdAdded = false;
    };
    // One transaction: the line, the addition to stock and the household
    // memory. The opening's first save confirms the wanted number under the
    // "KC" number lock (taken meanwhile: the next free one); later saves of
    // the opening pass numberConfirmed and write under it as it is. Throws
    // DbError (nothing stored), with the box's message when firstMissing()
    // refuses.
    Stored store(const QString& wantedNumber, const StockOrderEntry& e, bool numberConfirmed = false) const;

    enum class Removal { Deleted, Issued, Gone };
    // Deletes a line unless it is issued on a voucher (是否开单 = 1), tested
    // in the delete itself, so a line issued meanwhile elsewhere stays. Stock
    // and the household memory stay as they are.
    Removal remove(const QVariant& id) const;

private:
    Db db_;
};

}  // namespace cc

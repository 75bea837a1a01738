#pragma once
// The customer order's database side: the lookups the order window runs while
// a line is typed, and the store that writes one line together with its
// production ledger line, its receivable (pay later) or income row (pay
// first) and the item's packaging data, all in one transaction. Deleting a
// line and editing it in the list reach its own ledger line by identity.

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "core/Db.h"
#include "core/WriteWatch.h"
#include "masterdata/PackingStore.h"

namespace cc {

// One order line as typed into the order window's boxes (texts as typed).
struct OrderLineInput {
    QString orderNo;  // the order's base number; "追加" is added for a confirmed repeat
    bool repeat = false;
    QString customerNo;
    QString customerName;
    QString place;
    QDate deliveryDate;
    QString itemNo;
    QString quantity;
    QString unit;
    QString price;
    QString cartons;
    QString innerPacking;
    QString remark;
    bool payFirst = false;
};

// The boxes a line needs, in the order they are checked.
enum class OrderField { OrderNo, CustomerName, Place, ItemNo, Quantity, Price, Cartons };

class OrderStore : public WriteWatch {
public:
    // Suffix of an order number under which a confirmed repeated item is stored.
    static const QString RepeatSuffix;
    // The voucher kind of customer orders and the lock its numbers are drawn under.
    static const QString VoucherLock;

    explicit OrderStore(Db db) : db_(std::move(db)) {}

    // ---- validation
    // The first box that is empty, then the first of quantity, price and
    // 件数 whose text is no number or beyond the largest amount, or whose
    // quantity or price is below 0, then a price whose amount (quantity ×
    // price) lies beyond the largest amount (num::MaxAmount).
    static std::optional<OrderField> firstMissing(const OrderLineInput& line);
    static QString missingMessage(OrderField field);
    // Whether the message box of a missing box shows the exclamation icon.
    static bool missingIsWarning(OrderField field) { return field != OrderField::CustomerName; }

    // ---- voucher numbers: "X" + two-digit year + six digits, continuing across years
    // Draws the next free number by the shared document-number rules and
    // registers it, under VoucherLock (inside the store's transaction): no two
    // workstations, no still-open receivable or income row and no number once
    // given share one.
    QString drawVoucher() const;

    // ---- lookups of the window (packaging: see masterdata/PackingStore.h)
    // The first stored line of an order with this item (quantity, unit), if any.
    std::optional<QVariantMap> firstLineWithItem(const QString& orderNo, const QString& itemNo) const;
    // The order number as the year rule leaves it: a number whose first stored
    // line was delivered in an earlier year gets this year's prefix.
    QString withYearRule(const QString& orderNo) const;

    // ---- writes
    struct Stored {
        QVariant orderId;
        QVariant ledgerId;
        QString voucher;  // the voucher the line was stored under
        QString orderNo;  // as stored (with "追加" for a repeat)
    };
    // Stores a complete line (validate first). voucher: the opening's number,
    // empty for its first line, when one is drawn. A pay-later line of amount
    // 0 opens no receivable; one whose receivable would go beyond the largest
    // amount is refused. Throws DbError (nothing stored).
    Stored store(const OrderLineInput& line, const QString& voucher) const;

    enum class DeleteResult { Deleted, DeletedWithoutLedger, Gone };
    // Deletes an order line with its own ledger line, in one transaction.
    DeleteResult deleteLine(const QVariant& orderId) const;
    // Deletes a production ledger line with its order line, in one
    // transaction: the order line linked to it, or for an older line without
    // a link the lowest-id order line of the same trimmed order number and
    // item that no other ledger line is linked to. False when the ledger line
    // is gone.
    bool deleteLedgerLine(const QVariant& ledgerId) const;
    // Refusals of a list edit of 数量 or 单价 whose voucher has been paid
    // (pay-first) or received on, and of an edit of 金额 itself.
    static const QString SettledMessage;
    static const QString AmountComputedMessage;
    // Writes one edited cell of an order line in one transaction: the value
    // by the column's rule (a number it refuses is refused with the column's
    // message). An edit of 数量 or 单价 computes the line's 金额 again and
    // books the change of quantity and amount on the voucher's receivable;
    // it is refused (SettledMessage) once the voucher's income is booked or
    // something was received on its receivable. The line's ledger line takes
    // its order number, customer, item, quantity and unit. Returns whether a
    // ledger line was found. Throws DbError (RefusedInputCode for a refusal)
    // or Refused{} when the line is gone; nothing is written then.
    bool editCell(const QVariant& orderId, const QString& column, const QVariant& typed) const;
    // Copies an order line's order number, customer, item, quantity and unit
    // into its own ledger line (inside the caller's transaction). Returns
    // whether a ledger line was found.
    bool copyIntoLedger(const QVariant& orderId) const;

private:
    QVariant ledgerOf(const QVariantMap& orderRow) const;
    // The edited line's amount, with its change booked on the receivable
    // (inside editCell's transaction).
    double rebook(const QVariantMap& row, const QString& column, const QVariant& value) const;
    // Adds a pay-later line to its voucher's receivable (应收应付), creating
    // the row for the voucher's first line; inside store()'s transaction.
    void addToReceivable(const QString& voucher, const QString& customer, double quantity, double amount) const;

    Db db_;
};

}  // namespace cc

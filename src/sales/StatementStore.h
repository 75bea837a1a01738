#pragma once
// Reconciliation statements (核账单): lines typed by hand or copied from a
// stored customer order, each with an optional bucket line ("桶") that
// charges the buckets an item is packed in. Every write of lines is one
// transaction; the first write under a newly drawn statement number confirms
// that number under the day-number lock in the same transaction.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "core/Db.h"
#include "core/DocumentNumbers.h"
#include "masterdata/PackingStore.h"

namespace cc {

// One statement line as written (单号 and 日期 come from the store call).
struct StatementLine {
    QString contract;    // 合约号
    QString itemNo;      // 货号
    QVariant cartons;    // 件数 (invalid: empty)
    double quantity = 0; // 数量
    QString unit;        // 单位
    double price = 0;    // 单价
    double amount = 0;   // 金额
    QString remark;      // 备注
    QVariant position;   // 序号: the order line's place within one import; invalid by hand
};

// A line's changes made in the line dialog.
struct StatementEdit {
    QString itemNo;
    QString quantity;  // as typed; its leading number is stored
    QString price;
    QString remark;
    std::optional<QDate> redate;  // new date of the lines with this line's 单号 and 货号
    bool keepAmount = false;      // neither quantity nor price edited: the stored 金额 stays
};

class StatementStore {
public:
    explicit StatementStore(Db db) : db_(std::move(db)) {}

    static inline const QString Bucket = QStringLiteral("桶");
    static inline const QString AllNumbersUsedMessage = QStringLiteral("今日核账单号已全部使用，不能再新增！");

    // The statement number a window shows on opening and on "新增单号": the
    // first free number of the date, empty when all are taken.
    QString nextNumber(const QDate& date) const;

    // Writes the lines under the statement number in one transaction. With
    // confirm (the first write under a newly drawn number) the number is
    // confirmed under the day-number lock first and may step on to the next
    // free one. Returns the number written under, or empty (nothing written)
    // when every number of the day is taken. Throws DbError (nothing written),
    // outOfRangeMessage() for a quantity, price or amount beyond the largest
    // amount (num::MaxAmount).
    QString store(const QString& number, bool confirm, const QDate& date, const QList<StatementLine>& lines,
                  const QDate& today) const;

    // The lines of a customer order (订单.单号 equal to the contract as typed), by id.
    QList<QVariantMap> orderLines(const QString& contract) const;
    // The statement line copied from an order line, at 1-based position i.
    static StatementLine fromOrderLine(const QVariantMap& orderLine, int position);
    // The bucket line following a line: count buckets at the item's bucket price.
    static StatementLine bucketLine(const QString& contract, const QString& unit, const QString& remark, double price,
                                    int count, const QVariant& position = {});

    // The lines an import of a customer order writes, in order: each order
    // line, and after the line of an item packed in buckets its bucket line
    // with the count askCount gives for that item (no bucket line for a
    // count of 0; nothing at all when askCount gives nothing: cancelled).
    // Every question is asked before anything is written.
    using AskCount = std::function<std::optional<qint16>(const QString& itemNo)>;
    std::optional<QList<StatementLine>> importLines(const QString& contract, const QList<QVariantMap>& orderLines,
                                                    const AskCount& askCount) const;

    // A typed bucket count: a number, rounded to a whole one with halves to
    // even, from 0 to 32767; nothing for any other text (the question is
    // asked again).
    static std::optional<qint16> bucketCount(const QString& answer);
    // Whether the whole text (blanks around it aside) is one number.
    static bool isNumber(const QString& text);
    // Cartons of a quantity: quantity / 包装率, nothing without a packaging
    // row or with 包装率 0.
    static std::optional<double> cartons(const std::optional<PackingInfo>& packing, double quantity);

    // One line by its identity (empty when gone).
    QVariantMap line(const QVariant& id) const;
    // Stores the line dialog's changes to the line with the identity: item,
    // quantity, price, remark, the amount (quantity × price, or the stored
    // amount with keepAmount) and the cartons
    // from the item's packaging (kept as stored without a packaging row or
    // with 包装率 0); with a new date, every line of the statement with the
    // line's 单号 and 货号 takes it, in the same transaction. A quantity or
    // price that is no number or beyond the largest amount, or whose amount
    // is, is refused with outOfRangeMessage().
    void edit(const QVariant& id, const StatementEdit& e) const;

    bool isEmpty() const;
    bool numberUsed(const QString& number) const;
    void remove(const QVariant& id) const;
    void clear() const;

private:
    Db db_;
};

}  // namespace cc

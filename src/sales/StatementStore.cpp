/*
 * Prepares, writes and changes the lines of 核账单. For an import, orderLines reads the customer
 * order, importLines turns its rows into statement lines and asks for bucket counts, and store
 * then checks and writes the result in one transaction. Changes to a stored line go through edit,
 * which reads the row again inside its own transaction. Statement numbers come from the shared
 * day-number rules: nextNumber proposes one and store can confirm it, so the number store returns
 * may differ from the one passed in.
 */
#include "sales/StatementStore.h"

#include <cmath>

#include "core/Numbers.h"

namespace cc {

namespace {
const QString Table = QStringLiteral("核账单");
QString str(const QVariantMap& row, const char* column) { return row.value(QString::fromUtf8(column)).toString(); }
double dbl(const QVariantMap& row, const char* column) { return row.value(QString::fromUtf8(column)).toDouble(); }
}  // namespace

QString StatementStore::nextNumber(const QDate& date) const
{
    return DayNumbers::firstFree(db_, numbering::statement(), date);
}

// All lines are checked before the transaction starts, so one bad line refuses the whole call.
// Empty cartons count as 0 in the check but are still written as empty.
QString StatementStore::store(const QString& number, bool confirm, const QDate& date, const QList<StatementLine>& lines,
                              const QDate& today) const
{
    // A number that is not finite is never written (it would print as 0),
    // nor a quantity, price or amount below 0 or beyond the largest amount.
    for (const StatementLine& l : lines)
        if (!num::amount(l.quantity, l.price) || !num::inRange(l.amount) || l.quantity < 0 || l.price < 0 ||
            l.amount < 0 || !std::isfinite(l.cartons.isValid() ? l.cartons.toDouble() : 0.0))
            throw DbError(num::outOfRangeMessage(), RefusedInputCode);
    const DayNumberRule rule = numbering::statement();
    QString used = number.trimmed();
    db_.transaction(
        [&] {
            // Confirming comes before the loop because the number may step on to another free one,
            // and every line must carry the final number.
            if (confirm)
                used = DayNumbers::confirm(db_, rule, used, today);
            // A line is never stored without its statement number.
            if (used.isEmpty())
                return;
            for (const StatementLine& l : lines) {
                QVariantMap v{{QStringLiteral("单号"), used},
                              {QStringLiteral("日期"), date},
                              {QStringLiteral("合约号"), l.contract},
                              {QStringLiteral("货号"), l.itemNo},
                              {QStringLiteral("件数"), l.cartons},
                              {QStringLiteral("数量"), l.quantity},
                              {QStringLiteral("单位"), l.unit},
                              {QStringLiteral("单价"), l.price},
                              // Booked to the fen as every amount is.
                              {QStringLiteral("金额"), num::Money::fromStored(l.amount).toFen().toDouble()},
                              {QStringLiteral("备注"), l.remark}};
                // A line without a position leaves 序号 out of the insert altogether.
                if (l.position.isValid())
                    v.insert(QStringLiteral("序号"), l.position);
                db_.insert(Table, v);
            }
        },
        confirm ? rule.lockName() : QString());
    return used;
}

QList<QVariantMap> StatementStore::orderLines(const QString& contract) const
{
    return db_.rows(QStringLiteral("SELECT 单号, 货号, 件数, 数量, 单位, 单价, 金额, 备注 FROM 订单 WHERE 单号 = ? ORDER BY id"),
                    {contract});
}

// The amount is copied from the order, not computed again from quantity and price. Cartons stay a
// QVariant so that an empty value is not turned into 0, whereas an empty quantity, price or amount
// reads as 0.
StatementLine StatementStore::fromOrderLine(const QVariantMap& o, int position)
{
    StatementLine l;
    l.contract = str(o, "单号").trimmed();
    l.itemNo = str(o, "货号").trimmed();
    l.cartons = o.value(QStringLiteral("件数"));
    l.quantity = dbl(o, "数量");
    l.unit = str(o, "单位").trimmed();
    l.price = dbl(o, "单价");
    l.amount = dbl(o, "金额");
    l.remark = str(o, "备注").trimmed();
    l.position = position;
    return l;
}

// The count becomes the quantity and cartons are 0, so 4 buckets at 12.5 give an amount of 50. If
// num::amount yields nothing the amount falls back to 0, but store repeats that check on quantity
// and price and refuses the line.
StatementLine StatementStore::bucketLine(const QString& contract, const QString& unit, const QString& remark,
                                         double price, int count, const QVariant& position)
{
    StatementLine l;
    l.contract = contract;
    l.itemNo = Bucket;
    l.cartons = 0.0;
    l.quantity = count;
    l.unit = unit;
    l.price = price;
    l.amount = num::amount(price, count).value_or(0.0);
    l.remark = remark;
    l.position = position;
    return l;
}

// Only builds the list and writes nothing, so a cancelled question leaves the table untouched. The
// caller passes the result on to store.
std::optional<QList<StatementLine>> StatementStore::importLines(const QString& contract,
                                                                const QList<QVariantMap>& orderLines,
                                                                const AskCount& askCount) const
{
    QList<StatementLine> out;
    int i = 0;
    for (const QVariantMap& o : orderLines) {
        out << fromOrderLine(o, ++i);
        // Bucket values belong to this line alone: an item without a
        // packaging row or not packed in buckets gets no bucket line.
        const auto packing = packing::find(db_, str(o, "货号"));
        if (!packing || !packing->tong)
            continue;
        const auto count = askCount(str(o, "货号").trimmed());
        // Cancelling one question also drops the lines gathered so far, which is different from a
        // count of 0, where only the bucket line is left out.
        if (!count)
            return std::nullopt;
        // The bucket line takes the position of its order line: two order lines, the second packed
        // in buckets, give positions 1, 2 and 2.
        if (*count > 0)
            out << bucketLine(contract.trimmed(), str(o, "单位"), str(o, "备注"), packing->tongPrice, *count, i);
    }
    return out;
}

bool StatementStore::isNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

std::optional<qint16> StatementStore::bucketCount(const QString& answer)
{
    if (!isNumber(answer))
        return std::nullopt;
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
    const double r = std::nearbyint(answer.trimmed().toDouble());
    // The range is tested after rounding and before the cast, which could not hold a larger value:
    // 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and is refused.
    if (r < 0 || r > 32767)
        return std::nullopt;
    return static_cast<qint16>(r);
}

// The result is not rounded, so a quantity of 50 at a rate of 20 gives 2.5 cartons. The test for 0
// keeps the division defined.
std::optional<double> StatementStore::cartons(const std::optional<PackingInfo>& packing, double quantity)
{
    if (!packing || packing->rate == 0)
        return std::nullopt;
    return quantity / packing->rate;
}

QVariantMap StatementStore::line(const QVariant& id) const
{
    return db_.firstRow(QStringLiteral("SELECT * FROM 核账单 WHERE id = ?"), {id});
}

// Both texts are checked before the transaction opens, so a refused entry never touches the
// database. The row is then read inside it, because its old values are needed below and it may
// have been deleted meanwhile.
void StatementStore::edit(const QVariant& id, const StatementEdit& e) const
{
    // The quantity and price as typed must be numbers from 0 to the largest
    // amount ("abc" is no number), and so must their amount.
    const std::optional<double> typedQuantity = num::typedNumber(e.quantity);
    const std::optional<double> typedPrice = num::typedNumber(e.price);
    if (!typedQuantity || !typedPrice || *typedQuantity < 0 || *typedPrice < 0 ||
        !num::amount(*typedQuantity, *typedPrice))
        throw DbError(num::outOfRangeMessage(), RefusedInputCode);
    db_.transaction([&] {
        const QVariantMap row = line(id);
        if (row.isEmpty())
            throw DbError(QStringLiteral("此核账单行已不存在。"));
        const double quantity = num::val(e.quantity.trimmed());
        const double price = num::val(e.price.trimmed());
        // Starts from the stored cartons, which stay when the new item has no usable packing rate.
        QVariant cartons = row.value(QStringLiteral("件数"));
        if (const auto c = StatementStore::cartons(packing::find(db_, e.itemNo), quantity))
            cartons = *c;
        // With keepAmount the stored amount is written back even if it differs from quantity ×
        // price, so changing only the remark does not alter it.
        const QVariant amount = e.keepAmount ? row.value(QStringLiteral("金额"))
                                              : QVariant(num::amount(quantity, price).value_or(0.0));
        db_.exec(QStringLiteral("UPDATE 核账单 SET 货号 = ?, 件数 = ?, 数量 = ?, 单价 = ?, 金额 = ?, 备注 = ? WHERE id = ?"),
                 {e.itemNo.trimmed(), cartons, quantity, price, amount, e.remark.trimmed(), id});
        // The other lines are found by the 单号 and 货号 read before the update, so they are matched
        // by the old item number.
        if (e.redate) {
            db_.exec(QStringLiteral("UPDATE 核账单 SET 日期 = ? WHERE 单号 = ? AND 货号 = ?"),
                     {*e.redate, row.value(QStringLiteral("单号")), row.value(QStringLiteral("货号"))});
            // If the edit changed 货号, the statement above no longer matches this line, so it is
            // dated by its id.
            db_.exec(QStringLiteral("UPDATE 核账单 SET 日期 = ? WHERE id = ?"), {*e.redate, id});
        }
    });
}

bool StatementStore::isEmpty() const
{
    // The constant 1 comes back as a valid value as soon as one row exists.
    return !db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT 1 FROM 核账单"))).isValid();
}

bool StatementStore::numberUsed(const QString& number) const
{
    return DayNumbers::isTaken(db_, numbering::statement(), number);
}

void StatementStore::remove(const QVariant& id) const
{
    db_.exec(QStringLiteral("DELETE FROM 核账单 WHERE id = ?"), {id});
}

// Deletes the lines of every statement, not just those of one number.
void StatementStore::clear() const { db_.exec(QStringLiteral("DELETE FROM 核账单")); }

}  // namespace cc

/*
 * Turns one typed order line into matching rows of several tables and keeps them in step when the
 * line is edited or deleted. The voucher number ties an order line to its income or receivable,
 * and 生产总账id ties it to its production ledger line. store validates first and then writes
 * everything in one transaction; editCell changes one column, lets rebook carry a new amount into
 * the receivable, and copies the line into the ledger. Changes to a receivable run under the
 * voucher's payable lock. A thrown DbError or Refused is how a refusal leaves a transaction.
 */
#include "sales/OrderStore.h"

#include "core/Clock.h"
#include "core/ColumnRules.h"
#include "core/Outcome.h"
#include "core/DocumentNumbers.h"
#include "core/Numbers.h"
#include "masterdata/PackingStore.h"

#include <stdexcept>

namespace cc {

const QString OrderStore::RepeatSuffix = QStringLiteral("追加");
const QString OrderStore::VoucherLock = numbering::orderVoucher().lockName();

namespace {
const QString OrderTable = QStringLiteral("订单");
const QString LedgerTable = QStringLiteral("生产总账");
const QString IncomeTable = QStringLiteral("总账");
const QString ReceivableTable = QStringLiteral("应收应付");
const QString PackingTable = QStringLiteral("包装明细");

// The twelve columns of an order line the list shows and lets the user edit.
const QStringList& listColumns()
{
    // Built once, on first use, from the schema's column order. editCell uses this list to decide
    // what may be edited, so moving a column into or out of the first twelve changes the editable
    // set too.
    static const QStringList names = [] {
        QStringList n = schema::findTable(OrderTable)->columnNames();
        return n.mid(0, 12);
    }();
    return names;
}
}  // namespace

// ---------------------------------------------------------------- validation

std::optional<OrderField> OrderStore::firstMissing(const OrderLineInput& l)
{
    // The entries must stand in the order of the OrderField values, because the number check below
    // picks its text with boxes[int(field)]. The order also decides which field is reported when
    // several are blank.
    const QList<QPair<OrderField, QString>> boxes = {
        {OrderField::OrderNo, l.orderNo},   {OrderField::CustomerName, l.customerName},
        {OrderField::Place, l.place},       {OrderField::ItemNo, l.itemNo},
        {OrderField::Quantity, l.quantity}, {OrderField::Price, l.price},
        {OrderField::Cartons, l.cartons},
    };
    for (const auto& [field, text] : boxes)
        if (text.trimmed().isEmpty())
            return field;
    // A number beyond the largest amount or a text that is no number
    // ("0x10", "abc") counts as not given: it would store an amount no
    // receivable can carry, or 0. A quantity or price below 0 too: its
    // negative amount would leave a receivable of 0 or below that no
    // receipt can settle.
    const QPair<OrderField, const char*> numbers[] = {
        {OrderField::Quantity, "数量"}, {OrderField::Price, "单价"}, {OrderField::Cartons, "件数"}};
    for (const auto& [field, column] : numbers)
        if (!rules::typed(rules::column(OrderTable, QString::fromUtf8(column)), boxes[int(field)].second))
            return field;
    // Each figure passed its own check, but their product can still be too large; that is reported
    // against the price. The amount stored later is the same product.
    const double quantity = num::val(l.quantity.trimmed());
    const double cartons = num::val(l.cartons.trimmed());
    if (!num::amount(quantity, num::val(l.price.trimmed())))
        return OrderField::Price;
    // A typed 0 is a valid carton count and must skip the division. For any other count the
    // quotient has to be representable, since store may save it as the packing rate.
    if (cartons != 0 && !num::quotient(quantity, cartons))
        return OrderField::Cartons;
    return std::nullopt;
}

QString OrderStore::missingMessage(OrderField field)
{
    switch (field) {
    case OrderField::OrderNo: return QStringLiteral("请输入单号/合同号！");
    case OrderField::CustomerName: return QStringLiteral("请输入客户名称，或从右侧列表双击导入！");
    case OrderField::Place: return QStringLiteral("请输入交货地点！");
    case OrderField::ItemNo: return QStringLiteral("请输入货号！");
    case OrderField::Quantity: return QStringLiteral("请输入数量~！");
    case OrderField::Price: return QStringLiteral("请输入单价！");
    case OrderField::Cartons: return QStringLiteral("请输入件数！");
    }
    // Reached only by a value that none of the cases names.
    return {};
}

// ---------------------------------------------------------------- voucher numbers

QString OrderStore::drawVoucher() const
{
    // Drawn inside a transaction under the voucher lock, so that two stations do not take the same
    // number. When store calls this, its own transaction was opened with the same lock.
    QString drawn;
    db_.transaction([&] { drawn = DocumentNumbers::confirm(db_, numbering::orderVoucher(), {}); }, VoucherLock);
    return drawn;
}

// ---------------------------------------------------------------- lookups

std::optional<QVariantMap> OrderStore::firstLineWithItem(const QString& orderNo, const QString& itemNo) const
{
    // Several lines of an order may carry the same item; the one with the lowest id wins. No match
    // gives nullopt, not an empty map.
    const QVariantMap row = db_.firstRow(
        db_.firstRowOnly(QStringLiteral("SELECT 数量, 单位 FROM 订单 WHERE 单号 = ? AND 货号 = ? ORDER BY id")),
        {orderNo.trimmed(), itemNo.trimmed()});
    if (row.isEmpty())
        return std::nullopt;
    return row;
}

// Looks at the delivery date of the order's first line to see whether the number was used in an
// earlier year. If A12 was due in 2023 and the current year is 2024, the result is 2024-A12. An
// unknown number or a missing date yields an invalid date, and the number comes back as it was
// typed.
QString OrderStore::withYearRule(const QString& orderNo) const
{
    const QString no = orderNo.trimmed();
    if (no.isEmpty())
        return orderNo;
    const QVariantMap row = db_.firstRow(
        db_.firstRowOnly(QStringLiteral("SELECT 交货时间 FROM 订单 WHERE 单号 = ? ORDER BY id")), {no});
    const QDate delivered = row.value(QStringLiteral("交货时间")).toDate();
    if (!delivered.isValid() || delivered.year() >= clock::currentYear())
        return orderNo;
    return QString::number(clock::currentYear()) + QLatin1Char('-') + no;
}

// ---------------------------------------------------------------- store

OrderStore::Stored OrderStore::store(const OrderLineInput& l, const QString& voucher) const
{
    // Checked before the transaction starts, so a refused line draws no voucher number and writes
    // nothing. The conversions below rely on it, because by then each figure is known to be a
    // number.
    if (const auto missing = firstMissing(l))
        throw DbError(missingMessage(*missing));

    // A repeat order is kept apart by its number: A12 is stored as A12追加, in the order line and in
    // the ledger line alike.
    const QString orderNo = l.orderNo.trimmed() + (l.repeat ? RepeatSuffix : QString());
    const QString customer = l.customerName.trimmed();
    const QString item = l.itemNo.trimmed();
    const QString unit = l.unit.trimmed();
    const QString inner = l.innerPacking.trimmed();
    const double quantity = num::val(l.quantity.trimmed());
    const double price = num::val(l.price.trimmed());
    const double cartons = num::val(l.cartons.trimmed());
    // The amount is always the quantity times the price, whatever box was typed last.
    // Exact to the fen and below: 3 × 0.1 stores 0.3.
    const double amount = num::amount(quantity, price).value_or(0.0);
    // Taken once, so the income row and the ledger row carry the same date even if midnight passes
    // in between.
    const QDate today = clock::today();

    Stored out;
    out.orderNo = orderNo;
    // All the rows of the line are written together or not at all. The voucher lock is requested
    // only when the number is still to be drawn; a line joining a given voucher does not need it.
    db_.transaction(
        [&] {
            // A blank voucher starts a new one. A given voucher puts this line beside the earlier
            // ones, and its amount is added to their receivable.
            out.voucher = voucher.trimmed().isEmpty() ? drawVoucher() : voucher.trimmed();

            // A line paid first is booked as income at once and opens no receivable. rebook later
            // recognises such a voucher by its row in 总账.
            if (l.payFirst) {
                db_.insert(IncomeTable, {{QStringLiteral("日期"), today},
                                         {QStringLiteral("凭证号"), out.voucher},
                                         {QStringLiteral("摘要"), QStringLiteral("收") + customer + QStringLiteral("客户款")},
                                         {QStringLiteral("收入"), amount}});
                written(IncomeTable);
            } else if (amount > 0) {
                // A line of no amount owes nothing: it opens no receivable.
                addToReceivable(out.voucher, customer, quantity, amount);
                written(ReceivableTable);
            }

            // The item's first packing row decides what happens: an existing row can at most get a
            // new inner packing, and its rate is left alone. With no row, one is added; 120 pieces
            // in 10 cartons give a rate of 12.
            const QVariantMap pack = db_.firstRow(
                db_.firstRowOnly(QStringLiteral("SELECT id, 内包装 FROM 包装明细 WHERE 货号 = ? ORDER BY id")), {item});
            if (!pack.isEmpty()) {
                // Only a row that has an inner packing takes the one typed
                // here; an emptied one (the empty text, blanks) still has
                // one, a row that never had any (NULL) keeps none.
                if (!pack.value(QStringLiteral("内包装")).isNull() && !inner.isEmpty()) {
                    db_.exec(QStringLiteral("UPDATE 包装明细 SET 内包装 = ? WHERE id = ?"),
                             {inner, pack.value(QStringLiteral("id"))});
                    written(PackingTable);
                }
            } else if (cartons != 0) {
                // A new item learns its packing rate from this line; without a
                // carton count (bucket lines) there is no rate to learn.
                QVariantMap row{{QStringLiteral("货号"), item},
                                {QStringLiteral("单位"), unit},
                                {QStringLiteral("包装率"), quantity / cartons}};
                // A blank inner packing is left out rather than stored as an empty text, because
                // the branch above treats NULL and an emptied value differently.
                if (!inner.isEmpty())
                    row.insert(QStringLiteral("内包装"), inner);
                // Under the item-number lock the packaging window also takes,
                // so an item entered there meanwhile is not added twice.
                packing::insertNew(db_, row);
                written(PackingTable);
            }

            QVariantMap line{{QStringLiteral("单号"), orderNo},
                             {QStringLiteral("客户名称"), customer},
                             {QStringLiteral("交货地点"), l.place.trimmed()},
                             {QStringLiteral("交货时间"), l.deliveryDate},
                             {QStringLiteral("货号"), item},
                             {QStringLiteral("数量"), quantity},
                             {QStringLiteral("单位"), unit},
                             {QStringLiteral("单价"), price},
                             {QStringLiteral("件数"), cartons},
                             {QStringLiteral("金额"), amount},
                             {QStringLiteral("备注"), l.remark.trimmed()},
                             {QStringLiteral("凭证号"), out.voucher}};
            // The customer number is optional; when blank, the column is left out of the insert.
            if (!l.customerNo.trimmed().isEmpty())
                line.insert(QStringLiteral("客户编号"), l.customerNo.trimmed());
            // The order line goes in first and the ledger line second. Each id is known only after
            // its insert, so the link between them is set by the update that follows.
            out.orderId = db_.insert(OrderTable, line);
            written(OrderTable);

            out.ledgerId = db_.insert(LedgerTable, {{QStringLiteral("日期"), today},
                                                    {QStringLiteral("单号"), orderNo},
                                                    {QStringLiteral("客户名称"), customer},
                                                    {QStringLiteral("货号"), item},
                                                    {QStringLiteral("数量"), quantity},
                                                    {QStringLiteral("单位"), unit}});
            db_.exec(QStringLiteral("UPDATE 订单 SET 生产总账id = ? WHERE id = ?"), {out.ledgerId, out.orderId});
            written(LedgerTable);
        },
        voucher.trimmed().isEmpty() ? VoucherLock : QString());
    return out;
}

// Adds a quantity and an amount to the voucher's receivable, or opens one if there is none. rebook
// also passes negative differences, which lower it. The customer is used only when a new row is
// opened.
void OrderStore::addToReceivable(const QString& voucher, const QString& customer, double quantity, double amount) const
{
    // Under the voucher's payable lock, which receipts take too: a receipt
    // never reads the open amount before this addition and writes after it.
    db_.transaction(
        [&] {
            const QVariantMap row = db_.firstRow(
                db_.firstRowOnly(QStringLiteral("SELECT id, 数量, 金额, 应收 FROM 应收应付 WHERE 凭证号 = ? ORDER BY id")),
                {voucher});
            if (row.isEmpty()) {
                // On a new receivable the open amount 应收 equals the full 金额. rebook takes that
                // equality as the sign that nothing has been received yet.
                db_.insert(ReceivableTable, {{QStringLiteral("凭证号"), voucher},
                                             {QStringLiteral("对方单位"), customer},
                                             {QStringLiteral("数量"), quantity},
                                             {QStringLiteral("金额"), amount},
                                             {QStringLiteral("应收"), amount}});
                return;
            }
            // Summed exactly and stored as that value; an open amount beyond
            // the largest amount is refused.
            const auto sum = [&](const char* column, double add) {
                // The money arithmetic can itself overflow, and a sum can also be representable
                // yet out of range. Both end as the same exception type, so one catch turns either
                // into a refusal, and throwing it abandons the surrounding transaction.
                try {
                    const double v = (num::Money::fromValue(row.value(QString::fromUtf8(column))) +
                                      num::Money::fromStored(add))
                                         .toDouble();
                    if (!num::inRange(v))
                        throw std::overflow_error("amount out of range");
                    return v;
                } catch (const std::overflow_error&) {
                    throw DbError(num::outOfRangeMessage(), RefusedInputCode);
                }
            };
            // The open amount as it was read goes into the WHERE clause of the update. If it has
            // changed since, no row matches and the line is refused instead of overwriting the
            // other change.
            const QVariant open = row.value(QStringLiteral("应收"));
            QVariantList params{sum("数量", quantity), sum("金额", amount), sum("应收", amount), row.value(QStringLiteral("id"))};
            // In SQL a comparison with NULL by = matches nothing, so a NULL open amount is tested
            // with IS NULL. That form has no placeholder, which is why the value is bound only in
            // the other case.
            if (!open.isNull())
                params << open;
            if (db_.exec(QStringLiteral("UPDATE 应收应付 SET 数量 = ?, 金额 = ?, 应收 = ? WHERE id = ? AND ") +
                             (open.isNull() ? QStringLiteral("应收 IS NULL") : QStringLiteral("应收 = ?")),
                         params) != 1)
                throw DbError(QStringLiteral("应收款已在其他工作站变动，本行未保存，请重试！"));
        },
        numbering::payableLock(voucher));
}

// ---------------------------------------------------------------- delete and edit

QVariant OrderStore::ledgerOf(const QVariantMap& orderRow) const
{
    // A stored link is looked up to see that its ledger line still exists. If that line is gone
    // the result is null; the search by order number and item serves only lines that have no link.
    const QVariant linked = orderRow.value(QStringLiteral("生产总账id"));
    if (!linked.isNull())
        return db_.scalar(QStringLiteral("SELECT id FROM 生产总账 WHERE id = ?"), {linked});
    // A line stored without the link: its ledger line by order number and item.
    return db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT id FROM 生产总账 WHERE 单号 = ? AND 货号 = ? ORDER BY id")),
                      {orderRow.value(QStringLiteral("单号")).toString().trimmed(),
                       orderRow.value(QStringLiteral("货号")).toString().trimmed()});
}

OrderStore::DeleteResult OrderStore::deleteLine(const QVariant& orderId) const
{
    // Stays Gone when the order line no longer exists, for instance because it was deleted
    // elsewhere.
    DeleteResult result = DeleteResult::Gone;
    db_.transaction([&] {
        const QVariantMap row =
            db_.firstRow(QStringLiteral("SELECT 单号, 货号, 生产总账id FROM 订单 WHERE id = ?"), {orderId});
        if (row.isEmpty())
            return;
        // ledgerOf works from the map alone, so the select above must keep fetching 单号, 货号 and
        // 生产总账id.
        const QVariant ledger = ledgerOf(row);
        db_.exec(QStringLiteral("DELETE FROM 订单 WHERE id = ?"), {orderId});
        // A missing ledger line does not stop the deletion. Returning here ends the transaction
        // normally, so the order line stays deleted and the caller learns that no ledger line went
        // with it.
        if (ledger.isNull()) {
            result = DeleteResult::DeletedWithoutLedger;
            return;
        }
        db_.exec(QStringLiteral("DELETE FROM 生产总账 WHERE id = ?"), {ledger});
        result = DeleteResult::Deleted;
    });
    return result;
}

// The reverse of deleteLine: starts from the ledger line and takes its order line along. False
// means the ledger line was already gone; true is also returned when no order line belonged to it.
bool OrderStore::deleteLedgerLine(const QVariant& ledgerId) const
{
    bool deleted = false;
    db_.transaction([&] {
        const QVariantMap ledger = db_.firstRow(QStringLiteral("SELECT 单号, 货号 FROM 生产总账 WHERE id = ?"), {ledgerId});
        if (ledger.isEmpty())
            return;
        QVariant order = db_.scalar(
            db_.firstRowOnly(QStringLiteral("SELECT id FROM 订单 WHERE 生产总账id = ? ORDER BY id")), {ledgerId});
        // No order line links here, so one is sought by trimmed order number and item. It must
        // have no link, or one to a ledger line that no longer exists. With two lines of the same
        // order and item, the one linked to another living ledger line is therefore not deleted by
        // mistake.
        if (!order.isValid())
            order = db_.scalar(
                db_.firstRowOnly(QStringLiteral(
                    "SELECT id FROM 订单 WHERE TRIM(单号) = ? AND TRIM(货号) = ? AND (生产总账id IS NULL OR "
                    "生产总账id NOT IN (SELECT id FROM 生产总账 WHERE id <> ?)) ORDER BY id")),
                {ledger.value(QStringLiteral("单号")).toString().trimmed(),
                 ledger.value(QStringLiteral("货号")).toString().trimmed(), ledgerId});
        if (order.isValid())
            db_.exec(QStringLiteral("DELETE FROM 订单 WHERE id = ?"), {order});
        db_.exec(QStringLiteral("DELETE FROM 生产总账 WHERE id = ?"), {ledgerId});
        deleted = true;
    });
    return deleted;
}

const QString OrderStore::SettledMessage = QStringLiteral("此单已收款或已结算，不能再修改数量、单价！");
const QString OrderStore::AmountComputedMessage = QStringLiteral("金额由数量×单价算出，不能直接修改！");

// Returns whether a ledger line was found and updated; false still means the order line was
// changed. Refusals are thrown.
bool OrderStore::editCell(const QVariant& orderId, const QString& column, const QVariant& typed) const
{
    const schema::Column* c = schema::findTable(OrderTable)->column(column);
    // The voucher number is among the shown columns but is barred here, because it ties the line
    // to its receivable or income.
    if (!c || !listColumns().contains(c->name) || c->name == QStringLiteral("凭证号"))
        throw DbError(QStringLiteral("此列不能修改：") + column);
    if (c->name == QStringLiteral("金额"))
        throw DbError(AmountComputedMessage, RefusedInputCode);
    const QVariant value = rules::storable(*c, typed);
    const bool money = c->name == QStringLiteral("数量") || c->name == QStringLiteral("单价");
    // Read ahead of the transaction because the lock's name is built from the voucher. The value
    // may change before the lock is held, so the row is read again inside and the edit is refused
    // if the voucher differs.
    const QVariant voucher =
        db_.scalar(QStringLiteral("SELECT 凭证号 FROM 订单 WHERE id = ?"), {orderId});
    if (!voucher.isValid())
        throw Refused{};
    bool found = false;
    // Under the voucher's payable lock, which receipts take too.
    db_.transaction(
        [&] {
            const QVariantMap row = db_.firstRow(
                QStringLiteral("SELECT 数量, 单价, 金额, 客户名称, 凭证号 FROM 订单 WHERE id = ?"), {orderId});
            if (row.isEmpty() || row.value(QStringLiteral("凭证号")) != voucher)
                throw Refused{};
            QVariantMap changes{{c->name, value}};
            // A new quantity or price also changes the amount, so both go into one update. rebook
            // adjusts the receivable first and throws if that is not allowed, which keeps the
            // order line unchanged.
            if (money)
                changes.insert(QStringLiteral("金额"), rebook(row, c->name, value));
            QStringList sets;
            QVariantList params;
            for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
                // The column names come from the schema and are written into the statement, while
                // the values are bound. The parameters must follow the order of the set list, with
                // the id last.
                sets << db_.id(it.key()) + QStringLiteral(" = ?");
                params << it.value();
            }
            params << orderId;
            db_.exec(QStringLiteral("UPDATE 订单 SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))), params);
            written(OrderTable);
            // Must come after the update, because it reads the order line again to get the new
            // values.
            found = copyIntoLedger(orderId);
            if (found)
                written(LedgerTable);
        },
        numbering::payableLock(voucher.toString()));
    return found;
}

// Returns the new amount and moves the voucher's receivable by the difference. With 10 pieces at
// 2.5, changing the quantity to 12 raises the amount from 25 to 30, so the receivable gains 2
// pieces and 5 in both 金额 and 应收.
double OrderStore::rebook(const QVariantMap& row, const QString& column, const QVariant& value) const
{
    // Gives the new value for the edited column and the stored one for the other, so the same code
    // serves a quantity edit and a price edit.
    const auto number = [&](const char* name) {
        const QString n = QString::fromUtf8(name);
        return n == column ? value.toDouble() : row.value(n).toDouble();
    };
    const schema::Column& edited = rules::column(OrderTable, column);
    const std::optional<double> amount = num::amount(number("数量"), number("单价"));
    if (!amount)
        throw DbError(rules::message(edited), RefusedInputCode);
    const QString voucher = row.value(QStringLiteral("凭证号")).toString();
    const double oldQuantity = row.value(QStringLiteral("数量")).toDouble();
    const double oldAmount = row.value(QStringLiteral("金额")).toDouble();
    const num::Money change = num::Money::fromStored(*amount) - num::Money::fromStored(oldAmount);
    const double quantityChange = number("数量") - oldQuantity;
    // Typing the same figure again is accepted even on a settled voucher, since nothing would have
    // to be rebooked.
    if (change.isZero() && quantityChange == 0)
        return *amount;
    // A pay-first line's income is booked: what was paid stays as it is.
    if (db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT id FROM 总账 WHERE 凭证号 = ? ORDER BY id")), {voucher})
            .isValid())
        throw DbError(SettledMessage, RefusedInputCode);
    const QVariantMap receivable = db_.firstRow(
        db_.firstRowOnly(QStringLiteral("SELECT id, 金额, 应收 FROM 应收应付 WHERE 凭证号 = ? ORDER BY id")), {voucher});
    if (receivable.isEmpty()) {
        // A voucher whose lines owe something and that has no receivable
        // was settled in full; one of no amount opened none.
        if (oldAmount != 0)
            throw DbError(SettledMessage, RefusedInputCode);
        // The line was worth nothing before and now has an amount, so its receivable is opened
        // here with the full new quantity and amount.
        if (*amount > 0)
            addToReceivable(voucher, row.value(QStringLiteral("客户名称")).toString().trimmed(), number("数量"), *amount);
        written(ReceivableTable);
        return *amount;
    }
    // Something received on it already: the receivable is no longer the
    // sum of its lines and is not reopened here.
    if (num::Money::fromValue(receivable.value(QStringLiteral("应收"))) !=
        num::Money::fromValue(receivable.value(QStringLiteral("金额"))))
        throw DbError(SettledMessage, RefusedInputCode);
    // The receivable row exists at this point, so the customer argument would not be used and is
    // left empty.
    addToReceivable(voucher, {}, quantityChange, change.toDouble());
    written(ReceivableTable);
    return *amount;
}

// Copies the fields that both tables share into the ledger line; its own date stays as it was.
// False means that the order line or its ledger line was not found, and nothing is written.
bool OrderStore::copyIntoLedger(const QVariant& orderId) const
{
    const QVariantMap row = db_.firstRow(
        QStringLiteral("SELECT 单号, 客户名称, 货号, 数量, 单位, 生产总账id FROM 订单 WHERE id = ?"), {orderId});
    if (row.isEmpty())
        return false;
    const QVariant ledger = ledgerOf(row);
    if (ledger.isNull())
        return false;
    auto text = [&](const char* name) { return row.value(QString::fromUtf8(name)).toString().trimmed(); };
    db_.exec(QStringLiteral("UPDATE 生产总账 SET 单号 = ?, 客户名称 = ?, 货号 = ?, 数量 = ?, 单位 = ? WHERE id = ?"),
             {text("单号"), text("客户名称"), text("货号"), row.value(QStringLiteral("数量")), text("单位"), ledger});
    return true;
}

}  // namespace cc

/*
 * Checks, stores and corrects the entries of 生产明细账 and keeps the remembered households, the
 * remembered step defaults and the stock in step with them. The functions in namespace production
 * hold the conversion, the limit and the stock movements; store and editDetail combine them inside
 * transactions under named locks. store tests the limit, remembers values, takes stock and inserts
 * the entry last. editDetail works the other way round: it writes the new value, then tests the
 * resulting row. In both, a refusal throws Refused to roll back, after the outcome and message
 * have been set for the caller.
 */
#include "production/ProductionStore.h"

#include <QSqlQuery>

#include <cmath>

#include "core/Clock.h"
#include "core/ColumnRules.h"
#include "core/Numbers.h"
#include "core/Pinyin.h"

namespace cc {

namespace {
const QString DetailTable = QStringLiteral("生产明细账");
// The two names differ by one character: the first table remembers households, the second the
// unit, factor and price for an item and step.
const QString HouseholdTable = QStringLiteral("日常生产信息");
const QString DefaultTable = QStringLiteral("日常生产信息2");
const QString StockTable = QStringLiteral("库存表");

// One lock covers a whole table, not one household or item, so every test-then-insert on that
// table waits for the one before it.
QString memoryLock(const QString& table) { return QStringLiteral("memory:") + table; }

// A refusal found inside the transaction: thrown to undo what was written.
struct Refused {};

// Columns the review and the voucher print own, and the row identity.
bool protectedColumn(const QString& name)
{
    static const QStringList names = {QStringLiteral("是否开单"), QStringLiteral("CK"), QStringLiteral("审核人"),
                                      QStringLiteral("凭证号"), QStringLiteral("id")};
    return names.contains(name, Qt::CaseInsensitive);
}
}  // namespace

// ---------------------------------------------------------------- rules

namespace production {

// A factor that reads 0 counts as no conversion: 500 with factor 12 gives 6000, 500 with factor 0
// stays 500. store saves this figure as 换算合计, which stepSum adds up.
double conversionTotal(const QString& quantity, const QString& factor)
{
    const double f = num::val(factor);
    return f != 0 ? num::val(quantity) * f : num::val(quantity);
}

// Follows the same rule for display, but without a factor it hands the typed text back unchanged
// instead of formatting it.
QString conversionTotalText(const QString& quantity, const QString& factor)
{
    const double f = num::val(factor);
    return f != 0 ? num::show(num::val(quantity) * f) : quantity;
}

// Decided by the step and the unit of the order line, not by the unit of the entry. limitRefusal,
// store and editDetail all ask here, so an exemption changed here holds for each of them.
bool limitApplies(const QString& step, const QString& orderUnit)
{
    return step.trimmed() != Accessory && orderUnit.trimmed() != SetUnit;
}

// For an order of 1000 at 105 %, 600 stored plus 450 new passes and 600 plus 451 is refused. The
// small allowance, 0.000001 in this case, keeps binary rounding from refusing an exact 1050. An
// order quantity of 0 leaves room for nothing above 0.
bool withinLimit(double stored, double total, double orderQuantity)
{
    return stored + total <= orderQuantity * LimitFactor + 1e-9 * std::fabs(orderQuantity);
}

QString firstLimitMessage(const QString& step)
{
    return step + QStringLiteral("流程的数量已经超过订单总数的5%，不能再多加工！");
}

QString secondLimitMessage(const QString& step, double stored)
{
    return step + QStringLiteral("流程电脑数据已到") + num::show(stored) +
           QStringLiteral("您所录入的数量+电脑数据已经超过订单总数的5%，不能再多加工！");
}

// The separator keeps pairs apart that would otherwise join to the same text, such as "12" with
// "3" and "1" with "23". Both parts are trimmed so that padded text names the same lock. Code that
// changes what the limit counts must take this lock.
QString limitLock(const QString& orderNo, const QString& itemNo)
{
    return QStringLiteral("limit:") + orderNo.trimmed() + QLatin1Char('\x1f') + itemNo.trimmed();
}

// Adds a household once and leaves an existing row alone, so a later entry with another price does
// not change what is remembered. The test goes by household only, although the row also carries an
// item number. Returns true only when a row was added.
bool rememberHousehold(const Db& db, const QVariantMap& values)
{
    QVariantMap row;
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value().typeId() == QMetaType::QString ? QVariant(it.value().toString().trimmed())
                                                                       : it.value());
    // Without a commission above 0 the column is left out of the insert, so its default applies.
    if (row.value(QStringLiteral("提成")).toDouble() <= 0)
        row.remove(QStringLiteral("提成"));
    const QString household = row.value(QStringLiteral("加工户")).toString();
    bool added = false;
    // Tested and added under the table's lock: two workstations storing a new
    // household's first entry at once leave one row.
    db.transaction(
        [&] {
            if (db.scalar(db.firstRowOnly(QStringLiteral("SELECT 1 FROM 日常生产信息 WHERE TRIM(加工户) = ?")),
                          {household})
                    .isValid())
                return;
            db.insert(HouseholdTable, row);
            added = true;
        },
        memoryLock(HouseholdTable));
    return added;
}

// Of several rows with the same name the one with the lowest ID is returned, the row that
// takeStock and addStock also pick. No match gives an empty map, which store tests for.
QVariantMap stockRow(const Db& db, const QString& name)
{
    return db.firstRow(db.firstRowOnly(QStringLiteral("SELECT * FROM 库存表 WHERE TRIM(品名) = ? ORDER BY %1")
                                           .arg(db.id(QStringLiteral("ID")))),
                       {name.trimmed()});
}

// Takes the whole quantity from the first row of that name or nothing; a shortfall is not made up
// from a second row. With 100 in stock and two withdrawals of 70, the first leaves 30 and the
// second matches no row and returns false. An empty 现存数量 fails the comparison as well. The test is
// written as a negated >= so that a NaN is refused too.
bool takeStock(const Db& db, const QString& name, double quantity)
{
    // A withdrawal of less than nothing would create stock.
    if (!(quantity >= 0))
        return false;
    const QString id = db.id(QStringLiteral("ID"));
    const QVariant first = db.scalar(
        db.firstRowOnly(QStringLiteral("SELECT %1 FROM 库存表 WHERE TRIM(品名) = ? ORDER BY %1").arg(id)),
        {name.trimmed()});
    if (!first.isValid())
        return false;
    // One conditional update: of two workstations taking the last stock at
    // once, the second finds too little and changes nothing.
    return db.exec(QStringLiteral("UPDATE 库存表 SET 现存数量 = 现存数量 - ?, 已用数量 = COALESCE(已用数量, 0) + ? "
                                  "WHERE %1 = ? AND 现存数量 >= ?")
                       .arg(id),
                   {quantity, quantity, first, quantity}) > 0;
}

// Returns true only when a new item was created; false means the quantity went to an existing row.
// supervisor and remark are used for a new row only.
bool addStock(const Db& db, const QString& name, double quantity, const QString& unit, const QString& supervisor,
              const QString& remark)
{
    const QString item = name.trimmed();
    const QString id = db.id(QStringLiteral("ID"));
    const auto addToFirst = [&] {
        const QVariant first = db.scalar(
            db.firstRowOnly(QStringLiteral("SELECT %1 FROM 库存表 WHERE TRIM(品名) = ? ORDER BY %1").arg(id)), {item});
        if (!first.isValid())
            return false;
        // The sum is formed by the database from the stored value, so additions from two
        // workstations both count. An empty stock counts as 0. Code, name and unit are overwritten
        // with those given now.
        db.exec(QStringLiteral("UPDATE 库存表 SET 现存数量 = COALESCE(现存数量, 0) + ?, 代号 = ?, 品名 = ?, 单位 = ? "
                               "WHERE %1 = ?")
                    .arg(id),
                {quantity, ModTow::PinyinInitials(item), item, unit.trimmed(), first});
        return true;
    };
    // An existing item needs no lock by name, because a single relative update is enough. Only
    // creating a row needs the lock, so that two workstations do not each insert one.
    if (addToFirst())
        return false;
    bool created = false;
    db.transaction(
        [&] {
            // Another workstation may have created the item while this one
            // waited for the name's lock: add to that row then.
            if (addToFirst())
                return;
            db.insert(StockTable, {{QStringLiteral("代号"), ModTow::PinyinInitials(item)},
                                   {QStringLiteral("品名"), item},
                                   {QStringLiteral("现存数量"), quantity},
                                   {QStringLiteral("单位"), unit.trimmed()},
                                   {QStringLiteral("主管"), supervisor.trimmed()},
                                   {QStringLiteral("备注"), remark.trimmed()}});
            created = true;
        },
        QStringLiteral("stock:") + item);
    return created;
}

}  // namespace production

using namespace production;

// ---------------------------------------------------------------- checks

std::optional<DetailField> ProductionStore::firstMissing(const DetailEntry& e)
{
    // A box of blanks counts as empty.
    if (e.household.trimmed().isEmpty())
        return DetailField::Household;
    if (e.quantity.trimmed().isEmpty())
        return DetailField::Quantity;
    // An entry taken from stock gets past this test without a price; one handed to a household
    // does not.
    if (e.price.trimmed().isEmpty() && !e.stockMode())
        return DetailField::Price;
    if (e.factor.trimmed().isEmpty())
        return DetailField::Factor;
    // A number beyond the largest amount, a text that is no number ("0x10",
    // "abc") or a number below 0 counts as not given: it would store 0, an
    // amount no voucher can carry, or pass the limit and create stock.
    const auto usable = [](const QString& text) {
        const std::optional<double> v = num::typedNumber(text);
        return v && *v >= 0;
    };
    // The order here decides which field is reported when several are unusable, and it follows the
    // order of the tests for empty boxes above.
    const std::pair<const QString*, DetailField> numbers[] = {{&e.quantity, DetailField::Quantity},
                                                              {&e.price, DetailField::Price},
                                                              {&e.factor, DetailField::Factor},
                                                              {&e.commission, DetailField::Commission}};
    for (const auto& [text, field] : numbers)
        if (!usable(*text))
            return field;
    // Two numbers that are each in range can still multiply to one that is not, so the product is
    // tested by itself and the factor is named as the field to correct.
    const double quantity = num::val(e.quantity.trimmed());
    if (const auto total = num::product(quantity, num::val(e.factor.trimmed())); !total || !num::inRange(*total))
        return DetailField::Factor;
    // The amount a voucher books for the entry: (单价 + 提成) × quantity.
    const double price = num::val(e.price.trimmed()) + num::val(e.commission.trimmed());
    // A typed commission is named as the cause, otherwise the price. With quantity 100, price 2
    // and commission 0.5 the amount tested is 250.
    if (!num::amount(quantity, price))
        return e.commission.trimmed().isEmpty() ? DetailField::Price : DetailField::Commission;
    return std::nullopt;
}

QString ProductionStore::missingMessage(DetailField field)
{
    switch (field) {
    case DetailField::Household: return QStringLiteral("请录入加工户！");
    case DetailField::Quantity: return QStringLiteral("请录入数量！");
    case DetailField::Price: return QStringLiteral("请录入单价！");
    case DetailField::Factor: return QStringLiteral("请录入单位换算值！");
    // Commission has no "please enter" text, because firstMissing reports it only for an unusable
    // number or an amount that is too large, not in its tests for empty boxes.
    case DetailField::Commission: return num::outOfRangeMessage();
    }
    return {};
}

// Finds the earliest entry of the same household for this order, item and step. Its quantity alone
// goes into the question, not the sum of all repeats.
std::optional<QVariantMap> ProductionStore::firstRepeat(const DetailEntry& e) const
{
    const QVariantMap row = db_.firstRow(
        db_.firstRowOnly(QStringLiteral("SELECT 加工数量, 单位 FROM 生产明细账 WHERE 单号 = ? AND 货号 = ? "
                                        "AND TRIM(加工户) = ? AND 生产流程 = ? ORDER BY id")),
        {e.orderNo.trimmed(), e.itemNo.trimmed(), e.household.trimmed(), e.step});
    if (row.isEmpty())
        return std::nullopt;
    return row;
}

QString ProductionStore::repeatQuestion(const DetailEntry& e, const QVariantMap& first)
{
    return QStringLiteral("加工户：") + e.household.trimmed() + e.itemNo.trimmed() + QStringLiteral("已经加工了") +
           num::show(first.value(QStringLiteral("加工数量")).toDouble()) +
           first.value(QStringLiteral("单位")).toString().trimmed() + QStringLiteral("，还需要再领加工吗？");
}

// ---------------------------------------------------------------- limit

ProductionStore::StepSum ProductionStore::stepSum(const QString& orderNo, const QString& itemNo,
                                                  const QString& step) const
{
    // Every stored entry of the step counts, whatever order quantity it was
    // stored under; an empty total counts 0.
    QSqlQuery q = db_.query(QStringLiteral("SELECT COUNT(*), SUM(COALESCE(换算合计, 0)) FROM 生产明细账 "
                                           "WHERE 单号 = ? AND 货号 = ? AND 生产流程 = ?"),
                            {orderNo.trimmed(), itemNo.trimmed(), step});
    StepSum s;
    if (q.next()) {
        s.entries = q.value(0).toInt();
        s.total = q.value(1).toDouble();
    }
    return s;
}

// Tests without a lock and writes nothing, so the answer can be out of date by the time the entry
// is stored. store therefore repeats the test under the order line's lock. The message names the
// stored sum only if the step already has entries.
std::optional<QString> ProductionStore::limitRefusal(const QString& orderNo, const QString& itemNo,
                                                     const QString& step, double orderQuantity,
                                                     const QString& orderUnit, double total) const
{
    if (!limitApplies(step, orderUnit))
        return std::nullopt;
    const StepSum s = stepSum(orderNo, itemNo, step);
    if (withinLimit(s.total, total, orderQuantity))
        return std::nullopt;
    return s.entries == 0 ? firstLimitMessage(step) : secondLimitMessage(step, s.total);
}

// ---------------------------------------------------------------- remembered values

std::optional<QVariantMap> ProductionStore::stepDefault(const QString& itemNo, const QString& step) const
{
    // store adds a row here only when the item and step have none, so this gives back what their
    // first entry used. Should there be several, the lowest id decides.
    const QVariantMap row = db_.firstRow(
        db_.firstRowOnly(QStringLiteral("SELECT 生产单位, 单位换算, 生产单价 FROM 日常生产信息2 "
                                        "WHERE 货号 = ? AND 生产流程 = ? ORDER BY id")),
        {itemNo.trimmed(), step});
    if (row.isEmpty())
        return std::nullopt;
    return row;
}

std::optional<QVariantMap> ProductionStore::unitDefault(const QString& itemNo, const QString& unit) const
{
    // Defaults are remembered per item number: without one there is none to
    // find (and no index to find it by).
    if (itemNo.trimmed().isEmpty())
        return std::nullopt;
    // The step plays no part here: if several steps of an item share the unit, the row with the
    // lowest id supplies factor and price.
    const QVariantMap row = db_.firstRow(
        db_.firstRowOnly(QStringLiteral("SELECT 生产单位, 单位换算, 生产单价 FROM 日常生产信息2 "
                                        "WHERE 货号 = ? AND TRIM(生产单位) = ? ORDER BY id")),
        {itemNo.trimmed(), unit.trimmed()});
    if (row.isEmpty())
        return std::nullopt;
    return row;
}

// A missing row, an empty column and a text of blanks all come back as an empty text; store then
// leaves the column out.
QString ProductionStore::innerPacking(const QString& itemNo) const
{
    return db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT 内包装 FROM 包装明细 WHERE 货号 = ? ORDER BY id")),
                      {itemNo.trimmed()})
        .toString()
        .trimmed();
}

// ---------------------------------------------------------------- store

ProductionStore::Result ProductionStore::store(const DetailEntry& e) const
{
    // The same trimmed texts go into the lock name, the queries and the rows, so blanks typed
    // around a number do not hide the entries already stored.
    const QString orderNo = e.orderNo.trimmed();
    const QString item = e.itemNo.trimmed();
    const QString household = e.household.trimmed();
    const QString unit = e.unit.trimmed();
    const QString remark = e.remark.trimmed();
    // These are read before the check, but nothing is written from them until firstMissing has
    // accepted the same texts.
    const double quantity = num::val(e.quantity);
    const double price = num::val(e.price);
    const double commission = num::val(e.commission);
    const double factor = num::val(e.factor);
    // Tested and stored with the final values, whatever was typed in between.
    const double total = conversionTotal(e.quantity, e.factor);

    Result r;
    if (const auto refused = firstMissing(e)) {
        r.outcome = Outcome::Invalid;
        r.message = missingMessage(*refused);
        return r;
    }
    // An early answer for an unknown item, before any lock is taken. Whether the quantity suffices
    // is left to takeStock inside the transaction, since another workstation may draw on the stock
    // in between.
    if (e.stockMode() && stockRow(db_, e.stockItem).isEmpty()) {
        r.outcome = Outcome::NoStockItem;
        r.message = QStringLiteral("在库存中找不到对应的产品信息！");
        return r;
    }
    try {
        // The lock of the order line spans both the sum and the insert. Without it two
        // workstations each storing 600 for an order of 1000 would both read a sum of 0 and pass,
        // giving 1200; with it the second reads 600 and is refused.
        db_.transaction(
            [&] {
                if (limitApplies(e.step, e.orderUnit)) {
                    const StepSum s = stepSum(orderNo, item, e.step);
                    if (!withinLimit(s.total, total, e.orderQuantity)) {
                        r.outcome = Outcome::LimitRefused;
                        r.message = s.entries == 0 ? firstLimitMessage(e.step) : secondLimitMessage(e.step, s.total);
                        throw Refused{};
                    }
                }

                // This has to come before the defaults are stored, because their 单位 is read back
                // from the household's row.
                rememberHousehold(db_, {{QStringLiteral("加工户"), household},
                                        {QStringLiteral("货号"), item},
                                        {QStringLiteral("单位"), unit},
                                        {QStringLiteral("单价"), price},
                                        {QStringLiteral("提成"), commission},
                                        {QStringLiteral("备注"), remark}});
                written(HouseholdTable);

                db_.transaction(
                    [&] {
                        // The first entry of an item and step sets the defaults; later entries
                        // with another factor or price leave them as they are.
                        if (db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT 1 FROM 日常生产信息2 "
                                                                       "WHERE TRIM(货号) = ? AND 生产流程 = ?")),
                                       {item, e.step})
                                .isValid())
                            return;
                        // The unit of the household's remembered row: this
                        // entry's for a household first remembered now.
                        const QVariant memoUnit = db_.scalar(
                            db_.firstRowOnly(
                                QStringLiteral("SELECT 单位 FROM 日常生产信息 WHERE TRIM(加工户) = ? ORDER BY id")),
                            {household});
                        // 单位 and 生产单位 can differ. A household remembered with 只 and an entry of
                        // this step in 打 with factor 12 give 单位 只, 生产单位 打 and 单位换算 12.
                        db_.insert(DefaultTable, {{QStringLiteral("货号"), item},
                                                  {QStringLiteral("单位"), memoUnit.toString().trimmed()},
                                                  {QStringLiteral("生产流程"), e.step},
                                                  {QStringLiteral("生产单位"), unit},
                                                  {QStringLiteral("单位换算"), factor},
                                                  {QStringLiteral("生产单价"), price}});
                    },
                    memoryLock(DefaultTable));
                written(DefaultTable);

                if (e.stockMode()) {
                    // Stock goes down by the processed quantity, not by the converted total: 10 打
                    // with factor 12 take 10 from stock while 120 count towards the limit.
                    if (!takeStock(db_, e.stockItem, quantity)) {
                        r.outcome = Outcome::NotEnoughStock;
                        r.message = QStringLiteral("库存中没有足够的产品可以用于生产！");
                        // The throw also undoes the household and default rows written above. A
                        // plain return would commit them without an entry.
                        throw Refused{};
                    }
                    written(StockTable);
                }

                QVariantMap row{{QStringLiteral("日期"), clock::today()},
                                {QStringLiteral("单号"), orderNo},
                                {QStringLiteral("货号"), item},
                                {QStringLiteral("订单数量"), e.orderQuantity},
                                {QStringLiteral("加工户"), household},
                                {QStringLiteral("加工数量"), quantity},
                                {QStringLiteral("单位"), unit},
                                {QStringLiteral("单价"), price},
                                {QStringLiteral("提成"), commission},
                                {QStringLiteral("生产流程"), e.step},
                                {QStringLiteral("备注"), remark},
                                {QStringLiteral("换算合计"), total}};
                // The packing is copied into the entry, so a later change to the item's packing
                // does not alter it.
                const QString inner = innerPacking(item);
                if (!inner.isEmpty())
                    row.insert(QStringLiteral("内包装"), inner);
                r.id = db_.insert(DetailTable, row);
                written(DetailTable);
            },
            limitLock(orderNo, item));
    } catch (const Refused&) {
        // The outcome and message were set before the throw, and r.id is still unset because the
        // entry is inserted last.
        return r;
    }
    return r;
}

// ---------------------------------------------------------------- processing details

QString ProductionStore::summaryText(const Summary& s)
{
    if (!s.any)
        return QStringLiteral("查无相关信息！");
    // What remains is not cut off at 0: with an order of 1000 and 1020 done the text shows -20,
    // which the 5 % allowance makes possible.
    const double q = s.orderQuantity;
    const QChar lf(10);
    return QStringLiteral("订单总数") + num::show(q) + QStringLiteral("，其中：") + lf +
           QStringLiteral("     加工已完成") + num::show(s.done[0]) + QStringLiteral("，剩余") + num::show(q - s.done[0]) +
           QStringLiteral("；") + lf + QStringLiteral("     打包装已完成 ") + num::show(s.done[1]) +
           QStringLiteral("，剩余 ") + num::show(q - s.done[1]) + QStringLiteral("；") + lf +
           QStringLiteral("     其它流程 ") + num::show(s.done[2]) + QStringLiteral("，剩余 ") +
           num::show(q - s.done[2]) + QStringLiteral("。");
}

// Changes one column of one entry and judges the row as it then stands. Writing first lets the
// tests read the new value together with the untouched columns, and a refusal rolls the write
// back. Invalid, Stale and LimitRefused come back as results, while a column that may not be
// edited throws. message may be null and is not filled for Stale.
ProductionStore::EditResult ProductionStore::editDetail(const QVariant& id, const QString& column,
                                                        const QVariant& typed, QString* message,
                                                        bool unreviewedOnly) const
{
    const schema::Column* c = schema::findTable(DetailTable)->column(column);
    // Only names the schema knows get past here, and the UPDATE below uses the schema's spelling,
    // so the caller's text does not enter the SQL.
    if (!c || protectedColumn(c->name))
        throw DbError(QStringLiteral("此列不能修改：") + column);
    // A number beyond the largest amount, a text that is no number or a
    // number below 0 is never written (typed text is read here by the
    // column's rule, so that 1e400 or "abc" is not taken for 0).
    QVariant value;
    try {
        value = rules::storable(*c, typed);
    } catch (const DbError& e) {
        // Only input refused by the column's rule becomes a result the window can show; other
        // database errors go on to the caller.
        if (e.code() != RefusedInputCode)
            throw;
        if (message)
            *message = rules::message(*c);
        return EditResult::Invalid;
    }
    // Read before any lock is held, because the order and item numbers are needed to name the
    // locks.
    const QVariantMap before = db_.firstRow(
        QStringLiteral("SELECT 单号, 货号, 生产流程, 订单数量 FROM 生产明细账 WHERE id = ?"), {id});
    if (before.isEmpty())
        return EditResult::Stale;
    const auto text = [](const QVariantMap& row, const char* name) {
        return row.value(QString::fromUtf8(name)).toString().trimmed();
    };
    // What the limit counts, which limit the entry counts under, and the limit itself.
    static const QStringList limitColumns = {QStringLiteral("换算合计"), QStringLiteral("生产流程"), QStringLiteral("单号"),
                                             QStringLiteral("货号"), QStringLiteral("订单数量")};
    // Editing another column, a remark for instance, cannot change the sum or the limit, so it
    // takes no lock and skips the limit test.
    const bool limited = limitColumns.contains(c->name);
    // The order line before and after the edit: both are locked (in one
    // order on every workstation), as a store of either one would.
    QStringList locks{limitLock(text(before, "单号"), text(before, "货号"))};
    if (c->name == QStringLiteral("单号"))
        locks << limitLock(value.toString(), text(before, "货号"));
    else if (c->name == QStringLiteral("货号"))
        locks << limitLock(text(before, "单号"), value.toString());
    // Typing the same number again would name one lock twice.
    locks.removeDuplicates();
    // Two edits that move entries between the same two order lines in opposite directions would
    // otherwise each hold one lock and wait for the other.
    locks.sort();
    if (!limited)
        locks.clear();
    EditResult result = EditResult::Written;
    const auto edit = [&] {
        // An entry issued on a voucher has its payable booked: never changed here.
        if (db_.exec(QStringLiteral("UPDATE 生产明细账 SET %1 = ? WHERE id = ? AND 是否开单 = 0%2")
                         .arg(db_.id(c->name), unreviewedOnly ? QStringLiteral(" AND CK = 0") : QString()),
                     {value, id}) == 0) {
            // No row changed means the entry has been deleted or put on a voucher meanwhile or,
            // with unreviewedOnly, that its CK is no longer 0.
            result = EditResult::Stale;
            throw Refused{};
        }
        // The amount a voucher would book for the corrected entry, and what
        // the limit counts, must stay within the largest amount.
        static const QStringList moneyColumns = {QStringLiteral("加工数量"), QStringLiteral("单价"),
                                                 QStringLiteral("提成"), QStringLiteral("换算合计")};
        // Read back inside the transaction, so the new value is combined with the stored ones: a
        // new price is tested with the stored quantity and commission. For other columns the map
        // stays empty and the test is skipped.
        const QVariantMap money = !moneyColumns.contains(c->name) ? QVariantMap{} : db_.firstRow( 
            QStringLiteral("SELECT 加工数量, 单价, 提成, 换算合计 FROM 生产明细账 WHERE id = ?"), {id});
        const auto number = [&](const char* name) { return money.value(QString::fromUtf8(name)).toDouble(); };
        if (!money.isEmpty() &&
            (!num::amount(number("加工数量"), number("单价") + number("提成")) || !num::inRange(number("换算合计")))) {
            result = EditResult::Invalid;
            if (message)
                *message = num::outOfRangeMessage();
            throw Refused{};
        }
        if (!limited)
            return;
        // The step the entry counts under now, with its stored sum.
        const QVariantMap after = db_.firstRow(
            QStringLiteral("SELECT 单号, 货号, 生产流程, 订单数量, 换算合计 FROM 生产明细账 WHERE id = ?"), {id});
        const QString orderNo = text(after, "单号"), item = text(after, "货号"), step = text(after, "生产流程");
        // The unit comes from the ledger line, because the unit stored in an entry is its own and
        // may differ from the order's.
        const QString orderUnit =
            db_.scalar(db_.firstRowOnly(QStringLiteral("SELECT 单位 FROM 生产总账 WHERE 单号 = ? AND 货号 = ? ORDER BY id")),
                       {orderNo, item})
                .toString();
        if (!limitApplies(step, orderUnit))
            return;
        const StepSum sum = stepSum(orderNo, item, step);
        // The entries of the step may carry different order quantities once
        // one is corrected: the smallest holds, so that no correction of one
        // entry's 订单数量 opens room beyond 105 % of what the others say.
        const double orderQuantity =
            db_.scalar(QStringLiteral("SELECT MIN(订单数量) FROM 生产明细账 WHERE 单号 = ? AND 货号 = ? AND 生产流程 = ?"),
                       {orderNo, item, step})
                .toDouble();
        // The sum already contains the edited entry, so 0 is passed as the addition. Entries of
        // 600 and 500 stored with order quantities 1000 and 1200 are measured against 1000: 1100
        // is above 1050 and is refused.
        if (!withinLimit(sum.total, 0, orderQuantity)) {
            result = EditResult::LimitRefused;
            // The message names what the other entries amount to, so the edited one is taken out
            // again: 1100 less its 500 gives 600.
            if (message)
                *message = secondLimitMessage(step, sum.total - after.value(QStringLiteral("换算合计")).toDouble());
            throw Refused{};
        }
    };
    try {
        // Nested transactions, each taking one more lock, hold them all to the end.
        std::function<void(int)> underLocks = [&](int i) {
            // With two locks the first call opens a transaction under the first one and calls
            // itself, and the second call runs the edit under the other. With an empty list
            // value(0) gives an empty name, and the edit runs in a single transaction. The edit
            // must stay innermost so that both locks are held while it tests and writes.
            if (i + 1 >= locks.size()) {
                db_.transaction(edit, locks.value(i));
                return;
            }
            db_.transaction([&] { underLocks(i + 1); }, locks.value(i));
        };
        underLocks(0);
    } catch (const Refused&) {
    }
    // Starts as Written and is changed only just before a Refused is thrown, so it matches what
    // the database holds after a commit or a rollback.
    return result;
}

}  // namespace cc

/*
 * Checks a typed stock production order, stores it and deletes it again while it is not yet
 * issued. A store runs the check first and then writes three things in a fixed order: the order
 * line, the quantity added to stock, and the remembered household. The stock and household steps
 * are shared with the production ledger and rely on a transaction opened by their caller. Deleting
 * removes the order line alone and leaves the stock and household rows as they are.
 */
#include "production/StockOrderStore.h"

#include "core/Clock.h"
#include "core/ColumnRules.h"
#include "core/DocumentNumbers.h"
#include "core/Numbers.h"
#include "production/ProductionStore.h"

namespace cc {

namespace {
const QString LineTable = QStringLiteral("库存生产单");
}

// Empty boxes are looked for before any number is judged, so a blank supervisor is reported ahead
// of a price of "abc". An amount that is too large is blamed on the commission when one was typed,
// otherwise on the price.
std::optional<StockField> StockOrderStore::firstMissing(const StockOrderEntry& e)
{
    // The array order decides which box is named when several are empty. Commission is absent
    // because it may be left blank.
    const std::pair<const QString*, StockField> order[] = {
        {&e.name, StockField::Name},   {&e.household, StockField::Household}, {&e.quantity, StockField::Quantity},
        {&e.unit, StockField::Unit},   {&e.price, StockField::Price},         {&e.supervisor, StockField::Supervisor}};
    for (const auto& [text, field] : order)
        if (text->trimmed().isEmpty())
            return field;
    // A number beyond the largest amount, a price or commission that is no
    // number ("0x10", "abc") or a number below 0 counts as not given: it
    // would store an amount no voucher can carry, a price of 0, or a line
    // that takes from stock instead of adding. A quantity without a number
    // ("abc") adds 0 to the stock.
    const std::pair<const QString*, StockField> numbers[] = {
        {&e.quantity, StockField::Quantity}, {&e.price, StockField::Price}, {&e.commission, StockField::Commission}};
    const QString columns[] = {QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("提成")};
    // columns and numbers are paired by index, so a change to one array needs the same change in
    // the other and in the bound of 3.
    for (int i = 0; i < 3; ++i)
        if (!rules::typed(rules::column(QStringLiteral("库存生产单"), columns[i]), *numbers[i].first))
            return numbers[i].second;
    // The amount a voucher books for the line: (单价 + 提成) × 数量.
    if (!num::amount(num::val(e.quantity.trimmed()), num::val(e.price.trimmed()) + num::val(e.commission.trimmed())))
        return e.commission.trimmed().isEmpty() ? StockField::Price : StockField::Commission;
    return std::nullopt;
}

QString StockOrderStore::missingMessage(StockField field)
{
    switch (field) {
    case StockField::Name: return QStringLiteral("请输入品名！");
    case StockField::Household: return QStringLiteral("请输入加工户！");
    case StockField::Quantity: return QStringLiteral("请输入数量~！");
    case StockField::Unit: return QStringLiteral("请输入单位！");
    case StockField::Price: return QStringLiteral("请输入单价！");
    case StockField::Supervisor: return QStringLiteral("请输入主管姓名！");
    // A blank commission is accepted, so this field is refused for its value or the resulting
    // amount, hence a range message instead of a request to type something.
    case StockField::Commission: return num::outOfRangeMessage();
    }
    return {};
}

QString StockOrderStore::draw() const { return DocumentNumbers::next(db_, numbering::stockOrder()); }

// Throws DbError with RefusedInputCode before anything is written when the check refuses the
// entry.
StockOrderStore::Stored StockOrderStore::store(const QString& wantedNumber, const StockOrderEntry& e,
                                               bool numberConfirmed) const
{
    if (const auto refused = firstMissing(e))
        throw DbError(missingMessage(*refused), RefusedInputCode);
    Stored out;
    // The trimmed name goes into the order line, the stock row and the household's 货号, so all
    // three agree.
    const QString name = e.name.trimmed();
    const double quantity = num::val(e.quantity);
    // The number is a parameter because the one finally used may differ from the one wanted.
    // Results are assigned to out, so a repeated run would overwrite them.
    const auto write = [&](const QString& number) {
        out.id = db_.insert(LineTable, {{QStringLiteral("单号"), number},
                                        {QStringLiteral("日期"), clock::today()},
                                        {QStringLiteral("品名"), name},
                                        {QStringLiteral("加工户"), e.household.trimmed()},
                                        {QStringLiteral("数量"), quantity},
                                        {QStringLiteral("单位"), e.unit.trimmed()},
                                        {QStringLiteral("单价"), num::val(e.price)},
                                        {QStringLiteral("提成"), num::val(e.commission)},
                                        {QStringLiteral("主管"), e.supervisor.trimmed()},
                                        {QStringLiteral("备注"), e.remark.trimmed()}});
        written(LineTable);
        out.itemCreated = production::addStock(db_, name, quantity, e.unit, e.supervisor, e.remark);
        written(QStringLiteral("库存表"));
        out.householdAdded = production::rememberHousehold(db_, {{QStringLiteral("加工户"), e.household},
                                                                 {QStringLiteral("货号"), name},
                                                                 {QStringLiteral("单位"), e.unit},
                                                                 {QStringLiteral("单价"), num::val(e.price)},
                                                                 {QStringLiteral("提成"), num::val(e.commission)},
                                                                 {QStringLiteral("主管"), e.supervisor},
                                                                 {QStringLiteral("备注"), e.remark}});
        written(QStringLiteral("日常生产信息"));
    };
    // A confirmed number is used exactly as given, apart from trimming. Otherwise the numbering
    // decides, and callers must read the number from the result.
    if (numberConfirmed) {
        out.number = wantedNumber.trimmed();
        db_.transaction([&] { write(out.number); });
    } else {
        out.number = DocumentNumbers::store(db_, numbering::stockOrder(), wantedNumber, write);
    }
    return out;
}

// The test for an issued order sits inside the DELETE, so an order issued since the list was
// loaded is kept. A null 是否开单 counts as not issued.
StockOrderStore::Removal StockOrderStore::remove(const QVariant& id) const
{
    Removal r = Removal::Deleted;
    db_.transaction([&] {
        if (db_.exec(QStringLiteral("DELETE FROM 库存生产单 WHERE id = ? AND COALESCE(是否开单, 0) = 0"), {id}) > 0)
            return;
        // No row was deleted, so a row that still exists must be issued, and a missing one was
        // already removed elsewhere.
        r = db_.scalar(QStringLiteral("SELECT 1 FROM 库存生产单 WHERE id = ?"), {id}).isValid() ? Removal::Issued
                                                                                              : Removal::Gone;
    });
    return r;
}

}  // namespace cc

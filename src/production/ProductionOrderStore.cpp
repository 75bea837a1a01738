/*
 * Reads and writes the lines of 生产单, along with the packaging and staff values offered while a
 * line is typed. Numbers come from DayNumbers under one rule, numbering::productionOrder(), which
 * newNumber, exists and add share. add checks the typed amounts first, then confirms the number
 * and inserts the line in one transaction. The lookups change nothing and answer with empty values
 * when they find nothing.
 */
#include "production/ProductionOrderStore.h"

#include "core/ColumnRules.h"
#include "core/ListQuery.h"
#include "core/Numbers.h"

namespace cc {

namespace {
const QString OrderTable = QStringLiteral("生产单");

// A blank text leaves its column out of the insert altogether, so the table's own default applies
// instead of an empty string.
void putTrimmed(QVariantMap& row, const QString& column, const QString& text)
{
    if (!text.trimmed().isEmpty())
        row.insert(column, text.trimmed());
}
}  // namespace

QString ProductionOrderStore::newNumber(const QDate& date) const
{
    return DayNumbers::firstFree(db_, numbering::productionOrder(), date);
}

bool ProductionOrderStore::exists(const QString& number) const
{
    return DayNumbers::isTaken(db_, numbering::productionOrder(), number);
}

ProductionOrderStore::Packing ProductionOrderStore::packing(const QString& item) const
{
    Packing p;
    const QList<QVariantMap> rows = db_.rows(
        QStringLiteral("SELECT 单位, 包装率, 负责人1, 负责人2, 负责人3 FROM 包装明细 WHERE 货号 = ? ORDER BY id"), {item});
    // Five matching rows also count as 2; the values below come from the row with the lowest id.
    p.rows = int(qMin<qsizetype>(rows.size(), 2));
    if (rows.isEmpty())
        return p;
    const QVariantMap& r = rows.first();
    p.unit = r.value(QStringLiteral("单位")).toString();
    // An empty column gives an empty text and a stored 0 gives "0"; cartonsText shows no cartons
    // for either.
    p.rate = r.value(QStringLiteral("包装率")).isNull() ? QString() : r.value(QStringLiteral("包装率")).toString();
    p.staff1 = r.value(QStringLiteral("负责人1")).toString();
    p.staff2 = r.value(QStringLiteral("负责人2")).toString();
    p.staff3 = r.value(QStringLiteral("负责人3")).toString();
    return p;
}

// A quantity of 90 at a rate of 12 gives 7.5 cartons. The test for 0 comes first because it is the
// divisor.
QString ProductionOrderStore::cartonsText(const QString& quantity, const QString& rate)
{
    const double r = num::val(rate);
    if (r == 0)
        return {};
    return num::show(num::val(quantity) / r);
}

QString ProductionOrderStore::staffName(const QString& initials) const
{
    if (initials.isEmpty())
        return {};
    QVariantList params;
    const QList<QVariantMap> rows = db_.rows(staffNameStatement(db_, initials, params), params);
    return rows.size() == 1 ? rows.first().value(QStringLiteral("姓名")).toString() : QString();
}

QString ProductionOrderStore::staffNameStatement(const Db& db, const QString& initials, QVariantList& params)
{
    QVariantList values;
    // values holds the parameters of this condition alone; pageSql hands back in params the list
    // that must be bound with the returned statement.
    const QString cond = db.contains(QStringLiteral("ygb"), QStringLiteral("name"), initials, values);
    // Two rows tell "one" from "several" without reading every match.
    return ListQuery::from(QStringLiteral("ygb"))
        .select({QStringLiteral("姓名")})
        .where(cond, values)
        .orderBy({QStringLiteral("id")})
        .pageSql(db, 0, 2, {}, params);
}

ProductionOrderStore::Added ProductionOrderStore::add(const ProductionOrderLine& line, bool confirmNumber) const
{
    Added out;
    // Numbers the columns' rules refuse are refused before anything is written.
    const double cartons = rules::number(OrderTable, QStringLiteral("件数"), line.cartons.trimmed());
    const double quantity = rules::number(OrderTable, QStringLiteral("数量"), line.quantity.trimmed());
    const DayNumberRule rule = numbering::productionOrder();
    // Confirming and inserting share one transaction, so under the rule's lock two workstations
    // cannot both take the same free number. A line joining an existing order claims no number and
    // passes an empty lock name.
    db_.transaction(
        [&] {
            const QString number =
                confirmNumber ? DayNumbers::confirm(db_, rule, line.number, line.date) : line.number.trimmed();
            // Nothing has been written yet, so returning leaves out with an empty number and no
            // id, which the caller has to test for. A blank number passed without confirmNumber
            // ends here too.
            if (number.isEmpty())
                return;
            QVariantMap row{{QStringLiteral("单号"), number},
                            {QStringLiteral("日期"), line.date},
                            {QStringLiteral("货号"), line.item},
                            {QStringLiteral("件数"), cartons},
                            {QStringLiteral("数量"), quantity},
                            {QStringLiteral("单位"), line.unit.trimmed()}};
            putTrimmed(row, QStringLiteral("合约号"), line.contract);
            putTrimmed(row, QStringLiteral("负责人1"), line.staff1);
            if (line.secondStaffShown)
                putTrimmed(row, QStringLiteral("负责人2"), line.staff2);
            putTrimmed(row, QStringLiteral("备注"), line.remark);
            out.id = db_.insert(OrderTable, row);
            out.number = number;
        },
        confirmNumber ? rule.lockName() : QString());
    return out;
}

}  // namespace cc

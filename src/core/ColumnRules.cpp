/*
 * Checks and converts values for number columns by the rule in their record. Text goes through
 * typed() and numbers straight to allows(); number() and storable() turn a refusal into a DbError
 * carrying the column's message.
 */
#include "core/ColumnRules.h"

#include "core/Db.h"
#include "core/Numbers.h"

#include <cmath>

namespace cc::rules {

bool applies(const schema::Column& column)
{
    return column.type == schema::ColType::Float || column.type == schema::ColType::Integer;
}

QString message(const schema::Column& column)
{
    return column.rule.message.isEmpty() ? num::outOfRangeMessage() : column.rule.message;
}

bool allows(const schema::Column& column, double value)
{
    return num::inRange(value) && (column.rule.negative || value >= 0);
}

std::optional<double> typed(const schema::Column& column, const QString& text)
{
    std::optional<double> v = num::typedNumber(text);
    if (!v && column.rule.junkIsZero) {
        // Text that is no number reads as 0 here; a number too large to
        // hold is still no 0.
        bool fits = true;
        const double read = num::checked(text, &fits);
        if (fits)
            v = read;
    }
    // A 0 read from junk text passes the same range and sign check as a typed number.
    if (!v || !allows(column, *v))
        return std::nullopt;
    return v;
}

double number(const schema::Column& column, const QString& text)
{
    const std::optional<double> v = typed(column, text);
    if (!v)
        throw DbError(message(column), RefusedInputCode);
    return *v;
}

double number(const QString& table, const QString& name, const QString& text)
{
    return number(rules::column(table, name), text);
}

QVariant storable(const schema::Column& column, const QVariant& value)
{
    if (!applies(column) || value.isNull() || !value.isValid())
        return value;
    const auto refuse = [&]() -> QVariant { throw DbError(message(column), RefusedInputCode); };
    std::optional<double> v;
    if (value.typeId() == QMetaType::QString) {
        // Blank text is stored as null here, not as 0.
        if (value.toString().trimmed().isEmpty())
            return QVariant();
        v = typed(column, value.toString());
    } else {
        // A value that is neither text nor convertible to a number is refused, even where the
        // column takes junk text as 0.
        bool isNumber = false;
        const double d = value.toDouble(&isNumber);
        if (isNumber && allows(column, d))
            v = d;
    }
    if (!v)
        return refuse();
    // Rounded after the check, halves away from zero: 2.5 becomes 3, while -0.4 is refused where
    // negatives are not allowed, though it would round to 0.
    if (column.type == schema::ColType::Integer)
        return qlonglong(std::llround(*v));
    return *v;
}

QVariantMap storable(const schema::Table& table, const QVariantMap& values)
{
    // Works on a copy, so a refusal halfway leaves the caller's values as they were.
    QVariantMap out = values;
    for (auto it = out.begin(); it != out.end(); ++it)
        if (const schema::Column* c = table.column(it.key()))
            it.value() = storable(*c, it.value());
    return out;
}

const schema::Column& column(const QString& table, const QString& name)
{
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(name) : nullptr;
    if (!c)
        throw DbError(QStringLiteral("没有这一列：") + table + QLatin1Char('.') + name);
    return *c;
}

}  // namespace cc::rules

#pragma once
// The rule of a number column (schema::NumberRule, declared with the column
// in its table record) applied to what is written into it. Every write by
// row identity (TableWriter: grid cells, bound boxes) and the stores' typed
// numbers take a number through here, so a number the rule refuses is
// refused everywhere with the same message and never written:
// - beyond ±num::MaxAmount, or too large to hold ("1e12", "1e308", "1e400");
// - text that is no number ("abc", "0x10"), unless the column stores it as 0;
// - below 0 where the column holds no negatives ("-5").

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "schema/Schema.h"

namespace cc::rules {

// Whether the column is one a rule applies to (a number column).
bool applies(const schema::Column& column);

// The message a refusal of the column shows: its own, else num::outOfRangeMessage().
QString message(const schema::Column& column);

// The number typed text stands for under the column's rule (an empty text
// is 0), or nothing when the rule refuses it.
std::optional<double> typed(const schema::Column& column, const QString& text);

// typed() for a store that writes the number at once: a text the rule
// refuses throws DbError(message(column), RefusedInputCode).
double number(const schema::Column& column, const QString& text);
// The same by table and column name.
double number(const QString& table, const QString& column, const QString& text);

// Whether a number (computed or typed) keeps to the column's range and sign.
bool allows(const schema::Column& column, double value);

// The value the column stores for what was typed or set: a text by
// typed() (an empty text is no value), a number as it is (a whole-number
// column's rounded). Throws DbError(message(column), RefusedInputCode) when
// the rule refuses it: nothing is written.
QVariant storable(const schema::Column& column, const QVariant& value);

// storable() for every value of a row of the table (values of columns the
// record does not know are left as they are).
QVariantMap storable(const schema::Table& table, const QVariantMap& values);

// The column of the table record (looked up once); throws DbError for a name
// the record does not hold.
const schema::Column& column(const QString& table, const QString& name);

}  // namespace cc::rules

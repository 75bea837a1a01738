#pragma once
// Values as the program shows and reads them: the one place that turns a
// stored value into the text of a box, a grid cell or a printed report, and
// typed text back into the value a column stores. Boxes, grids and reports
// all come here, so a date or an amount reads the same everywhere.

#include <QString>
#include <QVariant>

#include "schema/Schema.h"

namespace cc::values {

// Typed text of a box as the column stores it: numbers by their leading
// number (empty: no value; a text that is no number or lies beyond
// num::MaxAmount stays the text, for the column's rule to refuse), yes/no
// as 0/1 (是/否 too), dates as dates, texts as typed.
QVariant fromText(const QString& text, schema::ColType type);

// Stored value as a box shows it: numbers without trailing zeros, dates as
// yyyy-MM-dd (with the time when it is not midnight), even when the database
// keeps them as text.
QString toText(const QVariant& value, schema::ColType type);

// A grid cell: yes/no columns as 是/否, numbers in the column's display
// format (cc::num::format) when one is set, anything else as a box shows it.
QString cellText(const QVariant& value, schema::ColType type, const QString& format = {});

// A report field in its layout format: "yesno", "map:1=是;0=否", "date:yyyy年M月d日",
// a number format, or none (numbers as computed, dates as dates, binary values as nothing).
QString reportText(const QVariant& value, const QString& format);

// The number a value stands for (texts by their leading number, empty as 0).
double toNumber(const QVariant& value);
// Whether the value is held as a number (not a text that looks like one).
bool isNumeric(const QVariant& value);
// The date and time a value stands for; invalid when it stands for none.
QDateTime toDateTime(const QVariant& value);

}  // namespace cc::values

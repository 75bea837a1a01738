#pragma once
// How the program reads numbers typed into boxes and shows computed ones.

#include <QString>

namespace cc::num {

// The number at the start of a text, leading blanks ignored; 0 when the text
// does not begin with one ("12pcs" is 12, "pcs" is 0, "-1.5e2x" is -150).
double val(const QString& text);

// A computed number as shown: up to 15 significant digits, no trailing zeros,
// no grouping, "." as the decimal point (100 / 12 shows as 8.33333333333333).
QString show(double value);

// A value in a display format of the kind the lists use: an optional literal
// prefix (quoted, or ￥), "#,##0" for grouping, ".00" for the decimals shown.
// Examples: "\"￥\"#,##0.00", "￥#,##0.000", "0", "#,##0.00".
QString format(double value, const QString& pattern);

// The amount format of the lists: "￥"#,##0.00.
inline QString yuan(double value) { return format(value, QStringLiteral("\"￥\"#,##0.00")); }

}  // namespace cc::num

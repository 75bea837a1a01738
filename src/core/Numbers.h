#pragma once
// How the program reads numbers typed into boxes and shows computed ones.

#include <QString>

#include <optional>

namespace cc::num {

// The number at the start of a text, leading blanks ignored; 0 when the text
// does not begin with one ("12pcs" is 12, "pcs" is 0, "-1.5e2x" is -150).
// Never infinite: a number too large to hold ("1e400") reads as 0, and
// checked() tells the caller so.
double val(const QString& text);

// val() that also says whether the number fitted: ok is false for a text
// whose number is too large to hold ("1e400", "-1e999"); the value is 0 then.
double checked(const QString& text, bool* ok);

// True when the text's number fits (an empty text or one without a number fits).
inline bool fits(const QString& text)
{
    bool ok = true;
    checked(text, &ok);
    return ok;
}

// a × b, or nothing when the result is too large to hold (or an operand is
// not a finite number): an amount that overflows is refused, never stored.
std::optional<double> product(double a, double b);
// a ÷ b the same way; nothing also for b = 0.
std::optional<double> quotient(double a, double b);

// The message of a box whose number does not fit.
inline QString outOfRangeMessage() { return QStringLiteral("输入的数值超出范围！"); }

// A computed number as shown: up to 15 significant digits, no trailing zeros,
// no grouping, "." as the decimal point (100 / 12 shows as 8.33333333333333).
// A value that is not finite shows as "0".
QString show(double value);

// A value in a display format of the kind the lists use: an optional literal
// prefix (quoted, or ￥), "#,##0" for grouping, ".00" for the decimals shown.
// Examples: "\"￥\"#,##0.00", "￥#,##0.000", "0", "#,##0.00".
QString format(double value, const QString& pattern);

// The amount format of the lists: "￥"#,##0.00.
inline QString yuan(double value) { return format(value, QStringLiteral("\"￥\"#,##0.00")); }

}  // namespace cc::num

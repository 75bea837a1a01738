#pragma once
// How the program reads numbers typed into boxes and shows computed ones.

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace cc::num {

// The number at the start of a text, leading blanks ignored; 0 when the text
// does not begin with one ("12pcs" is 12, "pcs" is 0, "-1.5e2x" is -150).
// Never infinite: a number too large to hold ("1e400") reads as 0, and
// checked() tells the caller so.
double val(const QString& text);

// val() that also says whether the number fitted: ok is false for a text
// whose number is too large to hold ("1e400", "-1e999") or that names a
// number that is not finite ("nan", "-inf", "Infinity"); the value is 0 then.
double checked(const QString& text, bool* ok);

// True when the text's number fits (an empty text or one without a number fits).
inline bool fits(const QString& text)
{
    bool ok = true;
    checked(text, &ok);
    return ok;
}

// The number a store writes for a typed text: its leading number, or
// nothing when it does not fit (the box's message or outOfRangeMessage()
// is shown and nothing is written).
inline std::optional<double> finite(const QString& text)
{
    bool ok = true;
    const double v = checked(text, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The same for a store that writes the number at once: a text that does
// not fit throws DbError with outOfRangeMessage(), so nothing is written.
double storable(const QString& text);

// The largest amount the program computes from typed numbers, and the
// largest quantity, price or other typed number an amount is computed from:
// one billion (yuan, pieces). Every store that writes money from typed boxes
// (production entries and their corrections, orders, statements, stock
// orders, consignments, purchase lines, packaging rows, payments) refuses a
// number or an amount beyond it with outOfRangeMessage() and writes nothing.
// Exact money (Money below) reaches about ±9.22e12 yuan, so a voucher or a
// receivable adding up thousands of lines at this amount still sums exactly.
inline constexpr double MaxAmount = 1e9;

// Whether a number is finite and within ±MaxAmount.
bool inRange(double value);

// A number typed into a box that money is computed from: its leading number
// as val() reads it ("12pcs" is 12, an empty box 0), or nothing when
// - the number does not fit or lies beyond ±MaxAmount ("1e400", "1e12");
// - the text is no number and would read as 0: no leading number ("abc"),
//   a zero followed by more than blanks ("0x10", "0abc"), or a number too
//   small to hold ("1e-400"). A text reads as 0 only when it is a zero.
// The box's message or outOfRangeMessage() is shown and nothing is written.
std::optional<double> typedNumber(const QString& text);

// a × b, or nothing when the result is too large to hold (or an operand is
// not a finite number): an amount that overflows is refused, never stored.
std::optional<double> product(double a, double b);
// a ÷ b the same way; nothing also for b = 0.
std::optional<double> quotient(double a, double b);

// An amount of quantity × price as it is stored: exact to six decimals
// (3 × 0.1 is 0.3); nothing when an operand or the amount is not finite or
// lies beyond ±MaxAmount.
std::optional<double> amount(double quantity, double price);

// The message of a box whose number does not fit.
inline QString outOfRangeMessage() { return QStringLiteral("输入的数值超出范围！"); }

// A computed number as shown: up to 15 significant digits, no trailing zeros,
// no grouping, "." as the decimal point (100 / 12 shows as 8.33333333333333).
// A value that is not finite shows as "0".
QString show(double value);

// A value in a display format of the kind the lists use: an optional literal
// prefix (quoted, or ￥), "#,##0" for grouping, ".00" for the decimals shown,
// and after them "#" for a decimal shown only when it is not zero.
// Examples: "\"￥\"#,##0.00", "￥#,##0.000", "0", "#,##0.00", "#,##0.00####"
// (1.125 shows as 1.125, 336 as 336.00).
QString format(double value, const QString& pattern);

// The amount format of the lists: "￥"#,##0.00.
inline QString yuan(double value) { return format(value, QStringLiteral("\"￥\"#,##0.00")); }

// Money of vouchers and payments, exact: a 64-bit count of millionths of a
// yuan. Amounts that are added, subtracted and compared (line amounts, voucher
// sums, open amounts, payments) never go through floating point; a stored
// float is taken at the value it shows (15 significant digits), a typed
// amount by the leading-number rule of val(). Results are stored as the
// nearest float and shown with show(). An amount too large to hold throws
// std::overflow_error.
class Money {
public:
    static constexpr int Decimals = 6;
    static constexpr qint64 Scale = 1000000;

    Money() = default;
    static Money fromUnits(qint64 millionths) { Money m; m.units_ = millionths; return m; }
    // A stored float at its shown value: 39923.84 is exactly 39923.84.
    static Money fromStored(double value);
    // A stored value of any kind (NULL and text without a number are 0).
    static Money fromValue(const QVariant& value);
    // Typed text by the leading-number rule ("12428.59元" is 12428.59); a
    // text whose number does not fit ("1e400", "nan") throws std::overflow_error.
    static Money fromTyped(const QString& text);
    // A decimal text exactly ("-12.5", "1E-20"); rounded half away from zero
    // to six decimals. ok (when given) is false for a text that is no number.
    static Money fromText(const QString& text, bool* ok = nullptr);

    qint64 units() const { return units_; }
    bool isZero() const { return units_ == 0; }
    // Whether the amount is whole fen (at most two decimals): what can be
    // paid, received and typed back.
    bool isWholeFen() const { return units_ % (Scale / 100) == 0; }
    // The nearest float (what is stored).
    double toDouble() const;
    // The exact decimal text without trailing zeros ("12428.59", "0", "-0.5").
    QString text() const;
    // As sums are shown: num::show of the stored value.
    QString show() const;

    Money operator+(Money o) const;
    Money operator-(Money o) const;
    // The product rounded half away from zero to six decimals (amounts of
    // three-decimal prices and quantities come out exact).
    Money operator*(Money o) const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    auto operator<=>(const Money&) const = default;

private:
    qint64 units_ = 0;
};

// An amount in a display format as format() above, exactly: 1.125 in
// "\"￥\"#,##0.00####" is "￥1.125", 39923.84 is "￥39,923.84".
QString format(Money amount, const QString& pattern);

// An amount in capital numerals as vouchers print it: "壹万贰仟叁佰肆拾伍元陆角柒分",
// "伍拾元整", "零元整"; exactly, as the figures state it: below the fen in
// 厘, 毫, 丝 and 忽 ("柒元壹角贰分肆厘" for 7.124); a negative one starting with "负".
QString capitalYuan(Money amount);

}  // namespace cc::num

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
// Exact money (Money below) reaches ±1e24 yuan, so a voucher, a receivable
// or a statistics run adding up any number of amounts this large still sums
// exactly.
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

// Booked money is whole fen. Every amount the program books is either a
// line amount computed here, or a sum of such amounts (a voucher's payable,
// a receivable, a payment, a cash row), so this is the one place the rule
// lives:
// - a line's amount (order, production entry and its corrections, purchase,
//   stock production, statement, consignment line) is quantity × price
//   computed exactly and rounded half up (四舍五入, halves away from zero)
//   to the fen, once, when it is computed: 1 × 0.005 is 0.01, 1 × 0.0049 is
//   0, 3 × 0.333 is 1.00, 1 × 1.005 is 1.01;
// - the unit price and the quantity keep what was typed, up to six decimals;
// - sums are added exactly (Money) and so stay whole fen.
// nothing when an operand or the amount is not finite or lies beyond
// ±MaxAmount.
std::optional<double> amount(double quantity, double price);

// The amount box of a line as it shows quantity × price: the amount as
// booked (amount()), or, beyond what can be booked, the plain product (the
// store refuses it).
QString shownAmount(double quantity, double price);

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

// The exact count behind Money: 128 bits, so that the sums of any number of
// rows (the cash statistics over a journal of rows at MaxAmount) never
// overflow.
using Wide = __int128;

// Money of vouchers and payments, exact: a count of millionths of a yuan.
// Amounts that are added, subtracted and compared (line amounts, voucher
// sums, open amounts, payments, statistics) never go through floating point;
// a stored float is taken at the value it shows (15 significant digits), a
// typed amount by the leading-number rule of val(). Results are stored as
// the nearest float and shown with show(). An amount beyond ±1e24 yuan
// throws std::overflow_error.
class Money {
public:
    static constexpr int Decimals = 6;
    static constexpr qint64 Scale = 1000000;
    static constexpr qint64 FenUnits = Scale / 100;

    Money() = default;
    static Money fromUnits(Wide millionths);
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

    Wide units() const { return units_; }
    bool isZero() const { return units_ == 0; }
    // Whether the amount is whole fen (at most two decimals): what can be
    // paid, received and typed back.
    bool isWholeFen() const { return units_ % FenUnits == 0; }
    // The amount rounded half up (四舍五入, halves away from zero) to the fen:
    // how a line's amount is booked (see amount() above).
    Money toFen() const;
    // The whole number of fen of an amount that is whole fen.
    Wide fen() const { return units_ / FenUnits; }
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
    Wide units_ = 0;
};

// Whether an amount lies within ±MaxAmount.
bool inRange(const Money& amount);

// An amount in a display format as format() above, exactly: 1.125 in
// "\"￥\"#,##0.00####" is "￥1.125", 39923.84 is "￥39,923.84".
QString format(Money amount, const QString& pattern);

// An amount in capital numerals as vouchers and cheques write it, by the
// People's Bank's rules: to the fen (an amount with more decimals is taken
// rounded half up to the fen first); 整 after 元 or 角 when nothing smaller
// follows, never after 分; a run of zeros inside the figures as one 零, 零
// after 元 when the yuan end in 0 and 角 follows, or when 角 is 0 and 分
// follows; groups of four digits under 万 and 亿 (壹万贰仟叁佰肆拾伍亿元整
// for 1,234,500,000,000); 负 before a negative amount. Examples:
// "壹仟肆佰零玖元伍角整" (1409.50), "陆仟零柒元壹角肆分" (6007.14),
// "壹拾万柒仟元零伍角叁分" (107000.53), "叁佰贰拾伍元零肆分" (325.04),
// "零元整" (0).
QString capitalYuan(Money amount);

}  // namespace cc::num

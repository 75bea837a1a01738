#include "core/Numbers.h"

#include "core/Db.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace cc::num {

double val(const QString& text)
{
    bool ok = true;
    return checked(text, &ok);
}

std::optional<double> product(double a, double b)
{
    const double r = a * b;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(r))
        return std::nullopt;
    return r;
}

std::optional<double> quotient(double a, double b)
{
    if (b == 0.0 || !std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    const double r = a / b;
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

double storable(const QString& text)
{
    const std::optional<double> v = finite(text);
    if (!v)
        throw DbError(outOfRangeMessage(), RefusedInputCode);
    return *v;
}

bool inRange(double value) { return std::isfinite(value) && std::fabs(value) <= MaxAmount; }

std::optional<double> amount(double quantity, double price)
{
    const std::optional<double> p = product(quantity, price);
    if (!p || !inRange(quantity) || !inRange(price) || !inRange(*p))
        return std::nullopt;
    const double booked = (Money::fromStored(quantity) * Money::fromStored(price)).toFen().toDouble();
    return inRange(booked) ? std::optional<double>(booked) : std::nullopt;
}

QString shownAmount(double quantity, double price)
{
    if (const std::optional<double> booked = amount(quantity, price))
        return show(*booked);
    return show(quantity * price);
}

std::optional<double> typedNumber(const QString& text)
{
    bool ok = true;
    const double v = checked(text, &ok);
    if (!ok || !inRange(v))
        return std::nullopt;
    if (v != 0.0)
        return v;
    // Read as 0: only a written zero (or an empty box) is one.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    static const QRegularExpression zero(QStringLiteral("^[+-]?(0+\\.?0*|\\.0+)([eE][+-]?[0-9]+)?$"));
    if (zero.match(t).hasMatch())
        return 0.0;
    return std::nullopt;
}

double checked(const QString& text, bool* ok)
{
    *ok = true;
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    // A word for a number that is not finite is no amount to store.
    {
        int w = i;
        if (w < n && (text[w] == QLatin1Char('-') || text[w] == QLatin1Char('+')))
            ++w;
        const QStringView rest = QStringView(text).mid(w);
        if (rest.startsWith(QLatin1String("nan"), Qt::CaseInsensitive) ||
            rest.startsWith(QLatin1String("inf"), Qt::CaseInsensitive)) {
            *ok = false;
            return 0.0;
        }
    }
    QString digits;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += text[i++];
    bool any = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i + 1 < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exp += text[j++];
        bool expDigits = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits)
            digits += exp;
    }
    const double v = digits.toDouble();
    if (!std::isfinite(v)) {
        *ok = false;
        return 0.0;
    }
    return v;
}

QString show(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    // Exponent form as the program always showed it: 1.5E+20, 1E-20.
    QString mantissa = s.left(e);
    QString exp = s.mid(e + 1);
    const QChar sign = exp.startsWith(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('+');
    exp.remove(0, (exp.startsWith(QLatin1Char('-')) || exp.startsWith(QLatin1Char('+'))) ? 1 : 0);
    while (exp.size() > 2 && exp.startsWith(QLatin1Char('0')))
        exp.remove(0, 1);
    if (exp.size() < 2)
        exp.prepend(QLatin1Char('0'));
    return mantissa + QLatin1Char('E') + sign + exp;
}

namespace {

// A display format taken apart: its literal prefix, grouping, the decimals it
// shows at most and how many of them always show ("0"; the rest are "#").
struct Pattern {
    QString prefix;
    bool group = false;
    int decimals = 0;
    int kept = 0;
};

Pattern parsePattern(const QString& pattern)
{
    Pattern p;
    QString body;
    bool inQuote = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote || !(c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.'))) {
            if (body.isEmpty())
                p.prefix += c;
            continue;
        }
        body += c;
    }
    p.group = body.contains(QLatin1Char(','));
    const int dot = body.indexOf(QLatin1Char('.'));
    p.decimals = dot < 0 ? 0 : int(body.size()) - dot - 1;
    p.kept = dot < 0 ? 0 : int(body.mid(dot + 1).count(QLatin1Char('0')));
    return p;
}

// digits: the rounded magnitude with all the pattern's decimals ("1234.500").
QString compose(const Pattern& p, QString digits, bool negative)
{
    for (int extra = p.decimals - p.kept; extra > 0 && digits.endsWith(QLatin1Char('0')); --extra)
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    if (p.group) {
        const int point = digits.indexOf(QLatin1Char('.'));
        const int intEnd = point < 0 ? int(digits.size()) : point;
        for (int pos = intEnd - 3; pos > 0; pos -= 3)
            digits.insert(pos, QLatin1Char(','));
    }
    return (negative ? QStringLiteral("-") : QString()) + p.prefix + digits;
}

}  // namespace

QString format(double value, const QString& pattern)
{
    // A stored amount is shown as the exact amount it stands for (its 15
    // significant digits), rounded from there: 1.005 shows as 1.01 as the
    // amount is booked, not 1.00 as its nearest double would round.
    if (std::isfinite(value)) {
        try {
            return format(Money::fromStored(value), pattern);
        } catch (const std::overflow_error&) {
        }
    }
    const Pattern p = parsePattern(pattern);
    const double rounded = std::round(std::fabs(value) * std::pow(10.0, p.decimals)) / std::pow(10.0, p.decimals);
    return compose(p, QString::number(rounded, 'f', p.decimals), value < 0 && rounded != 0.0);
}

}  // namespace cc::num

// ---------------------------------------------------------------- money

namespace cc::num {

namespace {
// The largest count of millionths: 1e24 yuan.
constexpr Wide Max = Wide(1000000000000000000LL) * Wide(1000000000000LL);

Wide narrow(Wide v)
{
    if (v > Max || v < -Max)
        throw std::overflow_error("amount out of range");
    return v;
}

// The decimal digits of a non-negative count.
QString digitsOf(Wide v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QLatin1Char(char('0' + int(v % 10))));
        v /= 10;
    }
    return s;
}

// q rounded half away from zero: n / d.
Wide divideRounded(Wide n, Wide d)
{
    const bool negative = (n < 0) != (d < 0);
    Wide an = n < 0 ? -n : n, ad = d < 0 ? -d : d;
    Wide q = an / ad;
    if ((an % ad) * 2 >= ad)
        ++q;
    return negative ? -q : q;
}
}  // namespace

Money Money::fromText(const QString& text, bool* ok)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    QString digits;
    int fraction = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            if (point)
                ++fraction;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.isEmpty())
        return {};
    int exponent = 0;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        bool expOk = false;
        exponent = t.mid(i + 1).toInt(&expOk);
        if (!expOk)
            return {};
        i = t.size();
    }
    if (i != t.size())
        return {};
    // value = digits × 10^(exponent - fraction); in millionths × 10^6.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    const int shift = exponent - fraction + Decimals;
    if (digits.size() + shift > 31)
        throw std::overflow_error("amount out of range");
    Wide v = 0;
    for (const QChar c : digits)
        v = v * 10 + (c.unicode() - '0');
    if (shift >= 0) {
        for (int k = 0; k < shift; ++k)
            v *= 10;
    } else if (-shift > 38) {
        v = 0;
    } else {
        Wide d = 1;
        for (int k = 0; k < -shift; ++k)
            d *= 10;
        v = divideRounded(v, d);
    }
    if (ok)
        *ok = true;
    return fromUnits(narrow(negative ? -v : v));
}

Money Money::fromStored(double value)
{
    if (!std::isfinite(value))
        throw std::overflow_error("amount out of range");
    if (value == 0.0)
        return {};
    // A stored amount is read as its 15-digit text. Below a billion yuan that
    // text lies within half a millionth of the double, so an amount whose
    // double is this close to whole millionths (every amount of at most six
    // decimals) reads as those millionths without forming the text: the
    // statistics read millions of amounts.
    if (std::fabs(value) < 1e9) {
        const double units = value * static_cast<double>(Scale);
        const double nearest = std::nearbyint(units);
        if (std::fabs(units - nearest) < 1e-3)
            return fromUnits(static_cast<qint64>(nearest));
    }
    return fromText(QString::number(value, 'g', 15));
}

Money Money::fromValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    bool isNumber = false;
    const double d = value.toDouble(&isNumber);
    return isNumber ? fromStored(d) : fromTyped(value.toString());
}

Money Money::fromTyped(const QString& text)
{
    bool ok = true;
    const double v = checked(text, &ok);
    if (!ok)
        throw std::overflow_error("amount out of range");
    return fromStored(v);
}

double Money::toDouble() const { return text().toDouble(); }

Money Money::fromUnits(Wide millionths)
{
    Money m;
    m.units_ = narrow(millionths);
    return m;
}

bool inRange(const Money& amount)
{
    static const Money largest = Money::fromUnits(Wide(qint64(MaxAmount)) * Money::Scale);
    return amount <= largest && amount >= Money() - largest;
}

Money Money::toFen() const { return fromUnits(divideRounded(units_, FenUnits) * FenUnits); }

QString Money::text() const
{
    const bool negative = units_ < 0;
    const Wide a = negative ? -units_ : units_;
    QString whole = digitsOf(a / Scale);
    QString part = QStringLiteral("%1").arg(qint64(a % Scale), Decimals, 10, QLatin1Char('0'));
    while (part.endsWith(QLatin1Char('0')))
        part.chop(1);
    const QString s = part.isEmpty() ? whole : whole + QLatin1Char('.') + part;
    return negative ? QLatin1Char('-') + s : s;
}

QString Money::show() const { return num::show(toDouble()); }

QString format(Money amount, const QString& pattern)
{
    const Pattern p = parsePattern(pattern);
    const bool negative = amount.units() < 0;
    Wide a = negative ? -amount.units() : amount.units();
    // Rounded half away from zero to the pattern's decimals, exactly.
    const int shown = qMin(p.decimals, Money::Decimals);
    Wide step = 1;
    for (int i = shown; i < Money::Decimals; ++i)
        step *= 10;
    a = (a / step + (a % step * 2 >= step ? 1 : 0)) * step;
    QString fraction = QStringLiteral("%1").arg(qint64(a % Money::Scale), Money::Decimals, 10, QLatin1Char('0')).left(shown);
    fraction += QString(p.decimals - shown, QLatin1Char('0'));
    const QString digits = digitsOf(a / Money::Scale) + (p.decimals > 0 ? QLatin1Char('.') + fraction : QString());
    return compose(p, digits, negative && a != 0);
}

Money Money::operator+(Money o) const { return fromUnits(units_ + o.units_); }
Money Money::operator-(Money o) const { return fromUnits(units_ - o.units_); }
Money Money::operator*(Money o) const
{
    // Both factors within 1e24 yuan; the product of their millionths must
    // stay within 128 bits before it is scaled back.
    const Wide a = units_ < 0 ? -units_ : units_, b = o.units_ < 0 ? -o.units_ : o.units_;
    if (a != 0 && b > std::numeric_limits<Wide>::max() / a)
        throw std::overflow_error("amount out of range");
    return fromUnits(divideRounded(units_ * o.units_, Scale));
}

namespace {

const QString CapitalDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// A number below 10000 in capitals, zeros inside it as one 零 ("壹仟零伍").
QString capitalGroup(int value)
{
    static const QString units = QStringLiteral("拾佰仟");
    QString out;
    bool zero = false;
    for (int pos = 3, p10 = 1000; pos >= 0; --pos, p10 /= 10) {
        const int d = (value / p10) % 10;
        if (d == 0) {
            zero = zero || !out.isEmpty();
            continue;
        }
        if (zero)
            out += QStringLiteral("零");
        zero = false;
        out += CapitalDigits[d];
        if (pos > 0)
            out += units[pos - 1];
    }
    return out;
}

// A positive whole number in capitals: groups of four digits under 万, and
// what lies above 亿 stated on its own before 亿 (壹万贰仟叁佰肆拾伍亿,
// 壹万亿, 壹亿亿). A zero run between two stated digits reads as one 零.
QString capitalWhole(Wide n)
{
    const Wide yi = 100000000;
    if (n >= yi) {
        const Wide low = n % yi;
        QString out = capitalWhole(n / yi) + QStringLiteral("亿");
        if (low == 0)
            return out;
        // Zeros between the 亿 and the next stated digit.
        if (low < 10000000)
            out += QStringLiteral("零");
        return out + capitalWhole(low);
    }
    const int high = int(n / 10000), low = int(n % 10000);
    QString out;
    if (high > 0)
        out = capitalGroup(high) + QStringLiteral("万");
    if (low > 0) {
        if (high > 0 && low < 1000)
            out += QStringLiteral("零");
        out += capitalGroup(low);
    }
    return out;
}

}  // namespace

QString capitalYuan(Money amount)
{
    const Wide fen = amount.toFen().fen();
    const bool negative = fen < 0;
    const Wide all = negative ? -fen : fen;
    const Wide yuan = all / 100;
    const int jiao = int(all / 10 % 10), fenDigit = int(all % 10);
    QString out = negative ? QStringLiteral("负") : QString();
    if (yuan == 0 && all != 0) {
        // Below one yuan: no "零元" before it.
        if (jiao != 0)
            out += CapitalDigits[jiao] + QStringLiteral("角");
        if (fenDigit != 0)
            return out + CapitalDigits[fenDigit] + QStringLiteral("分");
        return out + QStringLiteral("整");
    }
    out += (yuan == 0 ? QStringLiteral("零") : capitalWhole(yuan)) + QStringLiteral("元");
    if (jiao == 0 && fenDigit == 0)
        return out + QStringLiteral("整");
    // 零 after 元 when the yuan end in a zero, or when 角 is zero.
    if (jiao == 0 || yuan % 10 == 0)
        out += QStringLiteral("零");
    if (jiao != 0)
        out += CapitalDigits[jiao] + QStringLiteral("角");
    if (fenDigit == 0)
        return out + QStringLiteral("整");
    return out + CapitalDigits[fenDigit] + QStringLiteral("分");
}

}  // namespace cc::num

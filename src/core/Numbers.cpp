#include "core/Numbers.h"

#include <QLocale>
#include <cmath>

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

double checked(const QString& text, bool* ok)
{
    *ok = true;
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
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

QString format(double value, const QString& pattern)
{
    QString prefix;
    QString body;
    bool inQuote = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote || !(c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.'))) {
            if (body.isEmpty())
                prefix += c;
            continue;
        }
        body += c;
    }
    const bool group = body.contains(QLatin1Char(','));
    const int dot = body.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : body.size() - dot - 1;
    const double rounded = std::round(std::fabs(value) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    QString digits = QString::number(rounded, 'f', decimals);
    if (group) {
        const int intEnd = decimals > 0 ? digits.indexOf(QLatin1Char('.')) : digits.size();
        for (int pos = intEnd - 3; pos > 0; pos -= 3)
            digits.insert(pos, QLatin1Char(','));
    }
    const bool negative = value < 0 && rounded != 0.0;
    return (negative ? QStringLiteral("-") : QString()) + prefix + digits;
}

}  // namespace cc::num

#include "administration/Calculator.h"

#include <QRegularExpression>

#include <cmath>

#include "core/Numbers.h"

namespace {
// The calculator's π, fifteen digits as its angle conversions always used.
constexpr double Pi = 3.14159265358979;
const QString Invalid = QStringLiteral("函数的输入无效");

// The leading numeric part of a text: sign, digits, point, exponent ("12.5E+3x"
// gives 12500); 0 when it starts with none.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}
}  // namespace

void Calculator::show(double v)
{
    value_ = v;
    display_ = cc::num::show(v);
}

QString Calculator::press(const QString& key)
{
    if (key.size() == 1 && key[0].isDigit()) {
        // The display and the digit are read as a number (their leading
        // numeric part) and shown as that number: no leading zeros, at most
        // 15 significant digits. A zero right after the point goes with the
        // point when the display is rewritten.
        const double v = leadingNumber(display_ + key);
        if (std::isfinite(v))  // a number past the double range: the key is ignored
            show(v);
        return {};
    }
    if (key == QStringLiteral(".")) {
        if (display_.isEmpty())
            display_ = QStringLiteral("0.");
        else if (!display_.contains(QLatin1Char('.')))
            display_ += QLatin1Char('.');
        return {};
    }
    if (key == QStringLiteral("+/-")) {
        show(-value_);
        return {};
    }
    if (key == QStringLiteral("+") || key == QStringLiteral("-") || key == QStringLiteral("*") || key == QStringLiteral("/")) {
        display_.clear();
        op_ = key;
        operand_ = value_;
        return {};
    }
    if (key == QStringLiteral("=")) {
        if (op_ == QStringLiteral("+"))
            show(operand_ + value_);
        else if (op_ == QStringLiteral("-"))
            show(operand_ - value_);
        else if (op_ == QStringLiteral("*"))
            show(value_ * operand_);
        else if (op_ == QStringLiteral("/")) {
            if (value_ == 0)
                return QStringLiteral("除数不能为零");
            show(operand_ / value_);
        } else {
            show(value_);  // no operator: the value stays
        }
        return {};
    }
    const double v = value_;
    if (key == QStringLiteral("Sqrt")) {
        if (v < 0)
            return Invalid;
        show(std::sqrt(v));
    } else if (key == QStringLiteral("Ln") || key == QStringLiteral("Log")) {
        if (v <= 0)
            return Invalid;
        show(key == QStringLiteral("Ln") ? std::log(v) : std::log(v) / std::log(10.0));
    } else if (key == QStringLiteral("Sin")) {
        show(std::sin(v * Pi / 180));
    } else if (key == QStringLiteral("Cos")) {
        show(std::cos(v * Pi / 180));
    } else if (key == QStringLiteral("Tan")) {
        show(std::tan(v * Pi / 180));
    } else if (key == QStringLiteral("Sin inv") || key == QStringLiteral("Cos inv")) {
        if (std::abs(v) > 1)
            return Invalid;
        double angle = v == 1 ? 90 : v == -1 ? -90 : std::atan(v / std::sqrt(1 - v * v)) * 180 / Pi;
        show(key == QStringLiteral("Sin inv") ? angle : 90 - angle);
    } else if (key == QStringLiteral("Tan inv")) {
        show(std::atan(v) * 180 / Pi);
    } else if (key == QStringLiteral("exp")) {
        show(std::exp(v));
    } else if (key == QStringLiteral("exp 10")) {
        show(std::pow(10.0, v));
    } else if (key == QStringLiteral("Recall")) {
        show(v);
    } else if (key == QStringLiteral("AC")) {
        display_.clear();
        value_ = 0;
        operand_ = 0;
    }
    return {};
}

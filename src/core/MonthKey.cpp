/*
 * Formats month keys without checking the month, and takes month lengths from QDate, which has no
 * year 0.
 */
#include "core/MonthKey.h"

namespace cc {

QString MonthKey(int year, int month)
{
    return QStringLiteral("%1年%2月").arg(year, 4, 10, QLatin1Char('0')).arg(month);
}

int daysInMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

}  // namespace cc

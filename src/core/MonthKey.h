#pragma once
// The month key: how a month is named in 工时记录, 工时汇总 and the delivery
// notes. Readers compare it as exact text, so it is formed here only.

#include <QDate>
#include <QString>

namespace cc {

// "2013年3月": the year in four digits, the month without a leading zero.
QString MonthKey(int year, int month);
inline QString MonthKey(const QDate& date) { return MonthKey(date.year(), date.month()); }
// Days of the month (28 to 31); 0 for a month outside 1 to 12.
int daysInMonth(int year, int month);

}  // namespace cc

#pragma once
// The program's clock. Every window asks here for today and the current year,
// so tests can fix the date.

#include <QDate>
#include <QDateTime>

namespace cc::clock {

QDateTime now();
QDate today();
int currentYear();
// Tests: fixes the clock at the given moment; an invalid value restores the real clock.
void set(const QDateTime& fixed);

}  // namespace cc::clock

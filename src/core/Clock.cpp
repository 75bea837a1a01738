/*
 * Keeps one optional fixed moment: while it is valid, all answers come from it, otherwise from the
 * system clock.
 */
#include "core/Clock.h"

namespace cc::clock {

namespace {
QDateTime& fixedMoment()
{
    static QDateTime t;
    return t;
}
}  // namespace

QDateTime now() { return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
int currentYear() { return today().year(); }
void set(const QDateTime& fixed) { fixedMoment() = fixed; }

}  // namespace cc::clock

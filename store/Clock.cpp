/*
 * Gives the current local date and time from the system clock.
 */
#include "store/Clock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

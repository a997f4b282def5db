/*
 * Supplies the system's current local time through the Clock interface.
 */
#include "store/register/Clock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

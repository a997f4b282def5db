/*
 * Returns one fixed moment, so every fuzzed start sees one day.
 */
#include "StartedStore.h"

QDateTime FuzzClock::now() const
{
    return QDateTime(QDate(2012, 3, 1), QTime(10, 0));
}

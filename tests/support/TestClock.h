#pragma once

#include "store/register/Clock.h"

// A clock that stands where the test puts it.
class TestClock final : public Clock {
public:
    explicit TestClock(QDateTime moment = QDateTime(QDate(2012, 3, 1), QTime(10, 0)))
        : Moment(moment) {}
    QDateTime now() const override { return Moment; }
    QDateTime Moment;
};

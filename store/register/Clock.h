#pragma once

#include <QDateTime>

// Where the program reads the time of day: the system clock, or a test's own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

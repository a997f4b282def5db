#pragma once

#include "store/register/Clock.h"

// The day every fuzzed start stands on.
class FuzzClock final : public Clock {
public:
    QDateTime now() const override;
};

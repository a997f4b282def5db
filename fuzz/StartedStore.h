#pragma once

#include "store/Clock.h"

class Store;

// The day every fuzzed start stands on.
class FuzzClock final : public Clock {
public:
    QDateTime now() const override;
};

// What the program does with the current directory when it starts: start-up values,
// settings, every data file, then the working year from the registry as the window
// takes it (the last active entry) with its year file.
void StartLikeTheProgram(Store& store);

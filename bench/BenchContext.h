#pragma once

#include <QString>

// Where a benchmark run works and how often it repeats each figure.
struct BenchContext {
    QString dataFolder;      // the generated register; the current directory during the run
    QString scratchFolder;   // writes go here, never into the register
    int runs = 5;
};

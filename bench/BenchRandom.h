#pragma once

#include <cstdint>

// A small, fully specified generator (splitmix64), so a seed gives the same register
// on every machine and standard library.
class BenchRandom final {
public:
    explicit BenchRandom(uint64_t seed);

    uint64_t next();
    int below(int bound);                 // 0 .. bound-1; bound > 0
    int between(int low, int high);       // low .. high, both included
    double unit();                        // [0, 1)
    bool chance(double probability);

private:
    uint64_t State;
};

/*
 * Advances a 64-bit state by a fixed increment and mixes it into each output; every helper draws
 * from next(), so one seed fixes all values.
 */
#include "bench/BenchRandom.h"

BenchRandom::BenchRandom(uint64_t seed)
    : State(seed)
{
}

uint64_t BenchRandom::next()
{
    uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int BenchRandom::below(int bound)
{
    return static_cast<int>(next() % static_cast<uint64_t>(bound));
}

int BenchRandom::between(int low, int high)
{
    return low + below(high - low + 1);
}

double BenchRandom::unit()
{
    // The top 53 bits times 2^-53 give a value in [0, 1).
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

bool BenchRandom::chance(double probability)
{
    return unit() < probability;
}

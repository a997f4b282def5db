/*
 * Times work on the monotonic steady clock and reduces repeated timings to their median, so one
 * slow run does not move the figure.
 */
#include "bench/Measure.h"

#include <algorithm>
#include <chrono>
#include <vector>

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MedianSeconds(int runs, const std::function<void()>& work,
                     const std::function<void()>& prepare)
{
    std::vector<double> times;
    times.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        times.push_back(SecondsOf(work));
    }
    return Median(std::move(times));
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An odd count takes the middle value and an even count the mean of the two middles: {4, 1, 3,
    // 2} sorts to give (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

#pragma once

#include <functional>
#include <vector>

// Wall-clock seconds of one run of `work`.
double SecondsOf(const std::function<void()>& work);

// The median of `runs` timed runs of `work`; `prepare`, when given, runs untimed
// before each of them (to restore the state the work changes).
double MedianSeconds(int runs, const std::function<void()>& work,
                     const std::function<void()>& prepare = {});

// The median of measured values (none: 0).
double Median(std::vector<double> values);

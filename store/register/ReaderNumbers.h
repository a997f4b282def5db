#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Each reader number once, in the order of its first occurrence: the readers of the arrears
// list, and the readers carried into the next year.
std::vector<int32_t> DistinctReaders(std::span<const int32_t> readerNumbers);

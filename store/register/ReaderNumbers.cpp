/*
 * Keeps each number's first occurrence in input order, with a hash set to skip repeats; e.g.
 * 3,1,3,2 gives 3,1,2.
 */
#include "store/register/ReaderNumbers.h"

#include <unordered_set>

std::vector<int32_t> DistinctReaders(std::span<const int32_t> readerNumbers)
{
    std::vector<int32_t> distinct;
    std::unordered_set<int32_t> seen;
    for (const int32_t number : readerNumbers) {
        if (seen.insert(number).second)
            distinct.push_back(number);
    }
    return distinct;
}

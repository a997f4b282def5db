#pragma once

#include "store/register/Records.h"

#include <cstdint>
#include <vector>

// The directions of the registry's sort ("Sortuj" on "Ustawienia") as the choice byte
// SearchMode holds them; any other value (one another use of the byte gave it) keeps the
// registry's order.
enum YearOrder : uint8_t { YearsAscending = 1, YearsDescending = 2 };

// The first year from `year` on that no registry entry holds. Years are 16-bit and
// wrap; a registry that holds every year (only a damaged file can) leaves `year`.
uint16_t FirstFreeYear(const std::vector<TYearEntry>& years, uint16_t year);

// Whether the year's file in the working directory holds anything but an empty year (both
// counts 0); a missing or empty file holds nothing, one that cannot be read is taken to hold
// records.
bool YearFileHoldsRecords(uint16_t year);

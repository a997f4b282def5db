#pragma once

#include "store/Records.h"

#include <vector>

// The first year from `year` on that no registry entry holds. Years are 16-bit and
// wrap; a registry that holds every year (only a damaged file can) leaves `year`.
uint16_t FirstFreeYear(const std::vector<TYearEntry>& years, uint16_t year);

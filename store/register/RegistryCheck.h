#pragma once

#include "store/register/Records.h"

#include <vector>

// What makes annal.dat believable. Its entries are bare 16-bit numbers, so a file of other
// bytes reads as a registry of years like 26 or 65153; such a registry must create no year
// file and choose no working year.

constexpr uint16_t FirstRegisteredYear = 1900;
constexpr uint16_t LastRegisteredYear = 2200;
constexpr int MostRegistryEntries = LastRegisteredYear - FirstRegisteredYear + 1;

bool IsRegistrableYear(int year);

// Every entry a year within the bounds. (Several active entries, or a year twice, are what
// the registry of an older program may hold: the last active entry is the working year.)
bool IsPlausibleRegistry(const std::vector<TYearEntry>& years);

// In place of a registry that is not plausible: the year files there are in the working
// directory, in order, the active one the damaged registry's own active year when its file
// is among them, else the latest. Empty when the folder holds no year file.
std::vector<TYearEntry> RegistryOfYearFilesPresent(const std::vector<TYearEntry>& damaged);

#pragma once

#include "bench/BenchContext.h"

class FigureTable;

// The catalogue of 100,000 books: loading katalog.dat, the alphabetical index and a search
// on it, and importing 100,000 MARC 21 records (made by YAZ's yaz-marcdump) with the peak
// memory the import adds.
void MeasureCatalogueFigures(const BenchContext& context, FigureTable& table);

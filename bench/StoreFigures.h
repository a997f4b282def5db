#pragma once

#include "bench/BenchContext.h"

class FigureTable;

// Loading, saving, orderings and arrears of the store on the register, against the
// plain read and write of the same files.
void MeasureStoreFigures(const BenchContext& context, FigureTable& table);

#pragma once

#include "bench/BenchContext.h"

class FigureTable;

// The "Archiwum" button of the real window (offscreen) on a copy of the register, against
// 7-Zip's own `7za a -mx9 -mmt2` on the same files in the same run; and, while it works,
// how the progress dialog moves and the window repaints.
void MeasureArchiveFigures(const BenchContext& context, FigureTable& table);

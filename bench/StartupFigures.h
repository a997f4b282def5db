#pragma once

#include "bench/BenchContext.h"

class FigureTable;

// The program started on the register until its window is first painted (a separate
// process each run), and that process's peak memory, against the data files it loads.
void MeasureStartupFigures(const BenchContext& context, const QString& startupProgram,
                           FigureTable& table);

#pragma once

#include "bench/BenchContext.h"

class FigureTable;

// The main window on the register (offscreen): the list refills on the real list views,
// the reader surname search and the year listing, each until the window is repainted.
void MeasureWindowFigures(const BenchContext& context, FigureTable& table);

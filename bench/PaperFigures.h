#pragma once

struct BenchContext;
class FigureTable;

// The year's listing printed to PDF and saved as text, the reminder letters and the
// overdue readers' CSV, on the generated register.
void MeasurePaperFigures(const BenchContext& context, FigureTable& table);

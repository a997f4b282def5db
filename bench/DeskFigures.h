#pragma once

struct BenchContext;
class FigureTable;

// The scanner desk on the generated register: the decision a scan takes, and the reader
// cards of every member of the year as PDF, whole and cancelled.
void MeasureDeskFigures(const BenchContext& context, FigureTable& table);

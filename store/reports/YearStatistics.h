#pragma once

#include "store/register/Records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class Store;

// The working year's figures for the annual return of a public library: the enrolled
// readers by the return's age bands and by occupation group, by each occupation code,
// the loans of the year and their readers, the readers new this year, the withdrawn.
// Ages are the members' stored Age (the year of enrolment minus the year of birth).

constexpr int AgeBandCount = 8; // up to 5, 6-12, 13-15, 16-19, 20-24, 25-44, 45-60, over 60
constexpr int OccupationGroupCount = 4; // studying, working, others, none given
constexpr int OccupationColumnCount = 10; // the nine codes, then none given

int AgeBand(uint8_t age);
// Studying D, M, S; working U, P, R, I; others E, NZ; none given: 255 (and any byte that
// names no code, as the occupation box shows it: no choice).
int OccupationGroup(uint8_t occupation);

struct YearStatistics {
    uint16_t Year = 0;
    QString GusCode;
    uint16_t UnitNumber = 0;
    QDate Made;

    // Each enrolled reader once (a second record of the same reader is not counted again).
    std::array<std::array<int, OccupationGroupCount>, AgeBandCount> ByAgeAndGroup {};
    std::array<int, OccupationColumnCount> ByOccupation {};
    int Enrolled = 0;
    int Withdrawn = 0; // enrolled readers marked withdrawn in the register
    // Enrolled readers not enrolled in ComparedYear, the registered year before this one
    // whose file exists; with no such year every enrolled reader counts.
    int FirstTime = 0;
    std::optional<uint16_t> ComparedYear;
    int LoansOfYear = 0; // loans dated within the year
    int Borrowers = 0; // readers of those loans, each once
    int RecordsWithoutReader = 0; // member records naming no reader of the register
};

// A loan of the year: dated within it (a loan carried over from an earlier year is not).
bool IsLoanOfYear(const TLoanRecord& loan, uint16_t year);

YearStatistics ComputeYearStatistics(const Store& store);

// The listing for the text viewer, in fixed-width columns.
QStringList YearStatisticsLines(const YearStatistics& statistics);
// The same figures as rows for a CSV file.
QList<QStringList> YearStatisticsRows(const YearStatistics& statistics);

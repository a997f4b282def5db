#pragma once

#include "store/Records.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Conversions between TDateTime (days since 1899-12-30) and calendar dates, and the
// YYYY-MM-DD text used in keys, files and lists.

TDateTime ToDateTime(QDate date);
TDateTime ToDateTime(const QDateTime& moment);   // with the time of day as the fraction
QDate DatePart(TDateTime value);                  // integer part towards zero

QString DateText(TDateTime value);
std::optional<TDateTime> ParseDateText(QStringView text);   // nullopt when not a date

// Index 1..12 and 1..7 (Sunday first); index 0 is empty.
extern const std::array<QString, 13> MonthNames;
extern const std::array<QString, 8> DayNames;
QString DayName(QDate date);

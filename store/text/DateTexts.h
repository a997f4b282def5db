#pragma once

#include "store/register/Records.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <unordered_map>

// Conversions between TDateTime (days since 1899-12-30) and calendar dates, and the
// YYYY-MM-DD text used in keys, files and lists.

TDateTime ToDateTime(QDate date);
TDateTime ToDateTime(const QDateTime& moment);   // with the time of day as the fraction
QDate DatePart(TDateTime value);                  // integer part towards zero

QString DateText(TDateTime value);

// The date texts of a listing or report, each day's made once: they repeat few days
// over many lines. The references stay valid while the cache lives.
class DateTextCache final {
public:
    const QString& text(TDateTime value);

private:
    std::unordered_map<qint64, QString> Texts;
    qint64 LastDay = 0;
    const QString* Last = nullptr;
};
std::optional<TDateTime> ParseDateText(QStringView text);   // nullopt when not a date

// Index 1..12 and 1..7 (Sunday first); index 0 is empty.
extern const std::array<QString, 13> MonthNames;
extern const std::array<QString, 8> DayNames;
QString DayName(QDate date);

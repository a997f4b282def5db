#include "store/text/DateTexts.h"

#include "store/text/NumberTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// 1899-12-30; constexpr, so other files' static constants may use it safely.
constexpr QDate Epoch = QDate::fromJulianDay(2415019);
// Far beyond any real date, yet well inside what QDate can hold.
constexpr double DayLimit = 1.0e8;

// The days since the epoch of the date part: the integer part towards zero.
qint64 DayNumber(TDateTime value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint64>(std::trunc(std::clamp(value, -DayLimit, DayLimit)));
}

} // namespace

TDateTime ToDateTime(QDate date)
{
    return static_cast<TDateTime>(Epoch.daysTo(date));
}

TDateTime ToDateTime(const QDateTime& moment)
{
    const double days = ToDateTime(moment.date());
    const double fraction = moment.time().msecsSinceStartOfDay() / 86'400'000.0;
    // Before the epoch the time of day is still counted away from the date part.
    return days < 0 ? days - fraction : days + fraction;
}

QDate DatePart(TDateTime value)
{
    return Epoch.addDays(DayNumber(value));
}

QString DateText(TDateTime value)
{
    // Built by hand: the orderings make one of these per reader.
    int year = 0;
    int month = 0;
    int day = 0;
    DatePart(value).getDate(&year, &month, &day);
    // At least four year digits (0987-05-01): a settings file must read back the date it
    // holds, and earlier years must sort before later ones in the orderings' keys.
    QString text = year < 0 ? QStringLiteral("-") : QString();
    text += QString::number(std::abs(year)).rightJustified(4, u'0');
    const char16_t tail[] = {u'-', char16_t(u'0' + month / 10), char16_t(u'0' + month % 10),
                             u'-', char16_t(u'0' + day / 10), char16_t(u'0' + day % 10)};
    text.append(reinterpret_cast<const QChar*>(tail), 6);
    return text;
}

const QString& DateTextCache::text(TDateTime value)
{
    // Listings run mostly in date order: the day of the line before is the likeliest.
    const qint64 day = DayNumber(value);
    if (Last && day == LastDay)
        return *Last;
    const auto [found, added] = Texts.try_emplace(day);
    if (added)
        found->second = DateText(value);
    LastDay = day;
    Last = &found->second;
    return *Last;
}

std::optional<TDateTime> ParseDateText(QStringView text)
{
    const auto year = StrToInt(text.mid(0, 4));
    const auto month = StrToInt(text.mid(5, 2));
    const auto day = StrToInt(text.mid(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    // Calendar dates of the program run from year 1 to 9999.
    if (!date.isValid() || *year < 1)
        return std::nullopt;
    return ToDateTime(date);
}

const std::array<QString, 13> MonthNames = {
    QString(),
    QStringLiteral("Styczeń"), QStringLiteral("Luty"), QStringLiteral("Marzec"),
    QStringLiteral("Kwiecień"), QStringLiteral("Maj"), QStringLiteral("Czerwiec"),
    QStringLiteral("Lipiec"), QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
    QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień"),
};

const std::array<QString, 8> DayNames = {
    QString(),
    QStringLiteral("Niedziela"), QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek"),
    QStringLiteral("Środa"), QStringLiteral("Czwartek"), QStringLiteral("Piątek"),
    QStringLiteral("Sobota"),
};

QString DayName(QDate date)
{
    // Qt counts Monday as 1 and Sunday as 7; the table starts with Sunday.
    return DayNames[static_cast<size_t>(date.dayOfWeek() % 7 + 1)];
}

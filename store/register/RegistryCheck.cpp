/*
 * Checks registry years against the allowed range, and builds a registry anew from the year files
 * in the current folder when the stored one is damaged. Each file named as four digits plus ".dat"
 * whose year is in range and which is a regular file becomes an entry, and exactly one of them is
 * marked active.
 */
#include "store/register/RegistryCheck.h"

#include "store/register/FileIo.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

bool IsRegistrableYear(int year)
{
    return year >= FirstRegisteredYear && year <= LastRegisteredYear;
}

bool IsPlausibleRegistry(const std::vector<TYearEntry>& years)
{
    return std::all_of(years.begin(), years.end(), [](const TYearEntry& entry) { return IsRegistrableYear(entry.Year); });
}

std::vector<TYearEntry> RegistryOfYearFilesPresent(const std::vector<TYearEntry>& damaged)
{
    static const QRegularExpression yearFileName(QStringLiteral("^([0-9]{4})\\.dat$"));
    std::vector<TYearEntry> years;
    for (const QString& name : QDir::current().entryList({ QStringLiteral("*.dat") }, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = yearFileName.match(name);
        // FileExists drops a name that is a link, a directory or a device rather than a regular
        // file.
        if (match.hasMatch() && IsRegistrableYear(match.captured(1).toInt()) && FileExists(name))
            years.push_back({ static_cast<uint16_t>(match.captured(1).toInt()), 0 });
    }
    if (years.empty())
        return years;
    // The last active entry is the one a load would have opened.
    const auto active = std::find_if(damaged.rbegin(), damaged.rend(), [](const TYearEntry& entry) { return entry.Active != 0; });
    // If that year has a file, it stays active; otherwise, or with no active entry, the latest
    // file present does: with files 2010 and 2012 and 2011 active, 2012 becomes active.
    const auto present = active == damaged.rend()
        ? years.end()
        : std::find_if(years.begin(), years.end(), [&](const TYearEntry& entry) { return entry.Year == active->Year; });
    (present != years.end() ? *present : years.back()).Active = 1;
    return years;
}

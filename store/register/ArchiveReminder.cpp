/*
 * Turns the stored last-archive date into a day count, then into a due flag or a status line; both
 * read the never-archived case from that count.
 */
#include "store/register/ArchiveReminder.h"

#include "store/register/Store.h"
#include "store/text/DateTexts.h"

std::optional<int> DaysSinceLastArchive(const Store& store, bool archiveInFolder)
{
    // The negated comparison makes a NaN date count as never archived too.
    if (!archiveInFolder || !(store.LastArchiveDate >= 1.0))
        return std::nullopt;
    return static_cast<int>(DatePart(store.LastArchiveDate).daysTo(DatePart(store.Today)));
}

bool ArchiveReminderDue(const Store& store, bool archiveInFolder)
{
    // An interval of 0 switches the reminder off, even when nothing was ever archived.
    if (store.ArchiveIntervalDays == 0)
        return false;
    const std::optional<int> days = DaysSinceLastArchive(store, archiveInFolder);
    // With an interval of 7, 6 days is not due and 7 is.
    return !days || *days >= store.ArchiveIntervalDays;
}

QString ArchiveReminderText(const Store& store, bool archiveInFolder)
{
    const std::optional<int> days = DaysSinceLastArchive(store, archiveInFolder);
    if (!days)
        return QStringLiteral("Ostatnia archiwizacja: nigdy.");
    return QStringLiteral("Ostatnia archiwizacja: %1 (%2 %3 temu).")
        .arg(DateText(store.LastArchiveDate), QString::number(*days),
            *days == 1 ? QStringLiteral("dzień") : QStringLiteral("dni"));
}

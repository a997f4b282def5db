#pragma once

#include <QString>

#include <optional>

class Store;

// The reminder to archive: due when an archiving interval is set (ArchiveIntervalDays
// above 0) and the last archiving is that many days old or older, or never happened: no
// date after 1899-12-30 stored, or no archive in the archive folder (`archiveInFolder`
// false; a first start stores today, though nothing was ever archived).

// Whole days from the last archiving to today; nullopt when it never happened.
std::optional<int> DaysSinceLastArchive(const Store& store, bool archiveInFolder);
bool ArchiveReminderDue(const Store& store, bool archiveInFolder);
// "Ostatnia archiwizacja: 2012-02-20 (10 dni temu)." or "Ostatnia archiwizacja: nigdy."
QString ArchiveReminderText(const Store& store, bool archiveInFolder);

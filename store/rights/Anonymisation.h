#pragma once

#include "store/register/Records.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

class Store;

// Forgetting a reader who left: the record keeps its number (year files name readers by
// number), its gender and year of birth (the yearly return counts them) and its dates of
// enrolment and withdrawal; every other byte of it that could name the reader is blanked.

// The surname an anonymised record holds, and the log of the runs beside the data (its name
// does not end in ".dat": it is no data file).
inline const QString AnonymisedSurname = QStringLiteral("USUNIĘTY");
inline const QString AnonymisationLogFileName = QStringLiteral("anonimizacja.log");

// The surname is the marker and the first name and PESEL are empty.
bool IsAnonymised(const TReaderRecord& record);

// Blanks the record in place: the surname becomes the marker; the first name, PESEL, city,
// street, postal code, telephone, Skype name and e-mail become empty with every byte after
// them zero (no old letter stays in a text's filler), the GG number 0, the reserved bytes
// zero (no program reads them, so they cannot be vouched for); the date of birth becomes 1
// January of its year. A reader not yet withdrawn is withdrawn as of `today`.
void BlankPersonalData(TReaderRecord& record, TDateTime today);

struct AnonymisationRun {
    std::vector<int32_t> Anonymised;
    std::vector<int32_t> RefusedOpenLoan;   // hold an unreturned loan: left as they are
    std::vector<int32_t> NotReaders;        // numbers naming no reader of the register
    // The log could not be opened: then nothing was changed.
    bool LogUnwritten = false;
    // Files that could not be written. The run stopped at the first step that failed, and
    // nobody was anonymised (Anonymised is empty) unless only the reader order failed.
    QStringList UnwrittenFiles;
    QStringList WorkplacesBlankedIn;   // year files written with the workplaces blanked
    QStringList DamagedYearFiles;      // year files not read whole: workplaces left there
    QStringList CopiesScrubbed;        // the program's own copies of data files, rewritten
    QStringList CopiesHoldingThem;     // its copies that may still hold their personal data
    QStringList CopiesRemoved;         // of those, removed as the librarian said
    // Everything is on disk, but the log line could not be appended.
    bool LogLineUnwritten = false;
};

// Anonymises the readers numbered `readers` (each once), refusing any who holds an
// unreturned loan: one of `readersWithOpenLoans` (the year files', as FindInactiveReaders
// found them) or of the working year in memory. Written through at once, each step only
// after the one before it reached the disk: their workplaces blanked in every other year
// file, then in the working year (in memory, and its file after the reader files it names),
// then their records blanked and czyt.dat and the reader order written (when czyt.dat cannot
// be, memory goes back to what it was), then the program's own copies of the data files
// scrubbed of them. Only then one line is appended to the log (the moment, how many, their
// numbers; no name), which is opened before anything changes.
AnonymisationRun AnonymiseReaders(
    Store& store, std::span<const int32_t> readers, const std::unordered_set<int32_t>& readersWithOpenLoans);

// The question whether the copies that may still hold their data go.
QString RemoveCopiesQuestion(const AnonymisationRun& run);
// The librarian said so: they go (in the data folder, the current directory); those that
// could not be removed stay named.
void RemoveCopiesHoldingThem(AnonymisationRun& run);

// What the librarian is told of a run.
QString AnonymisationRunText(const AnonymisationRun& run);

// The log line of a run at `moment`.
QString AnonymisationLogLine(const QDateTime& moment, const std::vector<int32_t>& readers);

// File names in a message: the first few, and how many there are in all.
QString FileNamesText(const QStringList& names);

#pragma once

#include "store/register/Records.h"
#include "store/register/RegisterYears.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Store;

// Readers whose data the library no longer needs: not enrolled in the last N registered
// years and no loan within the last N years, N being Store::RetentionYears. Precisely, as of
// the store's today:
// - "the last N registered years" are the N latest years of the registry, the working year
//   among them (all of them when it holds fewer); an enrolment in any year file of one of
//   those years or a later one counts, registered or not;
// - "within the last N years" is on or after the same day N years back (29 February going
//   back to 28 February); a loan counts when its loan date or its return date is so, and so
//   does the reader's date of enrolment in the register, so that a reader entered
//   recently and not enrolled in a year yet is no inactive reader;
// - an unreturned loan is one whose latest copy (the carry-over and "Nowy rok" copy loans
//   into the next year) has no return date. A reader who holds one is listed apart and is
//   never anonymised, whatever its date;
// - anonymised readers are not listed again.

// What every year file tells of each reader.
struct ReaderActivity {
    std::optional<uint16_t> LastYearEnrolled;   // in any year file
    std::optional<QDate> LastLoanDate;
    std::optional<QDate> LastLoanOrReturnDate;
    std::vector<TLoanRecord> OpenLoans;         // their latest copies
};

struct RegisterActivity {
    std::unordered_map<int32_t, ReaderActivity> Readers;
    std::vector<uint16_t> RegisteredYears;   // ascending, each once
    std::vector<uint16_t> DamagedYears;      // year files that could not be read whole
};

// On any thread: reads every year file.
RegisterActivity ScanRegisterActivity(const RegisterYears& years);

struct InactiveReader {
    int32_t ReaderNumber = 0;
    QString Name;
    std::optional<uint16_t> LastYearEnrolled;
    std::optional<QDate> LastLoanDate;
    std::vector<TLoanRecord> OpenLoans;   // empty for a reader who may be anonymised
};

struct InactiveReaders {
    int32_t Years = 0;              // N
    QDate Since;                    // a loan on or after this day is within the last N years
    uint16_t FirstCountedYear = 0;  // an enrolment in this year or a later one counts
    // By name, in the register's alphabetical order.
    std::vector<InactiveReader> Inactive;       // may be anonymised
    std::vector<InactiveReader> WithOpenLoan;   // inactive but for an unreturned loan: kept
    // Every reader with an unreturned loan in a year file, inactive or not.
    std::unordered_set<int32_t> ReadersWithOpenLoans;
    // Year files that could not be read whole: what they hold beyond that is not known.
    std::vector<uint16_t> DamagedYears;
};

// On the store's thread, after the scan: the names come from the register.
InactiveReaders FindInactiveReaders(const Store& store, const RegisterActivity& activity);

// Why a reader with an unreturned loan is kept: "nie zwrócona książka nr 17 z 2005-05-01".
QString OpenLoanReason(const InactiveReader& reader);

// What the list shows of each reader, under these headings: the name, the last year enrolled
// and the last loan's date ("nigdy" for none).
extern const QStringList InactiveReaderHeadings;
QStringList InactiveReaderColumns(const InactiveReader& reader);

// The rule as the librarian reads it above the list: which years and which day it counts
// from, and the damaged year files, if any, whose records could not all be read.
QString InactivityRuleText(const InactiveReaders& inactive);

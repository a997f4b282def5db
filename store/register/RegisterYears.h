#pragma once

#include "store/register/Records.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class Store;

// The years of the register read outside the working store, for what looks at every year of
// it: the registered years and the year files of the data folder the registry does not name
// are read from their files, the working year is taken as memory holds it (it may hold
// changes not yet saved). Taken on the store's thread; read on any thread, since no file
// read touches the store.
struct RegisterYears {
    QString Folder;                         // the data folder, absolute
    std::vector<uint16_t> RegisteredYears;  // the working year among them
    uint16_t WorkingYear = 0;
    std::vector<TYearMember> WorkingMembers;
    std::vector<TLoanRecord> WorkingLoans;
};

// The year a file of that name is the year file of ("2012.dat"); none for any other name.
std::optional<uint16_t> YearOfFileName(const QString& name);

// A copy of what the years need; with `onlyReader` above 0, of that reader's records of the
// working year only.
RegisterYears TakeRegisterYears(const Store& store, int32_t onlyReader = 0);

// One year's records as its file (or, for the working year, memory) holds them.
struct YearRecords {
    uint16_t Year = 0;
    bool Registered = false;
    // The file could not be read whole (short of its counts, unreadable, no regular file):
    // what it held whole is here.
    bool Damaged = false;
    std::span<const TYearMember> Members;
    std::span<const TLoanRecord> Loans;
};

// Each year once, from the earliest on, handed to `visit` one at a time (a large register's
// years are never all in memory at once). A registered year without a file holds nothing.
void ForEachYear(const RegisterYears& years, const std::function<void(const YearRecords&)>& visit);

// A loan as the carry-over and "Nowy rok" copy it into a later year: the same reader, book
// and loan date. The copy in the latest year holding it tells whether it was returned.
struct LoanKey {
    int32_t Reader;
    int32_t Book;
    uint64_t DateBits;
    friend bool operator==(const LoanKey&, const LoanKey&) = default;
};
LoanKey KeyOf(const TLoanRecord& loan);
struct LoanKeyHash {
    size_t operator()(const LoanKey& key) const;
};

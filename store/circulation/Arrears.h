#pragma once

#include "store/register/Records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

struct TArrearEntry;

// What an unreturned loan whose lending period has run out costs on `today`: the whole days
// beyond the period, and the fine for them at `finePerDay`.
struct OverdueFine {
    int32_t Days;
    Currency Fine;
};
// nullopt for a returned loan and one still within its period.
std::optional<OverdueFine> FineOwed(
    const TLoanRecord& loan, TDateTime today, uint16_t loanPeriodDays, Currency finePerDay);

// The entries of each reader of the report, in the order of the entries, found in one
// pass: a reader's group is the first position at which the reader stands in the list.
// The report, the reminder letters and the overdue readers' CSV all follow it.
class EntryGroups final {
public:
    EntryGroups(const std::vector<int32_t>& readers, const std::vector<TArrearEntry>& entries);

    // Indexes into the entries of one reader of the list.
    std::span<const int> of(int32_t readerNumber) const;

private:
    std::unordered_map<int32_t, int> GroupOf;
    std::vector<int> Start;
    std::vector<int> Entries;
};

// a + b, stopping at the ends of the Currency range instead of wrapping.
Currency SaturatingSum(Currency a, Currency b);

// The sum of the fines of the entries at `indexes`; it stops at the ends of the Currency
// range instead of wrapping.
Currency SumOfFines(const std::vector<TArrearEntry>& entries, std::span<const int> indexes);

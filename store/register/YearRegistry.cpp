#include "store/register/YearRegistry.h"

#include "store/register/FileIo.h"
#include "store/register/ReaderNumbers.h"
#include "store/register/Store.h"

#include <QFileInfo>

#include <algorithm>
#include <bitset>
#include <unordered_map>

namespace {

// Each carried reader's member record from the working year: the card number becomes
// the record's position in Members, and the reader is a year older. When a reader has
// several records the last one is carried; a reader without one gets a zero record.
std::vector<TYearMember> CarriedMembers(
    const std::vector<int32_t>& readers, const std::vector<TYearMember>& members)
{
    std::unordered_map<int32_t, int32_t> lastMemberOf;
    for (size_t i = 0; i < members.size(); ++i) {
        // A copy: the packed record's field cannot be bound to the map's key reference.
        const int32_t reader = members[i].ReaderNumber;
        lastMemberOf[reader] = static_cast<int32_t>(i + 1);
    }

    std::vector<TYearMember> carried(readers.size(), TYearMember {});
    for (size_t p = 0; p < readers.size(); ++p) {
        const auto found = lastMemberOf.find(readers[p]);
        if (found == lastMemberOf.end())
            continue;
        carried[p] = members[static_cast<size_t>(found->second - 1)];
        carried[p].CardNumber = found->second;
        carried[p].Age = static_cast<uint8_t>(carried[p].Age + 1);
    }
    return carried;
}

} // namespace

uint16_t FirstFreeYear(const std::vector<TYearEntry>& years, uint16_t year)
{
    std::bitset<65536> taken;
    for (const TYearEntry& entry : years)
        taken.set(entry.Year);
    for (int step = 0; step < 65536 && taken.test(year); ++step)
        ++year;
    return year;
}

bool YearFileHoldsRecords(uint16_t year)
{
    const QString fileName = YearFileName(QString::number(year));
    if (!FileExists(fileName))
        return false;
    FileReader file(fileName);
    const qint64 size = file.size();
    if (size == 0)
        return !QFileInfo(fileName).isReadable();
    int32_t counts[2] = { -1, -1 };
    return size != sizeof counts || !file.read(counts, sizeof counts) || counts[0] != 0
        || counts[1] != 0;
}

void Store::AppendYear()
{
    Years.push_back(TYearEntry { NextYear, 0 });
    NextYear = FirstFreeYear(Years, static_cast<uint16_t>(NextYear + 1));
    YearsDirty = true;
}

void Store::SortYears()
{
    if (SearchMode == YearsAscending)
        std::stable_sort(Years.begin(), Years.end(),
            [](const TYearEntry& a, const TYearEntry& b) { return a.Year < b.Year; });
    else if (SearchMode == YearsDescending)
        std::stable_sort(Years.begin(), Years.end(),
            [](const TYearEntry& a, const TYearEntry& b) { return a.Year > b.Year; });
    for (TYearEntry& entry : Years)
        entry.Active = entry.Year == ActiveYear ? 1 : 0;
    YearsDirty = true;
}

bool Store::CarryReadersOver()
{
    std::vector<TLoanRecord> unreturned;
    std::vector<int32_t> readerNumbers;
    for (const TLoanRecord& loan : Loans) {
        if (loan.ReturnDate != 0.0)
            continue;
        unreturned.push_back(loan);
        readerNumbers.push_back(loan.ReaderNumber);
    }
    ArrearReaders = DistinctReaders(readerNumbers);

    // NextYear can name a registered year (a save sets it after the registry's last
    // entry, which after a descending sort is not the highest), the working year itself
    // (a registry with no active entry), or a year whose file is there unregistered: no
    // such file is ever replaced; the carry-over goes to the first year from there that
    // is free in the registry and on disk.
    const auto taken = [this](uint16_t year) {
        return year == ActiveYear || FileExists(YearFileName(QString::number(year)));
    };
    NextYear = FirstFreeYear(Years, NextYear);
    for (int step = 0; step < 65536 && taken(NextYear); ++step)
        NextYear = FirstFreeYear(Years, static_cast<uint16_t>(NextYear + 1));
    const QByteArray bytes = YearFileBytes(CarriedMembers(ArrearReaders, Members), unreturned);
    // A year whose file is not on disk is not registered.
    if (!WriteDataFile(YearFileName(QString::number(NextYear)), bytes))
        return false;
    AppendYear();
    return true;
}

/*
 * Gathers the register's years for code that looks at all of them. TakeRegisterYears copies what
 * memory holds for the working year. ForEachYear merges the registry's years with the year files
 * found in the folder and reads each other year from its file, one at a time, into reused buffers,
 * handing spans to the visitor that are valid only during that call. KeyOf and LoanKeyHash match
 * loans copied between years by reader, book and exact date bits.
 */
#include "store/register/RegisterYears.h"

#include "store/register/FileIo.h"
#include "store/register/Store.h"
#include "store/register/YearFileRecords.h"

#include <QDir>

#include <algorithm>
#include <bit>
#include <functional>
#include <map>

namespace {

// Files of the folder named as the program names year files ("2012.dat"), by year.
std::vector<uint16_t> YearFilesOfFolder(const QString& folder)
{
    std::vector<uint16_t> years;
    const QStringList names = QDir(folder).entryList({ QStringLiteral("*.dat") },
        QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (const std::optional<uint16_t> year = YearOfFileName(name))
            years.push_back(*year);
    }
    return years;
}

} // namespace

std::optional<uint16_t> YearOfFileName(const QString& name)
{
    bool ok = false;
    // The name without its last four characters must be a decimal number that, turned back into a
    // file name, gives the name exactly: "2012.dat" passes, while "02012.dat" reads as 2012 but
    // fails the round trip.
    const uint year = name.chopped(std::min<qsizetype>(name.size(), 4)).toUInt(&ok, 10);
    if (ok && year <= 0xFFFF && YearFileName(QString::number(year)) == name)
        return static_cast<uint16_t>(year);
    return std::nullopt;
}

RegisterYears TakeRegisterYears(const Store& store, int32_t onlyReader)
{
    RegisterYears years;
    years.Folder = QDir::currentPath();
    years.WorkingYear = store.ActiveYear;
    // The working year goes in even when the registry leaves it out, so ForEachYear always visits
    // it from memory.
    years.RegisteredYears.push_back(store.ActiveYear);
    for (const TYearEntry& entry : store.Years)
        years.RegisteredYears.push_back(entry.Year);
    const auto ours = [onlyReader](int32_t reader) { return onlyReader <= 0 || reader == onlyReader; };
    for (const TYearMember& member : store.Members) {
        if (ours(member.ReaderNumber))
            years.WorkingMembers.push_back(member);
    }
    for (const TLoanRecord& loan : store.Loans) {
        if (ours(loan.ReaderNumber))
            years.WorkingLoans.push_back(loan);
    }
    return years;
}

void ForEachYear(const RegisterYears& years, const std::function<void(const YearRecords&)>& visit)
{
    // std::map visits the years in ascending order and holds each only once; try_emplace below
    // leaves a registered year marked registered when its file is also found.
    std::map<uint16_t, bool> registered;   // by year: whether the registry names it
    for (const uint16_t year : years.RegisteredYears)
        registered[year] = true;
    for (const uint16_t year : YearFilesOfFolder(years.Folder))
        registered.try_emplace(year, false);

    const QDir folder(years.Folder);
    std::vector<TYearMember> members;
    std::vector<TLoanRecord> loans;
    for (const auto& [year, isRegistered] : registered) {
        if (year == years.WorkingYear) {
            // Memory wins over the file here, since it may hold unsaved changes.
            visit({ year, true, false, years.WorkingMembers, years.WorkingLoans });
            continue;
        }
        const QString fileName = folder.filePath(YearFileName(QString::number(year)));
        // The buffers are reused across years and cleared first, so one year's spans never show
        // the previous year's records.
        members.clear();
        loans.clear();
        bool damaged = false;
        // A missing file is an empty year, not a damaged one; a file that is present but
        // unreadable or cut short is marked damaged, with whatever it held whole.
        if (KindOfFile(fileName) != FileKind::Missing)
            damaged = !ReadYearFileRecords(fileName, members, &loans);
        visit({ year, isRegistered, damaged, members, loans });
    }
}

LoanKey KeyOf(const TLoanRecord& loan)
{
    // The date is compared by its bits, so two NaN dates with the same bits give equal keys, which
    // a compare of doubles never would.
    return { loan.ReaderNumber, loan.BookNumber, std::bit_cast<uint64_t>(loan.LoanDate) };
}

size_t LoanKeyHash::operator()(const LoanKey& key) const
{
    size_t hash = std::hash<uint64_t>()(key.DateBits);
    // Reader and book are packed into one 64-bit value, whose hash is then combined with the
    // date's hash.
    hash ^= std::hash<int64_t>()(int64_t(key.Reader) << 32 | uint32_t(key.Book)) + 0x9E3779B97F4A7C15ull
        + (hash << 6) + (hash >> 2);
    return hash;
}

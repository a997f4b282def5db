#include "store/DateTexts.h"
#include "store/FileIo.h"
#include "store/Store.h"
#include "store/YearFileRecords.h"
#include "store/YearRegistry.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <type_traits>
#include <utility>

// The data files are memory images of the records: each table is read in one block
// straight from its file into its memory, and written straight from it. The bytes after a
// text's length and the reserved bytes thus travel unchanged.

namespace {

constexpr qsizetype CountSize = sizeof(int32_t);
constexpr qsizetype YearHeaderSize = 2 * CountSize;

void NoteOnce(QStringList& list, const QString& fileName)
{
    if (!list.contains(fileName))
        list.append(fileName);
}

// How many whole records of T a file of `size` bytes holds from `offset` on.
template <typename T>
qsizetype WholeRecords(qint64 size, qint64 offset)
{
    return offset < size ? static_cast<qsizetype>((size - offset) / qint64(sizeof(T))) : 0;
}

// A stored count is believed only as far as the file goes: a negative count or one
// beyond the records present gives the records present, and the file is noted as damaged.
qsizetype TrustedCount(int32_t stored, qsizetype present, bool& damaged)
{
    if (stored >= 0 && stored <= present)
        return stored;
    damaged = true;
    return present;
}

// `count` records read from where the file's last read ended straight into the table;
// a table that could not be read whole is left empty.
template <typename T>
bool ReadRecords(FileReader& file, std::vector<T>& table, qsizetype count)
{
    static_assert(std::is_trivially_copyable_v<T>);
    table.resize(static_cast<size_t>(count));
    if (file.read(table.data(), count * qint64(sizeof(T))))
        return true;
    table.clear();
    return false;
}

// The table's records as they lie in memory, which is their layout in the files.
template <typename T>
QByteArrayView TableBytes(const std::vector<T>& table)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return QByteArrayView(reinterpret_cast<const char*>(table.data()),
                          static_cast<qsizetype>(table.size() * sizeof(T)));
}

QByteArrayView CountBytes(const int32_t& count)
{
    return QByteArrayView(reinterpret_cast<const char*>(&count), sizeof count);
}

// A year file as its parts, in order: the member count, the loan count, the members and
// the loans. The parts point into the tables, which must outlive them.
class YearFileParts final {
public:
    YearFileParts(const std::vector<TYearMember>& members, const std::vector<TLoanRecord>& loans)
        : Counts { static_cast<int32_t>(members.size()), static_cast<int32_t>(loans.size()) }
        , Parts { CountBytes(Counts[0]), CountBytes(Counts[1]), TableBytes(members), TableBytes(loans) }
    {
    }
    YearFileParts(const YearFileParts&) = delete;
    YearFileParts& operator=(const YearFileParts&) = delete;

    std::span<const QByteArrayView> parts() const { return Parts; }

private:
    int32_t Counts[2];
    QByteArrayView Parts[4];
};

std::vector<int32_t> OrderOfEntry(int readerCount)
{
    std::vector<int32_t> order(static_cast<size_t>(readerCount));
    std::iota(order.begin(), order.end(), 1);
    return order;
}

// The stored order is used only when it names each reader exactly once.
bool IsPermutationOfReaders(const std::vector<int32_t>& order, int readerCount)
{
    if (static_cast<qsizetype>(order.size()) != readerCount)
        return false;
    std::vector<bool> seen(static_cast<size_t>(readerCount) + 1, false);
    for (const int32_t n : order) {
        if (n < 1 || n > readerCount || seen[static_cast<size_t>(n)])
            return false;
        seen[static_cast<size_t>(n)] = true;
    }
    return true;
}

// A headerless file whose size is not a whole number of records ends in a partial record.
template <typename T>
bool EndsInPartialRecord(qint64 size)
{
    return size % qint64(sizeof(T)) != 0;
}

// Members and loans as far as the file holds them; a count beyond it, or reader numbers
// beyond the register, mark it damaged.
void ReadYearContents(Store& store, const QString& fileName)
{
    bool damaged = !ReadYearFileRecords(fileName, store.Members, &store.Loans);
    if (store.YearNamesReadersBeyondRegister())
        damaged = true;
    if (damaged)
        NoteOnce(store.DamagedFiles, fileName);
}

// Loading a year file up to, not including, ordering the members, so that loading
// several years orders them only once, after the last.
// What follows reading a year file: the next free year, the start of the working year.
void FinishYearRead(Store& store)
{
    store.NextYear = FirstFreeYear(store.Years, store.NextYear);
    store.YearStart = ToDateTime(QDate(store.ActiveYear, 1, 1));
    store.YearsDirty = false;
}

void ReadYearFile(Store& store, const QString& year)
{
    store.ClearYearData();
    const QString fileName = YearFileName(year);
    if (FileExists(fileName))
        ReadYearContents(store, fileName);
    else if (!WriteWholeFile(fileName, Store::YearFileBytes({}, {})))
        NoteOnce(store.UnwrittenFiles, fileName);
    FinishYearRead(store);
}

} // namespace

bool ReadYearFileRecords(
    const QString& fileName, std::vector<TYearMember>& members, std::vector<TLoanRecord>* loans)
{
    FileReader file(fileName);
    const qint64 size = file.size();
    // Short of its two counts, nothing of it is used.
    int32_t stored[2] = { 0, 0 };
    bool damaged = size < YearHeaderSize || !file.read(stored, sizeof stored);
    if (damaged)
        stored[0] = stored[1] = 0;
    const qsizetype memberCount
        = TrustedCount(stored[0], WholeRecords<TYearMember>(size, YearHeaderSize), damaged);
    const qint64 loansOffset = YearHeaderSize + memberCount * qint64(sizeof(TYearMember));
    const qsizetype loanCount
        = TrustedCount(stored[1], WholeRecords<TLoanRecord>(size, loansOffset), damaged);
    if (!ReadRecords(file, members, memberCount) || (loans && !ReadRecords(file, *loans, loanCount))) {
        // A read error part-way must not pass for a shorter file.
        members.clear();
        if (loans)
            loans->clear();
        damaged = true;
    }
    return !damaged;
}

bool Store::YearNamesReadersBeyondRegister() const
{
    const auto beyond = [this](int32_t n) { return n < 0 || n > ReaderCount(); };
    return std::any_of(Members.begin(), Members.end(),
               [&](const TYearMember& m) { return beyond(m.ReaderNumber); })
        || std::any_of(
            Loans.begin(), Loans.end(), [&](const TLoanRecord& l) { return beyond(l.ReaderNumber); });
}

void Store::LoadAll()
{
    LoadReaders();
    LoadReaderOrder();
    // LoadYears ends by ordering the members over the readers just loaded, so the
    // order is already current here.
    LoadYears();
}

void Store::LoadReaders()
{
    if (FileExists(ReadersFileName)) {
        FileReader file(ReadersFileName);
        if (!ReadRecords(file, Readers, WholeRecords<TReaderRecord>(file.size(), 0))
            || EndsInPartialRecord<TReaderRecord>(file.size()))
            NoteOnce(DamagedFiles, ReadersFileName);
    }
    ReadersDirty = false;
    BlankReader();
}

void Store::LoadReaderOrder()
{
    if (FileExists(ReaderOrderFileName)) {
        FileReader file(ReaderOrderFileName);
        const qint64 size = file.size();
        int32_t stored = -1;
        if (size < CountSize || !file.read(&stored, sizeof stored))
            stored = -1;
        // Short of its count, or a count matching the readers over numbers that do not
        // name each reader once: damaged. A count that merely differs (readers were
        // added since the last sort) is the ordinary stale order.
        bool damaged = stored < 0 || stored > WholeRecords<int32_t>(size, CountSize);
        std::vector<int32_t> order;
        if (!damaged && stored == ReaderCount()) {
            damaged = !ReadRecords(file, order, stored)
                || !IsPermutationOfReaders(order, ReaderCount());
        }
        if (!damaged && stored == ReaderCount()) {
            ReaderOrder = std::move(order);
        } else {
            ReaderOrder = OrderOfEntry(ReaderCount());
            ReaderOrderDirty = true;
        }
        if (damaged)
            NoteOnce(DamagedFiles, ReaderOrderFileName);
    } else {
        ReaderOrder = OrderOfEntry(ReaderCount());
        if (!WriteReaderOrderFile()) {
            NoteOnce(UnwrittenFiles, ReaderOrderFileName);
            ReaderOrderDirty = true;   // so the next save tries again
        }
    }
    ListedReaders = ReaderOrder;
}

void Store::LoadYears()
{
    bool registryUnwritten = false;
    JustReadYear = 0;
    if (!FileExists(YearsFileName)) {
        Years = { TYearEntry { TodayYear, 1 } };
        registryUnwritten = !WriteWholeFile(YearsFileName, TableBytes(Years));
        if (registryUnwritten)
            NoteOnce(UnwrittenFiles, YearsFileName);
        ActiveYear = TodayYear;
        NextYear = static_cast<uint16_t>(TodayYear + 1);
        ReadYearFile(*this, QString::number(ActiveYear));
        JustReadYear = ActiveYear;
    } else {
        FileReader file(YearsFileName);
        if (!ReadRecords(file, Years, WholeRecords<TYearEntry>(file.size(), 0))
            || EndsInPartialRecord<TYearEntry>(file.size()))
            NoteOnce(DamagedFiles, YearsFileName);
        for (const TYearEntry& entry : Years) {
            if (!entry.Active)
                continue;
            ReadYearFile(*this, QString::number(entry.Year));
            JustReadYear = entry.Year;
            ActiveYear = entry.Year;
            NextYear = static_cast<uint16_t>(entry.Year + 1);
        }
    }
    // A registry that could not be created stays flagged so the next save writes it.
    YearsDirty = registryUnwritten;
    SortMembers();
}

void Store::LoadYearFile(const QString& year)
{
    ReadYearFile(*this, year);
    SortMembers();
}

void Store::LoadActiveYearAtStart()
{
    // A large register's year file is tens of megabytes: the start reads it once.
    if (JustReadYear != 0 && JustReadYear == ActiveYear)
        FinishYearRead(*this);
    else
        LoadYearFile(QString::number(ActiveYear));
    JustReadYear = 0;
}

QStringList Store::SaveAll()
{
    QStringList failed = SaveReaderFiles();
    if (YearDataDirty) {
        const QString year = QString::number(ActiveYear);
        if (!SaveYearFile(year))
            failed.append(YearFileName(year));
        if (!Years.empty())
            NextYear = static_cast<uint16_t>(Years.back().Year + 1);
    }
    if (YearsDirty) {
        if (WriteWholeFile(YearsFileName, TableBytes(Years)))
            YearsDirty = false;
        else
            failed.append(YearsFileName);
    }
    return failed;
}

QStringList Store::SaveReaderFiles()
{
    QStringList failed;
    if (ReadersDirty) {
        if (WriteWholeFile(ReadersFileName, TableBytes(Readers)))
            ReadersDirty = false;
        else
            failed.append(ReadersFileName);
    }
    if (ReaderOrderDirty) {
        if (WriteReaderOrderFile())
            ReaderOrderDirty = false;
        else
            failed.append(ReaderOrderFileName);
    }
    return failed;
}

bool Store::SaveYearFile(const QString& year)
{
    const bool written = WriteWholeFile(YearFileName(year), YearFileParts(Members, Loans).parts());
    if (written)
        YearDataDirty = false;
    return written;
}

bool Store::WriteReaderOrderFile()
{
    const int32_t count = ReaderOrderCount();
    const QByteArrayView parts[] = { CountBytes(count), TableBytes(ReaderOrder) };
    return WriteWholeFile(ReaderOrderFileName, parts);
}

QByteArray Store::YearFileBytes(const std::vector<TYearMember>& members,
                                const std::vector<TLoanRecord>& loans)
{
    const YearFileParts year(members, loans);
    QByteArray out;
    for (const QByteArrayView part : year.parts())
        out.append(part);
    return out;
}

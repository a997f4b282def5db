#include "store/DateTexts.h"
#include "store/FileIo.h"
#include "store/Store.h"
#include "store/YearRegistry.h"

#include <cstring>
#include <numeric>
#include <optional>
#include <type_traits>
#include <utility>

// The data files are memory images of the records: each file is read in one block and
// copied into its table, and written from one buffer built from the tables. The bytes
// after a text's length and the reserved bytes thus travel unchanged.

namespace {

constexpr qsizetype CountSize = sizeof(int32_t);
constexpr qsizetype YearHeaderSize = 2 * CountSize;

void NoteOnce(QStringList& list, const QString& fileName)
{
    if (!list.contains(fileName))
        list.append(fileName);
}

int32_t CountAt(const QByteArray& bytes, qsizetype offset)
{
    int32_t count;
    std::memcpy(&count, bytes.constData() + offset, sizeof count);
    return count;
}

// How many whole records of T the bytes from `offset` on hold.
template <typename T>
qsizetype WholeRecords(const QByteArray& bytes, qsizetype offset)
{
    return offset < bytes.size() ? (bytes.size() - offset) / qsizetype(sizeof(T)) : 0;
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

template <typename T>
void CopyRecords(std::vector<T>& table, const QByteArray& bytes, qsizetype offset, qsizetype count)
{
    static_assert(std::is_trivially_copyable_v<T>);
    table.resize(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(table.data(), bytes.constData() + offset, static_cast<size_t>(count) * sizeof(T));
}

template <typename T>
void AppendRecords(QByteArray& out, const std::vector<T>& table)
{
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(table.data()),
               static_cast<qsizetype>(table.size() * sizeof(T)));
}

void AppendCount(QByteArray& out, int32_t count)
{
    out.append(reinterpret_cast<const char*>(&count), sizeof count);
}

template <typename T>
QByteArray TableBytes(const std::vector<T>& table)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(table.size() * sizeof(T)));
    AppendRecords(out, table);
    return out;
}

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

// Members and loans as far as the file holds them; a count beyond it marks it damaged.
void ReadYearContents(Store& store, const QString& fileName)
{
    const std::optional<QByteArray> read = ReadWholeFile(fileName);
    const QByteArray bytes = read.value_or(QByteArray());
    bool damaged = !read || bytes.size() < YearHeaderSize;
    const int32_t storedMembers = bytes.size() >= CountSize ? CountAt(bytes, 0) : 0;
    const int32_t storedLoans = bytes.size() >= YearHeaderSize ? CountAt(bytes, CountSize) : 0;
    const qsizetype members
        = TrustedCount(storedMembers, WholeRecords<TYearMember>(bytes, YearHeaderSize), damaged);
    const qsizetype loansOffset = YearHeaderSize + members * qsizetype(sizeof(TYearMember));
    const qsizetype loans
        = TrustedCount(storedLoans, WholeRecords<TLoanRecord>(bytes, loansOffset), damaged);
    CopyRecords(store.Members, bytes, YearHeaderSize, members);
    CopyRecords(store.Loans, bytes, loansOffset, loans);
    if (damaged)
        NoteOnce(store.DamagedFiles, fileName);
}

// Loading a year file up to, not including, ordering the members, so that loading
// several years orders them only once, after the last.
void ReadYearFile(Store& store, const QString& year)
{
    store.ClearYearData();
    const QString fileName = YearFileName(year);
    if (FileExists(fileName))
        ReadYearContents(store, fileName);
    else if (!WriteWholeFile(fileName, Store::YearFileBytes({}, {})))
        NoteOnce(store.UnwrittenFiles, fileName);
    store.NextYear = FirstFreeYear(store.Years, store.NextYear);
    store.YearStart = ToDateTime(QDate(store.ActiveYear, 1, 1));
    store.YearsDirty = false;
}

} // namespace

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
        const std::optional<QByteArray> bytes = ReadWholeFile(ReadersFileName);
        if (bytes)
            CopyRecords(Readers, *bytes, 0, WholeRecords<TReaderRecord>(*bytes, 0));
        else
            NoteOnce(DamagedFiles, ReadersFileName);
    }
    ReadersDirty = false;
    BlankReader();
}

void Store::LoadReaderOrder()
{
    if (FileExists(ReaderOrderFileName)) {
        const QByteArray bytes = ReadWholeFile(ReaderOrderFileName).value_or(QByteArray());
        const int32_t stored = bytes.size() >= CountSize ? CountAt(bytes, 0) : -1;
        // Short of its count, or a count matching the readers over numbers that do not
        // name each reader once: damaged. A count that merely differs (readers were
        // added since the last sort) is the ordinary stale order.
        bool damaged = stored < 0 || stored > WholeRecords<int32_t>(bytes, CountSize);
        std::vector<int32_t> order;
        if (!damaged && stored == ReaderCount()) {
            CopyRecords(order, bytes, CountSize, stored);
            damaged = !IsPermutationOfReaders(order, ReaderCount());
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
    if (!FileExists(YearsFileName)) {
        Years = { TYearEntry { TodayYear, 1 } };
        registryUnwritten = !WriteWholeFile(YearsFileName, TableBytes(Years));
        if (registryUnwritten)
            NoteOnce(UnwrittenFiles, YearsFileName);
        ActiveYear = TodayYear;
        NextYear = static_cast<uint16_t>(TodayYear + 1);
        ReadYearFile(*this, QString::number(ActiveYear));
    } else {
        const std::optional<QByteArray> bytes = ReadWholeFile(YearsFileName);
        if (!bytes)
            NoteOnce(DamagedFiles, YearsFileName);
        const QByteArray registry = bytes.value_or(QByteArray());
        CopyRecords(Years, registry, 0, WholeRecords<TYearEntry>(registry, 0));
        for (const TYearEntry& entry : Years) {
            if (!entry.Active)
                continue;
            ReadYearFile(*this, QString::number(entry.Year));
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

QStringList Store::SaveAll()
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

bool Store::SaveYearFile(const QString& year)
{
    const bool written = WriteWholeFile(YearFileName(year), YearFileBytes(Members, Loans));
    if (written)
        YearDataDirty = false;
    return written;
}

bool Store::WriteReaderOrderFile()
{
    QByteArray out;
    out.reserve(CountSize + ReaderOrderCount() * CountSize);
    AppendCount(out, ReaderOrderCount());
    AppendRecords(out, ReaderOrder);
    return WriteWholeFile(ReaderOrderFileName, out);
}

QByteArray Store::YearFileBytes(const std::vector<TYearMember>& members,
                                const std::vector<TLoanRecord>& loans)
{
    QByteArray out;
    out.reserve(YearHeaderSize + static_cast<qsizetype>(members.size() * sizeof(TYearMember)
                                                        + loans.size() * sizeof(TLoanRecord)));
    AppendCount(out, static_cast<int32_t>(members.size()));
    AppendCount(out, static_cast<int32_t>(loans.size()));
    AppendRecords(out, members);
    AppendRecords(out, loans);
    return out;
}

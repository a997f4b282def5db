#include "store/catalogue/CatalogueFile.h"
#include "store/register/FileIo.h"
#include "store/register/RegistryCheck.h"
#include "store/register/Store.h"
#include "store/register/YearFileRecords.h"
#include "store/register/YearRegistry.h"
#include "store/text/DateTexts.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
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

// The member and loan counts a year file is read by.
struct YearCounts {
    qsizetype members;
    qsizetype loans;
    bool damaged;
};

constexpr qint64 MemberSize = sizeof(TYearMember);
constexpr qint64 LoanSize = sizeof(TLoanRecord);

// How far a reading of a year file departs from the counts it states.
qint64 Departure(qint64 members, qint64 loans, int32_t storedMembers, int32_t storedLoans)
{
    return std::abs(members - storedMembers) + std::abs(loans - storedLoans);
}

// Of the splits of the body into whole members and whole loans with no more members than
// stated, the one nearest the stated counts; nullopt when there is none. 24 members take the
// room of 61 loans, so the member counts that split the body lie 24 apart, and the nearest
// are those on either side of the members the stated loans leave room for.
std::optional<YearCounts> NearestSplit(int32_t storedMembers, int32_t storedLoans, qint64 body)
{
    constexpr qint64 Step = LoanSize;
    // Members m split the body when 61·m ≡ body (mod 24); 13 is 61's inverse modulo 24.
    const qint64 residue = (13 * (body % Step)) % Step;
    const qint64 around = (body - storedLoans * LoanSize) / MemberSize;
    const qint64 below = around - ((around - residue) % Step + Step) % Step;
    std::optional<YearCounts> nearest;
    for (const qint64 members : { below, below + Step }) {
        if (members < 0 || members > storedMembers || members * MemberSize > body)
            continue;
        const qint64 loans = (body - members * MemberSize) / LoanSize;
        if (!nearest
            || Departure(members, loans, storedMembers, storedLoans)
                < Departure(nearest->members, nearest->loans, storedMembers, storedLoans))
            nearest = YearCounts { static_cast<qsizetype>(members), static_cast<qsizetype>(loans), true };
    }
    return nearest;
}

// Counts that fit the file are taken as stored; bytes after their records are ignored.
// Otherwise the file is damaged and its size decides, so that no loan is ever taken for a
// member: a count that leaves room for exactly whole records of the other kind is
// believed, with that number of them. Failing that, with both counts within the file, the
// reading nearer the stated counts is taken: the members as stated with the whole loans
// after them (a file cut short), or the nearest split into whole members and loans (counts
// both too high). Otherwise the members go no further than a member count that fits, with
// the whole loans after them, or, when the member count does not fit, no further than the
// room a loan count that fits leaves, and no loans are read, as nothing tells where they
// begin. (The original stays beside the file.)
YearCounts TrustedYearCounts(int32_t storedMembers, int32_t storedLoans, qint64 body)
{
    const bool membersFit = storedMembers >= 0 && storedMembers * MemberSize <= body;
    const bool loansFit = storedLoans >= 0 && storedLoans * LoanSize <= body;
    const qint64 memberBytes = membersFit ? storedMembers * MemberSize : 0;
    const qint64 loanBytes = loansFit ? storedLoans * LoanSize : 0;
    if (membersFit && loansFit && memberBytes + loanBytes <= body)
        return { storedMembers, storedLoans, false };
    if (membersFit && (body - memberBytes) % LoanSize == 0)
        return { storedMembers, static_cast<qsizetype>((body - memberBytes) / LoanSize), true };
    if (loansFit && (body - loanBytes) % MemberSize == 0)
        return { static_cast<qsizetype>((body - loanBytes) / MemberSize), storedLoans, true };
    if (membersFit) {
        const qint64 wholeLoans = (body - memberBytes) / LoanSize;
        const YearCounts cut { storedMembers,
            static_cast<qsizetype>(storedLoans >= 0 ? std::min<qint64>(storedLoans, wholeLoans) : wholeLoans), true };
        if (loansFit) {
            const std::optional<YearCounts> split = NearestSplit(storedMembers, storedLoans, body);
            if (split
                && Departure(split->members, split->loans, storedMembers, storedLoans)
                    < Departure(cut.members, cut.loans, storedMembers, storedLoans))
                return *split;
        }
        return cut;
    }
    return { static_cast<qsizetype>((body - loanBytes) / MemberSize), 0, true };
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

// What follows reading a year file: the next free year, the start of the working year.
void FinishYearRead(Store& store)
{
    store.NextYear = FirstFreeYear(store.Years, store.NextYear);
    store.YearStart = ToDateTime(QDate(store.ActiveYear, 1, 1));
    store.YearsDirty = false;
}

} // namespace

bool ReadYearFileRecords(
    const QString& fileName, std::vector<TYearMember>& members, std::vector<TLoanRecord>* loans)
{
    FileReader file(fileName);
    const qint64 size = file.size();
    // Short of its two counts, nothing of it is used.
    int32_t stored[2] = { 0, 0 };
    const bool headerMissing = size < YearHeaderSize || !file.read(stored, sizeof stored);
    if (headerMissing)
        stored[0] = stored[1] = 0;
    const YearCounts counts = TrustedYearCounts(stored[0], stored[1], std::max<qint64>(size - YearHeaderSize, 0));
    bool damaged = headerMissing || counts.damaged;
    if (!ReadRecords(file, members, counts.members) || (loans && !ReadRecords(file, *loans, counts.loans))) {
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

FileKind Store::FindDataFile(const QString& fileName)
{
    const FileKind kind = KindOfFile(fileName);
    if (kind == FileKind::Unusable)
        NoteOnce(UnusableFiles, fileName);
    NotToBeWrittenOver.removeAll(fileName);   // loaded again: what was refused is known anew
    return kind;
}

void Store::NoteDamaged(const QString& fileName)
{
    NoteOnce(DamagedFiles, fileName);
    KeepOriginal(fileName);
}

void Store::KeepOriginal(const QString& fileName)
{
    // Nothing to keep of a missing file; one that is no regular file is never written.
    if (KindOfFile(fileName) != FileKind::Regular)
        return;
    const QString stamp = Clock_.now().toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    if (const std::optional<QString> copy = CopyBeside(fileName, KeptOriginalMarker, stamp)) {
        NoteOnce(KeptOriginals, *copy);
        return;
    }
    NoteOnce(UnkeptOriginals, fileName);
    NoteOnce(NotToBeWrittenOver, fileName);
}

void Store::NoteReadersLacking()
{
    if (KindOfFile(ReadersFileName) != FileKind::Unusable)   // named as unusable already
        NoteDamaged(ReadersFileName);
}

bool Store::WriteDataFile(const QString& fileName, std::span<const QByteArrayView> parts) const
{
    if (KindOfFile(fileName) == FileKind::Unusable || NotToBeWrittenOver.contains(fileName))
        return false;
    return WriteWholeFile(fileName, parts);
}

bool Store::WriteDataFile(const QString& fileName, QByteArrayView data) const
{
    return WriteDataFile(fileName, std::span<const QByteArrayView>(&data, 1));
}

void Store::LoadAll()
{
    LoadReaders();
    LoadReaderOrder();
    // LoadYears ends by ordering the members over the readers just loaded, so the
    // order is already current here.
    LoadYears();
    // Records of a registered year other than the one read name readers too.
    if (ReaderFileLost && !DamagedFiles.contains(ReadersFileName)
        && std::any_of(Years.begin(), Years.end(),
            [](const TYearEntry& entry) { return YearFileHoldsRecords(entry.Year); }))
        NoteReadersLacking();
    LoadCatalogueFile();
}

void Store::LoadCatalogueFile()
{
    const FileKind kind = FindDataFile(CatalogueFileName);
    CatalogueLoad load = kind == FileKind::Regular ? LoadCatalogue(CatalogueFileName) : CatalogueLoad();
    if (load.Unreadable)
        NoteOnce(NotToBeWrittenOver, CatalogueFileName);
    // The next save writes it in another form: its original is kept first, as a damaged
    // file's is.
    if (load.WrittenBackChanged)
        KeepOriginal(CatalogueFileName);
    CatalogueNotice = CatalogueLoadMessage(load, CatalogueFileName);
    Books = std::move(load.Books);
    CatalogueDirty = false;
}

void Store::LoadReaders()
{
    const FileKind kind = FindDataFile(ReadersFileName);
    bool read = false;
    if (kind == FileKind::Regular) {
        FileReader file(ReadersFileName);
        read = ReadRecords(file, Readers, WholeRecords<TReaderRecord>(file.size(), 0));
        if (!read || EndsInPartialRecord<TReaderRecord>(file.size()))
            NoteDamaged(ReadersFileName);
    } else {
        Readers.clear();
    }
    ReaderFileLost = !read;
    ReadersDirty = false;
    BlankReader();
}

void Store::LoadReaderOrder()
{
    const FileKind kind = FindDataFile(ReaderOrderFileName);
    if (kind == FileKind::Regular) {
        FileReader file(ReaderOrderFileName);
        const qint64 size = file.size();
        int32_t stored = -1;
        if (size < CountSize || !file.read(&stored, sizeof stored))
            stored = -1;
        // Short of its count, or a count matching the readers over numbers that do not
        // name each reader once: damaged. A count below the readers is the ordinary stale
        // order (readers were added since the last sort); one above them names readers
        // czyt.dat lacks: czyt.dat is damaged, and the order stays as it is on disk.
        bool damaged = stored < 0 || stored > WholeRecords<int32_t>(size, CountSize);
        const bool readersLacking = !damaged && stored > ReaderCount();
        std::vector<int32_t> order;
        if (!damaged && stored == ReaderCount()) {
            damaged = !ReadRecords(file, order, stored)
                || !IsPermutationOfReaders(order, ReaderCount());
        }
        if (!damaged && stored == ReaderCount()) {
            ReaderOrder = std::move(order);
        } else {
            ReaderOrder = OrderOfEntry(ReaderCount());
            if (!readersLacking)
                ReaderOrderDirty = true;
        }
        if (damaged)
            NoteDamaged(ReaderOrderFileName);
        if (readersLacking) {
            NoteReadersLacking();
            KeepOriginal(ReaderOrderFileName);
        }
    } else {
        ReaderOrder = OrderOfEntry(ReaderCount());
        // A missing order is written at once, or flagged so the next save tries again. A
        // name taken by no regular file is never written: the order of entry in its place
        // leaves nothing a save could keep, so no quit asks about it.
        if (kind == FileKind::Missing && !WriteReaderOrderFile()) {
            NoteOnce(UnwrittenFiles, ReaderOrderFileName);
            ReaderOrderDirty = true;
        }
    }
    ListedReaders = ReaderOrder;
}

void Store::LoadYears()
{
    bool registryToWrite = false;
    JustReadYear = 0;
    const FileKind kind = FindDataFile(YearsFileName);
    if (kind != FileKind::Regular) {
        Years = { TYearEntry { TodayYear, 1 } };
        // As the reader order: a missing registry is written at once, one that is no
        // regular file never.
        registryToWrite = kind == FileKind::Missing && !WriteDataFile(YearsFileName, TableBytes(Years));
        if (registryToWrite)
            NoteOnce(UnwrittenFiles, YearsFileName);
        ActiveYear = TodayYear;
        NextYear = static_cast<uint16_t>(TodayYear + 1);
        ReadYearFile(QString::number(ActiveYear));
        JustReadYear = ActiveYear;
    } else {
        FileReader file(YearsFileName);
        // More entries than there are years to register is no registry, and is not read.
        const bool tooLarge = WholeRecords<TYearEntry>(file.size(), 0) > MostRegistryEntries;
        if (tooLarge)
            Years.clear();
        else if (!ReadRecords(file, Years, WholeRecords<TYearEntry>(file.size(), 0))
            || EndsInPartialRecord<TYearEntry>(file.size()))
            NoteDamaged(YearsFileName);
        // Entries that are no believable years create no year file and choose no working
        // year: the register goes on with the year files there are, and the next save
        // writes them as the registry (the original is kept beside it).
        if (tooLarge || !IsPlausibleRegistry(Years)) {
            NoteDamaged(YearsFileName);
            Years = RegistryOfYearFilesPresent(Years);
            if (Years.empty())
                Years = { TYearEntry { TodayYear, 1 } };
            registryToWrite = true;
        }
        for (const TYearEntry& entry : Years) {
            if (!entry.Active)
                continue;
            ReadYearFile(QString::number(entry.Year));
            JustReadYear = entry.Year;
            ActiveYear = entry.Year;
            NextYear = static_cast<uint16_t>(entry.Year + 1);
        }
    }
    // A registry that could not be created, or one made anew, stays flagged so the next
    // save writes it.
    YearsDirty = registryToWrite;
    SortMembers();
}

void Store::ReadYearFile(const QString& year)
{
    ClearYearData();
    const QString fileName = YearFileName(year);
    const FileKind kind = FindDataFile(fileName);
    if (kind == FileKind::Regular) {
        // Members and loans as far as the file holds them; counts the file contradicts, or
        // reader numbers beyond the register, mark it damaged.
        const bool whole = ReadYearFileRecords(fileName, Members, &Loans);
        const bool namesLacking = YearNamesReadersBeyondRegister();
        // Readers czyt.dat is known to lack are its damage: the year is read whole, and a
        // copy of it at every start (its bytes change with every day's work) fills the disk.
        const bool readersKnownLacking = ReaderFileLost || DamagedFiles.contains(ReadersFileName);
        if (!whole || (namesLacking && !readersKnownLacking))
            NoteDamaged(fileName);
        if (namesLacking && ReaderFileLost)
            NoteReadersLacking();
    } else if (kind == FileKind::Missing && !WriteDataFile(fileName, Store::YearFileBytes({}, {}))) {
        NoteOnce(UnwrittenFiles, fileName);
    }
    FinishYearRead(*this);
}

void Store::LoadYearFile(const QString& year)
{
    ReadYearFile(year);
    SortMembers();
}

void Store::LoadActiveYearAtStart()
{
    // A large register's year file is tens of megabytes: the start reads it once. A registry
    // LoadYears could not create, or made anew, stays flagged for the next save.
    if (JustReadYear != 0 && JustReadYear == ActiveYear) {
        const bool registryToWrite = YearsDirty;
        FinishYearRead(*this);
        YearsDirty = registryToWrite;
    } else
        LoadYearFile(QString::number(ActiveYear));
    JustReadYear = 0;
}

QStringList Store::SaveAll()
{
    QStringList failed;
    if (YearDataDirty) {
        failed = SaveWorkingYear();
        if (!Years.empty())
            NextYear = static_cast<uint16_t>(Years.back().Year + 1);
    } else {
        failed = SaveReaderFiles();
    }
    if (YearsDirty) {
        if (WriteDataFile(YearsFileName, TableBytes(Years)))
            YearsDirty = false;
        else
            failed.append(YearsFileName);
    }
    if (CatalogueDirty) {
        if (WriteDataFile(CatalogueFileName, CatalogueFileBytes(Books)))
            CatalogueDirty = false;
        else
            failed.append(CatalogueFileName);
    }
    return failed;
}

QStringList Store::SaveReaderFiles()
{
    QStringList failed;
    if (ReadersDirty) {
        if (WriteDataFile(ReadersFileName, TableBytes(Readers)))
            ReadersDirty = false;
        else
            failed.append(ReadersFileName);
    }
    if (ReaderOrderDirty && failed.isEmpty()) {
        if (WriteReaderOrderFile())
            ReaderOrderDirty = false;
        else
            failed.append(ReaderOrderFileName);
    }
    return failed;
}

bool Store::SaveSortedReaderOrder()
{
    ReaderOrderDirty = true;
    return ReadersDirty || SaveReaderFiles().isEmpty();
}

QStringList Store::SaveWorkingYear()
{
    const QStringList failed = SaveReaderFiles();
    if (!failed.isEmpty())
        return failed;
    const QString year = QString::number(ActiveYear);
    if (!SaveYearFile(year))
        return { YearFileName(year) };
    return {};
}

bool Store::SaveYearFile(const QString& year)
{
    const bool written = WriteDataFile(YearFileName(year), YearFileParts(Members, Loans).parts());
    if (written)
        YearDataDirty = false;
    return written;
}

bool Store::WriteReaderOrderFile()
{
    const int32_t count = ReaderOrderCount();
    const QByteArrayView parts[] = { CountBytes(count), TableBytes(ReaderOrder) };
    return WriteDataFile(ReaderOrderFileName, parts);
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

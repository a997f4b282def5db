// Loads a working directory whose data and settings files (the catalogue and the program's
// own settings among them) are carved from the input (damaged counts among them), checks how
// the year file and the catalogue were read, runs the orderings, the arrears check and
// report and the list texts over it, saves everything into a fresh folder and loads that
// again: nothing may crash, nothing loaded may be lost on the way, and what was saved must
// load back whole.

#include "CarvedDirectory.h"
#include "ScratchDirectory.h"
#include "StartedStore.h"
#include "store/register/FolderStart.h"

#include "store/catalogue/CatalogueFile.h"
#include "store/register/FileIo.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

FuzzClock TheClock;

template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Each number 1..count exactly once.
bool IsPermutation(std::vector<int32_t> numbers, int count)
{
    std::vector<int32_t> expected(static_cast<size_t>(count));
    std::iota(expected.begin(), expected.end(), 1);
    std::sort(numbers.begin(), numbers.end());
    return numbers == expected;
}

// The texts the reader, member and loan lists show for every row.
qsizetype ListTexts(const Store& store)
{
    qsizetype length = 0;
    for (const int32_t n : store.ListedReaders)
        length += FromCp1250(store.ReaderName(n)).size();
    for (const int32_t m : store.MemberOrder)
        length += FromCp1250(store.ReaderName(store.member(m).ReaderNumber)).size();
    for (const TLoanRecord& loan : store.Loans) {
        length += FromCp1250(store.ReaderName(loan.ReaderNumber)).size();
        length += DateText(loan.LoanDate).size() + DateText(loan.ReturnDate).size();
    }
    return length;
}

bool SameSettings(const Store& a, const Store& b)
{
    return a.AutosaveMinutes == b.AutosaveMinutes && a.ArchivePath == b.ArchivePath
        && a.ArchiveIntervalDays == b.ArchiveIntervalDays
        && DateText(a.LastArchiveDate) == DateText(b.LastArchiveDate)
        && a.AutoCarryOver == b.AutoCarryOver && a.FinePerDay == b.FinePerDay
        && a.LoanPeriodDays == b.LoanPeriodDays && a.GusCode == b.GusCode
        && a.UnitNumber == b.UnitNumber;
}

// Longer than any notice of a few lines, each cut, can be.
constexpr qsizetype MostNoticeCharacters = 2000;

// A copy of the file's original bytes lies beside it, named among the originals kept.
bool OriginalKept(const Store& store, const QString& name, const QByteArray& original)
{
    return std::any_of(store.KeptOriginals.begin(), store.KeptOriginals.end(), [&](const QString& copy) {
        return copy.startsWith(name + QLatin1Char('.')) && ReadWholeFile(copy) == original;
    });
}

// The working year's file as carved against the members and loans loaded from it: both
// are read from where the file holds them, and no loan is taken for a member: the members
// go no further than a member count that fits the file, nor, when that count does not fit,
// into the room a loan count that fits claims. A file that loaded damaged has its original
// bytes kept beside it.
void CheckYearFileRead(const Store& store, const QByteArray& file)
{
    constexpr qsizetype Header = 2 * sizeof(int32_t);
    const qsizetype memberBytes = store.MemberCount() * qsizetype(sizeof(TYearMember));
    const qsizetype loanBytes = store.LoanCount() * qsizetype(sizeof(TLoanRecord));
    Require(Header + memberBytes + loanBytes <= std::max(file.size(), Header), "the year read lies within its file");
    if (file.size() < Header)
        return;
    const auto readFrom = [&file](const void* table, qsizetype at, qsizetype bytes) {
        return bytes == 0 || std::memcmp(table, file.constData() + at, size_t(bytes)) == 0;
    };
    Require(readFrom(store.Members.data(), Header, memberBytes), "the members are read from where the file holds them");
    Require(readFrom(store.Loans.data(), Header + memberBytes, loanBytes), "the loans are read right after the members");
    int32_t counts[2];
    std::memcpy(counts, file.constData(), sizeof counts);
    const qint64 body = file.size() - Header;
    const bool membersFit = counts[0] >= 0 && counts[0] * qint64(sizeof(TYearMember)) <= body;
    const bool loansFit = counts[1] >= 0 && counts[1] * qint64(sizeof(TLoanRecord)) <= body;
    if (membersFit)
        Require(store.MemberCount() <= counts[0], "no member beyond a member count that fits");
    else if (loansFit)
        Require(memberBytes + counts[1] * qint64(sizeof(TLoanRecord)) <= body,
            "no member in the room a loan count that fits claims");

    const QString name = YearFileName(QString::number(store.ActiveYear));
    if (store.DamagedFiles.contains(name))
        Require(OriginalKept(store, name, file), "a damaged year file keeps its original bytes beside it");
}

// katalog.dat as carved against the catalogue loaded from it: what the librarian is told
// is short whatever the lines, and a file the save would write in another form has its
// original kept beside it.
void CheckCatalogueRead(const Store& store, const QByteArray& file)
{
    Require(store.CatalogueNotice.size() <= MostNoticeCharacters, "the catalogue's notice is short");
    if (!file.isEmpty() && CatalogueFileBytes(store.Books) != file)
        Require(OriginalKept(store, CatalogueFileName, file),
            "a catalogue saved in another form keeps its original beside it");
}

std::vector<QByteArray> KeptLineBytes(const Catalogue& catalogue)
{
    std::vector<QByteArray> bytes;
    for (const KeptLine& line : catalogue.keptLines())
        bytes.push_back(line.Bytes);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetRegionalLocale(QStringLiteral("pl_PL"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CurrentDirectoryKept kept;
    const CarvedDirectory carved
        = CarveDirectory(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    ProcessScratch().enterEmpty(QStringLiteral("loaded"));
    WriteCarvedDirectory(carved, TheClock.now().date().year());

    Store store(TheClock);
    StartInFolder(store);
    Require(IsPermutation(store.ReaderOrder, store.ReaderCount()), "the reader order names each reader once");
    Require(store.ListedReaders == store.ReaderOrder, "the listed readers are the reader order");
    Require(IsPermutation(store.MemberOrder, store.MemberCount()), "the member order names each member once");
    if (const std::optional<QByteArray>& yearFile = carved[CarvedFile::YearFile])
        CheckYearFileRead(store, *yearFile);
    if (const std::optional<QByteArray>& catalogue = carved[CarvedFile::Catalogue])
        CheckCatalogueRead(store, *catalogue);

    store.SortReaders();
    Require(IsPermutation(store.ReaderOrder, store.ReaderCount()), "sorted readers name each reader once");
    store.SortMembers();
    Require(IsPermutation(store.MemberOrder, store.MemberCount()), "sorted members name each member once");
    store.OrderLoansByDate();
    store.CheckArrears();
    store.BuildArrearReport();
    Require(store.ViewerLines.size() == 5 + 5 * store.ArrearReaderCount() + store.ArrearCount(),
            "the report has a line for every overdue loan");
    volatile qsizetype shown = ListTexts(store);
    (void)shown;

    ProcessScratch().enterEmpty(QStringLiteral("saved"));
    store.ReadersDirty = store.ReaderOrderDirty = store.YearDataDirty = store.YearsDirty = store.CatalogueDirty = true;
    Require(store.SaveAll().isEmpty(), "every data file saved");
    Require(store.SaveSettings(), "the settings file saved");
    Require(store.SaveProgramSettings(), "the program's settings file saved");
    Require(!store.anyDirty(), "no change flag left after a full save");

    Store reloaded(TheClock);
    StartInFolder(reloaded);
    // Reader numbers beyond the register are kept as loaded, so a year naming them is noted
    // again; anything else saved loads back without damage.
    const QStringList damageKept = store.YearNamesReadersBeyondRegister()
        ? QStringList { YearFileName(QString::number(store.ActiveYear)) }
        : QStringList();
    Require(reloaded.DamagedFiles == damageKept, "saved files load without damage");
    Require(SameBytes(reloaded.Readers, store.Readers), "readers load back byte for byte");
    Require(reloaded.ReaderOrder == store.ReaderOrder, "the reader order loads back");
    Require(SameBytes(reloaded.Years, store.Years), "the registry loads back byte for byte");
    Require(reloaded.ActiveYear == store.ActiveYear, "the working year loads back");
    Require(SameBytes(reloaded.Members, store.Members), "members load back byte for byte");
    Require(SameBytes(reloaded.Loans, store.Loans), "loans load back byte for byte");
    Require(SameSettings(reloaded, store), "the settings load back");
    Require(reloaded.RetentionYears == store.RetentionYears && reloaded.LoanLimit == store.LoanLimit,
        "the program's settings load back");
    Require(reloaded.Books.books() == store.Books.books(), "the catalogue's books load back");
    Require(KeptLineBytes(reloaded.Books) == KeptLineBytes(store.Books), "the lines not read load back as they were");
    Require(ReadWholeFile(CatalogueFileName) == CatalogueFileBytes(reloaded.Books),
        "the catalogue loads back as the save wrote it");
    return 0;
}

// Loads a working directory whose data and settings files are carved from the input,
// runs the orderings, the arrears check and report and the list texts over it, saves
// everything into a fresh folder and loads that again: nothing may crash, nothing
// loaded may be lost on the way, and what was saved must load back whole.

#include "CarvedDirectory.h"
#include "ScratchDirectory.h"
#include "StartedStore.h"

#include "store/DateTexts.h"
#include "store/PolishText.h"
#include "store/Store.h"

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
    StartLikeTheProgram(store);
    Require(IsPermutation(store.ReaderOrder, store.ReaderCount()), "the reader order names each reader once");
    Require(store.ListedReaders == store.ReaderOrder, "the listed readers are the reader order");
    Require(IsPermutation(store.MemberOrder, store.MemberCount()), "the member order names each member once");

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
    store.ReadersDirty = store.ReaderOrderDirty = store.YearDataDirty = store.YearsDirty = true;
    Require(store.SaveAll().isEmpty(), "every data file saved");
    Require(store.SaveSettings(), "the settings file saved");
    Require(!store.anyDirty(), "no change flag left after a full save");

    Store reloaded(TheClock);
    StartLikeTheProgram(reloaded);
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
    return 0;
}

/*
 * Times the store's loading, saving, orderings and arrears on the register in the data folder,
 * each against a plain read or write of the same files measured in the same run. The store is
 * loaded once, and the files it loaded are read plainly for the reference; those bytes are later
 * written plainly into the scratch folder, where SaveAll writes too. The current directory is
 * switched to the scratch folder only around SaveAll and then set back. The loan ordering is also
 * checked against a stable order built independently.
 */
#include "bench/StoreFigures.h"

#include "bench/FigureTable.h"
#include "bench/LoadedFiles.h"
#include "bench/Measure.h"
#include "bench/PlainFiles.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

namespace {

// The exchange passes of the loan sort swap neighbours only on a strictly later date, so
// they end in the one order that is by date and, among equal dates, by old position.
bool InExchangePassOrder(const std::vector<TLoanRecord>& before, const std::vector<TLoanRecord>& after)
{
    // expected is the permutation that a stable sort by LoanDate gives, ties kept in their old
    // order: dates 5, 3, 5, 3 give positions 1, 3, 0, 2.
    std::vector<size_t> expected(before.size());
    std::iota(expected.begin(), expected.end(), size_t(0));
    std::sort(expected.begin(), expected.end(), [&](size_t a, size_t b) {
        return before[a].LoanDate != before[b].LoanDate ? before[a].LoanDate < before[b].LoanDate : a < b;
    });
    if (after.size() != before.size())
        return false;
    for (size_t i = 0; i < after.size(); ++i) {
        // Records are compared byte for byte, so every field has to have moved together with its
        // date.
        if (std::memcmp(&after[i], &before[expected[i]], sizeof(TLoanRecord)) != 0)
            return false;
    }
    return true;
}

void RaiseEveryFlag(Store& store)
{
    // Given to MedianSeconds beside SaveAll so that each measured save starts with all four flags
    // raised.
    store.ReadersDirty = store.ReaderOrderDirty = store.YearDataDirty = store.YearsDirty = true;
}

} // namespace

void MeasureStoreFigures(const BenchContext& context, FigureTable& table)
{
    SystemClock clock;
    Store store(clock);
    // Started as the program starts: startup values, settings, cleared change flags, then the
    // data.
    store.SetStartupValues();
    store.LoadSettings();
    store.ClearChangeFlags();
    store.LoadAll();

    QList<NamedBytes> files;
    // files keeps the last run's bytes; they give the size in the figure's name and the bytes for
    // the plain write.
    const double plainRead = MedianSeconds(context.runs, [&] { files = PlainRead(LoadedFileNames(store)); });
    const QString read = QStringLiteral("plain read");
    table.add({ .name = QStringLiteral("plain read of the loaded files (%1 MB)").arg(TotalBytes(files) / 1e6, 0, 'f', 1),
                .value = plainRead });
    // Into a new store each time, as at start-up: its tables' memory is new, as the plain
    // read's buffers are.
    std::optional<Store> fresh;
    const double loadAll = MedianSeconds(
        context.runs, [&] { fresh->LoadAll(); },
        [&] {
            // The previous store is destroyed before the next one is made, so two loaded stores
            // are never held at once.
            fresh.reset();
            fresh.emplace(clock);
            fresh->SetStartupValues();
        });
    fresh.reset();
    table.add({ .name = QStringLiteral("LoadAll"), .value = loadAll,
                .reference = read, .referenceValue = plainRead, .maxRatio = 3 });

    // Writes go to the scratch folder, under the names the store uses.
    bool plainWritten = true;
    const double plainWrite = MedianSeconds(context.runs, [&] {
        // plainWritten stays false once any run has failed.
        plainWritten = PlainWrite(context.scratchFolder, files) && plainWritten;
    });
    table.add({ .name = QStringLiteral("plain write of the same bytes"), .value = plainWrite,
                .correct = plainWritten });
    QDir::setCurrent(context.scratchFolder);
    QStringList unwritten;
    const double saveAll = MedianSeconds(
        context.runs, [&] { unwritten += store.SaveAll(); }, [&] { RaiseEveryFlag(store); });
    QDir::setCurrent(context.dataFolder);
    // Every run would name the same failing file again.
    unwritten.removeDuplicates();
    table.add({ .name = QStringLiteral("SaveAll, every flag raised"), .value = saveAll,
                .reference = QStringLiteral("plain write"), .referenceValue = plainWrite, .maxRatio = 3,
                .note = unwritten.isEmpty() ? QString() : QStringLiteral("not written: ") + unwritten.join(u','),
                .correct = unwritten.isEmpty() });

    table.add({ .name = QStringLiteral("SortReaders (%1 readers)").arg(store.ReaderCount()),
                .value = MedianSeconds(context.runs, [&] { store.SortReaders(); }),
                .reference = read, .referenceValue = plainRead, .maxValue = 0.3 });
    table.add({ .name = QStringLiteral("SortMembers (%1 members)").arg(store.MemberCount()),
                .value = MedianSeconds(context.runs, [&] { store.SortMembers(); }),
                .reference = read, .referenceValue = plainRead, .maxValue = 0.1 });

    // The last day of the register's year: a realistic share of the loans is overdue.
    store.Today = ToDateTime(QDate(store.ActiveYear, 12, 31));
    const double arrears = MedianSeconds(context.runs, [&] {
        store.CheckArrears();
        store.BuildArrearReport();
    });
    table.add({ .name = QStringLiteral("CheckArrears + BuildArrearReport (%1 loans)").arg(store.LoanCount()),
                .value = arrears, .reference = read, .referenceValue = plainRead, .maxValue = 0.5,
                .note = QStringLiteral("%1 overdue, %2 readers, %3 report lines")
                            .arg(store.ArrearCount()).arg(store.ArrearReaderCount()).arg(store.ViewerLines.size()) });

    // Each run orders the same entered loans; after the last one, store.Loans holds the ordered
    // result checked below.
    const std::vector<TLoanRecord> entered = store.Loans;
    const double ordering = MedianSeconds(
        context.runs, [&] { store.OrderLoansByDate(); }, [&] { store.Loans = entered; });
    const bool sameOrder = InExchangePassOrder(entered, store.Loans);
    table.add({ .name = QStringLiteral("OrderLoansByDate (%1 loans)").arg(store.LoanCount()),
                .value = ordering, .reference = read, .referenceValue = plainRead, .maxValue = 0.5,
                .note = sameOrder ? QStringLiteral("same order as the exchange passes")
                                  : QStringLiteral("order differs from the exchange passes"),
                .correct = sameOrder });
}

/*
 * Starts the store in the current folder and, when it has members, times the scan decision for a
 * reader's card and for a book number no loan holds. It then prints every working-year reader card
 * to PDF twice: once whole, checking that progress comes one page at a time, and once cancelled at
 * a tenth of the pages, timing how soon painting stops.
 */
#include "bench/DeskFigures.h"

#include "bench/BenchContext.h"
#include "bench/FigureTable.h"
#include "bench/Measure.h"
#include "bench/PdfPages.h"
#include "store/circulation/ScanCodes.h"
#include "store/circulation/ScanDesk.h"
#include "store/register/FolderStart.h"
#include "store/register/Store.h"
#include "store/reports/ReaderCards.h"
#include "ui/paper/ReaderCardPages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace {

void MeasureScans(const BenchContext& context, Store& store, FigureTable& table)
{
    const int32_t reader = store.member(1).ReaderNumber;
    ScanDecision chosen;
    // Twenty times the usual runs; the decision must choose member 1 for that member's reader code
    // ended by a carriage return.
    const double readerScan = MedianSeconds(context.runs * 20,
        [&] { chosen = DecideScan(store, ReaderCode(reader) + QLatin1Char('\r'), 0); });
    table.add({ .name = QStringLiteral("a reader's card scanned: the decision"),
        .value = readerScan,
        .maxValue = 0.03,
        .note = QStringLiteral("of the 30 ms a scan may take until the lists are painted"),
        .correct = chosen.step == ScanStep::ChooseMember && chosen.memberNumber == 1 });

    // Member 1 is made the chosen reader, so the book scan is decided as a loan to that member.
    store.ChosenMemberNumber = 1;
    store.ChosenMember = store.member(1);
    // A number no loan holds: every loan of the year is looked at.
    ScanDecision lent;
    const double bookScan = MedianSeconds(context.runs * 20,
        [&] { lent = DecideScan(store, QStringLiteral("2147483647\r"), 5); });
    table.add({ .name = QStringLiteral("a book scanned among %1 loans: the decision").arg(store.LoanCount()),
        .value = bookScan,
        .maxValue = 0.03,
        .note = QStringLiteral("of the 30 ms a scan may take until the lists are painted"),
        .correct = lent.step == ScanStep::LendBook || lent.step == ScanStep::AskBeforeLending });
}

void MeasureCards(const BenchContext& context, const Store& store, FigureTable& table)
{
    const std::vector<ReaderCard> cards = CardsOfWorkingYear(store);
    // Ten cards a page, rounded up: 95 cards give (95 + 9) / 10 = 10 pages.
    const int expectedPages = static_cast<int>((cards.size() + 9) / 10);
    const QString library = QStringLiteral("Miejska Biblioteka Publiczna, Filia nr 7");
    const QString pdf = QDir(context.scratchFolder).filePath(QStringLiteral("karty.pdf"));

    // Whole, with the progress the dialog shows: a step for every page, up to the last.
    qint64 reported = 0;
    qint64 reportedTotal = 0;
    bool stepByStep = true;
    int pages = 0;
    const double whole = SecondsOf([&] {
        ReaderCardPages cardPages(library, cards);
        pages = PdfPages(pdf, cardPages, [&](qint64 done, qint64 total) {
            // Each report must be one more than the last, the first being 1; the last must equal
            // the total.
            stepByStep = stepByStep && done == reported + 1;
            reported = done;
            reportedTotal = total;
        });
    });
    table.add({ .name = QStringLiteral("%1 reader cards as PDF, %2 pages, %3 MB")
                            .arg(cards.size())
                            .arg(pages)
                            .arg(QFile(pdf).size() / 1e6, 0, 'f', 1),
        .value = whole,
        .note = QStringLiteral("off the window's thread, progress by page, cancellable"),
        .correct = pages == expectedPages && stepByStep && reported == reportedTotal });

    // Cancelled at a tenth of the pages: how soon the painting stops, and nothing is left.
    const QString cancelledPdf = QDir(context.scratchFolder).filePath(QStringLiteral("karty-anulowane.pdf"));
    // At least one page: 5 expected pages give 5 / 10 = 0, which is raised to 1.
    const int cancelAt = std::max(1, expectedPages / 10);
    bool cancel = false;
    qint64 painted = 0;
    QElapsedTimer sinceCancel;
    ReaderCardPages cardPages(library, cards);
    const int written = PdfPages(
        cancelledPdf, cardPages,
        [&](qint64 done, qint64) {
            painted = done;
            // The flag is set and the timer started at the report of page cancelAt; the cancel
            // check reads the flag, so the time runs from the request to PdfPages returning.
            if (done == cancelAt) {
                cancel = true;
                sinceCancel.start();
            }
        },
        [&] { return cancel; });
    const double heard = sinceCancel.nsecsElapsed() / 1e9;
    table.add({ .name = QStringLiteral("the cards cancelled after %1 pages: stopped after").arg(cancelAt),
        .value = heard,
        .maxValue = 0.1,
        .note = QStringLiteral("no file left"),
        .correct = written == 0 && painted == cancelAt && !QFile::exists(cancelledPdf) });
}

} // namespace

void MeasureDeskFigures(const BenchContext& context, FigureTable& table)
{
    SystemClock clock;
    Store store(clock);
    StartInFolder(store);
    // The scan figures read member(1), so an empty register gives one failing figure instead.
    if (store.MemberCount() == 0) {
        table.add({ .name = QStringLiteral("scanner desk: the register has no members"), .correct = false });
        return;
    }
    MeasureScans(context, store, table);
    MeasureCards(context, store, table);
}

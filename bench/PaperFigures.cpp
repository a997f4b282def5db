/*
 * Starts the store in the current folder and times the year's loan listing as PDF and as UTF-8
 * text. Then, with today set a year after the year's start, it times the reminder letters as PDF
 * and the overdue loans CSV. The PDFs are timed once; the text and CSV figures are medians.
 */
#include "bench/PaperFigures.h"

#include "bench/BenchContext.h"
#include "bench/FigureTable.h"
#include "bench/Measure.h"
#include "bench/PdfPages.h"
#include "store/circulation/LoanTexts.h"
#include "store/register/FolderStart.h"
#include "store/register/Store.h"
#include "store/reports/OverdueCsv.h"
#include "store/reports/ReminderLetters.h"
#include "ui/paper/LetterPages.h"
#include "ui/paper/ListingPages.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

void MeasurePaperFigures(const BenchContext& context, FigureTable& table)
{
    SystemClock clock;
    Store store(clock);
    StartInFolder(store);
    const QString listing = YearListing(store).joined().join(QLatin1Char('\n'));
    const QString pdf = QDir(context.scratchFolder).filePath(QStringLiteral("listing.pdf"));
    // The typewriter hint lets Qt pick another fixed-pitch font when Courier New is missing.
    QFont fixedPitch(QStringLiteral("Courier New"));
    fixedPitch.setStyleHint(QFont::TypeWriter);

    // A heavy figure: one run is enough to see it.
    int listingPages = 0;
    const double listingPdf = SecondsOf([&] {
        ListingPages pages(QStringLiteral("Wypożyczone książki w roku"), QStringLiteral("2024-12-31"),
            listing, fixedPitch);
        listingPages = PdfPages(pdf, pages);
    });
    table.add({ .name = QStringLiteral("year listing (%1 lines) as PDF, %2 pages, %3 MB")
                            .arg(store.LoanCount())
                            .arg(listingPages)
                            .arg(QFile(pdf).size() / 1e6, 0, 'f', 1),
        .value = listingPdf,
        .note = QStringLiteral("off the window's thread, cancellable"),
        .correct = listingPages > 0 });

    const double listingText = MedianSeconds(context.runs, [&] {
        const QByteArray bytes = listing.toUtf8();
        QFile file(QDir(context.scratchFolder).filePath(QStringLiteral("listing.txt")));
        // A failed write stops the run instead of being timed as a quick one.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    });
    table.add({ .name = QStringLiteral("year listing as UTF-8 text"), .value = listingText });

    // Arrears are reckoned as of a year after the year's start, before the letters and the CSV
    // read them.
    store.Today = store.YearStart + 365;
    store.CheckArrears();
    int letterPages = 0;
    const double letters = SecondsOf([&] {
        LetterPages pages(ReminderLetters(store));
        // Written over listing.pdf, whose size the listing's figure has already read.
        letterPages = PdfPages(pdf, pages);
    });
    table.add({ .name = QStringLiteral("reminder letters for %1 readers as PDF, %2 pages")
                            .arg(store.ArrearReaderCount())
                            .arg(letterPages),
        .value = letters,
        .correct = letterPages >= store.ArrearReaderCount() });

    QByteArray csv;
    const double csvBuild = MedianSeconds(context.runs, [&] { csv = OverdueLoansCsv(store); });
    table.add({ .name = QStringLiteral("overdue loans CSV (%1 rows, %2 MB)")
                            .arg(store.ArrearCount())
                            .arg(csv.size() / 1e6, 0, 'f', 1),
        .value = csvBuild });
}

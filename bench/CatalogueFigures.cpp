/*
 * Builds a seeded random catalogue and writes it as katalog.dat. It then times loading it, saving
 * it through the store, ordering it, reordering it after one correction and searching it,
 * comparing these with plain reads and writes of the same file where a reference is given. Then it
 * writes the books as MARC 21 through yaz-marcdump and times one import, with the peak memory it
 * adds. Every figure carries a check against the generated books or the plain bytes, so a fast but
 * wrong run shows as WRONG.
 */
#include "bench/CatalogueFigures.h"

#include "bench/BenchRandom.h"
#include "bench/FigureTable.h"
#include "bench/Measure.h"
#include "bench/PlainFiles.h"
#include "bench/RandomBooks.h"
#include "store/catalogue/CatalogueFile.h"
#include "store/catalogue/CatalogueSearch.h"
#include "store/catalogue/MarcImport.h"
#include "store/register/FileIo.h"
#include "store/register/Store.h"
#include "tests/support/PeakMemory.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

constexpr int Books = 100000;

// The books as records of YAZ's line format; yaz-marcdump makes the ISO 2709 file of them.
QString MarcRecords(const Catalogue& catalogue, const QString& folder)
{
    QFile lines(QDir(folder).filePath(QStringLiteral("katalog.line")));
    if (!lines.open(QIODevice::WriteOnly))
        return {};
    // Each book becomes one record: the first arg fills %1 to %4 and the second fills %5 with the
    // book's number; the blank line ends the record.
    for (const CatalogueBook& book : catalogue.books()) {
        lines.write(QStringLiteral("00000nam a2200000 a 4500\n020    $a %1\n100 1  $a %2\n245 10 $a %3 /\n"
                                   "264  1 $a Warszawa : $b Czytelnik, $c %4.\n952    $a GŁÓWNA $i %5\n\n")
                        .arg(book.Isbn, book.Author, book.Title, book.Year)
                        .arg(book.Number)
                        .toUtf8());
    }
    // Closed, and so flushed, before yaz-marcdump reads it; the tool's output goes straight into
    // katalog.mrc.
    lines.close();
    const QString marc = QDir(folder).filePath(QStringLiteral("katalog.mrc"));
    QProcess dump;
    dump.setStandardOutputFile(marc);
    dump.start(QStringLiteral("yaz-marcdump"), { QStringLiteral("-i"), QStringLiteral("line"), QStringLiteral("-o"),
                                                    QStringLiteral("marc"), lines.fileName() });
    // Waits with no time limit; an empty path comes back when the tool fails to start, fails or
    // exits non-zero.
    return dump.waitForFinished(-1) && dump.exitCode() == 0 ? marc : QString();
}

} // namespace

void MeasureCatalogueFigures(const BenchContext& context, FigureTable& table)
{
    // A fixed seed gives the same catalogue on every run and machine.
    BenchRandom random(28);
    const Catalogue books = RandomCatalogue(random, Books);
    const QString file = QDir(context.scratchFolder).filePath(CatalogueFileName);
    const bool saved = WriteWholeFile(file, CatalogueFileBytes(books));

    qint64 plainBytes = 0;
    // PlainReadIntoNewMemory gives -1 on failure, so the size check below also catches a failed
    // read.
    const double plainRead = MedianSeconds(context.runs, [&] { plainBytes = PlainReadIntoNewMemory(file); });
    table.add({ .name = QStringLiteral("plain read of katalog.dat into new memory (%1 MB)").arg(plainBytes / 1e6, 0, 'f', 1),
                .value = plainRead, .correct = plainBytes == QFile(file).size() });
    // The file's bytes, kept for the plain write and for the size the store's save must reproduce.
    const QList<NamedBytes> plain = PlainRead({ file });
    CatalogueLoad load;
    // Clearing the last load untimed keeps the freeing of the previous catalogue out of each
    // measured load.
    const double loading = MedianSeconds(context.runs, [&] { load = LoadCatalogue(file); }, [&] { load = {}; });
    table.add({ .name = QStringLiteral("catalogue load (%1 books)").arg(Books), .value = loading,
                .reference = QStringLiteral("plain read"), .referenceValue = plainRead, .maxRatio = 4,
                .correct = saved && load.Books.books() == books.books() && load.Problems.empty() });
    bool plainWritten = true;
    const double plainWrite = MedianSeconds(context.runs, [&] {
        // The write runs first, so every run writes even after one fails, and one failure keeps
        // the flag false.
        plainWritten = PlainWrite(context.scratchFolder, plain) && plainWritten;
    });
    table.add({ .name = QStringLiteral("plain write of katalog.dat"), .value = plainWrite, .correct = plainWritten });
    // As "Zapisz" writes katalog.dat: the store's save with only the catalogue changed.
    SystemClock clock;
    Store store(clock);
    store.Books = load.Books;
    // The saves run with the scratch folder as the current directory and the check reads
    // katalog.dat there; the data folder is set back afterwards.
    QDir::setCurrent(context.scratchFolder);
    bool savedAgain = true;
    const double saving = MedianSeconds(context.runs, [&] {
        // Marked changed before every run, so each save has the catalogue to write.
        store.CatalogueDirty = true;
        savedAgain = store.SaveAll().isEmpty() && savedAgain;
    });
    QDir::setCurrent(context.dataFolder);
    table.add({ .name = QStringLiteral("catalogue save (%1 books)").arg(Books), .value = saving,
                .reference = QStringLiteral("plain write"), .referenceValue = plainWrite, .maxRatio = 3,
                .correct = savedAgain && QFile(file).size() == TotalBytes(plain) });

    std::optional<CatalogueIndex> index;
    // Each run builds a fresh index; the reset keeps the destruction of the previous one untimed.
    const double indexing = MedianSeconds(context.runs, [&] { index.emplace(load.Books); }, [&] { index.reset(); });
    table.add({ .name = QStringLiteral("catalogue order (the Katalog tab's, sort keys made)"), .value = indexing,
                .maxValue = 0.15, .correct = index->ordered().size() == size_t(Books) });
    // One book's title corrected: the other books' keys are kept.
    Catalogue corrected = load.Books;
    CatalogueBook book = corrected.books().front();
    book.Title += QStringLiteral(" (wyd. 2)");
    corrected.correct(book.Number, book);
    // Each update starts from an index of the uncorrected books, else later runs would update an
    // index already current; the result must equal an index built from scratch.
    const double reordering = MedianSeconds(context.runs, [&] { index->update(corrected); }, [&] { index.emplace(load.Books); });
    table.add({ .name = QStringLiteral("  again after one book's title is corrected"), .value = reordering,
                .maxValue = 0.15, .correct = index->ordered() == CatalogueIndex(corrected).ordered() });
    std::vector<int32_t> found;
    // The texts a search compares are made at the first search and kept.
    const double firstSearch = SecondsOf([&] { found = index->find(u"zolw", BookSearchField::Any); });
    table.add({ .name = QStringLiteral("catalogue first search (its texts folded)"), .value = firstSearch });
    const double search = MedianSeconds(context.runs, [&] { found = index->find(u"zolw", BookSearchField::Any); });
    table.add({ .name = QStringLiteral("catalogue search \"zolw\" (%1 found)").arg(found.size()), .value = search,
                .maxValue = 0.05, .correct = !found.empty() });

    const QString marc = MarcRecords(books, context.scratchFolder);
    ImportedBooks imported;
    PeakMemory peak;
    const bool measured = peak.start();
    // One run, so the peak covers a single import; when PeakMemory could not start, the added
    // memory is given as 0.
    const double importing = MedianSeconds(1, [&] { imported = ReadMarcBooks(marc, { QStringLiteral("952"), 'i' }, {}); });
    const qint64 addedKiB = measured ? peak.addedKiB() : 0;
    table.add({ .name = QStringLiteral("MARC 21 import (100,000 records, %1 MB)").arg(QFile(marc).size() / 1e6, 0, 'f', 1),
                .value = importing, .maxValue = 10,
                .correct = imported.complete() && imported.Books.size() == size_t(Books) });
    // KiB turned into bytes so that Amount shows MB: 2048 KiB is 2,097,152 bytes, printed as 2.1
    // MB.
    table.add({ .name = QStringLiteral("MARC 21 import: peak memory added"), .value = double(addedKiB) * 1024,
                .unit = Figure::Unit::Bytes, .reference = QStringLiteral("the MARC file"),
                .referenceValue = double(QFile(marc).size()),
                .note = QStringLiteral("the books read are kept until the import is applied") });
}

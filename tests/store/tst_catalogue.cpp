/*
 * Exercises the book catalogue: loading its tab-separated UTF-8 file and saving it back, the
 * cleaning applied to each field, adding, correcting and removing books, and the alphabetical
 * index with its searches and captions. A load returns the books plus each unreadable line with
 * its line number. The round-trip test saves that load and reads the bytes back, so those lines
 * must pass through unchanged. Shelf gives the ordering, search and caption tests a shared set of
 * seven books, numbered out of order. The regional locale is set to Polish once for the whole run.
 */
#include "store/catalogue/Catalogue.h"
#include "store/catalogue/CatalogueFile.h"
#include "store/catalogue/CatalogueSearch.h"
#include "store/text/PolishText.h"

#include "CatalogueFiles.h"
#include "CatalogueLists.h"
#include "WorkDir.h"

#include <QTest>

namespace {

// The column names as the first line of a saved catalogue. A save writes this line even when the
// loaded file lacked it.
const QByteArray Header = QByteArrayLiteral("Numer\tAutor\tTytuł\tRok wydania\tISBN\tUwagi\n");

// Collects the line numbers of a load's problems, in the order the load holds them.
QList<int> Lines(const CatalogueLoad& load)
{
    QList<int> lines;
    for (const CatalogueLineProblem& problem : load.Problems)
        lines << problem.LineNumber;
    return lines;
}

// Book 9 repeats book 2's author in lower case, and book 4 has no author. This lets the tests show
// case being ignored and an empty author sorting first.
Catalogue Shelf()
{
    Catalogue catalogue;
    for (const CatalogueBook& book : std::initializer_list<CatalogueBook> {
             { 3, QStringLiteral("Mróz, Remigiusz"), QStringLiteral("Kasacja") },
             { 1, QStringLiteral("Żeromski, Stefan"), QStringLiteral("Przedwiośnie") },
             { 7, QStringLiteral("Łysiak, Waldemar"), QStringLiteral("Malarstwo białego człowieka") },
             { 2, QStringLiteral("Lem, Stanisław"), QStringLiteral("Żółw i zając") },
             { 9, QStringLiteral("lem, stanisław"), QStringLiteral("Cyberiada") },
             { 4, QString(), QStringLiteral("Śpiewnik kościelny") },
             { 5, QStringLiteral("Zapolska, Gabriela"), QStringLiteral("Moralność pani Dulskiej") } })
        catalogue.add(book);
    return catalogue;
}

} // namespace

class TestCatalogue final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    void loadsAndKeepsEveryLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<CatalogueBook>>("books");
        QTest::addColumn<QList<int>>("problemLines");
        QTest::addColumn<QByteArray>("saved");

        const CatalogueBook lalka { 13394, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"),
            QStringLiteral("1890"), QStringLiteral("978-83-7327-000-1"), QStringLiteral("II 45/3") };
        const QByteArray lalkaLine = "13394\tPrus, Bolesław\tLalka\t1890\t978-83-7327-000-1\tII 45/3\n";
        const CatalogueBook zolw { 7, QStringLiteral("Żółkiewski"), QStringLiteral("Żółw") };
        const QByteArray zolwLine = "7\tŻółkiewski\tŻółw\t\t\t\n";

        QTest::newRow("the file as the program writes it")
            << Header + lalkaLine + zolwLine << QList<CatalogueBook> { lalka, zolw } << QList<int>()
            << Header + lalkaLine + zolwLine;
        // Header.chopped(1) drops the header's LF so it can end in CR LF like the rest. The short
        // book line gets its three empty fields back on save, and the blank line vanishes.
        QTest::newRow("saved by a spreadsheet: byte order mark, CR LF, empty fields left out")
            << "\xEF\xBB\xBF" + Header.chopped(1) + "\r\n7\tŻółkiewski\tŻółw\r\n\r\n"
            << QList<CatalogueBook> { zolw } << QList<int>() << Header + zolwLine;
        QTest::newRow("first line is a book, not the column names")
            << zolwLine + lalkaLine << QList<CatalogueBook> { zolw, lalka } << QList<int>()
            << Header + zolwLine + lalkaLine;
        QTest::newRow("unreadable lines are kept as they are, after the books")
            << Header + "K-12\tNowak\tBez numeru\n" + lalkaLine
                   + "5\ta\tb\tc\td\te\tsiódme pole\n" + "8\tW\xF3jcik\tWindows-1250\n"
                   + "13394\tPrus\tDrugi raz ten sam numer\n" + zolwLine
            << QList<CatalogueBook> { lalka, zolw } << QList<int> { 2, 4, 5, 6 }
            << Header + lalkaLine + zolwLine + "K-12\tNowak\tBez numeru\n"
                   + "5\ta\tb\tc\td\te\tsiódme pole\n" + "8\tW\xF3jcik\tWindows-1250\n"
                   + "13394\tPrus\tDrugi raz ten sam numer\n";
        // The line's own CR stays through every save: written back without it, the next load
        // would take the CR for the line's end and the kept line would lose a byte.
        // A field may begin with the character the encoding's mark is made of: it stays.
        const CatalogueBook marked { 7, QStringLiteral("\uFEFF\uFEFFŻółkiewski"), QStringLiteral("\uFEFFŻółw") };
        const QByteArray markedLine = "7\t\xEF\xBB\xBF\xEF\xBB\xBFŻółkiewski\t\xEF\xBB\xBFŻółw\t\t\t\n";
        QTest::newRow("a field beginning with U+FEFF keeps it")
            << Header + markedLine << QList<CatalogueBook> { marked } << QList<int>() << Header + markedLine;
        QTest::newRow("an unreadable line ending in CR keeps it")
            << Header + "K-12\tNowak\r\r\n" + zolwLine << QList<CatalogueBook> { zolw } << QList<int> { 2 }
            << Header + zolwLine + "K-12\tNowak\r\r\n";
    }
    // Beyond the load itself, the message must name each problem line, the save must write exactly
    // the expected bytes, and loading the saved file must give the same books again.
    void loadsAndKeepsEveryLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<CatalogueBook>, books);
        QFETCH(QList<int>, problemLines);
        QFETCH(QByteArray, saved);
        WorkDir dir;
        WorkDir::write(CatalogueFileName, file);

        const CatalogueLoad load = LoadCatalogue(CatalogueFileName);

        QVERIFY(!load.Unreadable);
        QCOMPARE(BookList(load.Books.books()), books);
        QCOMPARE(Lines(load), problemLines);
        const QString message = CatalogueLoadMessage(load, CatalogueFileName);
        for (const int line : problemLines)
            QVERIFY2(message.contains(QStringLiteral("wiersz %1: ").arg(line)), qPrintable(message));
        QVERIFY(SaveCatalogue(load.Books, CatalogueFileName));
        QCOMPARE(WorkDir::read(CatalogueFileName), saved);
        QCOMPARE(BookList(LoadCatalogue(CatalogueFileName).Books.books()), books);
    }

    // Every field in UTF-8, as the file has always been written; a lone surrogate, which
    // no file read holds but an edit could, as '?'.
    void writesEachFieldAsItAlwaysHas()
    {
        // Book -4 shows a negative number accepted and written as is, and an empty author left as
        // an empty field between tabs. The four-byte character in the note stays whole.
        Catalogue catalogue;
        const QString lone(QChar(char16_t(0xD800)));
        QVERIFY(catalogue.add({ 12, QStringLiteral("Żeromski, Stefan"), QStringLiteral("Ludzie ") + lone + QStringLiteral("bezdomni"),
            QStringLiteral("1900"), {}, QStringLiteral("półka 3 \U0001F600") }));
        QVERIFY(catalogue.add({ -4, {}, QStringLiteral("Śpiewnik"), {}, QStringLiteral("978-83"), {} }));

        QCOMPARE(CatalogueFileBytes(catalogue),
            QStringLiteral("Numer\tAutor\tTytuł\tRok wydania\tISBN\tUwagi\n12\tŻeromski, Stefan\tLudzie ?bezdomni\t1900\t\t"
                           "półka 3 \U0001F600\n-4\t\tŚpiewnik\t\t978-83\t\n").toUtf8());
    }

    // A missing file gives an empty catalogue and no message. A folder made under the catalogue's
    // name can't be read as a file, so the load reports Unreadable and gives a message starting
    // with its refusal.
    void missingFileIsEmptyCatalogueAndUnreadableOneIsNotOverwritten()
    {
        WorkDir dir;
        const CatalogueLoad missing = LoadCatalogue(CatalogueFileName);
        QVERIFY(!missing.Unreadable);
        QVERIFY(missing.Books.isEmpty());
        QVERIFY(CatalogueLoadMessage(missing, CatalogueFileName).isEmpty());

        QVERIFY(QDir().mkdir(CatalogueFileName));
        const CatalogueLoad folder = LoadCatalogue(CatalogueFileName);
        QVERIFY(folder.Unreadable);
        QVERIFY(CatalogueLoadMessage(folder, CatalogueFileName).startsWith(u"Nie można odczytać katalogu"));
    }

    // Decomposed sequences come out composed, and the ohm sign becomes capital omega, as Unicode
    // normalization maps it. Blanks, including a no-break space, are removed from the ends. Each
    // tab, line break, DEL, C1 control or line separator inside becomes one space.
    void catalogueText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("Polish letters, nothing to change") << QStringLiteral("Prus, Bolesław; Żółw") << QStringLiteral("Prus, Bolesław; Żółw");
        QTest::newRow("a decomposed letter is composed") << QStringLiteral("Z\u0307ak") << QStringLiteral("Żak");
        QTest::newRow("a Greek letter with its accent") << QStringLiteral("\u03B1\u0301") << QStringLiteral("\u03AC");
        QTest::newRow("the ohm sign is the letter omega") << QStringLiteral("1 \u2126") << QStringLiteral("1 \u03A9");
        QTest::newRow("blanks at the ends") << QStringLiteral(" Lalka ") << QStringLiteral("Lalka");
        QTest::newRow("a no-break space at the end") << QStringLiteral("Lalka\u00A0") << QStringLiteral("Lalka");
        QTest::newRow("a tab and a line break inside") << QStringLiteral("a\tb\nc") << QStringLiteral("a b c");
        QTest::newRow("DEL and a C1 control inside") << QStringLiteral("a\u007Fb\u0085c") << QStringLiteral("a b c");
        QTest::newRow("a line separator inside") << QStringLiteral("a\u2028b") << QStringLiteral("a b");
    }
    void catalogueText()
    {
        QFETCH(QString, text);
        QTEST(CatalogueText(text), "kept");
    }

    // Adding a taken number fails and keeps the first book. Cleaning turns each control character
    // into its own space, so the CR LF in the title gives two spaces. correct fails onto a taken
    // number; onto a free one it moves the book, so 11 is no longer found. Eight books less one
    // removal leaves seven, and a second removal of the same number fails.
    void addCorrectRemove()
    {
        Catalogue catalogue = Shelf();
        QVERIFY(!catalogue.add({ 3, QStringLiteral("Inny"), QStringLiteral("Zajęty numer") }));
        QCOMPARE(catalogue.find(3)->Title, QStringLiteral("Kasacja"));

        // A field never breaks the file's layout, and a decomposed letter is stored composed.
        QVERIFY(catalogue.add({ 11, QStringLiteral(" Z\u0307ak\tPiotr\n"), QStringLiteral("Dwa\r\nwiersze") }));
        QCOMPARE(catalogue.find(11)->Author, QStringLiteral("Żak Piotr"));
        QCOMPARE(catalogue.find(11)->Title, QStringLiteral("Dwa  wiersze"));

        QVERIFY(!catalogue.correct(11, { 3, QStringLiteral("X"), QStringLiteral("Y") }));
        QVERIFY(catalogue.correct(11, { 12, QStringLiteral("Żak, Piotr"), QStringLiteral("Dwa") }));
        QVERIFY(!catalogue.find(11));
        QCOMPARE(catalogue.find(12)->Author, QStringLiteral("Żak, Piotr"));

        QVERIFY(catalogue.remove(1));
        QVERIFY(!catalogue.remove(1));
        QVERIFY(!catalogue.find(1));
        // The books behind the removed one are still found by their numbers.
        for (const int32_t number : { 3, 7, 2, 9, 4, 5, 12 })
            QCOMPARE(catalogue.find(number)->Number, number);
        QCOMPARE(catalogue.size(), 7);
    }

    void ordersAlphabetically()
    {
        // Book 4 has no author and comes first. Book 9 precedes 2 because their authors differ
        // only in case and Cyberiada sorts before Żółw i zając.
        const CatalogueIndex index(Shelf());
        // Authors in the Polish alphabet (L < Ł < M, Z < Ż), case aside; the same author by title.
        QCOMPARE(index.ordered(), (std::vector<int32_t> { 4, 9, 2, 7, 3, 5, 1 }));
    }

    // An index brought up to date after changes (its unchanged books' keys kept) orders and
    // finds as an index made anew does, searched before the change or not.
    void updatedIndexIsTheChangedCatalogues_data()
    {
        QTest::addColumn<bool>("searchedBefore");
        QTest::newRow("searched before the change") << true;
        QTest::newRow("not searched before") << false;
    }
    // The changed shelf puts Brzechwa right after the authorless book 4, and the new Lem book 8
    // after 9. zolw must now find only 8 and kasacja nothing, so the corrected and removed books'
    // old texts must no longer match after update.
    void updatedIndexIsTheChangedCatalogues()
    {
        QFETCH(bool, searchedBefore);
        Catalogue shelf = Shelf();
        CatalogueIndex index(shelf);
        // In this row the index has been searched once before update is called.
        if (searchedBefore)
            QCOMPARE(index.find(u"zolw", BookSearchField::Any), std::vector<int32_t> { 2 });

        // Żółw renamed and given to another author, a book with Lem's old title added, Mróz
        // removed; the other books as they were.
        QVERIFY(shelf.correct(2, { 2, QStringLiteral("Brzechwa, Jan"), QStringLiteral("Akademia pana Kleksa") }));
        QVERIFY(shelf.add({ 8, QStringLiteral("Lem, Stanisław"), QStringLiteral("Żółw i zając") }));
        QVERIFY(shelf.remove(3));
        index.update(shelf);

        QCOMPARE(index.ordered(), CatalogueIndex(shelf).ordered());
        QCOMPARE(index.ordered(), (std::vector<int32_t> { 4, 2, 9, 8, 7, 5, 1 }));
        QCOMPARE(index.find(u"zolw", BookSearchField::Any), std::vector<int32_t> { 8 });
        QCOMPARE(index.find(u"kasacja", BookSearchField::Any), std::vector<int32_t> {});
    }

    // Queries match regardless of case and diacritics, with Ł taken as L and decomposed forms as
    // composed ones. Author hits come in index order, 9 before 2. A number search trims the query
    // and matches the whole number. Letters in a number search, or a blank query, find nothing.
    void findsWhateverTheCaseAndDiacritics_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<BookSearchField>("field");
        QTest::addColumn<std::vector<int32_t>>("found");

        QTest::newRow("plain letters find Polish ones") << "zolw" << BookSearchField::Any << std::vector<int32_t> { 2 };
        QTest::newRow("upper case with diacritics") << "ŻÓŁW" << BookSearchField::Title << std::vector<int32_t> { 2 };
        QTest::newRow("decomposed query") << "z\u0307o\u0301\u0142w" << BookSearchField::Any << std::vector<int32_t> { 2 };
        QTest::newRow("author, any case, in alphabetical order")
            << "LEM" << BookSearchField::Author << std::vector<int32_t> { 9, 2 };
        QTest::newRow("ł as l") << "lysiak" << BookSearchField::Author << std::vector<int32_t> { 7 };
        QTest::newRow("a title is no author") << "kasacja" << BookSearchField::Author << std::vector<int32_t> {};
        QTest::newRow("number exactly") << " 7 " << BookSearchField::Number << std::vector<int32_t> { 7 };
        QTest::newRow("a number is not a part of another") << "1" << BookSearchField::Number << std::vector<int32_t> { 1 };
        QTest::newRow("letters are no number") << "lem" << BookSearchField::Number << std::vector<int32_t> {};
        QTest::newRow("empty query") << "  " << BookSearchField::Any << std::vector<int32_t> {};
    }
    void findsWhateverTheCaseAndDiacritics()
    {
        QFETCH(QString, query);
        QFETCH(BookSearchField, field);
        QFETCH(std::vector<int32_t>, found);
        QCOMPARE(CatalogueIndex(Shelf()).find(query, field), found);
    }

    // A caption is author and title joined by an em dash, or the title alone. It is empty for a
    // number beyond the shelf, for the gap 6 below its largest number, for 0 and for a number just
    // below the far book.
    void captionForListings_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caption");
        QTest::newRow("author and title") << 2 << "Lem, Stanisław — Żółw i zając";
        QTest::newRow("title alone") << 4 << "Śpiewnik kościelny";
        QTest::newRow("not in the catalogue") << 13394 << QString();
        QTest::newRow("a gap below the largest number") << 6 << QString();
        QTest::newRow("no book number") << 0 << QString();
        QTest::newRow("far beyond the other numbers") << 2'000'000'000 << "Odległy numer";
        QTest::newRow("far beyond, not in the catalogue") << 1'999'999'999 << QString();
    }
    // A listing's captions, made at once, say what the single caption says.
    void captionForListings()
    {
        // The far book 2'000'000'000 stretches the shelf's numbers from 1 to far beyond. The
        // listing made by BookCaptions must still answer each number just as BookCaption does, and
        // a listing of an empty catalogue answers nothing.
        QFETCH(int, number);
        QFETCH(QString, caption);
        Catalogue shelf = Shelf();
        shelf.add({ 2'000'000'000, QString(), QStringLiteral("Odległy numer") });

        QCOMPARE(BookCaption(shelf, number), caption);
        QCOMPARE(BookCaptions(shelf).of(number).toString(), caption);
        QCOMPARE(BookCaptions(Catalogue()).of(number).toString(), QString());
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

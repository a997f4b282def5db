/*
 * Tests importing books from CSV files written by spreadsheets: detecting the separator and
 * encoding, previewing rows, reading books through a column mapping, refusing files or rows no CSV
 * holds, and guessing the mapping from a header row. A row that can't be parsed stops the read
 * with a failure naming it, and ApplyImport then declines to apply the result. A row that parses
 * but holds no book number is only listed as skipped, with its row number.
 */
#include "store/catalogue/CsvImport.h"
#include "store/catalogue/CsvRowReader.h"
#include "store/text/PolishText.h"

#include "CatalogueLists.h"
#include "LargeFile.h"
#include "WorkDir.h"

#include <QTest>

namespace {

// The title in column 0, the number in column 2, the author in column 3.
const CsvColumns Columns { 2, 3, 0, -1, -1, 1, true };

} // namespace

// Lets CsvFormat serve as a QTest data column.
Q_DECLARE_METATYPE(CsvFormat)

class TestCsvImport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The same five-row table is written with three separators and two encodings. with() quotes
    // any field holding the separator, a quote or a line break, doubles the quotes inside, and
    // ends each row with CR LF.
    void readsWhatSpreadsheetsWrite_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<CsvFormat>("format");

        // A field holding the separator, a quote or a line break is quoted, as spreadsheets do.
        const QList<QStringList> table { { "Tytuł", "Półka", "Nr inw.", "Autor" },
            { "Żółw i zając", "A 1", "13394", "Kowalski, Jan" },
            { "Ślub; powieść,\tczyli\nwesele", "", "00042", "Świątek, \"Michał\"" }, { "", "", "", "" },
            { "Pieśni", "", "K-12", "" } };
        const auto with = [&](QChar separator) {
            QString text;
            for (QStringList row : table) {
                for (QString& field : row) {
                    if (field.contains(separator) || field.contains(u'"') || field.contains(u'\n'))
                        field = u'"' + field.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
                }
                text += row.join(separator) + QStringLiteral("\r\n");
            }
            return text;
        };
        QTest::newRow("semicolons, UTF-8 with a byte order mark")
            << QByteArray("\xEF\xBB\xBF") + with(u';').toUtf8() << CsvFormat { ';', CsvEncoding::Utf8 };
        QTest::newRow("commas, UTF-8 without one")
            << with(u',').toUtf8() << CsvFormat { ',', CsvEncoding::Utf8 };
        QTest::newRow("tabs, Windows-1250")
            << ToCp1250(with(u'\t')) << CsvFormat { '\t', CsvEncoding::Windows1250 };
    }
    // Rows are counted as CSV rows, not file lines: the third row's quoted line break spans two
    // lines, yet K-12 is reported as row 5. The empty fourth row is dropped silently, 00042 reads
    // as 42, and the tab and line break inside the title each become a space.
    void readsWhatSpreadsheetsWrite()
    {
        QFETCH(QByteArray, file);
        QFETCH(CsvFormat, format);
        WorkDir dir;
        WorkDir::write(QStringLiteral("ksiazki.csv"), file);

        QCOMPARE(DetectCsvFormat(QStringLiteral("ksiazki.csv")), format);
        // The two-row preview holds raw fields, so row 2 appears with all four columns as the file
        // has them.
        QCOMPARE(CsvPreviewRows(QStringLiteral("ksiazki.csv"), format, 2).at(1),
            QStringList({ "Żółw i zając", "A 1", "13394", "Kowalski, Jan" }));
        const ImportedBooks imported = ReadCsvBooks(QStringLiteral("ksiazki.csv"), format, Columns, {});

        QVERIFY2(imported.complete(), qPrintable(imported.Failure));
        QCOMPARE(BookList(imported.Books),
            QList<CatalogueBook>({ { 13394, "Kowalski, Jan", "Żółw i zając", {}, {}, "A 1" },
                { 42, "Świątek, \"Michał\"", "Ślub; powieść, czyli wesele" } }));
        QCOMPARE(SkippedTexts(imported.Skipped), QStringList({ "wiersz 5: „K-12” nie jest numerem książki" }));
    }

    // The open quote on row 2 fails the whole read, naming that row, so even the good first row is
    // not applied. ApplyImport refuses the result even with TakenNumbers::Replace, and the
    // catalogue stays empty.
    void unclosedQuoteChangesNothing()
    {
        WorkDir dir;
        WorkDir::write(QStringLiteral("ksiazki.csv"), "Lalka;;1;Prus\n\"Ucięty;;2;Nowak\n");

        const ImportedBooks imported = ReadCsvBooks(QStringLiteral("ksiazki.csv"), {}, { 2, 3, 0 }, {});

        QCOMPARE(imported.Failure, QStringLiteral("Nie zaimportowano katalogu z pliku ksiazki.csv: wiersz 2: "
                                                  "otwarty tam cudzysłów nie zamyka się do końca pliku "
                                                  "(plik ucięty?). Katalog pozostał bez zmian."));
        Catalogue catalogue;
        QVERIFY(!ApplyImport(catalogue, imported, TakenNumbers::Replace).Applied);
        QVERIFY(catalogue.isEmpty());
    }

    // A file that is no text is refused at a look at its start, whatever its size.
    void fileThatIsNoTextIsRefusedAtOnce_data()
    {
        // 1 << 30 is 1073741824 zero bytes, and 16 << 20 is 16777216 bytes with no line end. Both
        // must be refused, while a 1000-byte line without an end is accepted.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("zeros");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a gigabyte of zero bytes")
            << (qint64 { 1 } << 30) << true << QStringLiteral("zawiera bajty zerowe");
        QTest::newRow("sixteen megabytes without a line end")
            << (qint64 { 16 } << 20) << false << QStringLiteral("w jego pierwszych 64 KB nie kończy się żaden wiersz");
        QTest::newRow("one short line without an end") << qint64 { 1000 } << false << QString();
    }
    void fileThatIsNoTextIsRefusedAtOnce()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, zeros);
        QFETCH(QString, refusal);
        WorkDir dir;
        WriteLargeFile(QStringLiteral("ksiazki.csv"), bytes, zeros);

        const QString refused = CsvFileRefusal(QStringLiteral("ksiazki.csv"));

        if (refusal.isEmpty())
            QCOMPARE(refused, QString());
        else
            QVERIFY2(refused.startsWith(QStringLiteral("Plik ksiazki.csv nie jest plikiem CSV: ")) && refused.contains(refusal),
                qPrintable(refused));
    }

    // A row no CSV file has stops the reading there, the preview with the rows before it:
    // no more than one row is ever held.
    void rowThatNoCsvHasStopsTheReading_data()
    {
        // QByteArrayLiteral keeps the zero byte inside the row, where a conversion from a plain
        // char pointer would stop at it. 4 << 20 bytes is past the 64 KB row limit, whether as one
        // long field or as line breaks inside an open quote. MostCsvFields separators make
        // MostCsvFields + 1 fields.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("why");
        QTest::newRow("a NUL byte") << QByteArrayLiteral("Pan Ta\0deusz;2\n") << QStringLiteral("bajt zerowy");
        QTest::newRow("a row of megabytes")
            << QByteArray(4 << 20, 'x') + ";2\n" << QStringLiteral("dłuższy niż 64 KB");
        QTest::newRow("a quote left open")
            << "\"Pan Tadeusz;2\n" + QByteArray(4 << 20, '\n') << QStringLiteral("dłuższy niż 64 KB");
        QTest::newRow("too many fields")
            << QByteArray(MostCsvFields, ';') + "2\n" << QStringLiteral("więcej niż %1 pól").arg(MostCsvFields);
    }
    // Row 3 is the bad one. The preview returns only the header and Lalka rows with the reason it
    // stopped, and a full read fails with the same reason without reaching Żółw.
    void rowThatNoCsvHasStopsTheReading()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, why);
        WorkDir dir;
        WorkDir::write(QStringLiteral("ksiazki.csv"), "Tytuł;Numer\nLalka;1\n" + row + "Żółw;3\n");
        const CsvFormat format { ';', CsvEncoding::Utf8 };

        QString stopped;
        QCOMPARE(CsvPreviewRows(QStringLiteral("ksiazki.csv"), format, 20, &stopped).size(), size_t(2));
        QVERIFY2(stopped.startsWith(QStringLiteral("wiersz 3: ") + why), qPrintable(stopped));
        const ImportedBooks imported = ReadCsvBooks(QStringLiteral("ksiazki.csv"), format, { 1, -1, 0 }, {});
        QVERIFY2(imported.Failure.startsWith(
                     QStringLiteral("Nie zaimportowano katalogu z pliku ksiazki.csv: wiersz 3: ") + why),
            qPrintable(imported.Failure));
    }

    // A skipped row's field is named in a few words, however long it is.
    void skippedRowIsNamedInShort()
    {
        // The number field is 60001 characters, which keeps the row under 64 KB, so the row is
        // skipped rather than stopping the read. The message quotes the first 60 characters and an
        // ellipsis.
        WorkDir dir;
        WorkDir::write(QStringLiteral("ksiazki.csv"), "Tytuł;Numer\nLalka;" + QByteArray(60000, '7') + "x\n");

        const ImportedBooks imported = ReadCsvBooks(QStringLiteral("ksiazki.csv"), {}, { 1, -1, 0 }, {});

        QCOMPARE(SkippedTexts(imported.Skipped),
            QStringList { QStringLiteral("wiersz 2: „") + QString(60, u'7') + QStringLiteral("…” nie jest numerem książki") });
    }

    // The fields as -1-based columns: number, author, title, year, ISBN, note; header row.
    void firstRowNamesTheColumns_data()
    {
        // Each expected list gives Number, Author, Title, Year, Isbn and Note columns, then
        // HeaderRow as 1 or 0. Names match with blanks, case and diacritics aside, as TYTUL shows,
        // and an unknown name such as Cena maps nothing. A second name for a field already taken
        // leaves its column unmapped. A number in the first row makes that row a book, and nothing
        // is mapped.
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("the catalogue's own file")
            << QStringList { "Numer", "Autor", "Tytuł", "Rok wydania", "ISBN", "Uwagi" }
            << QList<int> { 0, 1, 2, 3, 4, 5, 1 };
        QTest::newRow("another program's words, in another order and case")
            << QStringList { " TYTUL ", "Sygnatura", "Nr inw.", "Twórca", "Data wydania", "Cena" }
            << QList<int> { 2, 3, 0, 4, -1, 1, 1 };
        QTest::newRow("one column named twice is taken once")
            << QStringList { "Numer", "Numer katalogowy", "Tytuł" }
            << QList<int> { 0, -1, 2, -1, -1, -1, 1 };
        QTest::newRow("a first row with a book number is a book")
            << QStringList { "Tytuł", "13394", "Autor" }
            << QList<int> { -1, -1, -1, -1, -1, -1, 0 };
    }
    void firstRowNamesTheColumns()
    {
        QFETCH(QStringList, firstRow);
        QFETCH(QList<int>, expected);

        const CsvColumns c = GuessedCsvColumns(firstRow);

        QCOMPARE((QList<int> { c.Number, c.Author, c.Title, c.Year, c.Isbn, c.Note, c.HeaderRow ? 1 : 0 }), expected);
    }
};

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"

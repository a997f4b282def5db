#include "store/CsvImport.h"
#include "store/PolishText.h"

#include "CatalogueLists.h"
#include "WorkDir.h"

#include <QTest>

namespace {

// The title in column 0, the number in column 2, the author in column 3.
const CsvColumns Columns { 2, 3, 0, -1, -1, 1, true };

} // namespace

Q_DECLARE_METATYPE(CsvFormat)

class TestCsvImport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
    void readsWhatSpreadsheetsWrite()
    {
        QFETCH(QByteArray, file);
        QFETCH(CsvFormat, format);
        WorkDir dir;
        WorkDir::write(QStringLiteral("ksiazki.csv"), file);

        QCOMPARE(DetectCsvFormat(QStringLiteral("ksiazki.csv")), format);
        QCOMPARE(CsvPreviewRows(QStringLiteral("ksiazki.csv"), format, 2).at(1),
            QStringList({ "Żółw i zając", "A 1", "13394", "Kowalski, Jan" }));
        const ImportedBooks imported = ReadCsvBooks(QStringLiteral("ksiazki.csv"), format, Columns, {});

        QVERIFY2(imported.complete(), qPrintable(imported.Failure));
        QCOMPARE(BookList(imported.Books),
            QList<CatalogueBook>({ { 13394, "Kowalski, Jan", "Żółw i zając", {}, {}, "A 1" },
                { 42, "Świątek, \"Michał\"", "Ślub; powieść, czyli wesele" } }));
        QCOMPARE(SkippedTexts(imported.Skipped), QStringList({ "wiersz 5: „K-12” nie jest numerem książki" }));
    }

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

    // The fields as -1-based columns: number, author, title, year, ISBN, note; header row.
    void firstRowNamesTheColumns_data()
    {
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

/*
 * Reads MARC 21 book records into catalogue books and applies them to a Catalogue only when
 * reading succeeded. Every test writes the same four records with MarcFile, in ISO 2709 as UTF-8
 * or MARC-8, or as MARCXML, inside its own WorkDir. ReadMarcBooks takes book numbers from the
 * subfield named by Inventory and reports progress through ImportControl. It returns the books,
 * the skipped records with their reasons, or a failure text. ApplyImport then puts the result into
 * a Catalogue, with TakenNumbers settling numbers that are already catalogued. PreviewMarcFile
 * lists the subfields found in the first records.
 */
#include "store/catalogue/MarcImport.h"

#include "CatalogueLists.h"
#include "MarcFiles.h"
#include "WorkDir.h"

#include <QTest>

#include <atomic>

namespace {

// Four records: two copies of one book, one without the numbering field, one whose number
// is no number, one with the author only in 700 and the year in 260.
const QString Records = QStringLiteral(
    "00000nam a2200000 a 4500\n"
    "001 r1\n"
    "020    $a 978-83-240-1234-5 (oprawa)\n"
    "100 1  $a Kowalski, Jan.\n"
    "245 10 $a Żółw i zając / $c Jan Kowalski.\n"
    "264  1 $a Kraków : $b Znak, $c 2019.\n"
    "952    $a GŁÓWNA $i 13394\n"
    "952    $a FILIA $i 13395\n"
    "\n"
    "00000nam a2200000 a 4500\n"
    "001 r2\n"
    "245 10 $a Ślub : $b powieść źle wydana /\n"
    "\n"
    "00000nam a2200000 a 4500\n"
    "001 r3\n"
    "245 00 $a Pieśni.\n"
    "952    $i K-12\n"
    "\n"
    "00000nam a2200000 a 4500\n"
    "001 r4\n"
    "245 00 $a Łąki łęczyńskie\n"
    "260    $a Lublin, $c c1998.\n"
    "700 1  $a Świątek, Michał\n"
    "952    $i 00042\n");

// Each 952 field with an $i makes one book, so record 1 yields books 13394 and 13395 with the same
// description.
const MarcSubfieldChoice Inventory { QStringLiteral("952"), 'i' };

// Record 4 shows the fallbacks: author from 700 with no 1XX, year "c1998" from 260 read as 1998,
// and number "00042" read as 42. Trailing ISBD punctuation and the ISBN qualifier are dropped, and
// the title is taken from $a (and $b) without $c.
const QList<CatalogueBook> ExpectedBooks {
    { 13394, QStringLiteral("Kowalski, Jan"), QStringLiteral("Żółw i zając"), QStringLiteral("2019"),
        QStringLiteral("978-83-240-1234-5") },
    { 13395, QStringLiteral("Kowalski, Jan"), QStringLiteral("Żółw i zając"), QStringLiteral("2019"),
        QStringLiteral("978-83-240-1234-5") },
    { 42, QStringLiteral("Świątek, Michał"), QStringLiteral("Łąki łęczyńskie"), QStringLiteral("1998") },
};

} // namespace

Q_DECLARE_METATYPE(MarcForm)

class TestMarcImport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBooksOfEveryForm_data()
    {
        QTest::addColumn<MarcForm>("form");
        QTest::newRow("ISO 2709 in UTF-8") << MarcForm::Utf8;
        QTest::newRow("ISO 2709 in MARC-8") << MarcForm::Marc8;
        QTest::newRow("MARCXML") << MarcForm::Xml;
    }
    void readsBooksOfEveryForm()
    {
        QFETCH(MarcForm, form);
        WorkDir dir;
        const QString file = MarcFile(Records, form);
        qint64 lastProgress = 0;
        ImportControl control;
        control.Progress = [&](qint64 done, qint64 total) {
            // Progress must never go backwards or pass the total.
            QVERIFY(done >= lastProgress && done <= total);
            lastProgress = done;
        };

        const ImportedBooks imported = ReadMarcBooks(file, Inventory, control);

        QVERIFY2(imported.complete(), qPrintable(imported.Failure));
        // All four records count, including the two that are skipped.
        QCOMPARE(imported.Records, 4);
        QCOMPARE(BookList(imported.Books), ExpectedBooks);
        QCOMPARE(SkippedTexts(imported.Skipped),
            QStringList({ "rekord 2 „Ślub : powieść źle wydana”: brak pola 952 $i",
                "rekord 3 „Pieśni”: „K-12” w polu 952 $i nie jest numerem książki" }));
        // The last report equals the file size, so progress is counted in bytes.
        QCOMPARE(lastProgress, QFileInfo(file).size());
    }

    void previewShowsWhereTheNumbersAre()
    {
        WorkDir dir;
        // Only records 1 to 3 are read. Subfields are listed by tag, then code.
        const MarcPreview preview = PreviewMarcFile(MarcFile(Records, MarcForm::Marc8), 3);

        QVERIFY(preview.Failure.isEmpty());
        QCOMPARE(preview.Records, 3);
        QStringList names;
        for (const MarcSubfieldPreview& entry : preview.Subfields)
            names << SubfieldName(entry.Subfield);
        QCOMPARE(names, QStringList({ "020 $a", "100 $a", "245 $a", "245 $b", "245 $c", "264 $a",
                            "264 $b", "264 $c", "952 $a", "952 $i" }));
        const MarcSubfieldPreview& numbers = preview.Subfields.back();
        // Records 1 and 3 have 952 $i, hence 2. Values are listed in the order they occur,
        // including the non-numeric one.
        QCOMPARE(numbers.Records, 2);
        QCOMPARE(numbers.Values, QStringList({ "13394", "13395", "K-12" }));
        // Index 8 is 952 $a in the sorted list above.
        QCOMPARE(preview.Subfields[8].Values, QStringList({ "GŁÓWNA", "FILIA" }));
    }

    void damagedFileChangesNothing_data()
    {
        QTest::addColumn<MarcForm>("form");
        QTest::addColumn<int>("cut");   // bytes taken off the end
        QTest::addColumn<QByteArray>("replacement");   // the whole file instead, when not empty
        QTest::addColumn<QString>("reason");

        QTest::newRow("ISO 2709 cut in the last record") << MarcForm::Utf8 << 30 << QByteArray()
            << "rekord 4: plik kończy się w środku rekordu (plik jest ucięty)";
        QTest::newRow("MARCXML cut in the last record") << MarcForm::Xml << 60 << QByteArray()
            << "rekord 4: plik XML jest uszkodzony lub ucięty";
        const QByteArray xmlStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n<record>"
                                    "<datafield tag=\"100\" ind1=\"1\" ind2=\" \"><subfield code=\"a\">";
        const QByteArray xmlEnd = "</subfield></datafield></record>\n</collection>\n";
        QTest::newRow("MARCXML in Windows-1250") << MarcForm::Xml << 0 << (xmlStart + "Prus, Boles\xb3" "aw" + xmlEnd)
            << "rekord 1: plik XML nie jest zapisany w UTF-8 (wiersz 3 pliku)";
        // A single subfield just over 1 MiB makes one record too long to accept.
        QTest::newRow("MARCXML record beyond any catalogue's") << MarcForm::Xml << 0
            << (xmlStart + QByteArray(1024 * 1024 + 1, 'x') + xmlEnd)
            << "rekord 1: rekord jest dłuższy niż jakikolwiek rekord katalogu";
        QTest::newRow("not a MARC file") << MarcForm::Utf8 << 0 << QByteArray("Numer;Tytuł\n1;Lalka\n")
            << "rekord 1: to nie jest rekord MARC 21 (ISO 2709)";
        // A file of only a line break holds no record at all.
        QTest::newRow("no record at all") << MarcForm::Utf8 << 0 << QByteArray("\r\n")
            << "rekord 1: plik nie zawiera żadnego rekordu MARC 21";
    }
    void damagedFileChangesNothing()
    {
        QFETCH(MarcForm, form);
        QFETCH(int, cut);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, reason);
        WorkDir dir;
        const QString file = MarcFile(Records, form);
        // The chopped file is used only when the row gives no replacement; replacement rows have
        // cut 0.
        WorkDir::write(file, replacement.isEmpty() ? WorkDir::read(file).chopped(cut) : replacement);
        Catalogue catalogue;
        catalogue.add({ 1, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka") });

        const ImportedBooks imported = ReadMarcBooks(file, Inventory, {});

        QVERIFY(!imported.complete());
        QVERIFY2(imported.Failure.startsWith(QStringLiteral("Nie zaimportowano katalogu z pliku %1: %2").arg(file, reason)),
            qPrintable(imported.Failure));
        QVERIFY(imported.Failure.endsWith(u"Katalog pozostał bez zmian."));
        // Even with Replace, a failed read applies nothing, and the catalogue keeps its single
        // book.
        QVERIFY(!ApplyImport(catalogue, imported, TakenNumbers::Replace).Applied);
        QCOMPARE(BookList(catalogue.books()), QList<CatalogueBook>({ { 1, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka") } }));
    }

    void cancelChangesNothing()
    {
        WorkDir dir;
        const QString file = MarcFile(Records, MarcForm::Utf8);
        std::atomic<bool> cancel = false;
        // The first progress report sets cancel, so the cancel check stops the read after record
        // 1.
        ImportControl control { [&](qint64, qint64) { cancel = true; }, [&] { return cancel.load(); } };
        Catalogue catalogue;

        const ImportedBooks imported = ReadMarcBooks(file, Inventory, control);

        QCOMPARE(imported.Failure, QStringLiteral("Import z pliku %1 przerwano (po rekordzie 1). Katalog pozostał bez zmian.").arg(file));
        QVERIFY(!ApplyImport(catalogue, imported, TakenNumbers::Replace).Applied);
        QVERIFY(catalogue.isEmpty());
    }

    void numbersAlreadyCatalogued_data()
    {
        QTest::addColumn<TakenNumbers>("answer");
        QTest::addColumn<QString>("title13394");
        QTest::addColumn<int>("size");
        // The catalogue holds 13394 and 1, and the file brings 13394, 13395 and 42. Replace and
        // Keep both leave 4 books and differ only in book 13394. Cancel applies nothing and leaves
        // 2.
        QTest::newRow("replace") << TakenNumbers::Replace << "Żółw i zając" << 4;
        QTest::newRow("keep") << TakenNumbers::Keep << "Stary tytuł" << 4;
        QTest::newRow("cancel") << TakenNumbers::Cancel << "Stary tytuł" << 2;
    }
    void numbersAlreadyCatalogued()
    {
        QFETCH(TakenNumbers, answer);
        QFETCH(QString, title13394);
        QFETCH(int, size);
        WorkDir dir;
        Catalogue catalogue;
        catalogue.add({ 13394, QString(), QStringLiteral("Stary tytuł"), {}, {}, QStringLiteral("półka 3") });
        catalogue.add({ 1, QString(), QStringLiteral("Lalka") });
        const ImportedBooks imported = ReadMarcBooks(MarcFile(Records, MarcForm::Xml), Inventory, {});
        QCOMPARE(NumbersInCatalogue(catalogue, imported), std::vector<int32_t> { 13394 });

        const ImportOutcome outcome = ApplyImport(catalogue, imported, answer);

        QCOMPARE(outcome.Applied, answer != TakenNumbers::Cancel);
        QCOMPARE(catalogue.size(), size);
        QCOMPARE(catalogue.find(13394)->Title, title13394);
        // The librarian's own note outlives a replacement from a file that has none.
        QCOMPARE(catalogue.find(13394)->Note, QStringLiteral("półka 3"));
        // Only the one taken number is counted as replaced or kept; new numbers count in neither.
        QCOMPARE(outcome.Replaced + outcome.Kept, answer == TakenNumbers::Cancel ? 0 : 1);
    }

    void describesTheBook_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<CatalogueBook>("book");
        QTest::newRow("corporate author, copyright year, ISBD ends taken off")
            << "110 2  $a Polskie Towarzystwo Tatrzańskie.\n245 10 $a Tatry : $b przewodnik ;\n"
               "264  4 $c ©2020\n020    $a 8301000001"
            << CatalogueBook { 0, "Polskie Towarzystwo Tatrzańskie", "Tatry : przewodnik", "2020", "8301000001" };
        // A final period after an initial stays, and brackets around the year are removed.
        QTest::newRow("an initial keeps its period, a year in brackets")
            << "100 1  $a Nowak, J.\n245 10 $a Bajki /\n260    $c [1987]"
            << CatalogueBook { 0, "Nowak, J.", "Bajki", "1987" };
        // Author from 111. With no 260 or 264, the year stays empty.
        QTest::newRow("meeting as author, no year") << "111 2  $a Zjazd Bibliotekarzy\n245 10 $a Referaty"
            << CatalogueBook { 0, "Zjazd Bibliotekarzy", "Referaty" };
    }
    void describesTheBook()
    {
        QFETCH(QString, fields);
        QFETCH(CatalogueBook, book);
        WorkDir dir;
        // A single record: a leader, the row's fields, and 952 $i 5. The rows leave the number at
        // 0, so it is set to 5 before comparing.
        const QString file = MarcFile(QStringLiteral("00000nam a2200000 a 4500\n") + fields
                                          + QStringLiteral("\n952    $i 5\n"),
            MarcForm::Utf8);
        const ImportedBooks imported = ReadMarcBooks(file, Inventory, {});
        QVERIFY2(imported.complete(), qPrintable(imported.Failure));
        book.Number = 5;
        QCOMPARE(BookList(imported.Books), QList<CatalogueBook>({ book }));
    }
};

QTEST_GUILESS_MAIN(TestMarcImport)
#include "tst_marcimport.moc"

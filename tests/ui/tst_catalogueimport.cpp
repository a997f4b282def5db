/*
 * Tests the catalogue import started from the main window's "ImportCatalogueButton". Each test
 * writes a register whose catalogue holds only book 13394, then queues answers on the fixture's
 * scripted services: the file answer, then modal actions run in queue order (the subfield or
 * column dialog first, then the report viewer), and choice answers for numbers already in the
 * catalogue. A catalogue size of 1 afterwards shows that a refused, failed or cancelled import
 * changed nothing. MARC cases check the single question, titles kept or replaced, report lines and
 * the saved file; CSV cases check header and encoding guesses, chosen columns, refusals before any
 * dialog and cut preview cells.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "LargeFile.h"
#include "MarcFiles.h"
#include "CatalogueFiles.h"
#include "store/text/PolishText.h"
#include "ui/viewer/TextViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>

// "Importuj katalog…" on the Katalog tab, as the librarian goes through it: the file, the
// dialog saying where the file keeps the books, the question for numbers the catalogue has,
// and the report.

namespace {

// Only number, title and note are set; the note defaults to empty when omitted.
CatalogueBook Book(int32_t number, const QString& title, const QString& note = {})
{
    CatalogueBook book;
    book.Number = number;
    book.Title = title;
    book.Note = note;
    return book;
}

// The catalogue holds book 13394 under an old title, with the librarian's shelf mark.
void WriteRegister()
{
    // A 2012 register with one reader and no loans, so the import tests see only catalogue
    // effects.
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")) });
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, { MemberRecord(1, 1) }, {});
    Catalogue books;
    books.add(Book(13394, QStringLiteral("Stary tytuł"), QStringLiteral("P 1")));
    // QVERIFY in a void helper returns only from the helper; the failure is still recorded against
    // the running test.
    QVERIFY(SaveCatalogue(books, CatalogueFileName));
}

// Builds one record in the line form MarcFile takes: a leader, 001 as "r<control>", the title in
// 245 $a and, only for a non-empty number, a 952 field whose $i holds it; a blank line ends the
// record. MarcRecord(3, "Pieśni.", "") therefore has no 952 line.
QString MarcRecord(int control, const QString& title, const QString& number)
{
    QString record = QStringLiteral("00000nam a2200000 a 4500\n001 r%1\n245 10 $a %2\n").arg(control).arg(title);
    if (!number.isEmpty())
        record += QStringLiteral("952    $a GŁÓWNA $i %1\n").arg(number);
    return record + u'\n';
}

// Three records in MARC-8: book 13394 (in the catalogue), book 77 (not), and one without
// the numbering field.
QString ThreeRecords()
{
    // The returned file name is what Import queues as the file answer; record 3 must show up in
    // the report as skipped.
    return MarcFile(MarcRecord(1, QStringLiteral("Żółw i zając"), QStringLiteral("13394"))
            + MarcRecord(2, QStringLiteral("Łąki łęczyńskie"), QStringLiteral("77"))
            + MarcRecord(3, QStringLiteral("Pieśni."), QString()),
        MarcForm::Marc8);
}

// The dialog's answer: the numbering subfield picked, "Importuj" pressed. Checks first that
// "Importuj" waits for the choice.
ScriptedServices::ModalAction PickSubfield(const QString& name)
{
    // The lambda copies name because it runs later, inside Import's click, when the dialog opens.
    return [name](QDialog& dialog) {
        auto* import = dialog.findChild<QPushButton*>(QStringLiteral("ImportButton"));
        // Before any subfield is chosen Import must be disabled, so the dialog cannot import
        // without a numbering field.
        QVERIFY(import && !import->isEnabled());
        auto* subfields = dialog.findChild<QTreeWidget*>(QStringLiteral("MarcSubfieldList"));
        QVERIFY(subfields);
        const QList<QTreeWidgetItem*> found = subfields->findItems(name, Qt::MatchExactly);
        // With Qt::MatchExactly exactly one item may match, so the pick cannot land on a
        // neighbouring subfield.
        QCOMPARE(found.size(), 1);
        subfields->setCurrentItem(found.first());
        import->click();
    };
}

// The viewer's lines, once it shows.
ScriptedServices::ModalAction ReadViewer(QStringList& lines)
{
    // The list is captured by reference and filled only if a viewer opens; the caller's local
    // outlives Import, so the reference stays valid.
    return [&lines](QDialog& dialog) {
        auto* viewer = qobject_cast<TextViewer*>(&dialog);
        QVERIFY(viewer);
        lines = viewer->lines();
    };
}

// The file answer is queued before the click so the file prompt the click opens finds it waiting.
void Import(WindowFixture& f, const QString& file)
{
    f.Services.FileAnswers.enqueue(file);
    f.control<QPushButton>(QStringLiteral("ImportCatalogueButton")).click();
}

} // namespace

// Each slot with a _data twin runs once per row added there.
class TestCatalogueImport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marcImportAsksOnceForTakenNumbers_data();
    void marcImportAsksOnceForTakenNumbers();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();
    void csvImportTakesTheColumnsChosen_data();
    void csvImportTakesTheColumnsChosen();
    void csvThatIsNoTextIsRefusedBeforeAnyDialog_data();
    void csvThatIsNoTextIsRefusedBeforeAnyDialog();
    void csvRowThatCannotBeReadIsNamedAndChangesNothing();
    void csvPreviewShowsLongFieldsCutAndImportsThemWhole();
};

// Replace: 77 added and 13394 replaced; keep: 77 added and 13394 left; record 3 is skipped in
// both. Cancel shows no viewer, hence the empty report.
void TestCatalogueImport::marcImportAsksOnceForTakenNumbers_data()
{
    QTest::addColumn<int>("answer"); // 0 keep, 1 replace, -1 cancel
    QTest::addColumn<QString>("title13394");
    QTest::addColumn<QString>("report");

    QTest::newRow("replace: the file's title, the librarian's note")
        << 1 << QStringLiteral("Żółw i zając")
        << QStringLiteral("Import katalogu z pliku records.mrc: dodano 1, zastąpiono 1, pozostawiono bez "
                          "zmian 0. Pominięto: 1.");
    QTest::newRow("keep: the catalogue's book stays")
        << 0 << QStringLiteral("Stary tytuł")
        << QStringLiteral("Import katalogu z pliku records.mrc: dodano 1, zastąpiono 0, pozostawiono bez "
                          "zmian 1. Pominięto: 1.");
    QTest::newRow("cancel: nothing changes") << -1 << QStringLiteral("Stary tytuł") << QString();
}

void TestCatalogueImport::marcImportAsksOnceForTakenNumbers()
{
    QFETCH(int, answer);
    QFETCH(QString, title13394);
    QFETCH(QString, report);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    const QString file = ThreeRecords();
    // Book 77 typed on the loans tab: the catalogue does not know it yet.
    f.control<QLineEdit>(QStringLiteral("Edit14")).setText(QStringLiteral("77"));
    QStringList viewed;
    f.Services.ModalActions.enqueue(PickSubfield(QStringLiteral("952 $i")));
    f.Services.ModalActions.enqueue(ReadViewer(viewed));
    // The one choice answer serves the one taken number in the file.
    f.Services.ChoiceAnswers.enqueue(answer);

    Import(f, file);

    // One question, naming the taken number in parentheses.
    QCOMPARE(f.Services.ChoiceQuestions.size(), 1);
    QVERIFY(f.Services.ChoiceQuestions.first().contains(QStringLiteral("(13394)")));
    QCOMPARE(f.S.Books.find(13394)->Title, title13394);
    // The librarian's note survives in every row, replace included.
    QCOMPARE(f.S.Books.find(13394)->Note, QStringLiteral("P 1"));
    // Any non-negative answer goes on with the import; only then is book 77 added and the window
    // marked unsaved.
    const bool imported = answer >= 0;
    QCOMPARE(f.S.Books.find(77) != nullptr, imported);
    QCOMPARE(form.unsavedMarkUp(), imported);
    // The caption for 77, typed before the import, follows the catalogue change without retyping.
    QCOMPARE(f.control<QLabel>(QStringLiteral("BookCaptionLabel")).text(),
        imported ? QStringLiteral("Łąki łęczyńskie") : QStringLiteral("Tej książki nie ma w katalogu."));
    if (!imported) {
        // On cancel the viewer never opened, so the captured list is still empty.
        QCOMPARE(viewed, QStringList());
        return;
    }
    // Skipped records are listed, not guessed.
    QCOMPARE(viewed.value(0), report);
    // mid(3) skips the report line and the two after it; what remains is exactly the skipped
    // record and its reason.
    QCOMPARE(viewed.mid(3), QStringList { QStringLiteral("rekord 3 „Pieśni”: brak pola 952 $i") });
    // Saving writes the catalogue file, which then holds 13394 and 77.
    f.control<QPushButton>(QStringLiteral("BitBtn1")).click();
    QCOMPARE(LoadCatalogue(CatalogueFileName).Books.size(), 2);
}

void TestCatalogueImport::damagedFileChangesNothing_data()
{
    // Records written before the last 10 bytes are cut away.
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("failure");

    // The dialog looks at the first 20 records: a cut within them is found before it opens,
    // a later one while reading.
    QTest::newRow("cut within the first records")
        << 2 << QStringLiteral("Nie można odczytać pliku records.mrc: rekord 2: ");
    QTest::newRow("cut further on")
        << 25 << QStringLiteral("Nie zaimportowano katalogu z pliku records.mrc: rekord 25: ");
}

void TestCatalogueImport::damagedFileChangesNothing()
{
    QFETCH(int, records);
    QFETCH(QString, failure);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    QString lines;
    for (int record = 1; record <= records; ++record)
        lines += MarcRecord(record, QStringLiteral("Książka %1").arg(record), QString::number(record));
    const QString file = MarcFile(lines, MarcForm::Utf8);
    // Chopping 10 bytes damages the last record, so the failure names record 2 or 25.
    WorkDir::write(file, WorkDir::read(file).chopped(10));
    // Queued for both rows; in the early case no dialog opens to use it.
    f.Services.ModalActions.enqueue(PickSubfield(QStringLiteral("952 $i")));

    Import(f, file);

    QCOMPARE(f.Services.Failures.size(), 1);
    // Matched by prefix because the reason after the record number is not fixed here; the message
    // is printed on failure.
    QVERIFY2(f.Services.Failures.first().startsWith(failure), qPrintable(f.Services.Failures.first()));
    // Even with 24 readable records before the cut, only 13394 remains and nothing is marked
    // unsaved.
    QCOMPARE(f.S.Books.size(), 1);
    QVERIFY(!form.unsavedMarkUp());
}

void TestCatalogueImport::csvImportTakesTheColumnsChosen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("numberColumn"); // chosen in the dialog; -1 leaves the guess
    QTest::addColumn<int>("titleColumn");
    QTest::addColumn<QString>("firstRowShown"); // as the file and the report number it

    QTest::newRow("a header names the columns: Windows-1250, semicolons")
        << ToCp1250(u"Nr inw.;Tytuł;Autor\n77;Łąki łęczyńskie;Świątek, Michał\n") << -1 << -1 << "2";
    // Without a header Import starts disabled; the number is in column 2 and the title in column
    // 0.
    QTest::newRow("no header: UTF-8 with a byte order mark, tabs, columns chosen")
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Łąki łęczyńskie\tŚwiątek, Michał\t77\n").toUtf8() << 2 << 0
        << "1";
}

void TestCatalogueImport::csvImportTakesTheColumnsChosen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, numberColumn);
    QFETCH(int, titleColumn);
    QFETCH(QString, firstRowShown);
    WindowFixture f;
    WriteRegister();
    f.open();
    WorkDir::write(QStringLiteral("ksiazki.csv"), bytes);
    // Captures by reference; the action runs inside Import while the fetched values are still
    // alive.
    f.Services.ModalActions.enqueue([&](QDialog& dialog) {
        auto* import = dialog.findChild<QPushButton*>(QStringLiteral("ImportButton"));
        QVERIFY(import);
        // Import is enabled from the start only in the row that keeps the guess.
        QCOMPARE(import->isEnabled(), numberColumn < 0);
        const auto* preview = dialog.findChild<QTableWidget*>(QStringLiteral("CsvPreview"));
        QVERIFY(preview && preview->verticalHeaderItem(0));
        QCOMPARE(preview->verticalHeaderItem(0)->text(), firstRowShown);
        if (numberColumn >= 0) {
            // The combo indexes are offset by one from the column indexes, so column 2 is entry 3.
            dialog.findChild<QComboBox*>(QStringLiteral("NumberColumn"))->setCurrentIndex(numberColumn + 1);
            dialog.findChild<QComboBox*>(QStringLiteral("TitleColumn"))->setCurrentIndex(titleColumn + 1);
        }
        import->click();
    });

    Import(f, QStringLiteral("ksiazki.csv"));

    // No failure and one report, counting only the added 77.
    QCOMPARE(f.Services.Failures, QStringList());
    QVERIFY(f.S.Books.find(77));
    QCOMPARE(f.S.Books.find(77)->Title, QStringLiteral("Łąki łęczyńskie"));
    QCOMPARE(f.Services.Messages,
        QStringList { QStringLiteral("Import katalogu z pliku ksiazki.csv: dodano 1, zastąpiono 0, "
                                     "pozostawiono bez zmian 0.") });
}

void TestCatalogueImport::csvThatIsNoTextIsRefusedBeforeAnyDialog_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("zeros");
    QTest::addColumn<QString>("refusal");
    // 1 << 30 = 1073741824 zero bytes; the zero bytes alone are reason to refuse.
    QTest::newRow("a gigabyte of zero bytes")
        << (qint64 { 1 } << 30) << true
        << QStringLiteral("Plik ksiazki.csv nie jest plikiem CSV: zawiera bajty zerowe, jakich nie ma w tekście.");
    // 16 << 20 = 16777216 bytes with no line end; the refusal cites the first 64 KB.
    QTest::newRow("sixteen megabytes without a line end")
        << (qint64 { 16 } << 20) << false
        << QStringLiteral("Plik ksiazki.csv nie jest plikiem CSV: w jego pierwszych 64 KB nie kończy się żaden "
                          "wiersz.");
}

void TestCatalogueImport::csvThatIsNoTextIsRefusedBeforeAnyDialog()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, zeros);
    QFETCH(QString, refusal);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    WriteLargeFile(QStringLiteral("ksiazki.csv"), bytes, zeros);
    bool dialogShown = false;
    // The action only records that a dialog opened and rejects it; the test expects it never to
    // run.
    f.Services.ModalActions.enqueue([&](QDialog& dialog) {
        dialogShown = true;
        dialog.reject();
    });

    Import(f, QStringLiteral("ksiazki.csv"));

    QVERIFY(!dialogShown);
    QCOMPARE(f.Services.Failures, QStringList { refusal });
    QCOMPARE(f.S.Books.size(), 1);
    QVERIFY(!form.unsavedMarkUp());
}

// A row no CSV file has: the dialog says where its first rows end, the import names it and
// changes nothing.
void TestCatalogueImport::csvRowThatCannotBeReadIsNamedAndChangesNothing()
{
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    // Rows 1 and 2 are a header and book 77; row 3 is 4 << 20 = 4194304 'x' bytes, more than 64
    // KB.
    WorkDir::write(QStringLiteral("ksiazki.csv"), "Nr inw.;Tytuł\n77;Lalka\n" + QByteArray(4 << 20, 'x') + "\n");
    QString stopped;
    f.Services.ModalActions.enqueue([&](QDialog& dialog) {
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("PreviewStopped"));
        QVERIFY(label);
        stopped = label->text();
        // Import is pressed despite the stopped preview; the read then fails at row 3.
        dialog.findChild<QPushButton*>(QStringLiteral("ImportButton"))->click();
    });

    Import(f, QStringLiteral("ksiazki.csv"));

    QCOMPARE(stopped, QStringLiteral("Dalej pliku nie da się odczytać w tym formacie: wiersz 3: dłuższy niż 64 KB "
                                     "(to nie jest plik CSV albo otwarty w nim cudzysłów się nie zamyka)."));
    QCOMPARE(f.Services.Failures,
        QStringList { QStringLiteral("Nie zaimportowano katalogu z pliku ksiazki.csv: wiersz 3: dłuższy niż 64 KB "
                                     "(to nie jest plik CSV albo otwarty w nim cudzysłów się nie zamyka). Katalog "
                                     "pozostał bez zmian.") });
    // Book 77 from the readable row 2 is not kept either.
    QVERIFY(!f.S.Books.find(77));
    QVERIFY(!form.unsavedMarkUp());
}

// Fields of tens of kilobytes: laid out whole they would freeze the dialog.
void TestCatalogueImport::csvPreviewShowsLongFieldsCutAndImportsThemWhole()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    // 60000 bytes, far above the 60 characters the preview shows.
    const QByteArray title(60000, 'x');
    // The header's third field is 60000 'y' bytes; row 77 leaves that column empty.
    WorkDir::write(QStringLiteral("ksiazki.csv"), "Nr inw.;Tytuł;" + QByteArray(60000, 'y') + "\n77;" + title + ";\n");
    QString shownTitle;
    QString shownName;
    f.Services.ModalActions.enqueue([&](QDialog& dialog) {
        auto* preview = dialog.findChild<QTableWidget*>(QStringLiteral("CsvPreview"));
        QVERIFY(preview && preview->item(0, 1) && preview->horizontalHeaderItem(2));
        shownTitle = preview->item(0, 1)->text();
        shownName = preview->horizontalHeaderItem(2)->text();
        dialog.findChild<QPushButton*>(QStringLiteral("ImportButton"))->click();
    });

    Import(f, QStringLiteral("ksiazki.csv"));

    // A cell shows its first 60 characters and an ellipsis; a column header adds its 1-based
    // number, here "3: ".
    QCOMPARE(shownTitle, QString(60, u'x') + u'…');
    QCOMPARE(shownName, QStringLiteral("3: ") + QString(60, u'y') + u'…');
    QVERIFY(f.S.Books.find(77));
    // The stored title is the whole 60000 characters; fromLatin1 matches since 'x' is ASCII.
    QCOMPARE(f.S.Books.find(77)->Title, QString::fromLatin1(title));
}

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(TestCatalogueImport)
#include "tst_catalogueimport.moc"

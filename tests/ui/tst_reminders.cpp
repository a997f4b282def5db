/*
 * Runs the overdue reminder letters, the overdue CSV export and the library's address through the
 * main window. Each test writes a register and settings into the working directory and opens a
 * WindowFixture. It then clicks buttons by object name, while the fixture's Services queues give
 * the user's answers: a choice of 0 saves a PDF, 1 prints, and save and printer answers supply the
 * paths. Afterwards the recorded questions, file proposals, printed names and messages are
 * compared. The overdue check on Button26 must run before any letter or CSV is produced, and
 * letters are read back from the PDF as page texts or as placed words.
 */
#include "archive/ArchiveName.h"
#include "store/reports/OverdueCsv.h"
#include "ui/FixtureFiles.h"
#include "ui/PdfText.h"
#include "ui/WindowFixture.h"

#include "OverdueRegister.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

// The message that both the reminders and the CSV export give when no overdue check has been run
// since opening.
const QString NothingOverdue = QStringLiteral("Nie ma zaległości. Najpierw naciśnij „Sprawdź zaległości”.");

// The register of OverdueRegister.h as data files, with the library's address beside them
// when asked, and the archive folder inside the working directory.
void WriteOverdueRegister(bool withLibraryAddress)
{
    // The Store is filled with the shared overdue register and then only used to write it out.
    // Today is 2012-03-01, which is the date in every proposed file name below.
    TestClock clock;
    Store s(clock);
    FillOverdueRegister(s);
    WriteReaders(s.Readers);
    WriteReaderOrder(s.ReaderOrder);
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, s.Members, s.Loans);
    WriteSettings([](Store& settings) {
        // A 14-day loan period makes a loan from 2012-02-01 overdue by 15 days on 2012-03-01 (29
        // days in February 2012, minus 14). The comment on the long-letter test reads a FinePerDay
        // of 1250 as 0,125 zł per day.
        settings.LoanPeriodDays = 14;
        settings.FinePerDay = 1250;
        // The archive folder lies inside the working directory, so the restore tests find their
        // archives beside the data files.
        settings.ArchivePath = QDir::current().filePath(QStringLiteral("archiwum"));
    });
    // When asked, the address goes into its own biblioteka.dat file. Without it, the letters have
    // no library to print, and the restore tests get an archive made without that file. A failed
    // write stops the whole run, because later checks would be meaningless.
    if (withLibraryAddress && !s.SaveLibraryAddress())
        qFatal("cannot write biblioteka.dat");
}

void Click(WindowFixture& f, const char* button)
{
    f.control<QPushButton>(QString::fromLatin1(button)).click();
}

QLineEdit& Edit(WindowFixture& f, const char* name)
{
    return f.control<QLineEdit>(QString::fromLatin1(name));
}

// Button26 is the overdue check that the reminders and the CSV need. Running it after open() works
// on the register just loaded.
void OpenAndCheck(WindowFixture& f, bool withLibraryAddress = true)
{
    WriteOverdueRegister(withLibraryAddress);
    f.open();
    Click(f, "Button26");
}

QString Money(const char* amount)
{
    // Amounts are passed already in the report's comma format, for example "1,88", and only the
    // currency is added.
    return QString::fromUtf8(amount) + QStringLiteral(" zł");
}

// The page's lines that hold something.
QStringList Lines(const QString& pageText)
{
    // Empty lines are dropped so that index 0 is the first line with text, which the letter checks
    // rely on.
    QStringList lines = SimplifiedLines(pageText);
    lines.removeAll(QString());
    return lines;
}

// Matches a part of a line, for lines whose full text the test does not fix.
bool HasLineWith(const QStringList& lines, const QString& text)
{
    for (const QString& line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace

class TestReminders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lettersToPdfOnePagePerReaderInTheReportsOrder();
    void lettersToThePrinter();
    void lettersNeedACheckAndTheLibrarysAddress_data();
    void lettersNeedACheckAndTheLibrarysAddress();
    void cancelledLettersWriteNothing();
    void longLetterGoesOnOverTheNextPage();
    void lettersKeepToTheRightMargin();
    void csvOfTheOverdueLoans();
    void csvNeedsACheck();
    void libraryAddressShownAndSavedInItsOwnFile();
    void unwritableLibraryAddressReported();
    void restoreWithoutTheLibraryFileKeepsIt();
    void restoreWithTheLibraryFileCountsFromTheNextStart();
};

void TestReminders::lettersToPdfOnePagePerReaderInTheReportsOrder()
{
    WindowFixture f;
    OpenAndCheck(f);
    const QString pdf = f.Dir.file(QStringLiteral("upomnienia.pdf"));
    // Choice 0 means a PDF file, so one save path is queued for the dialog that follows.
    f.Services.ChoiceAnswers.enqueue(0);
    f.Services.SaveFileAnswers.enqueue(pdf);

    Click(f, "RemindersButton");

    QCOMPARE(f.Services.ChoiceQuestions,
        QStringList({ QStringLiteral("Upomnienia dla 3 czytelników, po jednej stronie dla każdego.") }));
    QCOMPARE(f.Services.SaveFileProposals.size(), 1);
    QCOMPARE(QFileInfo(f.Services.SaveFileProposals.first()).fileName(), QStringLiteral("Upomnienia 2012-03-01.pdf"));
    QCOMPARE(f.Services.Messages, QStringList());
    const QStringList pages = PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 3);

    // The first letter whole: the library at the top, the place and date, the reader's
    // address from the register, the books and the total in the report's money format.
    const QStringList first = Lines(pages[0]);
    // The library's name and the place with date come out as one line: they stand on the same
    // height, left and right.
    QCOMPARE(first[0], QStringLiteral("Gminna Biblioteka Publiczna w Płużnicy Płużnica, 1 marca 2012 r."));
    QCOMPARE(first.mid(1, 5),
        QStringList({ QStringLiteral("ul. Szkolna 1"), QStringLiteral("87-214 Płużnica"),
            QStringLiteral("JAN KOWALSKI"), QStringLiteral("UL. DŁUGA 5"),
            QStringLiteral("87-200 WĄBRZEŹNO") }));
    QVERIFY(first.contains(QStringLiteral("UPOMNIENIE")));
    QVERIFY(first.contains(QStringLiteral("Szanowny Panie,")));
    QVERIFY(first.contains(QStringLiteral("Nr książki Data wypożyczenia Dni po terminie Kara")));
    // Book 7 was lent on 2012-02-01 and is 15 days past the 14-day period, so 15 × 0,125 = 1,875
    // is shown as 1,88.
    QVERIFY(first.contains(QStringLiteral("7 2012-02-01 15 ") + Money("1,88")));
    // Book 9 was lent on 2012-01-01: 31 + 29 = 60 days, minus 14, gives 46 days; 46 × 0,125 =
    // 5,75.
    QVERIFY(first.contains(QStringLiteral("9 2012-01-01 46 ") + Money("5,75")));
    // The total is 7,62 and not 1,88 + 5,75 = 7,63. The unrounded fines, 1,875 + 5,75 = 7,625, are
    // summed and rounded once.
    QVERIFY(first.contains(QStringLiteral("Łączna kwota kary: ") + Money("7,62")));
    QVERIFY(HasLineWith(first, QStringLiteral("Z poważaniem")));

    QVERIFY(Lines(pages[1]).contains(QStringLiteral("JÓZEF ŻAK")));
    QVERIFY(Lines(pages[1]).contains(QStringLiteral("OS. \"ŚWIERKOWE\" 3/7")));
    // A loan from 2012-02-16 is exactly 14 days old. It is still listed, with 0 days and 0,00 zł.
    QVERIFY(Lines(pages[1]).contains(QStringLiteral("123456789 2012-02-16 0 ") + Money("0,00")));
    QVERIFY(Lines(pages[2]).contains(QStringLiteral("ŁUCJA NOWAK")));
    QVERIFY(Lines(pages[2]).contains(QStringLiteral("Łączna kwota kary: ") + Money("0,75")));
}

void TestReminders::lettersToThePrinter()
{
    WindowFixture f;
    OpenAndCheck(f);
    const QString pdf = f.Dir.file(QStringLiteral("drukarka.pdf"));
    // Choice 1 sends the letters to the printer. The queued printer answer makes the print go to a
    // PDF file that the test can read.
    f.Services.ChoiceAnswers.enqueue(1);
    f.Services.PrinterAnswers.enqueue(pdf);

    Click(f, "RemindersButton");

    // The print job carries the same name as the proposed file, without the extension, and no save
    // dialog is shown.
    QCOMPARE(f.Services.PrintedDocuments, QStringList({ QStringLiteral("Upomnienia 2012-03-01") }));
    QCOMPARE(f.Services.SaveFileProposals, QStringList());
    const QStringList pages = PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 3);
    QVERIFY(Lines(pages[0]).contains(QStringLiteral("JAN KOWALSKI")));
}

void TestReminders::lettersNeedACheckAndTheLibrarysAddress_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("town");
    QTest::addColumn<QString>("message");

    const QString noAddress = QStringLiteral(
        "Upomnienia podają nazwę, adres i miejscowość biblioteki: uzupełnij „Dane biblioteki "
        "do upomnień” na karcie „Ustawienia” i zapisz je.");
    QTest::newRow("no check yet") << false << QStringLiteral("Biblioteka")
                                  << QStringLiteral("Płużnica") << NothingOverdue;
    // A name made only of spaces counts as missing, just as a null town does.
    QTest::newRow("no library name") << true << QStringLiteral("  ") << QStringLiteral("Płużnica")
                                     << noAddress;
    QTest::newRow("no library town") << true << QStringLiteral("Biblioteka") << QString()
                                     << noAddress;
}

void TestReminders::lettersNeedACheckAndTheLibrarysAddress()
{
    QFETCH(bool, check);
    QFETCH(QString, name);
    QFETCH(QString, town);
    WindowFixture f;
    WriteOverdueRegister(true);
    f.open();
    // The address is changed in the store after opening, so only the values in force are tested,
    // not the file.
    f.S.LibraryName = name;
    f.S.LibraryTown = town;
    if (check)
        Click(f, "Button26");

    Click(f, "RemindersButton");

    // Each refusal gives exactly one message and stops before the PDF-or-printer question and any
    // save dialog.
    QTEST(f.Services.Messages.value(0), "message");
    QCOMPARE(f.Services.Messages.size(), 1);
    QCOMPARE(f.Services.ChoiceQuestions, QStringList());
    QCOMPARE(f.Services.SaveFileProposals, QStringList());
}

void TestReminders::cancelledLettersWriteNothing()
{
    WindowFixture f;
    OpenAndCheck(f);
    // With no save path or printer answer queued, the second and third dialogs come back empty,
    // which counts as cancelled.
    f.Services.ChoiceAnswers << -1 << 0 << 1; // the question, the save and the print dialogs cancelled
    const QStringList before = QDir(f.Dir.path()).entryList(QDir::Files);

    Click(f, "RemindersButton");
    Click(f, "RemindersButton");
    Click(f, "RemindersButton");

    QCOMPARE(f.Services.ChoiceQuestions.size(), 3);
    // The save dialog and the print dialog were each shown once, yet no file appears in the
    // directory and nothing is reported.
    QCOMPARE(f.Services.SaveFileProposals.size(), 1);
    QCOMPARE(f.Services.PrintedDocuments.size(), 1);
    QCOMPARE(QDir(f.Dir.path()).entryList(QDir::Files), before);
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestReminders::longLetterGoesOnOverTheNextPage()
{
    WindowFixture f;
    WriteOverdueRegister(true);
    f.open();
    // Wiśniewska holds 60 overdue books: more than a page's table holds.
    for (int book = 1001; book <= 1060; ++book)
        f.S.Loans.push_back(LoanRecord(4, QDate(2012, 2, 1), book));
    Click(f, "Button26");
    const QString pdf = f.Dir.file(QStringLiteral("upomnienia.pdf"));
    f.Services.ChoiceAnswers.enqueue(0);
    f.Services.SaveFileAnswers.enqueue(pdf);

    Click(f, "RemindersButton");

    // Her letter comes last, as she does in the report, and goes on over the next page.
    const QStringList pages = PdfPageTexts(pdf);
    // The other three letters take pages 0 to 2, so her letter needs at least two pages, from 3
    // on.
    QVERIFY2(pages.size() >= 5, qPrintable(QString::number(pages.size())));
    QVERIFY(Lines(pages[3]).contains(QStringLiteral("ANNA WIŚNIEWSKA")));
    QString books;
    for (qsizetype p = 3; p < pages.size(); ++p) {
        const QStringList lines = Lines(pages[p]);
        // Every page after the first of her letter starts with the continuation heading and her
        // name.
        if (p > 3)
            QCOMPARE(lines.first(), QStringLiteral("Upomnienie (ciąg dalszy): ANNA WIŚNIEWSKA"));
        // Lines are joined with a newline after each one, so a book number can be matched at the
        // start of a line below.
        books += lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    for (int book = 1001; book <= 1060; ++book)
        QVERIFY2(books.contains(QStringLiteral("\n%1 2012-02-01 15 ").arg(book)), qPrintable(QString::number(book)));
    // The total once, at the end of the letter: 60 × 15 days × 0,125 zł.
    QCOMPARE(books.count(QStringLiteral("Łączna kwota kary:")), 1);
    // 60 books × 15 days × 0,125 zł = 112,50 zł, shown only on the letter's last page.
    QVERIFY(Lines(pages.last()).contains(QStringLiteral("Łączna kwota kary: ") + Money("112,50")));
}

void TestReminders::lettersKeepToTheRightMargin()
{
    WindowFixture f;
    OpenAndCheck(f);
    // The signature is the library's name: a long one wraps in the right half of the page.
    const QString name = QStringLiteral("Gminna Biblioteka Publiczna im. Marii Konopnickiej w Płużnicy");
    // The long name is set in the store after opening and is used for the signature.
    f.S.LibraryName = name;
    const QString pdf = f.Dir.file(QStringLiteral("upomnienia.pdf"));
    f.Services.ChoiceAnswers.enqueue(0);
    f.Services.SaveFileAnswers.enqueue(pdf);

    Click(f, "RemindersButton");

    QList<PdfWord> words;
    // Only the first letter, on page 0, is checked.
    for (const PdfWord& word : PdfWords(pdf)) {
        if (word.page == 0)
            words << word;
    }
    QVERIFY(!words.isEmpty());
    // The place and date stand against the right margin: their last word, "r.", ends there.
    auto dated = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == u"r."; });
    QVERIFY(dated != words.end());
    // The right edge of "r.", the last word of the place and date, is taken as the right margin.
    const double rightMargin = dated->box.right();
    for (const PdfWord& word : words)
        QVERIFY2(word.box.right() <= rightMargin + 0.5,
            qPrintable(QStringLiteral("„%1” ends at %2 pt, the margin is at %3 pt")
                           .arg(word.text).arg(word.box.right()).arg(rightMargin)));
    // The signature is whole, after the farewell.
    QStringList signature;
    auto farewell = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == u"poważaniem"; });
    QVERIFY(farewell != words.end());
    // Every word after "poważaniem" to the end of the page belongs to the signature. Joined with
    // spaces, they must give the whole name, even if it wraps over several lines.
    for (auto word = farewell + 1; word != words.end(); ++word)
        signature << word->text;
    QCOMPARE(signature.join(QLatin1Char(' ')), name);
}

void TestReminders::csvOfTheOverdueLoans()
{
    WindowFixture f;
    OpenAndCheck(f);
    const QString csv = f.Dir.file(QStringLiteral("zaległości.csv"));
    f.Services.SaveFileAnswers.enqueue(csv);

    Click(f, "ExportCsvButton");

    QCOMPARE(f.Services.SaveFileProposals.size(), 1);
    QCOMPARE(QFileInfo(f.Services.SaveFileProposals.first()).fileName(), QStringLiteral("Zaległości 2012-03-01.csv"));
    // The save dialog offers only the CSV filter.
    QCOMPARE(f.Services.SaveFileFilters, QStringList({ QStringLiteral("Pliki CSV (*.csv)") }));
    const QByteArray bytes = WorkDir::read(csv);
    // The file holds exactly the bytes that OverdueLoansCsv builds from the store's current state.
    QCOMPARE(bytes, OverdueLoansCsv(f.S));
    // Lines end with CRLF, and the file has five such line ends.
    QCOMPARE(bytes.count("\r\n"), 5);
    // Fields are separated by semicolons; the name is surname first, and the street and the town
    // are joined by a comma.
    QVERIFY(bytes.contains(QStringLiteral("\r\nKOWALSKI JAN;3;UL. DŁUGA 5, 87-200 WĄBRZEŹNO;").toUtf8()));
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestReminders::csvNeedsACheck()
{
    WindowFixture f;
    WriteOverdueRegister(true);
    f.open();
    // A path is queued to show that no dialog takes it: the export is refused before the save
    // dialog.
    f.Services.SaveFileAnswers.enqueue(f.Dir.file(QStringLiteral("z.csv")));

    Click(f, "ExportCsvButton");

    QCOMPARE(f.Services.Messages, QStringList({ NothingOverdue }));
    QCOMPARE(f.Services.SaveFileProposals, QStringList());
    QVERIFY(!QFileInfo::exists(f.Dir.file(QStringLiteral("z.csv"))));
}

void TestReminders::libraryAddressShownAndSavedInItsOwnFile()
{
    WindowFixture f;
    WriteOverdueRegister(true);
    f.open();
    // On opening, the edits show the contents of biblioteka.dat written by WriteOverdueRegister.
    QCOMPARE(Edit(f, "LibraryNameEdit").text(), QStringLiteral("Gminna Biblioteka Publiczna w Płużnicy"));
    QCOMPARE(Edit(f, "LibraryStreetEdit").text(), QStringLiteral("ul. Szkolna 1"));
    QCOMPARE(Edit(f, "LibraryPostalCodeEdit").text(), QStringLiteral("87-214"));
    QCOMPARE(Edit(f, "LibraryTownEdit").text(), QStringLiteral("Płużnica"));
    // The settings file is kept byte for byte so that it can be compared after the save.
    const QByteArray settings = WorkDir::read(SettingsFileName);

    // The name has spaces at both ends, and the saved file holds it without them.
    Edit(f, "LibraryNameEdit").setText(QStringLiteral(" Biblioteka Publiczna Gminy Łysomice "));
    Edit(f, "LibraryStreetEdit").setText(QStringLiteral("ul. Warszawska 8"));
    Edit(f, "LibraryPostalCodeEdit").setText(QStringLiteral("87-148"));
    Edit(f, "LibraryTownEdit").setText(QStringLiteral("Łysomice"));
    Click(f, "SaveLibraryAddressButton");

    QCOMPARE(WorkDir::read(LibraryAddressFileName),
        QByteArray("Biblioteka Publiczna Gminy \xA3ysomice\r\nul. Warszawska 8\r\n87-148\r\n\xA3ysomice\r\n"));
    QCOMPARE(f.S.LibraryTown, QStringLiteral("Łysomice"));
    // opc.dat keeps its nine lines, as other copies of the program read them.
    QCOMPARE(WorkDir::read(SettingsFileName), settings);
    QCOMPARE(f.Services.Messages, QStringList());
    // Status panel 4 confirms the save. No message box is shown.
    QCOMPARE(f.form().panelText(4), QStringLiteral("Zapisano dane biblioteki."));
}

void TestReminders::unwritableLibraryAddressReported()
{
    WindowFixture f;
    WriteOverdueRegister(false);
    // A directory stands where biblioteka.dat should be, with a file inside it, so the name is no
    // regular file and cannot be written.
    QVERIFY(QDir::current().mkpath(LibraryAddressFileName + QStringLiteral("/kept")));
    f.open();
    Edit(f, "LibraryNameEdit").setText(QStringLiteral("Biblioteka"));

    Click(f, "SaveLibraryAddressButton");

    // Named at start as no regular file, then its save fails.
    QCOMPARE(f.Services.Messages.size(), 2);
    // The first message comes at start, when the file cannot be used; the second comes from the
    // failed save.
    QVERIFY(f.Services.Messages.first().startsWith(QStringLiteral("Nie można użyć plików: biblioteka.dat.")));
    QCOMPARE(f.Services.Messages.last(), QStringLiteral("Nie można zapisać plików: biblioteka.dat."));
    // The failed save leaves the directory and its contents in place.
    QVERIFY(QFileInfo::exists(LibraryAddressFileName + QStringLiteral("/kept")));
}

void TestReminders::restoreWithoutTheLibraryFileKeepsIt()
{
    WindowFixture f;
    WriteOverdueRegister(false);
    f.open();
    // Button10 makes an archive while no biblioteka.dat exists. The archive path comes from the
    // archive folder and the clock's moment.
    Click(f, "Button10"); // an archive from before the library's address was kept
    const QString archive = ArchiveFilePath(f.S.ArchivePath, f.Clock.Moment);
    Edit(f, "LibraryNameEdit").setText(QStringLiteral("Biblioteka w Płużnicy"));
    Edit(f, "LibraryTownEdit").setText(QStringLiteral("Płużnica"));
    Click(f, "SaveLibraryAddressButton");
    // The address saved after archiving is what must survive the restore.
    const QByteArray kept = WorkDir::read(LibraryAddressFileName);
    f.Services.FileAnswers.enqueue(archive);
    f.Services.YesNoAnswers.enqueue(true); // the register replaced

    // Button25 restores from the queued archive after the yes to replacing the register.
    Click(f, "Button25");

    QCOMPARE(f.Services.Messages, QStringList());
    // An archive without the library file leaves the current file and the values in force alone.
    QCOMPARE(WorkDir::read(LibraryAddressFileName), kept);
    QCOMPARE(f.S.LibraryName, QStringLiteral("Biblioteka w Płużnicy"));
    QCOMPARE(Edit(f, "LibraryNameEdit").text(), QStringLiteral("Biblioteka w Płużnicy"));
    QCOMPARE(Edit(f, "LibraryTownEdit").text(), QStringLiteral("Płużnica"));
}

void TestReminders::restoreWithTheLibraryFileCountsFromTheNextStart()
{
    WindowFixture f;
    WriteOverdueRegister(true);
    f.open();
    Click(f, "Button10");
    const QString archive = ArchiveFilePath(f.S.ArchivePath, f.Clock.Moment);
    // This archive includes biblioteka.dat with the original name.
    const QByteArray archived = WorkDir::read(LibraryAddressFileName);
    Edit(f, "LibraryNameEdit").setText(QStringLiteral("Nowa nazwa"));
    Click(f, "SaveLibraryAddressButton");
    f.Services.FileAnswers.enqueue(archive);
    f.Services.YesNoAnswers.enqueue(true); // the register replaced

    Click(f, "Button25");

    // As with opc.dat: the file comes back with the data, the values in force stay.
    QCOMPARE(WorkDir::read(LibraryAddressFileName), archived);
    QCOMPARE(f.S.LibraryName, QStringLiteral("Nowa nazwa"));
    QCOMPARE(Edit(f, "LibraryNameEdit").text(), QStringLiteral("Nowa nazwa"));
    TestClock clock;
    Store next(clock);
    // A fresh Store started from the same directory reads the restored file, so the archived name
    // takes effect only at the next start.
    next.StartUp();
    QCOMPARE(next.LibraryName, QStringLiteral("Gminna Biblioteka Publiczna w Płużnicy"));
}

QTEST_MAIN(TestReminders)
#include "tst_reminders.moc"

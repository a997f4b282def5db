/*
 * Drives the main window through WindowFixture to test reader-rights features: a warning when a
 * reader seems entered twice, printing a reader's data to PDF, listing inactive readers and
 * anonymising them with an optional archive first, and wiping an anonymised reader from year
 * files, leftover save temporaries and listed archives. Each window test writes the register with
 * WriteRegister, opens the window and queues answers in f.Services before clicking a button; the
 * window takes those answers in the order it asks. Results are read from f.S, from files on disk
 * and from the recorded Questions, Messages and Failures. The last test builds
 * InactiveReadersDialog directly to check its column widths.
 */
#include "ui/FixtureFiles.h"
#include "ui/PdfText.h"
#include "ui/WindowFixture.h"

#include "store/register/Store.h"
#include "store/rights/Anonymisation.h"
#include "store/rights/InactiveReaders.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"
#include "ui/window/InactiveReadersDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include <cstring>

namespace {

// Today is 2012-03-01. Kowalski (1, PESEL 80010112345) is enrolled in 2012 and holds book
// 5; Nowak (2) entered the register in 2001 and was never enrolled since.
void WriteRegister()
{
    // Kowalski's PESEL is reused by the duplicate-PESEL rows below.
    TReaderRecord kowalski = ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"));
    kowalski.Pesel.assign(QByteArrayLiteral("80010112345"));
    kowalski.EnrolDate = ToDateTime(QDate(2010, 9, 1));
    // Nowak has no member record in 2012, which is what makes her the one inactive reader.
    TReaderRecord nowak = ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"));
    nowak.EnrolDate = ToDateTime(QDate(2001, 9, 1));
    WriteReaders({ kowalski, nowak });
    WriteYears({ { 2012, 1 } });
    // Kowalski's 2012 loan of book 5 is the "2012-02-01" the PDF test looks for.
    WriteYearFile(2012, { MemberRecord(1, 1) }, { LoanRecord(1, QDate(2012, 2, 1), 5) });
}

void ChooseReader(WindowFixture& f, int row)
{
    // The row follows the list's order; row 0 is KOWALSKI JAN.
    QListView& list = f.control<QListView>(QStringLiteral("ListBox1"));
    list.setCurrentIndex(list.model()->index(row, 0));
}

} // namespace

class TestReaderRights final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aReaderEnteredTwiceIsAskedAbout_data();
    void aReaderEnteredTwiceIsAskedAbout();
    void theReadersDataGoToPaper();
    void inactiveReadersAreListedThenAnonymised();
    void inactiveReadersAreListedWithWholeNames();
    void anonymisingWaitsForTheArchiveItAskedFor_data();
    void anonymisingWaitsForTheArchiveItAskedFor();
    void theReaderIsForgottenInEveryFile_data();
    void theReaderIsForgottenInEveryFile();
};

void TestReaderRights::aReaderEnteredTwiceIsAskedAbout_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("pesel");
    QTest::addColumn<bool>("storeAnyway");
    QTest::addColumn<QString>("asked"); // empty: nothing asked
    // The register starts with 2 readers, so 3 means the new reader was stored.
    QTest::addColumn<int>("readers");

    // A different surname with Kowalski's PESEL is still asked about, and without a queued true
    // the reader is not stored.
    QTest::newRow("the same PESEL, back to correcting")
        << QStringLiteral("KOWALCZYK") << QStringLiteral("80010112345") << false
        << QStringLiteral("KOWALSKI JAN") << 2;
    QTest::newRow("the same PESEL, stored anyway")
        << QStringLiteral("KOWALCZYK") << QStringLiteral("80010112345") << true
        << QStringLiteral("KOWALSKI JAN") << 3;
    // Padding and lower case in the surname still match NOWAK ŁUCJA.
    QTest::newRow("the same names and birth date, any case")
        << QStringLiteral(" nowak ") << QString() << false << QStringLiteral("NOWAK ŁUCJA") << 2;
    // With no PESEL and a new surname, the reader is stored without any question.
    QTest::newRow("nobody alike: stored unasked")
        << QStringLiteral("ZIELIŃSKA") << QString() << false << QString() << 3;
}

void TestReaderRights::aReaderEnteredTwiceIsAskedAbout()
{
    QFETCH(QString, surname);
    QFETCH(QString, pesel);
    QFETCH(bool, storeAnyway);
    QFETCH(QString, asked);
    QFETCH(int, readers);
    WindowFixture f;
    WriteRegister();
    f.open();
    // A true answer is queued only for the row that stores the reader despite the warning.
    if (storeAnyway)
        f.Services.ConfirmAnswers.enqueue(true);

    f.control<QPushButton>(QStringLiteral("Button4")).click(); // "Nowy czytelnik"
    f.control<QLineEdit>(QStringLiteral("Edit1")).setText(surname);
    f.control<QLineEdit>(QStringLiteral("Edit2")).setText(QStringLiteral("Łucja"));
    f.control<QLineEdit>(QStringLiteral("Edit3")).setText(pesel);
    f.control<QDateEdit>(QStringLiteral("DateTimePicker1")).setDate(QDate(1980, 1, 1));
    f.control<QPushButton>(QStringLiteral("Button5")).click(); // "Dodaj czytelnika"

    // An empty asked means no question at all; otherwise exactly one question, naming the matching
    // reader.
    if (asked.isEmpty()) {
        QVERIFY(f.Services.Questions.isEmpty());
    } else {
        QCOMPARE(f.Services.Questions.size(), 1);
        QVERIFY2(f.Services.Questions.first().contains(asked), qPrintable(f.Services.Questions.first()));
    }
    QCOMPARE(f.S.ReaderCount(), readers);
}

void TestReaderRights::theReadersDataGoToPaper()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    ChooseReader(f, 0); // KOWALSKI JAN
    const QString pdf = f.Dir.path() + QStringLiteral("/dane.pdf");
    // Choice 0 picks the PDF output, and the save dialog is then given the path.
    f.Services.ChoiceAnswers.enqueue(0); // "Zapisz PDF…"
    f.Services.SaveFileAnswers.enqueue(pdf);

    f.control<QPushButton>(QStringLiteral("ReaderDataButton")).click();

    // All pages are joined so the name, PESEL and loan date can be found on any of them.
    const QString text = PdfPageTexts(pdf).join(QLatin1Char('\n'));
    QVERIFY2(text.contains(QStringLiteral("KOWALSKI")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("80010112345")));
    QVERIFY(text.contains(QStringLiteral("2012-02-01")));
}

void TestReaderRights::inactiveReadersAreListedThenAnonymised()
{
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    QStringList listed;
    // Runs when the dialog opens: it records every listed name, ticks each row and accepts.
    f.Services.ModalActions.enqueue([&listed](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("InactiveReadersList"));
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            listed << list->topLevelItem(row)->text(0);
            list->topLevelItem(row)->setCheckState(0, Qt::Checked);
        }
        dialog.accept();
    });
    // The two answers are taken in this order: first whether to anonymise, then whether to archive
    // first.
    f.Services.YesNoAnswers.enqueue(true); // anonymise
    f.Services.YesNoAnswers.enqueue(false); // no archive first

    f.control<QPushButton>(QStringLiteral("InactiveReadersButton")).click();

    // Kowalski is enrolled in 2012, so only Nowak is listed.
    QCOMPARE(listed, QStringList { QStringLiteral("NOWAK ŁUCJA") });
    QVERIFY(IsAnonymised(f.S.reader(2)));
    QVERIFY(!IsAnonymised(f.S.reader(1)));
    QVERIFY(!form.unsavedMarkUp()); // written at once
    QVERIFY(QFile::exists(AnonymisationLogFileName));
    // The reader list shows what memory holds now.
    QListView& readers = f.control<QListView>(QStringLiteral("ListBox1"));
    // Rows are trimmed before comparing, and the anonymised reader is expected to show as
    // "USUNIĘTY".
    QStringList rows;
    for (int row = 0; row < readers.model()->rowCount(); ++row)
        rows << readers.model()->index(row, 0).data().toString().trimmed();
    QVERIFY2(rows.contains(QStringLiteral("USUNIĘTY")), qPrintable(rows.join(QLatin1Char('|'))));
}

void TestReaderRights::anonymisingWaitsForTheArchiveItAskedFor_data()
{
    QTest::addColumn<bool>("archiveCanBeMade");
    QTest::newRow("archived, then anonymised") << true;
    // The archive folder is a file: no archive, and nothing is anonymised without it.
    QTest::newRow("no archive: nothing anonymised") << false;
}

void TestReaderRights::anonymisingWaitsForTheArchiveItAskedFor()
{
    QFETCH(bool, archiveCanBeMade);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    // The archive path lies inside the test directory.
    f.S.ArchivePath = f.Dir.file(QStringLiteral("archiwum"));
    if (!archiveCanBeMade)
        WorkDir::write(f.S.ArchivePath, "nie katalog");
    f.Services.ModalActions.enqueue([](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("InactiveReadersList"));
        // Nowak is the only listed reader, so row 0 is hers.
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.accept();
    });
    f.Services.YesNoAnswers.enqueue(true); // anonymise
    f.Services.YesNoAnswers.enqueue(true); // archive first

    f.control<QPushButton>(QStringLiteral("InactiveReadersButton")).click();

    // The folder exists, Nowak is anonymised and the log is written only when the archive could be
    // made; otherwise exactly one failure is reported.
    QCOMPARE(QFileInfo(f.S.ArchivePath).isDir(), archiveCanBeMade);
    QCOMPARE(IsAnonymised(f.S.reader(2)), archiveCanBeMade);
    QVERIFY(!form.unsavedMarkUp()); // anonymising is written at once
    QCOMPARE(QFile::exists(AnonymisationLogFileName), archiveCanBeMade);
    QCOMPARE(f.Services.Failures.size(), archiveCanBeMade ? 0 : 1);
}

void TestReaderRights::theReaderIsForgottenInEveryFile_data()
{
    QTest::addColumn<bool>("removeCopy");
    QTest::newRow("the copy that may hold her removed") << true;
    QTest::newRow("the copy kept, and named") << false;
}

// Nowak worked at a factory in 2005; a save's temporary a crash left holds her record cut
// short; the archive folder holds an archive from before she entered the register and one
// from after.
void TestReaderRights::theReaderIsForgottenInEveryFile()
{
    QFETCH(bool, removeCopy);
    WindowFixture f;
    WriteRegister();
    // Reader 2's 2005 membership holds a workplace, which anonymising must clear from that year
    // file.
    TYearMember factory = MemberRecord(2, 1);
    factory.Workplace.assign(ToCp1250(QStringLiteral("FABRYKA")));
    WriteYearFile(2005, { factory }, {});
    MainWindow& form = f.open();
    // A save stopped at its rename while the program runs (the start removes those it finds).
    const QString copy = QStringLiteral("czyt.dat.AbxCdq");
    // The copy holds Kowalski's whole record and the first 100 bytes of Nowak's.
    WorkDir::write(copy, WorkDir::read(ReadersFileName).left(sizeof(TReaderRecord) + 100));
    f.S.ArchivePath = f.Dir.file(QStringLiteral("archiwum"));
    QVERIFY(QDir().mkpath(f.S.ArchivePath));
    // Both archives are dummy files; only the 2011 one postdates Nowak's entry in 2001 and must be
    // named.
    WorkDir::write(f.S.ArchivePath + QStringLiteral("/2000-05-05-1200.7z"), "7z");
    WorkDir::write(f.S.ArchivePath + QStringLiteral("/2011-05-05-1200.7z"), "7z");
    QString archivesNote;
    // Keeps the dialog's archive note text when that label exists.
    f.Services.ModalActions.enqueue([&archivesNote](QDialog& dialog) {
        if (auto* note = dialog.findChild<QLabel*>(QStringLiteral("ArchivesNote")))
            archivesNote = note->text();
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("InactiveReadersList"));
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.accept();
    });
    f.Services.YesNoAnswers.enqueue(true); // anonymise
    f.Services.YesNoAnswers.enqueue(false); // no archive first
    // The third answer decides whether the leftover copy is removed.
    f.Services.YesNoAnswers.enqueue(removeCopy);

    f.control<QPushButton>(QStringLiteral("InactiveReadersButton")).click();

    TReaderRecord onDisk {};
    const QByteArray readers = WorkDir::read(ReadersFileName);
    // The readers file must still hold exactly two records; the second one, Nowak's, is copied out
    // and checked.
    QCOMPARE(readers.size(), qsizetype(2 * sizeof onDisk));
    std::memcpy(&onDisk, readers.constData() + sizeof onDisk, sizeof onDisk);
    QVERIFY(IsAnonymised(onDisk));
    QVERIFY(!form.unsavedMarkUp());
    // The expected 2005 file is the factory record with Workplace zeroed, compared as hex so that
    // a mismatch shows the bytes.
    TYearMember forgotten = factory;
    std::memset(&forgotten.Workplace, 0, sizeof forgotten.Workplace);
    QCOMPARE(WorkDir::read(QStringLiteral("2005.dat")).toHex(), Store::YearFileBytes({ forgotten }, {}).toHex());
    // The last question names the copy that may hold her data.
    QVERIFY2(f.Services.Questions.last().contains(copy), qPrintable(f.Services.Questions.last()));
    QCOMPARE(QFile::exists(copy), !removeCopy);
    // Whether the copy is removed or kept, the final message names it.
    const QString told = f.Services.Messages.last();
    QVERIFY2(told.contains(copy), qPrintable(told));
    // Both the dialog's note and the final message name the 2011 archive and leave out the 2000
    // one.
    for (const QString& said : { archivesNote, told }) {
        QVERIFY2(said.contains(QStringLiteral("2011-05-05-1200.7z")), qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("2000-05-05-1200.7z")));
    }
}

void TestReaderRights::inactiveReadersAreListedWithWholeNames()
{
    // A long name tests that the first column is widened to show whole names.
    const QString longName = QStringLiteral("KACZMAREK-WIERZBICKA MAŁGORZATA ALEKSANDRA");
    InactiveReaders found;
    found.Years = 5;
    found.Since = QDate(2007, 3, 1);
    found.FirstCountedYear = 2008;
    // One reader goes to the inactive list and one with an open loan of book 1234 goes to the kept
    // list, so both trees have a row.
    found.Inactive.push_back({ 7, longName, 2004, QDate(2004, 5, 6), {} });
    TLoanRecord open {};
    open.ReaderNumber = 8;
    open.BookNumber = 1234;
    open.LoanDate = ToDateTime(QDate(2003, 2, 1));
    found.WithOpenLoan.push_back({ 8, longName + QStringLiteral(" II"), 2003, QDate(2003, 2, 1), { open } });
    InactiveReadersDialog dialog(found, QString(), nullptr);
    dialog.show();
    // Waiting until the dialog is exposed lets the headers be laid out before their section sizes
    // are read.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    for (const char* name : { "InactiveReadersList", "KeptReadersList" }) {
        auto* list = dialog.findChild<QTreeWidget*>(QString::fromLatin1(name));
        // Through a QAbstractItemView reference the public sizeHintForColumn is reachable, since
        // QTreeView's override is protected.
        const QAbstractItemView& view = *list;
        // Section 0 must be at least as wide as the widest content of column 0.
        QVERIFY2(list->header()->sectionSize(0) >= view.sizeHintForColumn(0), name);
    }
}

QTEST_MAIN(TestReaderRights)
#include "tst_readerrights.moc"

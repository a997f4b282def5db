#include "ui/FixtureFiles.h"
#include "ui/MemoryImages.h"
#include "ui/WindowFixture.h"

#include "store/text/DateTexts.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

// The unsaved mark is up exactly while memory differs from the files, and whatever a command
// writes reads back as memory: roads the command sequences found where it was not so.

namespace {

const QString ReaderFiles[] = { ReadersFileName, ReaderOrderFileName };

// KOWALSKI JAN (1) and ADAMSKA EWA (2), in the order 2, 1; 2012 active, Kowalski a member.
void WriteRegister()
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("ADAMSKA"), QStringLiteral("EWA")) });
    WriteReaderOrder({ 2, 1 });
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, { MemberRecord(1, 1) }, {});
}

void Click(WindowFixture& f, const char* button)
{
    QPushButton& b = f.control<QPushButton>(QLatin1String(button));
    QVERIFY2(b.isEnabled(), button);
    b.click();
}

void AddReader(WindowFixture& f, const QString& surname)
{
    Click(f, "Button4");
    f.control<QLineEdit>(QStringLiteral("Edit1")).setText(surname);
    Click(f, "Button5");
}

// A loan of book 7 to the only member.
void Lend(WindowFixture& f)
{
    QListView& members = f.control<QListView>(QStringLiteral("ListBox3"));
    members.selectionModel()->setCurrentIndex(members.model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    Q_EMIT members.doubleClicked(members.model()->index(0, 0));
    f.control<QLineEdit>(QStringLiteral("Edit14")).setText(QStringLiteral("7"));
    Click(f, "Button19");
    QCOMPARE(f.S.LoanCount(), 1);
}

// The rows of a command tried alone and after a reader added and not yet saved.
void AddReaderBeforeOrNot()
{
    QTest::addColumn<bool>("readerAddedBefore");
    QTest::newRow("nothing else unsaved") << false;
    QTest::newRow("a reader added before") << true;
}

// Every data file reads back as memory but those named.
void VerifyFilesAreMemoryBut(WindowFixture& f, const QStringList& unsaved)
{
    for (const QString& file : { ReadersFileName, ReaderOrderFileName, YearsFileName, YearFileName(QStringLiteral("2012")) }) {
        const bool same = WorkDir::read(file) == FileImageOfMemory(f.S, file);
        QVERIFY2(same == !unsaved.contains(file), qPrintable(file));
    }
}

} // namespace

class TestUnsavedMark final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readerSortLeavesNothingUnsaved_data();
    void readerSortLeavesNothingUnsaved();
    void yearFileWrittenNowTakesTheMarkDownWithIt_data();
    void yearFileWrittenNowTakesTheMarkDownWithIt();
    void aSavedNewReaderKeepsTheOrderOfTheList();
    void aYearFileNeverNamesAReaderTheReaderFileLacks_data();
    void aYearFileNeverNamesAReaderTheReaderFileLacks();
};

void TestUnsavedMark::readerSortLeavesNothingUnsaved_data()
{
    AddReaderBeforeOrNot();
}

void TestUnsavedMark::readerSortLeavesNothingUnsaved()
{
    QFETCH(bool, readerAddedBefore);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    if (readerAddedBefore)
        AddReader(f, QStringLiteral("BAK"));

    f.control<QAction>(QStringLiteral("Czytelnikw1")).trigger();

    // Written at once, unless a reader is unsaved: then it waits to be written after him, as
    // an order naming a reader czyt.dat lacks would, after a discard, tell of damage.
    QCOMPARE(f.S.ReaderOrderDirty, readerAddedBefore);
    VerifyFilesAreMemoryBut(f, readerAddedBefore ? QStringList { ReadersFileName, ReaderOrderFileName } : QStringList {});
    QCOMPARE(form.unsavedMarkUp(), readerAddedBefore);
    QCOMPARE(form.panelText(5), readerAddedBefore ? QStringLiteral("*") : QString());
}

void TestUnsavedMark::yearFileWrittenNowTakesTheMarkDownWithIt_data()
{
    AddReaderBeforeOrNot();
}

void TestUnsavedMark::yearFileWrittenNowTakesTheMarkDownWithIt()
{
    QFETCH(bool, readerAddedBefore);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    if (readerAddedBefore)
        AddReader(f, QStringLiteral("BAK"));
    Lend(f);
    QVERIFY(form.unsavedMarkUp());

    Click(f, "Button9");

    // A reader added before is written first: the year file may name it.
    VerifyFilesAreMemoryBut(f, {});
    QVERIFY(!form.unsavedMarkUp());
    QCOMPARE(form.panelText(5), QString());
}

void TestUnsavedMark::aSavedNewReaderKeepsTheOrderOfTheList()
{
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    AddReader(f, QStringLiteral("BAK"));
    QCOMPARE(f.S.ReaderOrder, std::vector<int32_t>({ 2, 1, 3 }));

    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();

    VerifyFilesAreMemoryBut(f, {});
    QVERIFY(!form.unsavedMarkUp());
    // Read again, the list stands as the librarian left it, the new reader last.
    f.control<QAction>(QStringLiteral("Wczytaj1")).trigger();
    QCOMPARE(f.S.ReaderOrder, std::vector<int32_t>({ 2, 1, 3 }));
}

void TestUnsavedMark::aYearFileNeverNamesAReaderTheReaderFileLacks_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Zapisz dane z roku") << QStringLiteral("Button9");
    QTest::newRow("Ustaw jako aktywny") << QStringLiteral("Button15");
    QTest::newRow("Nowy rok") << QStringLiteral("Button8");
    QTest::newRow("Przepisz czytelników") << QStringLiteral("Button24");
}

// A new reader, enrolled and lent a book, then a command that writes a year file: the file
// names the reader by number, so the reader files are written with it. Otherwise a discard
// leaves a year file naming a reader czyt.dat lacks, and the next reader added takes over
// that membership and those loans.
void TestUnsavedMark::aYearFileNeverNamesAReaderTheReaderFileLacks()
{
    QFETCH(QString, command);
    WindowFixture f;
    WriteRegister();
    WriteYears({ { 2012, 1 }, { 2011, 0 } });
    WriteYearFile(2011, {}, {});
    f.open();
    AddReader(f, QStringLiteral("BAK"));
    QListView& readers = f.control<QListView>(QStringLiteral("ListBox1"));
    readers.selectionModel()->setCurrentIndex(readers.model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    Click(f, "Button1");
    QCOMPARE(f.S.ChosenReader, 3);
    Click(f, "Button11");
    QCOMPARE(f.S.ChosenMember.ReaderNumber, 3);
    f.control<QLineEdit>(QStringLiteral("Edit14")).setText(QStringLiteral("7"));
    Click(f, "Button19");
    if (command == QLatin1String("Button15")) {
        QListView& years = f.control<QListView>(QStringLiteral("ListBox2"));
        years.selectionModel()->setCurrentIndex(years.model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        Q_EMIT years.clicked(years.model()->index(1, 0));
    }

    Click(f, qPrintable(command));

    QCOMPARE(f.Services.Failures, QStringList());
    for (const QString& file : ReaderFiles)
        QVERIFY2(WorkDir::read(file) == FileImageOfMemory(f.S, file), qPrintable(file));
}

QTEST_MAIN(TestUnsavedMark)
#include "tst_unsavedmark.moc"

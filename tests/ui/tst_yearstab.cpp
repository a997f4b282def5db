/*
 * Drives the years tab of the main window and checks what it does. The tab opens a new year (Edit9
 * with Button8), sorts the registry (RadioButton3 or RadioButton4 with Button21), makes a clicked
 * row the working year (ListBox2 with Button15) and carries unreturned loans into a next year file
 * (Button24). Each test first writes readers, the registry and the 2012 year file into the working
 * directory, then opens the window. After clicking, it compares the Store's registry and flags,
 * the list rows, Label22 and Edit9, the files on disk and the messages gathered by the fixture's
 * services. Several tests turn a year file into a directory so that writing it fails.
 */
#include "ui/ControlTexts.h"
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtEndian>

#include <cstring>

namespace {

QStringList YearsOf(const Store& s)
{
    // Registry years as strings, in registry order, so they compare directly with the year list's
    // rows.
    QStringList years;
    for (const TYearEntry& entry : s.Years)
        years << QString::number(entry.Year);
    return years;
}

QList<int> ActivesOf(const Store& s)
{
    // Each entry's Active flag in registry order; the tests expect exactly one 1, on the working
    // year.
    QList<int> actives;
    for (const TYearEntry& entry : s.Years)
        actives << entry.Active;
    return actives;
}

std::vector<TYearEntry> Registry(const QList<int>& years, int activeYear)
{
    // Only an entry equal to activeYear is flagged. Passing 0, as one carry-over row does, leaves
    // no entry flagged.
    std::vector<TYearEntry> registry;
    for (const int year : years)
        registry.push_back({ static_cast<uint16_t>(year), uint8_t(year == activeYear ? 1 : 0) });
    return registry;
}

TLoanRecord Returned(TLoanRecord loan)
{
    // A return date makes the loan count as returned, so carry-over leaves it behind.
    loan.ReturnDate = loan.LoanDate + 3;
    return loan;
}

TYearMember AgedMember(int32_t readerNumber, int32_t cardNumber, uint8_t age)
{
    TYearMember m = MemberRecord(readerNumber, cardNumber);
    m.Age = age;
    return m;
}

// Three readers; the working year 2012 with two members (Żak, Kowalski) and two
// unreturned loans, one of each.
void WriteReadersAndYear(const QList<int>& years, int activeYear)
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")),
        ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")) });
    WriteYears(Registry(years, activeYear));
    WriteYearFile(2012, { MemberRecord(3, 1), MemberRecord(1, 2) },
        { LoanRecord(3, QDate(2012, 1, 5), 7), LoanRecord(1, QDate(2012, 2, 1), 42) });
}

// A loan lent in memory since the last save, as the lending does it.
void LendInMemory(WindowFixture& f)
{
    // The third loan marks the 2012 data: a 2012.dat holding 3 loans proves the in-memory data
    // were written. The unsaved mark is not raised.
    f.S.Loans.push_back(LoanRecord(3, QDate(2012, 2, 20), 99));
    f.S.YearDataDirty = true;
}

int32_t LoanCountInFile(const QString& fileName)
{
    const QByteArray bytes = WorkDir::read(fileName);
    // The second 32-bit value of the file, read in host byte order, is taken as the loan count. A
    // file shorter than 8 bytes, or a missing one, gives -1.
    int32_t count = -1;
    if (bytes.size() >= 8)
        std::memcpy(&count, bytes.constData() + 4, sizeof count);
    return count;
}

void Click(WindowFixture& f, const QString& name)
{
    QAbstractButton& button = f.control<QAbstractButton>(name);
    // A disabled button records a failure naming it, and the click is skipped.
    QVERIFY2(button.isEnabled(), qPrintable(name));
    button.click();
}

void NewYear(WindowFixture& f, const QString& typed)
{
    f.control<QLineEdit>(QStringLiteral("Edit9")).setText(typed);
    Click(f, QStringLiteral("Button8"));
}

// A click on a row of the year list: the row is selected and the click reported.
void ClickYearRow(WindowFixture& f, int row)
{
    QListView& list = f.control<QListView>(QStringLiteral("ListBox2"));
    const QModelIndex index = list.model()->index(row, 0);
    // setCurrentIndex selects the row but does not emit clicked, so the signal is sent by hand;
    // the window reacts to it by enabling Button15.
    list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    Q_EMIT list.clicked(index);
}

} // namespace

class TestYearsTab final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newYear_data();
    void newYear();
    void newYearWritesTheWorkingYearFirst_data();
    void newYearWritesTheWorkingYearFirst();
    void nextStartOpensTheYearNowyRokOpened();
    void newYearAsksBeforeTakingOverAYearFileWithRecords_data();
    void newYearAsksBeforeTakingOverAYearFileWithRecords();
    void sortYears_data();
    void sortYears();
    void setActive_data();
    void setActive();
    void setActiveWithNoRowSelectedDoesNothing();
    void setActiveStopsWhenTheWorkingYearCannotBeWritten();
    void carryOver_data();
    void carryOver();
    void carryOverNeverOverwritesARegisteredYear();
    void carryOverIntoAnUnwritableFileRegistersNothing();
    void carryOverNeverReplacesAnExistingYearFile_data();
    void carryOverNeverReplacesAnExistingYearFile();
    void carryOverFailureNamesTheFileItTried();
};

void TestYearsTab::newYear_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("activeYear");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("error");

    const QStringList before = { QStringLiteral("2012"), QStringLiteral("2013") };
    // With 2012 and 2013 registered: typing 2014 opens it and proposes 2015, and typing 2020
    // proposes 2021.
    QTest::newRow("the proposed year")
        << QStringLiteral("2014") << before + QStringList { QStringLiteral("2014") } << 2014
        << QStringLiteral("2015") << QString();
    QTest::newRow("a typed year other than the proposed one")
        << QStringLiteral("2020") << before + QStringList { QStringLiteral("2020") } << 2020
        << QStringLiteral("2021") << QString();
    // Typing 2011 proposes 2014, because 2012 and 2013 are already taken.
    QTest::newRow("the next proposal skips registered years")
        << QStringLiteral("2011") << before + QStringList { QStringLiteral("2011") } << 2011
        << QStringLiteral("2014") << QString();
    QTest::newRow("a registered year that is not the last")
        << QStringLiteral("2012") << before << 2012 << QStringLiteral("2012") << QString();
    // 67548 wraps to 2012 in 16 bits (67548 - 65536), so it counts as registered: nothing is added
    // and the typed text stays.
    QTest::newRow("a number beyond 16 bits that is kept as a registered year")
        << QStringLiteral("67548") << before << 2012 << QStringLiteral("67548") << QString();
    QTest::newRow("a year no registry may hold")
        << QStringLiteral("26") << before << 2012 << QStringLiteral("26")
        << QStringLiteral("Rok musi być liczbą od 1900 do 2200.");
    QTest::newRow("not a whole number")
        << QStringLiteral("20x4") << before << 2012 << QStringLiteral("20x4")
        << QStringLiteral("'20x4' nie jest poprawną liczbą całkowitą.");
}

void TestYearsTab::newYear()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    QFETCH(int, activeYear);
    QFETCH(QString, proposal);
    QFETCH(QString, error);
    WindowFixture f;
    WriteReadersAndYear({ 2012, 2013 }, 2012);
    MainWindow& form = f.open();

    NewYear(f, typed);

    // Only rows that add a year have three entries, so the row count tells whether a year was
    // opened.
    const bool opened = rows.size() == 3;
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))), rows);
    QCOMPARE(YearsOf(f.S), rows);
    // The year opened is the working year, and the registry marks it so.
    QCOMPARE(ActivesOf(f.S), opened ? QList<int>({ 0, 0, 1 }) : QList<int>({ 1, 0 }));
    QCOMPARE(int(f.S.ActiveYear), activeYear);
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit9")).text(), proposal);
    // The working year shown is the one the data now belong to.
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), QString::number(activeYear));
    QCOMPARE(f.Services.Errors, error.isEmpty() ? QStringList() : QStringList { error });
    QCOMPARE(f.S.YearDataDirty, opened);
    QCOMPARE(f.S.YearsDirty, opened);
    QCOMPARE(form.unsavedMarkUp(), opened);
    // The working data are the new year's until they are saved under it.
    QCOMPARE(f.S.MemberCount(), 2);
    QCOMPARE(f.S.LoanCount(), 2);
}

void TestYearsTab::newYearWritesTheWorkingYearFirst_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("its file is written") << true;
    QTest::newRow("its file cannot be written") << false;
}

void TestYearsTab::newYearWritesTheWorkingYearFirst()
{
    QFETCH(bool, writable);
    WindowFixture f;
    WriteReadersAndYear({ 2012 }, 2012);
    f.open();
    LendInMemory(f);
    if (!writable) {
        // A directory in place of 2012.dat makes the write fail while the name still exists.
        QVERIFY(QFile::remove(QStringLiteral("2012.dat")));
        QVERIFY(QDir().mkdir(QStringLiteral("2012.dat")));
    }

    NewYear(f, QStringLiteral("2013"));

    if (!writable) {
        QCOMPARE(f.Services.Messages,
            QStringList { QStringLiteral("Nie można zapisać plików: 2012.dat.") });
        // A failed write of the working year stops the new year: no registry entry, no switch, the
        // data stay flagged.
        QCOMPARE(YearsOf(f.S), QStringList { QStringLiteral("2012") });
        QCOMPARE(int(f.S.ActiveYear), 2012);
        QVERIFY(f.S.YearDataDirty);
        return;
    }
    // The in-memory loan is written into 2012.dat before the switch. The save then writes the same
    // three loans under 2013.
    QCOMPARE(LoanCountInFile(QStringLiteral("2012.dat")), 3);
    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();
    QCOMPARE(f.Services.Messages, QStringList());
    QCOMPARE(LoanCountInFile(QStringLiteral("2013.dat")), 3);
    // The registry file is compared byte for byte with the expected two-entry content.
    QCOMPARE(WorkDir::read(QStringLiteral("annal.dat")),
        QByteArray::fromHex("dc0700"
                            "dd0701"));
}

void TestYearsTab::nextStartOpensTheYearNowyRokOpened()
{
    WindowFixture f;
    WriteReadersAndYear({ 2012 }, 2012);
    f.open();
    NewYear(f, QStringLiteral("2013"));
    f.S.Loans.push_back(LoanRecord(3, QDate(2013, 1, 7), 9999));
    f.S.YearDataDirty = true;
    // Closing the window saves, so the reopened window reads what the close wrote.
    f.form().close(); // saves

    MainWindow& again = f.open();

    QCOMPARE(int(f.S.ActiveYear), 2013);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), QStringLiteral("2013"));
    QCOMPARE(f.S.LoanCount(), 3);
    // loan(3) is the last of the three, the one pushed with book 9999.
    QCOMPARE(f.S.loan(3).BookNumber, 9999);
    // Panel 3 shows the loan count read back.
    QCOMPARE(again.panelText(3), QStringLiteral("3"));
    QCOMPARE(ActivesOf(f.S), QList<int>({ 0, 1 }));
}

void TestYearsTab::newYearAsksBeforeTakingOverAYearFileWithRecords_data()
{
    QTest::addColumn<QByteArray>("file2015"); // what 2015.dat holds before, unregistered
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");

    // A year file with one member and no loans, which counts as holding records.
    const QByteArray records = Store::YearFileBytes({ MemberRecord(2, 1) }, {});
    QTest::newRow("a year file with records, Nie: the year is not opened") << records << true << false;
    QTest::newRow("a year file with records, Tak: it takes the working data") << records << true << true;
    QTest::newRow("an empty year file: opened without a question")
        << Store::YearFileBytes({}, {}) << false << false;
}

void TestYearsTab::newYearAsksBeforeTakingOverAYearFileWithRecords()
{
    QFETCH(QByteArray, file2015);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    WindowFixture f;
    WriteReadersAndYear({ 2012 }, 2012);
    // 2015.dat exists on disk but is not in the registry.
    WorkDir::write(QStringLiteral("2015.dat"), file2015);
    MainWindow& form = f.open();
    // The answer is queued before the click; the empty-file row never consumes it.
    f.Services.YesNoAnswers << yes;

    NewYear(f, QStringLiteral("2015"));
    // The save afterwards clears the unsaved mark in all three rows.
    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();

    QCOMPARE(f.Services.Questions,
        asked ? QStringList { QStringLiteral("Plik 2015.dat zawiera już dane. Zastąpić je danymi roku 2012?") }
              : QStringList());
    const bool opened = !asked || yes;
    QCOMPARE(YearsOf(f.S).size(), opened ? 2 : 1);
    QCOMPARE(int(f.S.ActiveYear), opened ? 2015 : 2012);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), opened ? QStringLiteral("2015") : QStringLiteral("2012"));
    // When opened, 2015.dat holds the working data; when refused, it keeps its old bytes.
    QCOMPARE(WorkDir::read(QStringLiteral("2015.dat")),
        opened ? Store::YearFileBytes(f.S.Members, f.S.Loans) : file2015);
    QVERIFY(!form.unsavedMarkUp());
}

void TestYearsTab::sortYears_data()
{
    QTest::addColumn<QList<int>>("registry");
    QTest::addColumn<int>("activeYear");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("actives");

    // The new year 2014 is flagged active, and descending order puts it first.
    QTest::newRow("a new year, then descending")
        << QList<int> { 2012, 2013 } << 2012
        << QStringList { QStringLiteral("Button8"), QStringLiteral("RadioButton4"),
               QStringLiteral("Button21") }
        << QStringList { QStringLiteral("2014"), QStringLiteral("2013"), QStringLiteral("2012") }
        << QList<int> { 1, 0, 0 };
    QTest::newRow("ascending over several passes")
        << QList<int> { 2014, 2013, 2012, 2015 } << 2012
        << QStringList { QStringLiteral("RadioButton3"), QStringLiteral("Button21") }
        << QStringList { QStringLiteral("2012"), QStringLiteral("2013"), QStringLiteral("2014"),
               QStringLiteral("2015") }
        << QList<int> { 1, 0, 0, 0 };
    // The sort clears both radio buttons. The second Button21 press, with none checked, still
    // sorts descending and puts the added 2014 first.
    QTest::newRow("again in the direction last chosen")
        << QList<int> { 2012, 2013 } << 2012
        << QStringList { QStringLiteral("RadioButton4"), QStringLiteral("Button21"),
               QStringLiteral("Button8"), QStringLiteral("Button21") }
        << QStringList { QStringLiteral("2014"), QStringLiteral("2013"), QStringLiteral("2012") }
        << QList<int> { 1, 0, 0 };
    // With no direction ever chosen, the order is left alone and the flags are reset so that only
    // 2012 is active.
    QTest::newRow("no direction chosen: the order stays, the flags follow the working year")
        << QList<int> { 2013, 2012, 2011 } << 2012 << QStringList { QStringLiteral("Button21") }
        << QStringList { QStringLiteral("2013"), QStringLiteral("2012"), QStringLiteral("2011") }
        << QList<int> { 0, 1, 0 };
}

void TestYearsTab::sortYears()
{
    QFETCH(QList<int>, registry);
    QFETCH(int, activeYear);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, actives);
    WindowFixture f;
    WriteReadersAndYear(registry, activeYear);
    MainWindow& form = f.open();

    for (const QString& name : clicks) {
        if (name == QLatin1String("Button8"))
            NewYear(f, QString::number(f.S.NextYear));
        else
            Click(f, name);
    }

    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))), rows);
    QCOMPARE(YearsOf(f.S), rows);
    QCOMPARE(ActivesOf(f.S), actives);
    // Sorting leaves neither direction checked.
    for (const char* radio : { "RadioButton3", "RadioButton4" })
        QVERIFY(!f.control<QRadioButton>(QString::fromLatin1(radio)).isChecked());
    QVERIFY(f.S.YearsDirty);
    QVERIFY(form.unsavedMarkUp());
}

void TestYearsTab::setActive_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("changedBefore");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<int>("loans");
    QTest::addColumn<QList<int>>("actives");
    QTest::addColumn<bool>("memberStaysChosen");

    // Row 0 is 2011, which has no file: the working year becomes empty, the file is created and
    // the chosen member is dropped.
    QTest::newRow("a year whose file does not exist")
        << 0 << false << QStringLiteral("2011") << QStringList() << 0 << QList<int> { 1, 0 }
        << false;
    QTest::newRow("a year whose file does not exist, the working year changed")
        << 0 << true << QStringLiteral("2011") << QStringList() << 0 << QList<int> { 1, 0 }
        << false;
    // Row 1 is 2012 itself: the dirty data are written, three loans, and read back, so member 2
    // stays chosen.
    QTest::newRow("the working year with changes: written, then read again")
        << 1 << true << QStringLiteral("2012")
        << QStringList { QStringLiteral("KOWALSKI JAN"), QStringLiteral("ŻAK JÓZEF") } << 3
        << QList<int> { 0, 1 } << true;
}

void TestYearsTab::setActive()
{
    QFETCH(int, row);
    QFETCH(bool, changedBefore);
    QFETCH(QString, year);
    QFETCH(QStringList, members);
    QFETCH(int, loans);
    QFETCH(QList<int>, actives);
    QFETCH(bool, memberStaysChosen);
    WindowFixture f;
    WriteReadersAndYear({ 2011, 2012 }, 2012);
    MainWindow& form = f.open();
    f.S.ChosenMember = f.S.member(2);
    f.S.ChosenMemberNumber = 2;
    if (changedBefore)
        LendInMemory(f);
    QPushButton& setActive = f.control<QPushButton>(QStringLiteral("Button15"));
    // Button15 stays disabled until a year row is clicked.
    QVERIFY(!setActive.isEnabled());

    ClickYearRow(f, row);
    Click(f, QStringLiteral("Button15"));

    // 2012.dat holds 3 loans only when the in-memory loan was added, showing the working year is
    // written before the switch.
    QCOMPARE(LoanCountInFile(QStringLiteral("2012.dat")), changedBefore ? 3 : 2);
    QCOMPARE(int(f.S.ActiveYear), year.toInt());
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), year);
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox3"))), members);
    QCOMPARE(f.S.LoanCount(), loans);
    // The status panels follow the newly loaded year: panel 2 the member count, panel 3 the loan
    // count.
    QCOMPARE(form.panelText(2), QString::number(members.size()));
    QCOMPARE(form.panelText(3), QString::number(loans));
    QCOMPARE(ActivesOf(f.S), actives);
    QVERIFY(QFileInfo::exists(year + QStringLiteral(".dat")));
    QCOMPARE(f.S.ChosenMemberNumber, memberStaysChosen ? 2 : 0);
    // After the switch the button is disabled again until another row click.
    QVERIFY(!setActive.isEnabled());
    QVERIFY(!f.S.YearDataDirty);
    QVERIFY(f.S.YearsDirty);
    QVERIFY(form.unsavedMarkUp());
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestYearsTab::setActiveWithNoRowSelectedDoesNothing()
{
    WindowFixture f;
    WriteReadersAndYear({ 2011, 2012 }, 2012);
    f.open();
    ClickYearRow(f, 0);
    // The refill of the sort takes the selection; the button stays enabled.
    Click(f, QStringLiteral("Button21"));

    Click(f, QStringLiteral("Button15"));

    QCOMPARE(int(f.S.ActiveYear), 2012);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), QStringLiteral("2012"));
    QCOMPARE(ActivesOf(f.S), QList<int>({ 0, 1 }));
    QCOMPARE(f.S.MemberCount(), 2);
    // Without a selected row nothing is switched, and no 2011.dat is created.
    QVERIFY(!QFileInfo::exists(QStringLiteral("2011.dat")));
}

void TestYearsTab::setActiveStopsWhenTheWorkingYearCannotBeWritten()
{
    WindowFixture f;
    WriteReadersAndYear({ 2011, 2012 }, 2012);
    f.open();
    LendInMemory(f);
    // The directory stands in for 2012.dat, so writing the working year fails.
    QVERIFY(QFile::remove(QStringLiteral("2012.dat")));
    QVERIFY(QDir().mkdir(QStringLiteral("2012.dat")));

    ClickYearRow(f, 0);
    Click(f, QStringLiteral("Button15"));

    QCOMPARE(
        f.Services.Messages, QStringList { QStringLiteral("Nie można zapisać plików: 2012.dat.") });
    QCOMPARE(int(f.S.ActiveYear), 2012);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), QStringLiteral("2012"));
    QCOMPARE(ActivesOf(f.S), QList<int>({ 0, 1 }));
    // The switch stops before loading 2011: the in-memory loan and the dirty flag remain.
    QCOMPARE(f.S.LoanCount(), 3);
    QVERIFY(f.S.YearDataDirty);
}

void TestYearsTab::carryOver_data()
{
    QTest::addColumn<std::vector<TYearMember>>("members");
    QTest::addColumn<std::vector<TLoanRecord>>("loans");
    QTest::addColumn<QByteArray>("carried");

    const TLoanRecord first = LoanRecord(2, QDate(2012, 1, 5), 7);
    const TLoanRecord second = LoanRecord(2, QDate(2012, 1, 9), 8);
    const TLoanRecord third = LoanRecord(2, QDate(2012, 2, 1), 9);
    const TLoanRecord other = LoanRecord(1, QDate(2012, 2, 2), 10);
    // The only loan is returned, so the carried file holds no members and no loans.
    QTest::newRow("no unreturned loans: only the two counts")
        << std::vector<TYearMember> { AgedMember(2, 1, 40) }
        << std::vector<TLoanRecord> { Returned(first) } << Store::YearFileBytes({}, {});
    // Reader 2's three unreturned loans travel with one member entry, its age reset to 0; reader
    // 1's returned loan stays behind.
    QTest::newRow("a reader holding three is carried once with all three")
        << std::vector<TYearMember> { AgedMember(1, 1, 30), AgedMember(2, 5, 255) }
        << std::vector<TLoanRecord> { first, Returned(other), second, third }
        << Store::YearFileBytes({ AgedMember(2, 2, 0) }, { first, second, third });
}

void TestYearsTab::carryOver()
{
    QFETCH(std::vector<TYearMember>, members);
    QFETCH(std::vector<TLoanRecord>, loans);
    QFETCH(QByteArray, carried);
    WindowFixture f;
    WriteReadersAndYear({ 2012 }, 2012);
    // Replaces the 2012.dat written just before with this row's members and loans.
    WriteYearFile(2012, members, loans);
    MainWindow& form = f.open();

    Click(f, QStringLiteral("Button24"));

    QCOMPARE(WorkDir::read(QStringLiteral("2013.dat")), carried);
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))),
        QStringList({ QStringLiteral("2012"), QStringLiteral("2013") }));
    QCOMPARE(YearsOf(f.S), Rows(f.control<QListView>(QStringLiteral("ListBox2"))));
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit9")).text(), QStringLiteral("2014"));
    // Carry-over registers 2013 but keeps 2012 as the working year, with its loans unchanged.
    QCOMPARE(int(f.S.ActiveYear), 2012);
    QCOMPARE(f.S.LoanCount(), int(loans.size()));
    QVERIFY(form.unsavedMarkUp());
    // A note tells how many readers went into which file: as many as the file's members.
    const int carriedReaders = qFromLittleEndian<int32_t>(carried.constData());
    QCOMPARE(form.panelText(4),
        QStringLiteral("Przepisano czytelników: %1, do pliku 2013.dat.").arg(carriedReaders));
    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();
    // After the save the registry file is compared byte for byte with the expected two entries.
    QCOMPARE(WorkDir::read(QStringLiteral("annal.dat")),
        QByteArray::fromHex("dc0701"
                            "dd0700"));
}

void TestYearsTab::carryOverNeverOverwritesARegisteredYear()
{
    WindowFixture f;
    WriteReadersAndYear({ 2012, 2013 }, 2012);
    WriteYearFile(2013, { MemberRecord(2, 1) }, { LoanRecord(2, QDate(2013, 1, 2), 5) });
    const QByteArray year2013 = WorkDir::read(QStringLiteral("2013.dat"));
    f.open();
    Click(f, QStringLiteral("RadioButton4"));
    // Descending order leaves 2012 as the registry's last entry.
    Click(f, QStringLiteral("Button21"));
    // A save of the working year proposes the year after the registry's last entry.
    LendInMemory(f);
    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();
    // The save proposes 2013, the year after 2012, even though 2013 is registered.
    QCOMPARE(int(f.S.NextYear), 2013);

    Click(f, QStringLiteral("Button24"));

    // Carry-over skips the registered 2013 and writes 2014: the two 2012 loans plus the in-memory
    // one.
    QCOMPARE(WorkDir::read(QStringLiteral("2013.dat")), year2013);
    QCOMPARE(LoanCountInFile(QStringLiteral("2014.dat")), 3);
    QVERIFY2(f.form().panelText(4).endsWith(QStringLiteral(" do pliku 2014.dat.")),
        qPrintable(f.form().panelText(4)));
    // 2014 is appended after the sorted entries, and the proposal moves past it to 2015.
    QCOMPARE(YearsOf(f.S),
        QStringList({ QStringLiteral("2013"), QStringLiteral("2012"), QStringLiteral("2014") }));
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit9")).text(), QStringLiteral("2015"));
}

void TestYearsTab::carryOverIntoAnUnwritableFileRegistersNothing()
{
    WindowFixture f;
    WriteReadersAndYear({ 2012 }, 2012);
    MainWindow& form = f.open();
    QVERIFY(QDir().mkdir(QStringLiteral("2013.dat")));

    Click(f, QStringLiteral("Button24"));

    QCOMPARE(
        f.Services.Failures, QStringList { QStringLiteral("Nie można zapisać plików: 2013.dat.") });
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))),
        QStringList { QStringLiteral("2012") });
    QCOMPARE(YearsOf(f.S), QStringList { QStringLiteral("2012") });
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit9")).text(), QStringLiteral("2013"));
    // Nothing is registered, so nothing is flagged and the unsaved mark stays down.
    QVERIFY(!f.S.YearsDirty);
    QVERIFY(!form.unsavedMarkUp());
}

void TestYearsTab::carryOverNeverReplacesAnExistingYearFile_data()
{
    QTest::addColumn<QList<int>>("registry");
    QTest::addColumn<int>("activeYear"); // 0: none marked active
    QTest::addColumn<QStringList>("others"); // unregistered year files holding records
    QTest::addColumn<QString>("carriedInto");
    QTest::addColumn<QStringList>("years");

    // No registry entry is flagged, yet 2012 opens as the working year; carry-over goes to 2013
    // and registers it after 2011.
    QTest::newRow("no active year: the working year 2012 is not registered")
        << QList<int> { 2011 } << 0 << QStringList() << QStringLiteral("2013.dat")
        << QStringList { QStringLiteral("2011"), QStringLiteral("2013") };
    // 2013.dat is unregistered but holds records, so the carry-over goes on to 2014.dat.
    QTest::newRow("the next year's file is there, unregistered")
        << QList<int> { 2012 } << 2012 << QStringList { QStringLiteral("2013.dat") }
        << QStringLiteral("2014.dat") << QStringList { QStringLiteral("2012"), QStringLiteral("2014") };
}

void TestYearsTab::carryOverNeverReplacesAnExistingYearFile()
{
    QFETCH(QList<int>, registry);
    QFETCH(int, activeYear);
    QFETCH(QStringList, others);
    QFETCH(QString, carriedInto);
    QFETCH(QStringList, years);
    WindowFixture f;
    WriteReadersAndYear(registry, activeYear);
    for (const QString& name : others)
        WriteYearFile(name.left(4).toUShort(), { MemberRecord(2, 1) }, { LoanRecord(2, QDate(2013, 1, 2), 5) });
    const QByteArray working = WorkDir::read(QStringLiteral("2012.dat"));
    QMap<QString, QByteArray> before;
    for (const QString& name : others)
        before.insert(name, WorkDir::read(name));
    f.open();
    QCOMPARE(int(f.S.ActiveYear), 2012);

    Click(f, QStringLiteral("Button24"));

    QCOMPARE(f.Services.Messages, QStringList());
    QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), working);
    for (const QString& name : others)
        QCOMPARE(WorkDir::read(name), before.value(name));
    // Both unreturned 2012 loans are carried.
    QCOMPARE(LoanCountInFile(carriedInto), 2);
    QCOMPARE(YearsOf(f.S), years);
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))), years);
}

void TestYearsTab::carryOverFailureNamesTheFileItTried()
{
    WindowFixture f;
    WriteReadersAndYear({ 2012 }, 2012);
    // 2013.dat holds a member, so carry-over passes it by and tries 2014.dat, which is a
    // directory.
    WriteYearFile(2013, { MemberRecord(2, 1) }, {});
    QVERIFY(QDir().mkdir(QStringLiteral("2014.dat")));
    f.open();

    Click(f, QStringLiteral("Button24"));

    QCOMPARE(
        f.Services.Messages, QStringList { QStringLiteral("Nie można zapisać plików: 2014.dat.") });
    // The failed carry-over registers neither 2013 nor 2014.
    QCOMPARE(YearsOf(f.S), QStringList { QStringLiteral("2012") });
}

QTEST_MAIN(TestYearsTab)
#include "tst_yearstab.moc"

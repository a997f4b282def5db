/*
 * Qt Test suite for the main window: each test builds a WindowFixture, writes data files into the
 * current folder with the Write* helpers, calls f.open() to load them into the form, and then
 * works the controls by object name. It checks list rows, panel texts, the Store held in f.S, the
 * files on disk, and the messages, questions and failures that the scripted f.Services records.
 * Files are read only at open or on the Wczytaj1 reload, so every file write that a test wants
 * loaded must come before one of those two. The fixture's fixed clock makes date, time and
 * backup-name texts predictable. Tests that send keys or check focus or visibility call
 * showActive() first.
 */
#include "ui/ControlTexts.h"
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "store/text/DateTexts.h"
#include "ui/widgets/ControlChoices.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/window/StoreListModel.h"

#include <QAbstractItemModelTester>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Lists the *.dat files in the current folder, which the tests use as the data folder, so a test
// can check which data files a start or a save left behind. opc.dat is always dropped, so
// comparisons hold whether or not it exists.
QStringList DataFilesPresent()
{
    // QDir::Files leaves out directories, so a folder created in a data file's place is not
    // listed. QDir::Name sorts the names, so the result can be compared with a fixed list.
    QStringList names = QDir().entryList({ QStringLiteral("*.dat") }, QDir::Files, QDir::Name);
    names.removeAll(QStringLiteral("opc.dat"));
    return names;
}

// Calls a method of the form by name through the meta-object system, which lets tests reach slots
// such as MarkUnsaved or updateClock directly. If no such method exists, QVERIFY2 records a
// failure named after the routine and returns from this helper.
void Invoke(MainWindow& form, const char* routine)
{
    QVERIFY2(QMetaObject::invokeMethod(&form, routine), routine);
}

// One reader more in memory, flagged; `mark` also puts up the unsaved mark.
void AddReaderInMemory(WindowFixture& f, bool mark)
{
    // The reader exists only in memory until a save, so a later check of czyt.dat's size shows
    // whether a save took place.
    f.S.Readers.push_back(ReaderRecord(QStringLiteral("ZIELIŃSKA"), QStringLiteral("ŁUCJA")));
    // Order entries are 1-based reader numbers, and after push_back ReaderCount() is the new
    // reader's number: with one reader already stored, the count becomes 2 and 2 is appended.
    f.S.ReaderOrder.push_back(f.S.ReaderCount());
    // Only the reader file is flagged; the order change is not, so a save from this helper writes
    // czyt.dat.
    f.S.ReadersDirty = true;
    // Without the mark, exitPaths can show that a dirty flag by itself is enough to make the exit
    // save.
    if (mark)
        Invoke(f.form(), "MarkUnsaved");
}

// Three readers (entered Kowalski, Nowak, Żak), the order Nowak, Żak, Kowalski; the
// registry 2011, 2012 (active); in 2012 two members and two loans; settings of our own.
void WriteSmallRegister()
{
    // Readers are entered in this order, so their 1-based numbers are 1, 2 and 3.
    WriteReaders(
        { ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"), QDate(1970, 5, 1)),
            ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"), QDate(1990, 1, 1)),
            ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF"), QDate(2000, 7, 7)) });
    // The listing order is reader 2, then 3, then 1. creationShowsTheDataFiles expects ListBox1 in
    // this order rather than in entry order.
    WriteReaderOrder({ 2, 3, 1 });
    // Each pair is a year and its active flag; the flag 1 makes 2012 the working year that is
    // loaded at open.
    WriteYears({ { 2011, 0 }, { 2012, 1 } });
    // A MemberRecord's first field is the reader number: reader 3 and reader 1 are members, and
    // reader 1 carries card 2. That is the card reloadRefillsEveryListAndDropsAStaleMember
    // chooses. Each LoanRecord also starts with a reader number.
    WriteYearFile(2012, { MemberRecord(3, 1), MemberRecord(1, 2) },
        { LoanRecord(3, QDate(2012, 1, 5), 7), LoanRecord(1, QDate(2012, 2, 1), 42) });
    // Every setting gets a value that differs from a plain default, so creationShowsTheDataFiles
    // can trace each one to its control.
    WriteSettings([](Store& s) {
        s.AutosaveMinutes = 15;
        s.ArchivePath = QStringLiteral("/srv/archiwum biblioteki");
        s.ArchiveIntervalDays = 3;
        s.LastArchiveDate = ToDateTime(QDate(2012, 2, 20));
        s.AutoCarryOver = true;
        // Edit15 shows this as "1,2", so the stored value is read at a ten-thousandth scale with a
        // decimal comma: 12000 becomes 1,2.
        s.FinePerDay = 12000;
        s.LoanPeriodDays = 30;
        s.GusCode = QStringLiteral("123456");
        s.UnitNumber = 5;
    });
}

// Each kind of damage corrupts one file in a different way; damageIsNamedAfterLoading expects the
// named file in the message and a byte-for-byte backup of it.
enum class Damage { ReaderFileCut, RegistryEntryCut, MemberBeyondReaders, LoanBeyondReaders, SwitchedYearBeyondReaders };

// What the librarian is told after loading a damaged file: its name, and where its original
// bytes were kept (on the fixture's clock).
QString DamageMessage(const QString& file)
{
    // arg() fills both %1 markers with the same name, so the text names the file and also the
    // backup copy, which is the file name plus a suffix built from the fixture clock's date and
    // time.
    return QStringLiteral("Uszkodzone pliki danych: %1. Wczytano z nich tylko to, co dało się odczytać.\n"
                          "Oryginalną zawartość plików zachowano w folderze danych jako: %1.uszkodzony-2012-03-01-1000.")
        .arg(file);
}

} // namespace

// Registers Damage with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Damage)

class TestMainWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs every private slot as a test. A slot ending in _data supplies the rows for the
    // slot of the same name without that suffix, which runs once per row.
    void creationShowsTheDataFiles();
    void startStates_data();
    void startStates();
    void firstStartInAnEmptyDirectory();
    void menuItems_data();
    void menuItems();
    void damagedFilesAreReportedOnceAfterLoading();
    void damageIsNamedAfterLoading_data();
    void damageIsNamedAfterLoading();
    void autosaveRunsOnceAfterTheFirstOfSeveralChanges();
    void zeroAutosaveIntervalNeverFires();
    void saveWritesExactlyTheFlaggedFiles_data();
    void saveWritesExactlyTheFlaggedFiles();
    void exitPaths_data();
    void exitPaths();
    void failingSaveKeepsTheWindowAndTheMark_data();
    void failingSaveKeepsTheWindowAndTheMark();
    void failedSaveAtExitAsksWhetherToCloseWithoutSaving_data();
    void failedSaveAtExitAsksWhetherToCloseWithoutSaving();
    void reloadRefillsEveryListAndDropsAStaleMember_data();
    void reloadRefillsEveryListAndDropsAStaleMember();
    void reloadDropsAChosenReaderThatIsGone();
    void midnightRenewsTheDate_data();
    void midnightRenewsTheDate();
    void enterMovesToTheNextEnabledControl_data();
    void enterMovesToTheNextEnabledControl();
    void tabKeysWorkFromAnywhere_data();
    void tabKeysWorkFromAnywhere();
    void dialogsOpenOverTheMainWindow_data();
    void dialogsOpenOverTheMainWindow();
    void enterPressesAFocusedButton_data();
    void enterPressesAFocusedButton();
    void saveShortcutWinsWhereverTheFocusIs_data();
    void saveShortcutWinsWhereverTheFocusIs();
    void aNoteGivesWayToTheNotice();
    void theNoticeNamesTheWorkingYear();
    void theDeskOpensAtChoosingAReader();
    void otherKeysPassUnchanged();
    void aDateTypedAsShownIsTheDate_data();
    void aDateTypedAsShownIsTheDate();
    void aboutBoxShowsNameAndVersion();
    void storeListModelFollowsItsList();
    void readIntegerReportsTextThatIsNoNumber_data();
    void readIntegerReportsTextThatIsNoNumber();
    void chosenIndexIgnoresTypedText();
};

void TestMainWindow::creationShowsTheDataFiles()
{
    // The fixture is created before the files are written; the Write* helpers below then write
    // into the current folder that open() reads.
    WindowFixture f;
    WriteSmallRegister();
    MainWindow& form = f.open();

    // Each tester lives for one pass of the loop only, so it checks each list model's state once
    // at construction and does not watch later changes.
    for (const char* list : { "ListBox1", "ListBox2", "ListBox3", "ListBox4" })
        QAbstractItemModelTester tester(f.control<QListView>(QString::fromLatin1(list)).model(),
            QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The rows follow the saved order 2, 3, 1 and not the order the readers were entered in.
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox1"))),
        QStringList({ QStringLiteral("NOWAK ŁUCJA"), QStringLiteral("ŻAK JÓZEF"),
            QStringLiteral("KOWALSKI JAN") }));
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))),
        QStringList({ QStringLiteral("2011"), QStringLiteral("2012") }));
    // Only the two members of the working year 2012 appear, and they are not in the order they
    // were written to 2012.dat.
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox3"))),
        QStringList({ QStringLiteral("KOWALSKI JAN"), QStringLiteral("ŻAK JÓZEF") }));
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox4"))), QStringList());
    // ListedReaders holds the 1-based reader number behind each row of ListBox1, in the same order
    // as the rows.
    QCOMPARE(f.S.ListedReaders, std::vector<int32_t>({ 2, 3, 1 }));

    // Pairs of edit name and expected text, each tracing one setting written by
    // WriteSmallRegister. Edit9 shows the year after the working year, which was never written.
    const std::pair<const char*, QString> settings[] = {
        { "Edit7", QStringLiteral("15") },
        { "Edit8", QStringLiteral("/srv/archiwum biblioteki") },
        { "Edit9", QStringLiteral("2013") },
        { "Edit10", QStringLiteral("3") },
        { "Edit15", QStringLiteral("1,2") },
        { "Edit16", QStringLiteral("30") },
        { "Edit18", QStringLiteral("123456") },
        { "Edit19", QStringLiteral("5") },
    };
    for (const auto& [edit, text] : settings)
        QCOMPARE(f.control<QLineEdit>(QString::fromLatin1(edit)).text(), text);
    QVERIFY(f.control<QCheckBox>(QStringLiteral("CheckBox3")).isChecked());
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label19")).text(), QStringLiteral("2012-02-20"));
    // 15 autosave minutes become 15 × 60000 = 900000 ms on Timer1.
    QCOMPARE(form.findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 15 * 60000);

    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), QStringLiteral("2012"));
    // The time comes from the fixture's clock and is shown in HH:mm form.
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label20")).text(), QStringLiteral("10:00"));
    QCOMPARE(
        f.control<QLabel>(QStringLiteral("Label33")).text(), QStringLiteral("Czwartek\nMarzec"));
    // This picker starts on the first day of the working year, while the four pickers below show
    // the fixture's today.
    QCOMPARE(f.control<QDateEdit>(QStringLiteral("DateTimePicker1")).date(), QDate(2012, 1, 1));
    for (const char* picker :
        { "DateTimePicker2", "DateTimePicker3", "DateTimePicker4", "DateTimePicker5" })
        QCOMPARE(f.control<QDateEdit>(QString::fromLatin1(picker)).date(), QDate(2012, 3, 1));

    // Panels in index order: today's date, the reader count (3), the member count (2), the loan
    // count (2), the notice naming the working year, and an empty unsaved mark. The list must hold
    // PanelCount entries.
    const QStringList panels = { QStringLiteral("2012-03-01"), QStringLiteral("3"),
        QStringLiteral("2"), QStringLiteral("2"),
        QStringLiteral("Welnarok — biblioteka publiczna, aktywny rok 2012"), QString() };
    for (int panel = 0; panel < MainWindow::PanelCount; ++panel)
        QCOMPARE(form.panelText(panel), panels[panel]);

    QCOMPARE(Entries(f.control<QComboBox>(QStringLiteral("ComboBox2"))),
        QStringList({ QStringLiteral("Wszystkich"), QStringLiteral("Aktywnych"),
            QStringLiteral("Wypisanych") }));
    QCOMPARE(Entries(f.control<QComboBox>(QStringLiteral("ComboBox3"))),
        QStringList(
            { QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("PESEL") }));
    QCOMPARE(Entries(f.control<QComboBox>(QStringLiteral("ComboBox4"))),
        QStringList({ QStringLiteral("Kobieta"), QStringLiteral("Mężczyzna") }));
    QCOMPARE(Entries(f.control<QComboBox>(QStringLiteral("ComboBox1"))),
        QStringList({ QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("S"),
            QStringLiteral("U"), QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("I"),
            QStringLiteral("E"), QStringLiteral("NZ") }));
    // -1 is what ChosenIndex gives when nothing is chosen, so every box starts without a choice.
    for (const char* box : { "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4" })
        QCOMPARE(ChosenIndex(f.control<QComboBox>(QString::fromLatin1(box))), -1);

    QCOMPARE(f.control<QTabWidget>(QStringLiteral("PageControl1")).currentIndex(), 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("Czytelnik"));
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    // A clean load must neither put up the unsaved mark, set a dirty flag nor produce a message.
    QVERIFY(!form.unsavedMarkUp());
    QVERIFY(!f.S.anyDirty());
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestMainWindow::startStates_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("enabled");

    // One row per control; the test opens an empty folder, so these are the states of a first
    // start.
    const char* enabled[] = { "Button1", "Button4", "Button27", "ComboBox2", "CheckBox2",
        "ListBox1", "Edit12", "ComboBox1", "Edit14", "DateTimePicker4", "Button19", "Button18",
        "Button10", "Button25", "BitBtn1", "Button8", "Edit9" };
    const char* disabled[] = { "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit20",
        "ComboBox4", "DateTimePicker1", "DateTimePicker2", "DateTimePicker3", "CheckBox1",
        "Button5", "Button6", "ComboBox3", "Button2", "Button16", "Edit11", "Edit17",
        "DateTimePicker5", "Button20", "Edit13", "Button15" };
    for (const char* name : enabled)
        QTest::addRow("%s enabled", name) << QString::fromLatin1(name) << true;
    for (const char* name : disabled)
        QTest::addRow("%s disabled", name) << QString::fromLatin1(name) << false;
}

void TestMainWindow::startStates()
{
    QFETCH(QString, control);
    QFETCH(bool, enabled);
    WindowFixture f;
    f.open();
    // Looked up as a plain QWidget, so a single test body covers edits, lists, pickers and
    // buttons.
    QCOMPARE(f.control<QWidget>(control).isEnabled(), enabled);
}

void TestMainWindow::firstStartInAnEmptyDirectory()
{
    // No files are written, so open() meets an empty folder and has to create what it needs
    // itself.
    WindowFixture f;
    MainWindow& form = f.open();

    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox1"))), QStringList());
    // A registry is created holding only the year taken from the fixture's clock.
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))),
        QStringList({ QStringLiteral("2012") }));
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox3"))), QStringList());
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), QStringLiteral("2012"));
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit9")).text(), QStringLiteral("2013"));
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit15")).text(), QStringLiteral("1"));
    for (int panel = 1; panel <= 3; ++panel)
        QCOMPARE(form.panelText(panel), QStringLiteral("0"));
    // The start leaves behind that year's file, the registry and the order file. It writes no
    // czyt.dat, since there are no readers yet.
    QCOMPARE(DataFilesPresent(),
        QStringList({ QStringLiteral("2012.dat"), QStringLiteral("annal.dat"),
            QStringLiteral("idx.dat") }));
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestMainWindow::menuItems_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("picture");

    // Columns: the action's object name, its caption with & marking the mnemonic, its shortcut,
    // and whether it carries an icon. An empty QKeySequence means no shortcut.
    QTest::newRow("save") << "Zapisz1"
                          << "&Zapisz" << QKeySequence(QStringLiteral("Ctrl+Z")) << true;
    QTest::newRow("reload") << "Wczytaj1"
                            << "&Wczytaj" << QKeySequence(QStringLiteral("Ctrl+W")) << true;
    QTest::newRow("quit") << "Zakocz1"
                          << "Z&akończ" << QKeySequence(QStringLiteral("Ctrl+Q")) << true;
    QTest::newRow("about") << "Informacja1"
                           << "&Informacja" << QKeySequence(QStringLiteral("F1")) << false;
    QTest::newRow("sort readers") << "Czytelnikw1"
                                  << "&Czytelników" << QKeySequence() << false;
    QTest::newRow("sort members") << "Czytelnikwwaktualnymroku1"
                                  << "C&zytelników w aktualnym roku" << QKeySequence() << false;
    QTest::newRow("sort loans") << "Wypoyczoneksiki1"
                                << "&Wypożyczone książki" << QKeySequence() << false;
}

void TestMainWindow::menuItems()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, picture);
    WindowFixture f;
    f.open();
    const QAction& item = f.control<QAction>(action);
    QCOMPARE(item.text(), caption);
    QCOMPARE(item.shortcut(), shortcut);
    // An action counts as having a picture when its icon is not null.
    QCOMPARE(!item.icon().isNull(), picture);
}

void TestMainWindow::damagedFilesAreReportedOnceAfterLoading()
{
    WindowFixture f;
    // One reader and one member, so the only damage is the count at the start of 2012.dat.
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")) });
    WriteYears({ { 2012, 1 } });
    // Counts of five members while the file holds one.
    WriteYearFile(2012, { MemberRecord(1, 1) }, {});
    // The first byte of 2012.dat is set to 5. The file then claims five members but holds the
    // bytes of one, so the loader reads past its end.
    QByteArray bytes = WorkDir::read(QStringLiteral("2012.dat"));
    bytes[0] = 5;
    WorkDir::write(QStringLiteral("2012.dat"), bytes);

    f.open();
    // At open the damage arrives as exactly one failure, and that failure names 2012.dat.
    QCOMPARE(f.Services.Failures.size(), 1);
    QVERIFY2(f.Services.Failures.first().contains(QStringLiteral("2012.dat")),
        qPrintable(f.Services.Failures.first()));
    // The damaged-file list is emptied once reported, so the report is not repeated.
    QVERIFY(f.S.DamagedFiles.isEmpty());
    // The one member that could be read is still shown.
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox3"))),
        QStringList({ QStringLiteral("KOWALSKI JAN") }));

    // The reload finds the same damage. Messages then holds two entries, the latest again naming
    // 2012.dat, so each load reports its damage once more.
    f.control<QAction>(QStringLiteral("Wczytaj1")).trigger();
    QCOMPARE(f.Services.Messages.size(), 2);
    QVERIFY(f.Services.Messages.last().contains(QStringLiteral("2012.dat")));
}

void TestMainWindow::damageIsNamedAfterLoading_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("file");

    QTest::newRow("czyt.dat cut inside its last record") << Damage::ReaderFileCut << "czyt.dat";
    QTest::newRow("annal.dat cut inside an entry") << Damage::RegistryEntryCut << "annal.dat";
    QTest::newRow("a member of a reader beyond the register")
        << Damage::MemberBeyondReaders << "2012.dat";
    QTest::newRow("a loan of a reader beyond the register")
        << Damage::LoanBeyondReaders << "2012.dat";
    QTest::newRow("such a year made the working year")
        << Damage::SwitchedYearBeyondReaders << "2011.dat";
}

void TestMainWindow::damageIsNamedAfterLoading()
{
    QFETCH(Damage, damage);
    QFETCH(QString, file);
    WindowFixture f;
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("EWA")) });
    WriteYears({ { 2011, 0 }, { 2012, 1 } });
    // 2011.dat names reader 3 while only two readers exist. Because 2011 is not the working year,
    // this file is read only when 2011 is made the working year.
    WriteYearFile(2011, { MemberRecord(3, 1) }, {});
    // The conditions pick reader 3 for the member, or reader 7 for the loan, only in the matching
    // row; otherwise reader 1 is used and the file is sound.
    WriteYearFile(2012, { MemberRecord(damage == Damage::MemberBeyondReaders ? 3 : 1, 1) },
        { LoanRecord(damage == Damage::LoanBeyondReaders ? 7 : 1, QDate(2012, 2, 1), 5) });
    if (damage == Damage::ReaderFileCut)
        WorkDir::write(QStringLiteral("czyt.dat"), WorkDir::read(QStringLiteral("czyt.dat")).chopped(300));
    if (damage == Damage::RegistryEntryCut)
        WorkDir::write(QStringLiteral("annal.dat"), WorkDir::read(QStringLiteral("annal.dat")) + '\x07');
    // A snapshot of every file before loading, so the backup copy can be compared with the bytes
    // the file had before damage handling.
    const QMap<QString, QByteArray> original = WorkDir::tree(QDir::currentPath());
    f.open();
    // Opening reads nothing of 2011, so no message comes yet. Choosing the first year row and
    // pressing Button15 makes 2011 the working year, which reads 2011.dat.
    if (damage == Damage::SwitchedYearBeyondReaders) {
        QCOMPARE(f.Services.Messages, QStringList());
        QListView& years = f.control<QListView>(QStringLiteral("ListBox2"));
        years.setCurrentIndex(years.model()->index(0, 0));
        // setCurrentIndex does not emit clicked, so the signal is emitted by hand, the way a mouse
        // click on the row would.
        Q_EMIT years.clicked(years.model()->index(0, 0));
        f.control<QPushButton>(QStringLiteral("Button15")).click();
    }

    // Exactly one message, naming only the damaged file.
    QCOMPARE(f.Services.Messages, QStringList { DamageMessage(file) });
    QCOMPARE(WorkDir::read(file + QStringLiteral(".uszkodzony-2012-03-01-1000")), original.value(file));
    // Only the cut reader file loses a reader; every other kind of damage keeps both.
    QCOMPARE(f.S.ReaderCount(), damage == Damage::ReaderFileCut ? 1 : 2);
}

void TestMainWindow::autosaveRunsOnceAfterTheFirstOfSeveralChanges()
{
    WindowFixture f;
    MainWindow& form = f.open();
    QTimer& timer1 = *form.findChild<QTimer*>(QStringLiteral("Timer1"));
    // A 200 ms interval lets QTRY_VERIFY's default wait see the autosave fire.
    timer1.setInterval(200);

    AddReaderInMemory(f, true);
    QVERIFY(timer1.isActive());
    QCOMPARE(form.panelText(5), QStringLiteral("*"));
    // Restarting an active QTimer gives it a new timer id, so an unchanged id proves the second
    // change did not restart the pending autosave.
    const int firstTimer = timer1.timerId();
    AddReaderInMemory(f, true);
    QCOMPARE(timer1.timerId(), firstTimer); // the pending autosave is not put off

    // QTRY_VERIFY keeps the event loop running until the autosave has cleared the mark.
    QTRY_VERIFY(!form.unsavedMarkUp());
    QVERIFY(!timer1.isActive());
    QCOMPARE(form.panelText(5), QString());
    // Both readers added in memory are saved, and the file holds exactly two fixed-size records
    // with nothing else.
    QCOMPARE(QFileInfo(QStringLiteral("czyt.dat")).size(), qint64(2 * sizeof(TReaderRecord)));
    QVERIFY(!f.S.anyDirty());
}

void TestMainWindow::zeroAutosaveIntervalNeverFires()
{
    WindowFixture f;
    // An interval of 0 minutes turns autosave off: the mark stays up and Timer1 is never started.
    WriteSettings([](Store& s) { s.AutosaveMinutes = 0; });
    MainWindow& form = f.open();

    AddReaderInMemory(f, true);
    QVERIFY(form.unsavedMarkUp());
    QCOMPARE(form.panelText(5), QStringLiteral("*"));
    QVERIFY(!form.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

void TestMainWindow::saveWritesExactlyTheFlaggedFiles_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QStringList>("written");

    // Each flag maps to exactly one data file; the last row sets no flag but still puts up the
    // mark.
    QTest::newRow("readers") << "ReadersDirty" << QStringList { QStringLiteral("czyt.dat") };
    QTest::newRow("reader order") << "ReaderOrderDirty"
                                  << QStringList { QStringLiteral("idx.dat") };
    QTest::newRow("year data") << "YearDataDirty" << QStringList { QStringLiteral("2012.dat") };
    QTest::newRow("registry") << "YearsDirty" << QStringList { QStringLiteral("annal.dat") };
    QTest::newRow("nothing flagged, mark up") << "" << QStringList();
}

void TestMainWindow::saveWritesExactlyTheFlaggedFiles()
{
    QFETCH(QString, flag);
    QFETCH(QStringList, written);
    WindowFixture f;
    MainWindow& form = f.open();
    // All data files are removed after open, so after the save only the files the save wrote exist
    // again.
    for (const QString& name : DataFilesPresent())
        QVERIFY(QFile::remove(name));

    // Each flag is set only when it is the one this row names, so the empty row leaves every flag
    // clear.
    f.S.ReadersDirty = flag == QLatin1String("ReadersDirty");
    f.S.ReaderOrderDirty = flag == QLatin1String("ReaderOrderDirty");
    f.S.YearDataDirty = flag == QLatin1String("YearDataDirty");
    f.S.YearsDirty = flag == QLatin1String("YearsDirty");
    Invoke(form, "MarkUnsaved");
    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();

    // With no flag set nothing is written, yet the save still takes down the mark and leaves
    // nothing dirty.
    QCOMPARE(DataFilesPresent(), written);
    QVERIFY(!form.unsavedMarkUp());
    QCOMPARE(form.panelText(5), QString());
    QVERIFY(!f.S.anyDirty());
}

void TestMainWindow::exitPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("saved");

    // Each exit path gets three cases: a flag with the mark, a flag without it, and nothing
    // flagged.
    for (const char* path : { "Zakończ", "Wyjście", "close box" }) {
        QTest::addRow("%s, unsaved changes", path)
            << QString::fromUtf8(path) << true << true << true;
        QTest::addRow("%s, a flag without the mark", path)
            << QString::fromUtf8(path) << true << false << true;
        QTest::addRow("%s, nothing changed", path)
            << QString::fromUtf8(path) << false << false << false;
    }
}

void TestMainWindow::exitPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, flagged);
    QFETCH(bool, marked);
    QFETCH(bool, saved);
    WindowFixture f;
    MainWindow& form = f.open();
    // The window has to be shown so the test can later see it hidden.
    QVERIFY(f.showActive());
    if (flagged)
        AddReaderInMemory(f, marked);
    else
        f.S.Readers.push_back(ReaderRecord(QStringLiteral("NIEZAPISANY"), QStringLiteral("JAN")));

    if (path == QLatin1String("Zakończ"))
        f.control<QAction>(QStringLiteral("Zakocz1")).trigger();
    else if (path == QLatin1String("Wyjście"))
        f.control<QPushButton>(QStringLiteral("BitBtn1")).click();
    else
        form.windowHandle()->close(); // what the close box and Alt+F4 ask for

    // QTRY_VERIFY waits, since the window may hide only after events have been processed.
    QTRY_VERIFY(!form.isVisible());
    // The folder starts without czyt.dat, so its existence shows whether the exit saved.
    QCOMPARE(QFile::exists(QStringLiteral("czyt.dat")), saved);
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestMainWindow::failingSaveKeepsTheWindowAndTheMark_data()
{
    QTest::addColumn<QString>("path");
    for (const char* path : { "autosave", "Zapisz" })
        QTest::newRow(path) << QString::fromUtf8(path);
}

void TestMainWindow::failingSaveKeepsTheWindowAndTheMark()
{
    QFETCH(QString, path);
    WindowFixture f;
    MainWindow& form = f.open();
    QVERIFY(f.showActive());
    QTimer& timer1 = *form.findChild<QTimer*>(QStringLiteral("Timer1"));
    // A 100 ms autosave interval so the failing autosave is tried within the QTRY wait.
    timer1.setInterval(100);
    // A folder where the reader file should be: the file cannot be replaced.
    QVERIFY(QDir().mkdir(QStringLiteral("czyt.dat")));
    AddReaderInMemory(f, true);

    // In the autosave row the test waits until the failure message appears; in the other row the
    // Zapisz action saves at once.
    if (path == QLatin1String("autosave"))
        QTRY_VERIFY(!f.Services.Messages.isEmpty());
    else
        f.control<QAction>(QStringLiteral("Zapisz1")).trigger();

    QCOMPARE(f.Services.Messages.first(), QStringLiteral("Nie można zapisać plików: czyt.dat."));
    QVERIFY(form.isVisible());
    QVERIFY(form.unsavedMarkUp());
    // The timer is still running after the failure, so a failed save leaves a retry pending.
    QVERIFY(timer1.isActive()); // so the autosave tries again
    QCOMPARE(form.panelText(5), QStringLiteral("*"));
    QVERIFY(f.S.ReadersDirty);
}

void TestMainWindow::failedSaveAtExitAsksWhetherToCloseWithoutSaving_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("unwritable"); // made a folder, so it cannot be replaced
    QTest::addColumn<bool>("changed"); // a reader added before the exit
    QTest::addColumn<bool>("yes");

    for (const char* path : { "Zakończ", "Wyjście", "close box" }) {
        QTest::addRow("%s, a change, Nie: the window stays", path)
            << QString::fromUtf8(path) << "czyt.dat" << true << false;
        QTest::addRow("%s, a change, Tak: closed without saving", path)
            << QString::fromUtf8(path) << "czyt.dat" << true << true;
    }
    // A folder in idx.dat's place is never written: with nothing changed, nothing of it waits
    // for a save, and the window closes without a question.
    QTest::newRow("nothing changed, a folder in idx.dat's place: closed, Nie not asked for")
        << "Zakończ" << "idx.dat" << false << false;
    QTest::newRow("nothing changed, a folder in idx.dat's place: closed, Tak not asked for")
        << "close box" << "idx.dat" << false << true;
}

void TestMainWindow::failedSaveAtExitAsksWhetherToCloseWithoutSaving()
{
    QFETCH(QString, path);
    QFETCH(QString, unwritable);
    QFETCH(bool, changed);
    QFETCH(bool, yes);
    WindowFixture f;
    // The folder is made before open. A first start would create idx.dat, so this row shows that
    // open tolerates the folder.
    QVERIFY(QDir().mkdir(unwritable));
    MainWindow& form = f.open();
    QVERIFY(f.showActive());
    if (changed)
        AddReaderInMemory(f, true);
    // Messages from opening are cleared, so only messages from the exit are checked.
    f.Services.Messages.clear();
    // One scripted answer to the yes/no question; true stands for Tak and false for Nie.
    f.Services.YesNoAnswers << yes;

    if (path == QLatin1String("Zakończ"))
        f.control<QAction>(QStringLiteral("Zakocz1")).trigger();
    else if (path == QLatin1String("Wyjście"))
        f.control<QPushButton>(QStringLiteral("BitBtn1")).click();
    else
        form.windowHandle()->close();

    // The question is asked only when a change was waiting and its file could not be written, and
    // it names that file.
    QCOMPARE(f.Services.Questions,
        changed ? QStringList { QStringLiteral("Nie można zapisać plików: %1.\nZamknąć program bez zapisania zmian?")
                                    .arg(unwritable) }
                : QStringList());
    QCOMPARE(f.Services.Messages, QStringList());
    // The window stays only when there was a change and the answer was Nie.
    QCOMPARE(form.isVisible(), changed && !yes);
    // The folder is never replaced, whichever answer is given.
    QVERIFY(QFileInfo(unwritable).isDir());
    // Only a window that stays open is checked for its unsaved state below.
    if (yes || !changed)
        return;
    // Declining to close without saving keeps the mark, the panel's asterisk and the dirty flags.
    QVERIFY(form.unsavedMarkUp());
    QCOMPARE(form.panelText(5), QStringLiteral("*"));
    QVERIFY(f.S.anyDirty());
}

void TestMainWindow::reloadRefillsEveryListAndDropsAStaleMember_data()
{
    QTest::addColumn<QByteArray>("order");
    QTest::addColumn<QStringList>("messages");

    // Packs 32-bit integers in the machine's byte order, in the same shape as the order file, so a
    // row can hand idx.dat raw bytes.
    const auto int32s = [](std::initializer_list<int32_t> values) {
        QByteArray bytes;
        for (const int32_t v : values)
            bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
        return bytes;
    };
    // The first integer is read as the count. Here it is 2, fewer than the four readers the reload
    // will find, so the order is stale but readable and no message follows.
    QTest::newRow("order older than the readers") << int32s({ 2, 3, 1 }) << QStringList();
    // A count of 9 claims more numbers than the two that follow, so idx.dat is reported as
    // damaged.
    QTest::newRow("count beyond the file")
        << int32s({ 9, 3, 1 })
        << QStringList { DamageMessage(QStringLiteral("idx.dat")) };
}

void TestMainWindow::reloadRefillsEveryListAndDropsAStaleMember()
{
    QFETCH(QByteArray, order);
    QFETCH(QStringList, messages);
    WindowFixture f;
    WriteSmallRegister();
    MainWindow& form = f.open();
    // The member with card 2 chosen, then the files change behind the window's back:
    // a fourth reader, a stale order, another year, and 2012 with one member only.
    f.S.ChosenMember = f.S.member(2);
    f.S.ChosenMemberNumber = 2;
    f.control<QLineEdit>(QStringLiteral("Edit11")).setText(QStringLiteral("2"));
    f.control<QLabel>(QStringLiteral("Label35")).setText(QStringLiteral("KOWALSKI"));
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")),
        ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")),
        ReaderRecord(QStringLiteral("ADAMSKA"), QStringLiteral("EWA")) });
    // Raw bytes are written in place of idx.dat, without the WriteReaderOrder helper.
    WorkDir::write(QStringLiteral("idx.dat"), order);
    WriteYears({ { 2011, 0 }, { 2012, 1 }, { 2013, 0 } });
    // After the reload, 2012 holds only reader 3, so card 2 no longer exists.
    WriteYearFile(2012, { MemberRecord(3, 1) }, {});

    // The reload rereads every file written behind the window's back.
    f.control<QAction>(QStringLiteral("Wczytaj1")).trigger();

    // The stale order is dropped and the readers are listed in entry order.
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox1"))),
        QStringList({ QStringLiteral("KOWALSKI JAN"), QStringLiteral("NOWAK ŁUCJA"),
            QStringLiteral("ŻAK JÓZEF"), QStringLiteral("ADAMSKA EWA") }));
    // The order is flagged so the next save rewrites idx.dat.
    QVERIFY(f.S.ReaderOrderDirty);
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))),
        QStringList({ QStringLiteral("2011"), QStringLiteral("2012"), QStringLiteral("2013") }));
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox3"))),
        QStringList({ QStringLiteral("ŻAK JÓZEF") }));
    // The panels recount: four readers, one member and no loans.
    QCOMPARE(form.panelText(1), QStringLiteral("4"));
    QCOMPARE(form.panelText(2), QStringLiteral("1"));
    QCOMPARE(form.panelText(3), QStringLiteral("0"));
    // The chosen member is gone, so both chosen fields are reset to 0 and both controls are
    // emptied.
    QCOMPARE(f.S.ChosenMemberNumber, 0);
    QCOMPARE(f.S.ChosenMember.ReaderNumber, 0);
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit11")).text(), QString());
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label35")).text(), QString());
    QCOMPARE(f.Services.Messages, messages);
}

void TestMainWindow::reloadDropsAChosenReaderThatIsGone()
{
    WindowFixture f;
    WriteSmallRegister();
    f.open();
    // Reader 3 is chosen, then the reader file shrinks to one reader, so the choice points past
    // the end.
    f.S.ChosenReader = 3;
    f.control<QLabel>(QStringLiteral("Label1")).setText(QStringLiteral("ŻAK\nJÓZEF"));
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")) });

    f.control<QAction>(QStringLiteral("Wczytaj1")).trigger();

    QCOMPARE(f.S.ChosenReader, 0);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label1")).text(), QString());
}

void TestMainWindow::midnightRenewsTheDate_data()
{
    QTest::addColumn<QDateTime>("tick");
    QTest::addColumn<QString>("panel0");
    QTest::addColumn<QString>("dayAndMonth");

    // Each row gives a clock moment for the tick, the expected date panel, and the weekday and
    // month label.
    QTest::newRow("first minute of the new year") << QDateTime(QDate(2013, 1, 1), QTime(0, 0, 5))
                                                  << QStringLiteral("2013-01-01")
                                                  << QStringLiteral("Wtorek\nStyczeń");
    // A tick that first arrives after midnight has passed still renews the date.
    QTest::newRow("first tick after 00:01, the computer slept over midnight")
        << QDateTime(QDate(2013, 1, 1), QTime(0, 1, 2)) << QStringLiteral("2013-01-01")
        << QStringLiteral("Wtorek\nStyczeń");
    QTest::newRow("hours later, two days on")
        << QDateTime(QDate(2013, 1, 2), QTime(8, 30)) << QStringLiteral("2013-01-02")
        << QStringLiteral("Środa\nStyczeń");
    // A tick before midnight leaves the date as it was.
    QTest::newRow("a tick on the same day") << QDateTime(QDate(2012, 12, 31), QTime(23, 59, 59))
                                            << QStringLiteral("2012-12-31")
                                            << QStringLiteral("Poniedziałek\nGrudzień");
}

void TestMainWindow::midnightRenewsTheDate()
{
    QFETCH(QDateTime, tick);
    QFETCH(QString, panel0);
    QFETCH(QString, dayAndMonth);
    WindowFixture f;
    // The window opens five seconds before the year ends.
    f.Clock.Moment = QDateTime(QDate(2012, 12, 31), QTime(23, 59, 55));
    MainWindow& form = f.open();
    // Timer2 ticks every 10000 ms.
    QCOMPARE(form.findChild<QTimer*>(QStringLiteral("Timer2"))->interval(), 10'000);
    // A return date picked by the librarian stays; the loan date shown as today follows.
    f.control<QDateEdit>(QStringLiteral("DateTimePicker5")).setDate(QDate(2012, 12, 20));

    f.Clock.Moment = tick;
    // Calls the tick slot directly instead of waiting for Timer2.
    Invoke(form, "updateClock");

    QCOMPARE(f.control<QLabel>(QStringLiteral("Label20")).text(),
        tick.time().toString(QStringLiteral("HH:mm")));
    QCOMPARE(form.panelText(0), panel0);
    // The return date picked by hand stays as it was.
    QCOMPARE(f.control<QDateEdit>(QStringLiteral("DateTimePicker5")).date(), QDate(2012, 12, 20));
    // The loan-date picker, today's date in the Store and panel 0 all show the same new day.
    QCOMPARE(DateText(ToDateTime(f.control<QDateEdit>(QStringLiteral("DateTimePicker4")).date())), panel0);
    QCOMPARE(DateText(f.S.Today), panel0);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label33")).text(), dayAndMonth);
    // Crossing into a new year leaves the working year as it was.
    QCOMPARE(f.S.ActiveYear, uint16_t(2012));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label22")).text(), QStringLiteral("2012"));
}

void TestMainWindow::enterMovesToTheNextEnabledControl_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("enable");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    // These new-entry controls are disabled at start, so the rows that use them enable them first.
    const QStringList newEntry = { QStringLiteral("Edit1"), QStringLiteral("Edit2"),
        QStringLiteral("Edit3"), QStringLiteral("Edit4"), QStringLiteral("Edit5"),
        QStringLiteral("Edit6"), QStringLiteral("DateTimePicker1"), QStringLiteral("ComboBox4") };
    QTest::newRow("Ulica to an enabled Data zapisania")
        << 0 << newEntry + QStringList { QStringLiteral("DateTimePicker2") } << "Edit6"
        << "DateTimePicker2";
    // Without DateTimePicker2 enabled, Enter skips the four disabled controls that follow Ulica.
    QTest::newRow("Ulica past four disabled controls") << 0 << newEntry << "Edit6"
                                                       << "Button27";
    // Enter from the gender box goes back to Edit4 and from the birth date to Edit3, so the Enter
    // order follows its own sequence and not the layout.
    QTest::newRow("out of the gender box") << 0 << newEntry << "ComboBox4"
                                           << "Edit4";
    QTest::newRow("out of the birth date") << 0 << newEntry << "DateTimePicker1"
                                           << "Edit3";
    // Enter on Data zapisania leaves the focus where it is.
    QTest::newRow("Data zapisania keeps Enter")
        << 0 << newEntry + QStringList { QStringLiteral("DateTimePicker2") } << "DateTimePicker2"
        << "DateTimePicker2";
    QTest::newRow("book number to the loan date") << 1 << QStringList() << "Edit14"
                                                  << "DateTimePicker4";
    QTest::newRow("workplace to the occupation box") << 1 << QStringList() << "Edit12"
                                                     << "ComboBox1";
    QTest::newRow("autosave minutes to Zmień") << 3 << QStringList() << "Edit7"
                                               << "Button3";
    QTest::newRow("year list to the year edit") << 3 << QStringList() << "ListBox2"
                                                << "Edit9";
    QTest::newRow("library's name to its street") << 3 << QStringList() << "LibraryNameEdit"
                                                  << "LibraryStreetEdit";
    QTest::newRow("library's postal code to its town") << 3 << QStringList() << "LibraryPostalCodeEdit"
                                                       << "LibraryTownEdit";
    QTest::newRow("library's town to Zapisz dane biblioteki") << 3 << QStringList() << "LibraryTownEdit"
                                                              << "SaveLibraryAddressButton";
}

void TestMainWindow::enterMovesToTheNextEnabledControl()
{
    QFETCH(int, tab);
    QFETCH(QStringList, enable);
    QFETCH(QString, from);
    QFETCH(QString, to);
    WindowFixture f;
    f.open();
    QVERIFY(f.showActive());
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(tab);
    for (const QString& name : enable)
        f.control<QWidget>(name).setEnabled(true);
    QWidget& start = f.control<QWidget>(from);
    start.setFocus();
    QVERIFY(start.hasFocus());

    // Return goes to whatever widget actually holds focus, which may be an inner child of the
    // control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    // On failure the message names the widget that took the focus.
    QVERIFY2(f.control<QWidget>(to).hasFocus(),
        qPrintable(
            QStringLiteral("focus is on %1").arg(QApplication::focusWidget()->objectName())));
}

void TestMainWindow::tabKeysWorkFromAnywhere_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("shown");

    const int ctrl = int(Qt::ControlModifier);
    const int alt = int(Qt::AltModifier);
    // Columns: the starting tab, the focused control, the key, its modifiers, and the tab expected
    // afterwards. Tabs run from 0 to 4 and wrap around at both ends.
    QTest::newRow("Ctrl+Tab in the left column's reader list") << 0 << "ListBox1" << int(Qt::Key_Tab) << ctrl << 1;
    // From the last tab, Ctrl+PgDn wraps to the first.
    QTest::newRow("Ctrl+PgDn in an edit, from the last tab to the first")
        << 4 << "CatalogueSearchEdit" << int(Qt::Key_PageDown) << ctrl << 0;
    QTest::newRow("Ctrl+PgDn in the member list") << 1 << "ListBox3" << int(Qt::Key_PageDown) << ctrl << 2;
    // From the first tab, Ctrl+PgUp wraps to the last.
    QTest::newRow("Ctrl+PgUp on a button of the left column") << 0 << "Button1" << int(Qt::Key_PageUp) << ctrl << 4;
    // Each Alt letter opens its own tab whatever tab or control holds the focus.
    QTest::newRow("Alt+Y: Wypożyczenia") << 0 << "Button1" << int(Qt::Key_Y) << alt << 1;
    QTest::newRow("Alt+Z: Zaległości") << 0 << "Button1" << int(Qt::Key_Z) << alt << 2;
    QTest::newRow("Alt+U: Ustawienia") << 1 << "Edit14" << int(Qt::Key_U) << alt << 3;
    QTest::newRow("Alt+C: Czytelnik") << 3 << "Edit7" << int(Qt::Key_C) << alt << 0;
    QTest::newRow("Alt+K: Katalog") << 0 << "Button1" << int(Qt::Key_K) << alt << 4;
}

void TestMainWindow::tabKeysWorkFromAnywhere()
{
    QFETCH(int, tab);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    WindowFixture f;
    WriteSmallRegister();
    f.open();
    QVERIFY(f.showActive());
    QTabWidget& tabs = f.control<QTabWidget>(QStringLiteral("PageControl1"));
    tabs.setCurrentIndex(tab);
    QWidget& start = f.control<QWidget>(focused);
    start.setFocus();
    QVERIFY(start.hasFocus());

    // The key is sent to the focused widget, so the shortcut must work from inside lists and
    // edits.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // QTEST compares the current tab with the row's shown column.
    QTEST(tabs.currentIndex(), "shown");
}

void TestMainWindow::dialogsOpenOverTheMainWindow_data()
{
    QTest::addColumn<QString>("opener"); // an action of the menu or a button

    // The opener is tried first as a menu action and otherwise as a push button.
    QTest::newRow("a listing in the text viewer") << "Wywietlwszystkichczytelnikw1";
    QTest::newRow("the contact dialog") << "Button27";
    QTest::newRow("the About box") << "Informacja1";
}

void TestMainWindow::dialogsOpenOverTheMainWindow()
{
    QFETCH(QString, opener);
    WindowFixture f;
    WriteSmallRegister();
    MainWindow& form = f.open();
    QVERIFY(f.showActive());
    // Away from the middle of the screen, where a dialog of its own would stand too.
    form.move(10, 10);
    QPoint dialogCentre;
    // The scripted services run this action on the next modal dialog: it shows the dialog, records
    // the centre of its frame once it is exposed, and closes it.
    f.Services.ModalActions.enqueue([&dialogCentre](QDialog& dialog) {
        dialog.show();
        if (QTest::qWaitForWindowExposed(&dialog))
            dialogCentre = dialog.frameGeometry().center();
        dialog.close();
    });

    if (auto* item = form.findChild<QAction*>(opener))
        item->trigger();
    else
        f.control<QPushButton>(opener).click();

    const QPoint formCentre = form.frameGeometry().center();
    // Centres within 40 pixels, counted as |dx| + |dy|, count as opened over the window.
    QVERIFY2((dialogCentre - formCentre).manhattanLength() < 40,
        qPrintable(QStringLiteral("the dialog's centre is at %1,%2, the window's at %3,%4")
                       .arg(dialogCentre.x()).arg(dialogCentre.y()).arg(formCentre.x()).arg(formCentre.y())));
}

void TestMainWindow::enterPressesAFocusedButton_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");

    // Columns: the tab, the button, and Enter (the keypad key) or Return; both keys must press a
    // focused button.
    QTest::newRow("Dodaj, one of the Enter key's controls") << 1 << "Button19" << int(Qt::Key_Enter);
    QTest::newRow("Nowy czytelnik") << 0 << "Button4" << int(Qt::Key_Return);
    QTest::newRow("Wybierz czytelnika in the left column") << 0 << "Button1" << int(Qt::Key_Return);
    QTest::newRow("Sprawdź zaległości") << 2 << "Button26" << int(Qt::Key_Enter);
    QTest::newRow("Zapisz ustawienia") << 3 << "Button7" << int(Qt::Key_Return);
}

void TestMainWindow::enterPressesAFocusedButton()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    QFETCH(int, key);
    WindowFixture f;
    f.open();
    QVERIFY(f.showActive());
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(tab);
    QPushButton& pressable = f.control<QPushButton>(button);
    QSignalSpy pressed(&pressable, &QPushButton::clicked);
    pressable.setFocus();
    QVERIFY(pressable.hasFocus());

    QTest::keyClick(&pressable, Qt::Key(key));

    // Exactly one click, so the key is not handled twice.
    QCOMPARE(pressed.count(), 1);
}

void TestMainWindow::saveShortcutWinsWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("control");

    // Ctrl+Z is the save shortcut, which collides with undo in edits; each row puts the focus in a
    // different kind of control.
    QTest::newRow("an edit with typed text") << "Edit1";
    QTest::newRow("the edit of a drop-down box") << "ComboBox2";
    QTest::newRow("a date picker") << "DateTimePicker4";
    QTest::newRow("the reader list") << "ListBox1";
    QTest::newRow("a push button") << "Button4";
}

void TestMainWindow::saveShortcutWinsWhereverTheFocusIs()
{
    QFETCH(QString, control);
    WindowFixture f;
    WriteSmallRegister();
    f.open();
    QVERIFY(f.showActive());
    // One reader more in memory and marked, so the save must add one record to czyt.dat.
    AddReaderInMemory(f, true);
    const qint64 sizeBefore = QFileInfo(QStringLiteral("czyt.dat")).size();

    QWidget& focused = f.control<QWidget>(control);
    focused.setEnabled(true);
    // DateTimePicker4 is on the second tab; every other control here is on the first.
    f.control<QTabWidget>(QStringLiteral("PageControl1"))
        .setCurrentIndex(control == u"DateTimePicker4" ? 1 : 0);
    focused.setFocus();
    // The widget holding focus may be an inner child, such as the line edit of a combo box, so
    // keys go to that widget.
    QWidget* typing = QApplication::focusWidget();
    QVERIFY(typing);
    // Text typed into an edit would be taken back by the edit's own undo.
    auto* edit = qobject_cast<QLineEdit*>(typing);
    // Text is typed only into edits that are not spin boxes; a date picker's edit is left as it
    // is.
    if (edit && !qobject_cast<QAbstractSpinBox*>(&focused))
        QTest::keyClicks(edit, QStringLiteral("ab"));
    // The text before Ctrl+Z, to prove afterwards that the edit did not undo it.
    const QString typed = edit ? edit->text() : QString();

    QTest::keyClick(typing, Qt::Key_Z, Qt::ControlModifier);

    QVERIFY(!f.form().unsavedMarkUp());
    QVERIFY(!f.S.anyDirty());
    // The file grew by exactly one record, the reader added in memory.
    QCOMPARE(QFileInfo(QStringLiteral("czyt.dat")).size(), sizeBefore + qint64(sizeof(TReaderRecord)));
    QCOMPARE(f.form().panelText(4), QStringLiteral("Zapisano dane."));
    // The edit's text is unchanged, so the shortcut went to save and not to undo.
    if (edit)
        QCOMPARE(edit->text(), typed);
}

void TestMainWindow::aNoteGivesWayToTheNotice()
{
    WindowFixture f;
    MainWindow& form = f.open();
    // The notice is stored before a note replaces it, to check later that it comes back.
    const QString notice = form.panelText(4);

    // Saving the settings puts a note on panel 4 and starts a single-shot NoteTimer.
    f.control<QPushButton>(QStringLiteral("Button7")).click();
    QCOMPARE(form.panelText(4), QStringLiteral("Zapisano ustawienia."));
    QTimer& noteTimer = f.control<QTimer>(QStringLiteral("NoteTimer"));
    QVERIFY(noteTimer.isActive() && noteTimer.isSingleShot());

    // Invoking the timeout signal emits it at once, without waiting for the timer.
    QVERIFY(QMetaObject::invokeMethod(&noteTimer, "timeout"));
    QCOMPARE(form.panelText(4), notice);
    QCOMPARE(notice, QStringLiteral("Welnarok — biblioteka publiczna, aktywny rok 2012"));
}

void TestMainWindow::theNoticeNamesTheWorkingYear()
{
    WindowFixture f;
    // The active flag is on 2009 while the clock is in a later year, so the notice must follow the
    // flag.
    WriteYears({ { 2009, 1 }, { 2012, 0 } });
    WriteYearFile(2009, {}, {});
    MainWindow& form = f.open();

    // Today is in 2012; the desk works in 2009.
    QCOMPARE(form.panelText(4), QStringLiteral("Welnarok — biblioteka publiczna, aktywny rok 2009"));
}

void TestMainWindow::otherKeysPassUnchanged()
{
    WindowFixture f;
    f.open();
    QVERIFY(f.showActive());
    QLineEdit& surname = f.control<QLineEdit>(QStringLiteral("Edit1"));
    surname.setEnabled(true);
    surname.setFocus();

    // Letters reach the edit, and Tab still moves the focus, so the form's key handling lets these
    // keys pass.
    QTest::keyClicks(&surname, QStringLiteral("ab"));
    QTest::keyClick(&surname, Qt::Key_Tab);

    QCOMPARE(surname.text(), QStringLiteral("ab"));
    QVERIFY(!surname.hasFocus());
}

void TestMainWindow::aDateTypedAsShownIsTheDate_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");

    // Each picker with its tab; the pickers on tab 1 are not visible while tab 0 is shown.
    const std::pair<const char*, int> pickers[] = { { "DateTimePicker1", 0 },
        { "DateTimePicker2", 0 }, { "DateTimePicker3", 0 }, { "DateTimePicker4", 1 },
        { "DateTimePicker5", 1 } };
    for (const auto& [picker, tab] : pickers) {
        // Dates are typed with or without dashes and must give the same date.
        QTest::addRow("%s, with dashes", picker)
            << QString::fromLatin1(picker) << tab << "1985-04-23" << QDate(1985, 4, 23);
        QTest::addRow("%s, without dashes", picker)
            << QString::fromLatin1(picker) << tab << "19850423" << QDate(1985, 4, 23);
        QTest::addRow("%s, a later month and day", picker)
            << QString::fromLatin1(picker) << tab << "2026-09-15" << QDate(2026, 9, 15);
        QTest::addRow("%s, the last day of a year", picker)
            << QString::fromLatin1(picker) << tab << "1999-12-31" << QDate(1999, 12, 31);
    }
}

void TestMainWindow::aDateTypedAsShownIsTheDate()
{
    QFETCH(QString, picker);
    QFETCH(int, tab);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    WindowFixture f;
    f.open();
    QVERIFY(f.showActive());
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(tab);
    QDateEdit& edit = f.control<QDateEdit>(picker);
    edit.setEnabled(true);
    // The focus arrives as Enter or Tab brings it, from the control before.
    edit.setFocus(Qt::TabFocusReason);
    QVERIFY(edit.hasFocus());

    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.date(), date);
    // The date is checked again after Tab, so leaving the picker keeps what was typed.
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCOMPARE(edit.date(), date);
}

void TestMainWindow::theDeskOpensAtChoosingAReader()
{
    WindowFixture f;
    // An archiving long due: the reminder bar stands above the tabs, with its button first.
    WriteSettings([](Store& s) {
        // The last archive is far older than the 7-day interval, which brings up the reminder bar.
        s.ArchiveIntervalDays = 7;
        s.LastArchiveDate = ToDateTime(QDate(2011, 1, 1));
    });
    f.open();
    QVERIFY(f.showActive());
    QVERIFY(f.control<QWidget>(QStringLiteral("ArchiveReminderBar")).isVisible());

    // The focus starts on Button1 even though the reminder bar stands before the tabs.
    QCOMPARE(QApplication::focusWidget(), &f.control<QWidget>(QStringLiteral("Button1")));
}

void TestMainWindow::aboutBoxShowsNameAndVersion()
{
    WindowFixture f;
    f.open();
    QStringList seen;
    // The action reads the two labels and the OK button, clicks OK, and notes whether the dialog
    // ended as accepted.
    f.Services.ModalActions.enqueue([&seen](QDialog& about) {
        for (const char* label : { "ProductName", "Version" })
            seen << about.findChild<QLabel*>(QString::fromLatin1(label))->text();
        QPushButton* ok = about.findChild<QPushButton*>(QStringLiteral("OKButton"));
        seen << ok->text() << (ok->isDefault() ? QStringLiteral("default") : QString());
        ok->click();
        seen << (about.result() == QDialog::Accepted ? QStringLiteral("closed") : QString());
    });

    f.control<QAction>(QStringLiteral("Informacja1")).trigger();

    // The services record the title of every modal dialog they run.
    QCOMPARE(f.Services.ModalTitles, QStringList({ QStringLiteral("O programie") }));
    // One list checks the labels, the button text, that OK is the default button and that clicking
    // it accepts the dialog.
    QCOMPARE(seen,
        QStringList({ QStringLiteral("Welnarok"), QStringLiteral("Wersja 1.0.0"),
            QStringLiteral("OK"), QStringLiteral("default"), QStringLiteral("closed") }));
}

void TestMainWindow::storeListModelFollowsItsList()
{
    std::vector<int32_t> numbers = { 5, 6 };
    // The model reads its rows only through the two callbacks, a row count and a text per row.
    // Here both read the vector, so the test can change the data behind the model.
    StoreListModel model([&numbers] { return int(numbers.size()); },
        [&numbers](int row) { return QString::number(numbers[size_t(row)]); }, nullptr);
    // The tester stays alive for the whole test, so it checks every signal the model emits against
    // the data.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The change runs inside appendRow, which emits one rowsInserted.
    model.appendRow([&numbers] { numbers.push_back(7); });
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("7"));

    numbers[0] = 9;
    // The value is changed outside the model, so refreshRow is needed to emit dataChanged.
    model.refreshRow(0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("9"));

    // After the reset the model is empty, and an index past its end gives an invalid QVariant.
    model.reset([&numbers] { numbers.clear(); });
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).data().isValid());
}

void TestMainWindow::readIntegerReportsTextThatIsNoNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("errors");

    // Leading spaces are accepted. Empty text and text with trailing letters produce no value and
    // report one error that quotes the text.
    QTest::newRow("a number") << " -12" << -12 << QStringList();
    QTest::newRow("empty") << "" << 0
                           << QStringList { QStringLiteral("'' nie jest poprawną liczbą całkowitą.") };
    QTest::newRow("trailing letters")
        << "12a" << 0 << QStringList { QStringLiteral("'12a' nie jest poprawną liczbą całkowitą.") };
}

void TestMainWindow::readIntegerReportsTextThatIsNoNumber()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QStringList, errors);
    ScriptedServices services;
    QLineEdit edit(text);

    // Errors go to the given services. The test expects no value when an error is reported and a
    // value when none is.
    const std::optional<int32_t> read = ReadInteger(edit, services, nullptr);

    QCOMPARE(read.has_value(), errors.isEmpty());
    QCOMPARE(read.value_or(0), value);
    QCOMPARE(services.Errors, errors);
}

void TestMainWindow::chosenIndexIgnoresTypedText()
{
    WindowFixture f;
    f.open();
    QComboBox& gender = f.control<QComboBox>(QStringLiteral("ComboBox4"));
    gender.setEnabled(true);

    // Index 1 is chosen from the list.
    gender.setCurrentIndex(1);
    QCOMPARE(ChosenIndex(gender), 1);
    // Text typed into the box's edit that matches no entry gives no choice, even though an index
    // was chosen before.
    gender.lineEdit()->setText(QStringLiteral("inna"));
    QCOMPARE(ChosenIndex(gender), -1);
    // Showing NoChoice empties the text and leaves nothing chosen.
    ShowChoice(gender, NoChoice);
    QCOMPARE(gender.currentText(), QString());
    QCOMPARE(ChosenIndex(gender), -1);
}

// Creates the application object and runs each test slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

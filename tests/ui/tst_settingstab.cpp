/*
 * Tests of the main window's settings tab. Each test writes a known settings file with
 * WriteOldSettings, opens the window through WindowFixture, types into controls found by object
 * name and clicks a button. It then compares the fixture's store f.S, the lines of opc.dat, the
 * timer Timer1 and what the fixture's scripted services collected. WriteOldSettings must run
 * before f.open() so the window starts from those values. OldSettings holds the lines expected in
 * opc.dat at that point, so comparing against it shows the file was not rewritten.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Contains a space; it serves as the archive path in the file, in Edit8 and in the expected values
// of refused or cancelled choices.
const QString OldPath = QStringLiteral("/srv/stare archiwum");

void WriteOldSettings()
{
    // The 20 minutes here are why rows where the interval is not changed expect 20 * 60000 ms on
    // Timer1.
    WriteSettings([](Store& s) {
        s.AutosaveMinutes = 20;
        s.ArchivePath = OldPath;
        s.ArchiveIntervalDays = 7;
        s.LastArchiveDate = ToDateTime(QDate(2012, 2, 20));
        s.AutoCarryOver = false;
        s.FinePerDay = 10000;
        s.LoanPeriodDays = 60;
        s.GusCode = QStringLiteral("000000");
        s.UnitNumber = 0;
    });
}

// The settings in memory, in the order and the texts of the settings file's lines.
QStringList SettingsInMemory(const Store& s)
{
    return { QString::number(s.AutosaveMinutes), s.ArchivePath,
        QString::number(s.ArchiveIntervalDays), DateText(s.LastArchiveDate),
        s.AutoCarryOver ? QStringLiteral("1") : QStringLiteral("0"),
        AmountText(s.FinePerDay, QLatin1Char(',')), QString::number(s.LoanPeriodDays), s.GusCode,
        QString::number(s.UnitNumber) };
}

// Reads opc.dat byte for byte as Latin-1 and splits it on CRLF. A trailing CRLF leaves an empty
// last item, which is dropped: nine lines ending in CRLF give ten items and then nine.
QStringList SettingsFileLines()
{
    QStringList lines = QString::fromLatin1(WorkDir::read(QStringLiteral("opc.dat")))
                            .split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Matches what WriteOldSettings stores, field by field, in the order of SettingsInMemory.
const QStringList OldSettings = { QStringLiteral("20"), OldPath, QStringLiteral("7"),
    QStringLiteral("2012-02-20"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("60"),
    QStringLiteral("000000"), QStringLiteral("0") };

// Looked up by object name on each call; the tests read its interval and whether it runs.
QTimer& Timer1(MainWindow& form)
{
    return *form.findChild<QTimer*>(QStringLiteral("Timer1"));
}

} // namespace

class TestSettingsTab final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changeSetsOnlyTheTimer_data();
    void changeSetsOnlyTheTimer();
    void chooseFolder_data();
    void chooseFolder();
    void saveTakesTheBoxesInOrder_data();
    void saveTakesTheBoxesInOrder();
    void unwritableSettingsFileIsReported();
    void keysGoThroughTheTabInItsOrder_data();
    void keysGoThroughTheTabInItsOrder();
};

// "markUp" says whether the window is marked unsaved before the click; "interval" is in
// milliseconds.
void TestSettingsTab::changeSetsOnlyTheTimer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("markUp");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("error");

    QTest::newRow("5 minutes, autosave pending: counts anew")
        << QStringLiteral("5") << true << 5 * 60000 << true << QString();
    QTest::newRow("5 minutes, nothing pending: stays stopped")
        << QStringLiteral("5") << false << 5 * 60000 << false << QString();
    // Zero leaves the old 20-minute interval in place but stops the timer, even with the unsaved
    // mark set.
    QTest::newRow("0 minutes: never fires")
        << QStringLiteral("0") << true << 20 * 60000 << false << QString();
    // Text that is not a whole number leaves the timer as it was and reports one error.
    QTest::newRow("not a whole number: nothing changes")
        << QStringLiteral("5 min") << true << 20 * 60000 << true
        << QStringLiteral("'5 min' nie jest poprawną liczbą całkowitą.");
}

void TestSettingsTab::changeSetsOnlyTheTimer()
{
    QFETCH(QString, typed);
    QFETCH(bool, markUp);
    QFETCH(int, interval);
    QFETCH(bool, running);
    QFETCH(QString, error);
    WindowFixture f;
    WriteOldSettings();
    MainWindow& form = f.open();
    // invokeMethod returns false if the window has no invokable MarkUnsaved, and the QVERIFY then
    // fails the row.
    if (markUp)
        QVERIFY(QMetaObject::invokeMethod(&form, "MarkUnsaved"));

    f.control<QLineEdit>(QStringLiteral("Edit7")).setText(typed);
    // Button3 applies only Edit7: the store keeps 20 minutes and opc.dat stays as written,
    // whatever the row.
    f.control<QPushButton>(QStringLiteral("Button3")).click();

    QCOMPARE(Timer1(form).interval(), interval);
    QCOMPARE(Timer1(form).isActive(), running);
    // The click neither sets nor clears the unsaved mark.
    QCOMPARE(form.unsavedMarkUp(), markUp);
    QCOMPARE(f.S.AutosaveMinutes, 20);
    QCOMPARE(SettingsFileLines(), OldSettings);
    QCOMPARE(f.Services.Errors, error.isEmpty() ? QStringList() : QStringList { error });
}

void TestSettingsTab::chooseFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");

    // "/d" repeated 100 times gives 200 characters, 50 over the 150 that are kept.
    const QString longPath = QStringLiteral("/d").repeated(100);
    QTest::newRow("a folder chosen")
        << QStringLiteral("/home/ela/Archiwum") << QStringLiteral("/home/ela/Archiwum")
        << QStringLiteral("/home/ela/Archiwum");
    // An empty answer enqueues nothing for the folder prompt.
    QTest::newRow("cancelled: the folder stays") << QString() << OldPath << OldPath;
    QTest::newRow("a path of 200 characters is kept to 150")
        << longPath << longPath << longPath.left(150);
    // The settings file (Windows-1250) could not name it: the next start would archive
    // into another folder.
    QTest::newRow("a folder the settings file cannot name: the folder stays")
        << QStringLiteral("/home/ela/Архив") << OldPath << OldPath;
}

void TestSettingsTab::chooseFolder()
{
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    WindowFixture f;
    WriteOldSettings();
    f.open();
    if (!answer.isEmpty())
        f.Services.FolderAnswers.enqueue(answer);

    f.control<QPushButton>(QStringLiteral("Button14")).click();

    // Each click asks for a folder exactly once, under this title.
    QCOMPARE(f.Services.FolderPrompts, QStringList { QStringLiteral("Wybór katalogu") });
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit8")).text(), shown);
    QCOMPARE(f.S.ArchivePath, kept);
    QCOMPARE(SettingsFileLines(), OldSettings);
    // A refusal is an answer given that is not kept as its first 150 characters. For the Cyrillic
    // row, kept is OldPath, so one failure naming the answer is expected. For the long path, kept
    // equals answer.left(150), so there is no failure. A cancel has no answer and no failure.
    const bool refused = !answer.isEmpty() && kept != answer.left(150);
    QCOMPARE(f.Services.Failures.size(), refused ? 1 : 0);
    if (refused)
        QVERIFY2(f.Services.Failures.first().contains(answer), qPrintable(f.Services.Failures.first()));
}

void TestSettingsTab::saveTakesTheBoxesInOrder_data()
{
    // Typed into Edit7, Edit8, Edit10, Edit15, Edit16, Edit18, Edit19; CheckBox3 is ticked.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("error");

    const QStringList good = { QStringLiteral("5"), QStringLiteral("/srv/nowe"),
        QStringLiteral("30"), QStringLiteral("1,20"), QStringLiteral("14"),
        QStringLiteral("123456"), QStringLiteral("3") };
    const auto with = [&good](int box, const QString& text) {
        QStringList typed = good;
        typed[box] = text;
        return typed;
    };
    const QStringList allNew
        = { QStringLiteral("5"), QStringLiteral("/srv/nowe"), QStringLiteral("30"),
              QStringLiteral("2012-02-20"), QStringLiteral("1"), QStringLiteral("1,2"),
              QStringLiteral("14"), QStringLiteral("123456"), QStringLiteral("3") };
    // The old settings with those of the given file lines taken from the boxes.
    const auto taken = [&allNew](std::initializer_list<int> lines) {
        QStringList settings = OldSettings;
        for (const int line : lines)
            settings[line] = allNew[line];
        return settings;
    };
    const QStringList upToPath = taken({ 0, 1 });
    const QStringList upToInterval = taken({ 0, 1, 2 });
    const QStringList upToFine = taken({ 0, 1, 2, 5 });
    const QStringList upToGusCode = taken({ 0, 1, 2, 5, 6, 7 });

    QTest::newRow("all boxes good") << good << allNew << true << QString();
    QTest::newRow("bad autosave interval: nothing taken")
        << with(0, QStringLiteral("pięć")) << OldSettings << false
        << QStringLiteral("'pięć' nie jest poprawną liczbą całkowitą.");
    QTest::newRow("bad archiving interval: autosave interval and path taken")
        << with(2, QStringLiteral("tydzień")) << upToPath << false
        << QStringLiteral("'tydzień' nie jest poprawną liczbą całkowitą.");
    QTest::newRow("fine with a point under Polish settings: intervals and path taken")
        << with(3, QStringLiteral("1.20")) << upToInterval << false
        << QStringLiteral("'1.20' nie jest poprawną liczbą dziesiętną.");
    QTest::newRow("bad lending period: the fine taken too")
        << with(4, QStringLiteral("14 dni")) << upToFine << false
        << QStringLiteral("'14 dni' nie jest poprawną liczbą całkowitą.");
    QTest::newRow("bad unit number: period and GUS code taken, the tick not")
        << with(6, QStringLiteral("")) << upToGusCode << false
        << QStringLiteral("'' nie jest poprawną liczbą całkowitą.");

    QStringList wrapped = allNew;
    wrapped[2] = QStringLiteral("1");
    wrapped[6] = QStringLiteral("0");
    wrapped[8] = QStringLiteral("4464");
    QStringList wrappedTyped = with(4, QStringLiteral("65536"));
    wrappedTyped[2] = QStringLiteral("65537");
    wrappedTyped[6] = QStringLiteral("70000");
    QTest::newRow("numbers beyond 16 bits kept modulo 65536")
        << wrappedTyped << wrapped << true << QString();

    const QString longPath = QStringLiteral("/d").repeated(100);
    QStringList cut = allNew;
    cut[1] = longPath.left(150);
    // The GUS code keeps its first seven characters, so "123456789" becomes "1234567".
    cut[7] = QStringLiteral("1234567");
    QStringList longTyped = with(1, longPath);
    longTyped[5] = QStringLiteral("123456789");
    QTest::newRow("long path and GUS code cut") << longTyped << cut << true << QString();

    // What the settings file cannot hold: a GUS code is kept as the file holds it (as the
    // reader's texts are), a path that the file could not name stops the save at its box.
    QStringList questionMark = allNew;
    // The arrow has no Windows-1250 form and is stored as "?", both in memory and in the file.
    questionMark[7] = QStringLiteral("12?45");
    QTest::newRow("GUS code outside Windows-1250 kept as the file holds it")
        << with(5, QStringLiteral("12→45")) << questionMark << true << QString();
    // The refusal shows as a failure, not as an error, so the row's error stays empty.
    QTest::newRow("path outside Windows-1250: only the autosave interval taken")
        << with(1, QStringLiteral("/srv/Архив")) << taken({ 0 }) << false << QString();
}

void TestSettingsTab::saveTakesTheBoxesInOrder()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, stored);
    QFETCH(bool, written);
    QFETCH(QString, error);
    WindowFixture f;
    WriteOldSettings();
    MainWindow& form = f.open();
    // Indexed in step with the "typed" lists; only as many boxes as typed entries are filled.
    const char* const boxes[]
        = { "Edit7", "Edit8", "Edit10", "Edit15", "Edit16", "Edit18", "Edit19" };
    for (int i = 0; i < typed.size(); ++i)
        f.control<QLineEdit>(QString::fromLatin1(boxes[i])).setText(typed[i]);
    f.control<QCheckBox>(QStringLiteral("CheckBox3")).setChecked(true);

    f.control<QPushButton>(QStringLiteral("Button7")).click();

    QCOMPARE(SettingsInMemory(f.S), stored);
    // A save that stops early writes nothing, so the file must still hold the old lines.
    QCOMPARE(SettingsFileLines(), written ? stored : OldSettings);
    QCOMPARE(f.Services.Errors, error.isEmpty() ? QStringList() : QStringList { error });
    // The autosave interval is taken first, so the timer follows it even when a later box stops
    // the save. A bad archiving interval gives "5", so 300000 ms; a bad autosave text keeps "20",
    // so 1200000 ms.
    QCOMPARE(Timer1(form).interval(), stored[0].toInt() * 60000);
    // The boxes show what was kept; a path refused is named in the message.
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit18")).text(), written ? stored[7] : typed[5]);
    // Only the row with a Cyrillic path is unwritten with no error.
    const bool pathRefused = !written && error.isEmpty();
    QCOMPARE(f.Services.Failures.size(), pathRefused ? 1 : 0);
    // Failures are also the only messages, so a refusal adds nothing besides its failure.
    QCOMPARE(f.Services.Messages, f.Services.Failures);
    if (pathRefused)
        QVERIFY2(f.Services.Failures.first().contains(typed[1]), qPrintable(f.Services.Failures.first()));
    // A save shows a note that needs no click; a refused one leaves the notice.
    QCOMPARE(form.panelText(4) == QStringLiteral("Zapisano ustawienia."), written);
}

void TestSettingsTab::unwritableSettingsFileIsReported()
{
    WindowFixture f;
    WriteOldSettings();
    f.open();
    // Replacing opc.dat with a folder makes the write fail while the window stays open.
    QVERIFY(QFile::remove(QStringLiteral("opc.dat")));
    QVERIFY(QDir().mkdir(QStringLiteral("opc.dat")));
    f.control<QLineEdit>(QStringLiteral("Edit16")).setText(QStringLiteral("14"));

    f.control<QPushButton>(QStringLiteral("Button7")).click();

    QCOMPARE(
        f.Services.Failures, QStringList { QStringLiteral("Nie można zapisać plików: opc.dat.") });
    // The store takes the new period although the file could not be written.
    QCOMPARE(f.S.LoanPeriodDays, uint16_t(14));
    QVERIFY(f.form().panelText(4) != QStringLiteral("Zapisano ustawienia."));
}

void TestSettingsTab::keysGoThroughTheTabInItsOrder_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("from");
    // The keys enter the year order's group at one of its choices: Tab at the first,
    // Shift+Tab at the last.
    QTest::addColumn<QString>("passedBy");

    // Tab enters the radio group at RadioButton3, so RadioButton4 is never focused; Shift+Tab
    // enters at RadioButton4 and passes RadioButton3.
    QTest::newRow("Tab, from the autosave minutes") << int(Qt::NoModifier) << "Edit7" << "RadioButton4";
    QTest::newRow("Shift+Tab, from the last button")
        << int(Qt::ShiftModifier) << "SaveMostLentCsvButton" << "RadioButton3";
}

void TestSettingsTab::keysGoThroughTheTabInItsOrder()
{
    QFETCH(int, modifiers);
    QFETCH(QString, from);
    QFETCH(QString, passedBy);
    // "Ustaw jako aktywny" waits for a year to be chosen: the keys pass it by.
    QStringList order = { QStringLiteral("Edit7"), QStringLiteral("Button3"), QStringLiteral("Edit8"),
        QStringLiteral("Button14"), QStringLiteral("Edit10"), QStringLiteral("CheckBox3"), QStringLiteral("Edit15"),
        QStringLiteral("Edit16"), QStringLiteral("Edit18"), QStringLiteral("Edit19"), QStringLiteral("Button7"),
        QStringLiteral("ShowYearStatisticsButton"), QStringLiteral("SaveYearStatisticsCsvButton"),
        QStringLiteral("ListBox2"), QStringLiteral("Edit9"), QStringLiteral("Button8"), QStringLiteral("RadioButton3"),
        QStringLiteral("RadioButton4"), QStringLiteral("Button21"), QStringLiteral("Button24"),
        QStringLiteral("LibraryNameEdit"), QStringLiteral("LibraryStreetEdit"), QStringLiteral("LibraryPostalCodeEdit"),
        QStringLiteral("LibraryTownEdit"), QStringLiteral("SaveLibraryAddressButton"), QStringLiteral("LoanLimitEdit"),
        QStringLiteral("RetentionYearsEdit"), QStringLiteral("SaveReaderRulesButton"),
        QStringLiteral("InactiveReadersButton"), QStringLiteral("ShowMostLentButton"),
        QStringLiteral("SaveMostLentCsvButton") };
    // The expected order starts at "from": Edit7 for Tab, and SaveMostLentCsvButton once reversed
    // for Shift+Tab.
    order.removeOne(passedBy);
    if (modifiers == Qt::ShiftModifier)
        std::reverse(order.begin(), order.end());
    WindowFixture f;
    f.open();
    // Keyboard focus moves only in an active window; without it, the loop would visit nothing.
    QVERIFY(f.showActive());
    // Index 3 of PageControl1 is TabSheet3, whose descendants bound the walk below.
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(3);
    QWidget& tab = f.control<QWidget>(QStringLiteral("TabSheet3"));
    f.control<QWidget>(from).setFocus();

    QStringList visited;
    // The walk stops when focus leaves the tab or when it has gathered one more name than
    // expected. A cycle that stays inside the tab thus ends and fails the comparison instead of
    // looping forever.
    while (QApplication::focusWidget() && tab.isAncestorOf(QApplication::focusWidget())
        && visited.size() <= order.size()) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    }

    QCOMPARE(visited, order);
}

// Creates the application object that the widgets and key clicks need, then runs every private
// slot.
QTEST_MAIN(TestSettingsTab)
#include "tst_settingstab.moc"

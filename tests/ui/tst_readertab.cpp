/*
 * Tests the reader tab of the main window by driving its controls the way a person would and then
 * checking the shared state `f.S`, the controls and what the fixture's `Services` recorded
 * (messages, questions, input captions). Most tests build a `WindowFixture`, write a register of
 * three readers listed in the order 3, 1, 2, open the window, and wrap it in a `ReaderTab` helper.
 * That helper clicks rows, chooses box entries, types and presses buttons, and can replay a "road"
 * of named steps. Every test that writes files declares the fixture first, then writes the
 * register, then opens the window, so the window reads the readers at start. Data-driven tests
 * take their rows from a matching `_data` slot.
 */
#include "ui/ControlTexts.h"
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"
#include "ui/viewer/LineTextBox.h"
#include "ui/widgets/ControlChoices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <cstring>

using Numbers = std::vector<int32_t>;

namespace {

// The date the expectations take as today. An active reader's withdrawal picker is expected to
// show it, and ages come out as a difference of years, e.g. 2012 − 1970 = 42 for reader 1 even
// though his birthday in May has not yet come.
const QDate Today(2012, 3, 1);

// KOWALSKI JAN (1), active, with contact details; NOWAKOWSKA JANINA (2), withdrawn on
// 2011-06-15; ŻAK JÓZEF (3), born this year, no gender chosen. Listed 3, 1, 2.
void WriteRegister()
{
    // Records are numbered by their place in the list given to `WriteReaders` below: this one
    // becomes reader 1, the next reader 2 and the last reader 3.
    TReaderRecord kowalski
        = ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"), QDate(1970, 5, 1));
    // This is the PESEL the PESEL tests treat as valid for reader 1, so a correction that leaves
    // it alone asks no question.
    kowalski.Pesel.assign("70050112352");
    kowalski.Gender = 1;
    // Text fields hold Windows-1250 bytes, hence `ToCp1250` for Polish letters; `Text()` turns
    // them back into a QString.
    kowalski.City.assign(ToCp1250(u"KRAKÓW"));
    kowalski.PostalCode.assign("30-001");
    kowalski.Street.assign(ToCp1250(u"DŁUGA 5"));
    kowalski.Phone.assign("123456789");
    // Contact details are set only on this reader, so `addingStoresTheTypedReader` can check that
    // a new entry made after choosing him does not inherit them.
    kowalski.GgNumber = 1234567;
    kowalski.SkypeName.assign("jan.k");
    kowalski.Email.assign("jan@x.pl");

    TReaderRecord nowakowska
        = ReaderRecord(QStringLiteral("NOWAKOWSKA"), QStringLiteral("JANINA"), QDate(1990, 1, 2));
    nowakowska.Gender = 0;
    nowakowska.Withdrawn = 1;
    // The withdrawal date is kept as a date-time number; active readers keep 0.0, which later
    // tests compare against.
    nowakowska.WithdrawDate = ToDateTime(QDate(2011, 6, 15));

    TReaderRecord zak = ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF"), QDate(2012, 7, 7));
    // With `NoChoice` the gender box shows no entry (index -1) and no text when this reader is
    // chosen.
    zak.Gender = NoChoice;

    WriteReaders({ kowalski, nowakowska, zak });
    // With the order 3, 1, 2, list row 0 is reader 3, row 1 is reader 1 and row 2 is reader 2;
    // every `clickRow` below relies on these positions.
    WriteReaderOrder({ 3, 1, 2 });
}

bool SameBytes(const TReaderRecord& a, const TReaderRecord& b)
{
    // Compares the raw bytes of two records, so it holds only when every byte matches, not just
    // the fields the tests look at.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString Text(const auto& field)
{
    // Works for any field type with `bytes()`, decoding it from Windows-1250 so it can be compared
    // with the texts shown in the controls.
    return FromCp1250(field.bytes());
}

// Drives the window as a person does: clicks, choices, typing.
class ReaderTab final {
public:
    // Holds only a reference, so the fixture must outlive the helper; every test declares the
    // fixture first.
    explicit ReaderTab(WindowFixture& fixture) : f(fixture) { }

    // Each accessor looks the control up by object name through the fixture on every call, so the
    // helper keeps no widget pointers between steps.
    QPushButton& button(const char* name) { return f.control<QPushButton>(QLatin1String(name)); }
    QLineEdit& edit(const char* name) { return f.control<QLineEdit>(QLatin1String(name)); }
    QComboBox& box(const char* name) { return f.control<QComboBox>(QLatin1String(name)); }
    QDateEdit& picker(const char* name) { return f.control<QDateEdit>(QLatin1String(name)); }
    QCheckBox& tick(const char* name) { return f.control<QCheckBox>(QLatin1String(name)); }
    QLabel& label(const char* name) { return f.control<QLabel>(QLatin1String(name)); }
    QListView& list() { return f.control<QListView>(QStringLiteral("ListBox1")); }

    // `QAbstractButton::click` does nothing on a disabled button, so pressing one here has no
    // effect, just like a real click on it.
    void press(const char* name) { button(name).click(); }

    // A mouse click on row `row` of the reader list (the window is shown for it).
    void clickRow(int row)
    {
        // The row needs an on-screen rectangle to click at, and that exists only once the window
        // is shown and exposed; it is shown once and later calls reuse it.
        if (!f.form().isVisible()) {
            f.form().show();
            // A failing `QVERIFY` returns only from this helper; the test is already marked
            // failed, but the caller's remaining lines still run.
            QVERIFY(QTest::qWaitForWindowExposed(&f.form()));
        }
        // A row beyond the list gives an invalid index, and the next check catches it before any
        // click is sent.
        const QModelIndex index = list().model()->index(row, 0);
        QVERIFY(index.isValid());
        // Scrolling first keeps the row inside the viewport, so the click at the centre of its
        // rectangle lands on that row and not on another one.
        list().scrollTo(index);
        const QPoint at = list().visualRect(index).center();
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at);
    }

    // Chooses entry `index` of a drop-down box as the mouse does.
    void choose(const char* boxName, int index)
    {
        QComboBox& b = box(boxName);
        // `setCurrentIndex` alone never emits `activated`, which Qt sends only for a user's
        // choice; emitting it by hand runs the handlers that a mouse choice would run.
        b.setCurrentIndex(index);
        Q_EMIT b.activated(index);
    }
    void typeInto(const char* boxName, const QString& text)
    {
        // The keys go to the box's own line edit, so the box must be editable (otherwise
        // `lineEdit()` is null). This is how tests put text into a box that matches none of its
        // entries.
        QTest::keyClicks(box(boxName).lineEdit(), text);
    }

    // One step of a road: "row N", "tick", "untick", or a button's name.
    void step(const QString& what)
    {
        // Steps are matched in this order. "row N" and "field N" read the number after the prefix,
        // and `toInt` gives 0 for anything that is not a number. "search" ticks `CheckBox2`, and
        // any other word is passed to `press` as a button's object name.
        if (what.startsWith(u"row "))
            clickRow(what.sliced(4).toInt());
        else if (what == u"tick")
            tick("CheckBox1").setChecked(true);
        else if (what == u"untick")
            tick("CheckBox1").setChecked(false);
        else if (what == u"search")
            tick("CheckBox2").setChecked(true);
        else if (what.startsWith(u"field "))
            choose("ComboBox3", what.sliced(6).toInt());
        else
            press(qPrintable(what));
    }

private:
    WindowFixture& f;
};

// Every control whose enabled state `controlStates` checks. A control that a row's expected list
// leaves out must be disabled, so a control added here must also be added to each row that expects
// it enabled.
const QStringList TabControls = { QStringLiteral("Edit1"), QStringLiteral("Edit2"),
    QStringLiteral("Edit3"), QStringLiteral("Edit4"), QStringLiteral("Edit5"),
    QStringLiteral("Edit6"), QStringLiteral("Edit20"), QStringLiteral("ComboBox4"),
    QStringLiteral("DateTimePicker1"), QStringLiteral("DateTimePicker2"),
    QStringLiteral("DateTimePicker3"), QStringLiteral("CheckBox1"), QStringLiteral("Button1"),
    QStringLiteral("Button4"), QStringLiteral("Button5"), QStringLiteral("Button6"),
    QStringLiteral("Button27"), QStringLiteral("ComboBox2"), QStringLiteral("CheckBox2"),
    QStringLiteral("ComboBox3"), QStringLiteral("Button2"), QStringLiteral("ListBox1") };

} // namespace

// Each private slot is a Qt Test case. A slot named X_data declares columns and rows, and QTest
// runs X once per row, with QFETCH reading the values by column name.
class TestReaderTab final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlStates_data();
    void controlStates();
    void choosingShowsTheReader_data();
    void choosingShowsTheReader();
    void choosingWithNoRowDoesNothing();
    void addingStoresTheTypedReader_data();
    void addingStoresTheTypedReader();
    void newEntryLeavesNoReaderChosen();
    void newEntryStartsInTheSurname_data();
    void newEntryStartsInTheSurname();
    void firstReaderOfAnEmptyRegister();
    void withdrawAndReactivateThroughCorrection();
    void correctionStoresEveryFieldAndTheLeftColumnFollows();
    void aCorrectionThatChangesNothingRaisesNoMark();
    void storingWithNoReaderChosenLeavesReadersAlone();
    void peselCheckAsksBeforeStoring_data();
    void peselCheckAsksBeforeStoring();
    void correctionStartsFromTheStoredRecord_data();
    void correctionStartsFromTheStoredRecord();
    void showViews_data();
    void showViews();
    void search_data();
    void search();
    void searchRowsAreCutTo150();
    void choosingASearchFieldEmptiesTheEdits();
    void readerAddedToAFilteredListIsItsLastRowAndCanBeChosen();
    void sortWritesTheOrderAtOnce_data();
    void sortWritesTheOrderAtOnce();
    void allReadersListedInTheViewer();
};

void TestReaderTab::controlStates_data()
{
    // The road is replayed step by step through `ReaderTab::step` from a freshly opened window;
    // the enabled list names the controls of `TabControls` that must be enabled at the end.
    QTest::addColumn<QStringList>("road");
    QTest::addColumn<QStringList>("enabled");

    // These four stay enabled in every row below, whatever the road.
    const QStringList lists = { "Button27", "ComboBox2", "CheckBox2", "ListBox1" };
    QTest::newRow("start") << QStringList() << QStringList { "Button1", "Button4" } + lists;
    // Row 1 is reader 1, who is active, so `DateTimePicker3` stays disabled; the withdrawn reader
    // in row 2 enables it.
    QTest::newRow("browsing an active reader")
        << QStringList { "row 1" } << QStringList { "Button1", "Button4", "CheckBox1", "Button6" } + lists;
    QTest::newRow("browsing a withdrawn reader")
        << QStringList { "row 2" }
        << QStringList { "Button1", "Button4", "CheckBox1", "Button6", "DateTimePicker3" } + lists;
    const QStringList newEntry = { "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
        "ComboBox4", "DateTimePicker1", "DateTimePicker2", "CheckBox1", "Button5" };
    // A new entry started after choosing a reader enables the same controls as one started from
    // nothing.
    QTest::newRow("new entry") << QStringList { "row 1", "Button4" } << newEntry + lists;
    // Ticking withdrawn during a new entry enables the withdrawal-date picker too.
    QTest::newRow("new entry, withdrawn ticked")
        << QStringList { "Button4", "tick" } << newEntry + QStringList { "DateTimePicker3" } + lists;
    QTest::newRow("after adding")
        << QStringList { "Button4", "Button5" }
        << QStringList { "Button1", "Button4", "Button6" } + lists;
    // One press of `Button6` starts a correction. `Button4` is off during it, while `Button1` and
    // `Button6` stay on.
    QTest::newRow("correction")
        << QStringList { "row 1", "Button6" }
        << QStringList { "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "ComboBox4", "CheckBox1",
               "DateTimePicker1", "DateTimePicker2", "DateTimePicker3", "Button1", "Button6" }
            + lists;
    // A second press of `Button6` stores the correction and leaves the same controls as after
    // adding.
    QTest::newRow("after storing")
        << QStringList { "row 1", "Button6", "Button6" }
        << QStringList { "Button1", "Button4", "Button6" } + lists;
    // Choosing a row during a new entry keeps the entry's controls and adds `Button6`.
    QTest::newRow("a row chosen during a new entry")
        << QStringList { "Button4", "row 0" } << newEntry + QStringList { "Button6" } + lists;
    // Ticking search enables the field box and `Button2`; with no reader chosen, `CheckBox1` and
    // `Button6` stay off.
    QTest::newRow("search ticked")
        << QStringList { "search" }
        << QStringList { "Button1", "Button4", "ComboBox3", "Button2" } + lists;
}

void TestReaderTab::controlStates()
{
    QFETCH(QStringList, road);
    QFETCH(QStringList, enabled);
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    for (const QString& step : road)
        tab.step(step);

    // Checks each control in both directions and names the control and the expected state in the
    // failure text.
    for (const QString& name : TabControls) {
        const bool expected = enabled.contains(name);
        QVERIFY2(f.control<QWidget>(name).isEnabled() == expected,
            qPrintable(name + (expected ? QStringLiteral(" should be enabled") : QStringLiteral(" should be disabled"))));
    }
}

void TestReaderTab::choosingShowsTheReader_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("reader");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("age");
    QTest::addColumn<int>("gender");
    QTest::addColumn<bool>("withdrawn");
    QTest::addColumn<QDate>("withdrawDate");

    // Label1 shows the surname and the first name on two lines. Ages are differences of years:
    // 2012 − 1970 = 42, 2012 − 1990 = 22, and 2012 − 2012 = 0 for reader 3, born later in the year
    // than Today. A gender of -1 means no entry is chosen.
    QTest::newRow("active reader, by a click")
        << 1 << 1 << QStringLiteral("KOWALSKI\nJAN") << QStringLiteral("42") << 1 << false
        << Today;
    QTest::newRow("withdrawn reader: ticked with the date")
        << 2 << 2 << QStringLiteral("NOWAKOWSKA\nJANINA") << QStringLiteral("22") << 0 << true
        << QDate(2011, 6, 15);
    QTest::newRow("born this year: age 0, no gender")
        << 0 << 3 << QStringLiteral("ŻAK\nJÓZEF") << QStringLiteral("0") << -1 << false
        << Today;
}

void TestReaderTab::choosingShowsTheReader()
{
    QFETCH(int, row);
    QFETCH(int, reader);
    QFETCH(QString, name);
    QFETCH(QString, age);
    QFETCH(int, gender);
    QFETCH(bool, withdrawn);
    QFETCH(QDate, withdrawDate);
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    // A withdrawn reader chosen before must not leave the box ticked.
    tab.clickRow(2);
    // Moving the picker away from Today after choosing the withdrawn reader also checks the date:
    // the next choice must show Today for an active reader and the stored date for the withdrawn
    // one.
    f.control<QDateEdit>(QStringLiteral("DateTimePicker3")).setDate(QDate(2000, 1, 1));

    tab.clickRow(row);

    // `ChosenReader` holds the record number, not the list row: row 0 gives reader 3.
    QCOMPARE(f.S.ChosenReader, reader);
    const TReaderRecord& r = f.S.reader(reader);
    // The current record must equal the stored one byte for byte.
    QVERIFY(SameBytes(f.S.CurrentReader, r));
    QCOMPARE(tab.label("Label1").text(), name);
    QCOMPARE(tab.label("Label16").text(), age);
    QCOMPARE(tab.edit("Edit1").text(), Text(r.Surname));
    QCOMPARE(tab.edit("Edit2").text(), Text(r.FirstName));
    QCOMPARE(tab.edit("Edit3").text(), Text(r.Pesel));
    QCOMPARE(tab.edit("Edit4").text(), Text(r.City));
    QCOMPARE(tab.edit("Edit5").text(), Text(r.PostalCode));
    QCOMPARE(tab.edit("Edit6").text(), Text(r.Street));
    QCOMPARE(ChosenIndex(tab.box("ComboBox4")), gender);
    // With no entry chosen, the box must also show an empty text.
    if (gender < 0)
        QCOMPARE(tab.box("ComboBox4").currentText(), QString());
    QCOMPARE(tab.tick("CheckBox1").isChecked(), withdrawn);
    QCOMPARE(tab.picker("DateTimePicker3").date(), withdrawDate);
    // `DatePart` drops the time of day from the stored date-time values before comparing.
    QCOMPARE(tab.picker("DateTimePicker1").date(), DatePart(r.BirthDate));
    QCOMPARE(tab.picker("DateTimePicker2").date(), DatePart(r.EnrolDate));
}

void TestReaderTab::choosingWithNoRowDoesNothing()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    // `Button1` with no row selected must leave the choice at 0, the left column empty and
    // `Button6` disabled.
    tab.press("Button1");
    QCOMPARE(f.S.ChosenReader, 0);
    QCOMPARE(tab.label("Label1").text(), QString());
    QVERIFY(!tab.button("Button6").isEnabled());
}

void TestReaderTab::addingStoresTheTypedReader_data()
{
    QTest::addColumn<QStringList>("typed"); // Edit1 to Edit6
    QTest::addColumn<int>("gender"); // -1: text typed into the box
    QTest::addColumn<QStringList>("stored"); // surname, first name, PESEL, town, code, street
    QTest::addColumn<int>("storedGender");

    // Surname, first name, town and street are trimmed and upper-cased, Polish letters included.
    // PESEL and postal code are only trimmed, so their lower-case letters stay.
    QTest::newRow("lower case, blanks, Polish letters")
        << QStringList { "  kowalska-żółć ", "\tłucja ", " ab123x ", " łódź", " 9a-1b ", " ul. źródlana 3 " }
        << 1
        << QStringList { "KOWALSKA-ŻÓŁĆ", "ŁUCJA", "ab123x", "ŁÓDŹ", "9a-1b", "UL. ŹRÓDLANA 3" } << 1;
    // The limits are 100, 55, 11, 150, 6 and 50 characters in field order; e.g. "12-3456" keeps
    // its first six characters, "12-345".
    QTest::newRow("texts longer than the fields are cut")
        << QStringList { QString(120, u'n'), QString(60, u'i'), "123456789012345", QString(160, u'm'),
               "12-3456", QString(55, u'u') }
        << 0
        << QStringList { QString(100, u'N'), QString(55, u'I'), "12345678901", QString(150, u'M'),
               "12-345", QString(50, u'U') }
        << 0;
    // Text typed into the gender box matches no entry, so `NoChoice` is stored.
    QTest::newRow("gender typed instead of chosen")
        << QStringList { "nowak", "jan", "", "", "", "" } << -1
        << QStringList { "NOWAK", "JAN", "", "", "", "" } << int { NoChoice };
}

void TestReaderTab::addingStoresTheTypedReader()
{
    QFETCH(QStringList, typed);
    QFETCH(int, gender);
    QFETCH(QStringList, stored);
    QFETCH(int, storedGender);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    ReaderTab tab(f);
    tab.clickRow(1); // KOWALSKI, with contact details of his own
    // With a reader chosen and the list showing only withdrawn readers, the new active reader must
    // still be appended to the shown list and inherit nothing from the chosen one.
    tab.choose("ComboBox2", 2); // the list shows the withdrawn only

    tab.press("Button4");
    const char* edits[] = { "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6" };
    for (int i = 0; i < 6; ++i)
        tab.edit(edits[i]).setText(typed[i]);
    if (gender < 0)
        tab.box("ComboBox4").setEditText(QStringLiteral("nieznana"));
    else
        tab.box("ComboBox4").setCurrentIndex(gender);
    tab.picker("DateTimePicker1").setDate(QDate(1985, 4, 3));
    tab.picker("DateTimePicker2").setDate(QDate(2012, 2, 1));
    // A typed PESEL that is no PESEL is stored as typed once the librarian says so.
    f.Services.ConfirmAnswers.enqueue(true);
    tab.press("Button5");

    // A PESEL that is blank after trimming asks nothing; every other typed PESEL in these rows
    // raises one question, which the queued answer settles.
    QCOMPARE(f.Services.Questions.size(), typed[2].trimmed().isEmpty() ? 0 : 1);
    QCOMPARE(f.S.ReaderCount(), 4);
    // The new reader takes the next number, 4.
    const TReaderRecord& r = f.S.reader(4);
    const QStringList got = { Text(r.Surname), Text(r.FirstName), Text(r.Pesel), Text(r.City),
        Text(r.PostalCode), Text(r.Street) };
    QCOMPARE(got, stored);
    QCOMPARE(int { r.Gender }, storedGender);
    QCOMPARE(DatePart(r.BirthDate), QDate(1985, 4, 3));
    QCOMPARE(DatePart(r.EnrolDate), QDate(2012, 2, 1));
    // `CheckBox1` was not ticked, so the reader is stored active with a withdrawal date of 0.0.
    QCOMPARE(r.Withdrawn, uint8_t { 0 });
    QCOMPARE(r.WithdrawDate, 0.0);
    // No contact details of the reader chosen before; the telephone is twelve spaces.
    QCOMPARE(Text(r.Phone), QString(12, u' '));
    QCOMPARE(r.GgNumber, 0);
    QCOMPARE(Text(r.SkypeName), QString());
    QCOMPARE(Text(r.Email), QString());

    // The new number is appended to the end of the order without re-sorting. The listed readers
    // gain 4 after reader 2, even though the list shows only withdrawn readers and 4 is active.
    QCOMPARE(f.S.ReaderOrder, Numbers({ 3, 1, 2, 4 }));
    QCOMPARE(f.S.ListedReaders, Numbers({ 2, 4 }));
    // A list row is the surname, a space and the first name.
    QCOMPARE(Rows(tab.list()).last(), Text(r.Surname) + u' ' + Text(r.FirstName));
    // Adding sets both dirty flags and the window's unsaved mark; panel 1 shows the new count and
    // panel 5 shows "*".
    QVERIFY(f.S.ReadersDirty);
    QVERIFY(f.S.ReaderOrderDirty);
    QVERIFY(form.unsavedMarkUp());
    QCOMPARE(form.panelText(1), QStringLiteral("4"));
    QCOMPARE(form.panelText(5), QStringLiteral("*"));
    // The new entry took the name of the reader chosen before from the left column, and
    // with it the choice.
    QCOMPARE(f.S.ChosenReader, 0);
    QCOMPARE(tab.label("Label1").text(), QString());
    QCOMPARE(tab.edit("Edit1").text(), QString());
}

void TestReaderTab::newEntryLeavesNoReaderChosen()
{
    WindowFixture f;
    WriteRegister();
    WriteYears({ { 2012, 1 } });
    f.open();
    ReaderTab tab(f);
    tab.clickRow(1); // KOWALSKI
    QCOMPARE(f.S.ChosenReader, 1);

    tab.press("Button4");

    // The left column no longer names him, nor does the list highlight him, so no command
    // acts on him any more.
    QCOMPARE(tab.label("Label1").text(), QString());
    QCOMPARE(f.S.ChosenReader, 0);
    QCOMPARE(tab.list().selectionModel()->selectedRows().size(), 0);
    // With no reader chosen, `Button11` adds no member and shows exactly one message.
    tab.press("Button11");
    QCOMPARE(f.S.MemberCount(), 0);
    QCOMPARE(f.Services.Messages, QStringList({ QStringLiteral("Nie wybrano czytelnika.") }));
}

void TestReaderTab::newEntryStartsInTheSurname_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("Nowy czytelnik clicked") << false;
    QTest::newRow("Alt+N") << true;
}

void TestReaderTab::newEntryStartsInTheSurname()
{
    QFETCH(bool, byKeys);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    // The window is made active so that keyboard focus and the Alt+N shortcut reach it.
    QVERIFY(f.showActive());
    ReaderTab tab(f);

    if (byKeys)
        QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    else
        QTest::mouseClick(&tab.button("Button4"), Qt::LeftButton);
    QTRY_VERIFY(tab.button("Button5").isEnabled()); // a shortcut's press comes a moment later

    // Focus must be in Edit1 after either way of starting, so typed keys land in the surname.
    QCOMPARE(QApplication::focusWidget(), &tab.edit("Edit1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nowak"));
    QCOMPARE(tab.edit("Edit1").text(), QStringLiteral("Nowak"));
    // Starting a new entry leaves the list as it was, with three rows.
    QCOMPARE(tab.list().model()->rowCount(), 3);
}

void TestReaderTab::firstReaderOfAnEmptyRegister()
{
    WindowFixture f;
    // No register is written here, so the window opens with no readers at all.
    MainWindow& form = f.open();
    ReaderTab tab(f);
    tab.press("Button4");
    tab.edit("Edit1").setText(QStringLiteral("Wiśniewska"));
    tab.press("Button5");

    QCOMPARE(f.S.ReaderOrder, Numbers({ 1 }));
    QCOMPARE(f.S.ListedReaders, Numbers({ 1 }));
    // With an empty first name the row still ends in the separating space.
    QCOMPARE(Rows(tab.list()), QStringList({ QStringLiteral("WIŚNIEWSKA ") }));
    QCOMPARE(form.panelText(1), QStringLiteral("1"));
}

void TestReaderTab::withdrawAndReactivateThroughCorrection()
{
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    ReaderTab tab(f);

    tab.clickRow(1); // KOWALSKI
    tab.press("Button6");
    tab.tick("CheckBox1").setChecked(true);
    // The withdrawal date is chosen before storing, and the second press of `Button6` stores the
    // tick and the date together.
    tab.picker("DateTimePicker3").setDate(QDate(2012, 2, 28));
    tab.press("Button6");
    QCOMPARE(f.S.reader(1).Withdrawn, uint8_t { 1 });
    QCOMPARE(DatePart(f.S.reader(1).WithdrawDate), QDate(2012, 2, 28));
    QVERIFY(f.S.ReadersDirty);
    QVERIFY(form.unsavedMarkUp());

    // Chosen again and stored without touching the box: still withdrawn, same date.
    tab.clickRow(1);
    // Choosing the reader again shows the stored tick and date, so storing without touching them
    // keeps both.
    QVERIFY(tab.tick("CheckBox1").isChecked());
    QCOMPARE(tab.picker("DateTimePicker3").date(), QDate(2012, 2, 28));
    tab.press("Button6");
    tab.press("Button6");
    QCOMPARE(f.S.reader(1).Withdrawn, uint8_t { 1 });
    QCOMPARE(DatePart(f.S.reader(1).WithdrawDate), QDate(2012, 2, 28));

    // Unticked the same way: active again.
    tab.clickRow(1);
    tab.press("Button6");
    tab.tick("CheckBox1").setChecked(false);
    // Unticking resets the picker to Today at once, before anything is stored.
    QCOMPARE(tab.picker("DateTimePicker3").date(), Today);
    tab.press("Button6");
    QCOMPARE(f.S.reader(1).Withdrawn, uint8_t { 0 });
    QCOMPARE(f.S.reader(1).WithdrawDate, 0.0);
    // The corrections leave the list's rows and their order as they were.
    QCOMPARE(Rows(tab.list()),
        QStringList({ QStringLiteral("ŻAK JÓZEF"), QStringLiteral("KOWALSKI JAN"),
            QStringLiteral("NOWAKOWSKA JANINA") }));
}

void TestReaderTab::correctionStoresEveryFieldAndTheLeftColumnFollows()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    tab.clickRow(1); // KOWALSKI, a man born 1970-05-01
    // Choosing the active-only view first shows that starting a correction refills the list with
    // every reader.
    tab.choose("ComboBox2", 1);
    tab.press("Button6");
    // Starting a correction brings back the whole list, nothing selected.
    QCOMPARE(f.S.ListedReaders, Numbers({ 3, 1, 2 }));
    QVERIFY(!tab.list().selectionModel()->hasSelection());
    // A mistyped birth date can be corrected too.
    QVERIFY(tab.box("ComboBox4").isEnabled());
    QVERIFY(tab.picker("DateTimePicker1").isEnabled());
    QCOMPARE(tab.picker("DateTimePicker1").date(), QDate(1970, 5, 1));
    // Blanks and lower case are cleaned on storing, the same as when adding.
    tab.edit("Edit1").setText(QStringLiteral(" kowalski-zieliński "));
    tab.edit("Edit4").setText(QStringLiteral("gdańsk"));
    tab.picker("DateTimePicker1").setDate(QDate(1971, 5, 1));
    // The PESEL checks run again: its birth date now disagrees.
    f.Services.ConfirmAnswers << true;
    tab.press("Button6");
    QCOMPARE(f.Services.Questions.size(), 1);

    const TReaderRecord& r = f.S.reader(1);
    QCOMPARE(Text(r.Surname), QStringLiteral("KOWALSKI-ZIELIŃSKI"));
    QCOMPARE(Text(r.City), QStringLiteral("GDAŃSK"));
    // Gender, telephone and the other untouched fields keep their stored values.
    QCOMPARE(r.Gender, uint8_t { 1 });
    QCOMPARE(DatePart(r.BirthDate), QDate(1971, 5, 1));
    QCOMPARE(Text(r.Phone), QStringLiteral("123456789"));
    QCOMPARE(r.GgNumber, 1234567);
    // Row 1 is still reader 1, renamed in place.
    QCOMPARE(Rows(tab.list())[1], QStringLiteral("KOWALSKI-ZIELIŃSKI JAN"));
    // The left column names the reader as stored.
    QCOMPARE(tab.label("Label1").text(), QStringLiteral("KOWALSKI-ZIELIŃSKI\nJAN"));
    QVERIFY(f.form().unsavedMarkUp());
}

void TestReaderTab::aCorrectionThatChangesNothingRaisesNoMark()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    tab.clickRow(1);
    tab.press("Button6");
    // Starting and storing a correction with nothing edited leaves `ReadersDirty` false and raises
    // no unsaved mark: the mark follows a change, not a press.
    tab.press("Button6");

    QVERIFY(!f.S.ReadersDirty);
    QVERIFY(!f.form().unsavedMarkUp());
}

void TestReaderTab::storingWithNoReaderChosenLeavesReadersAlone()
{
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    ReaderTab tab(f);
    // A copy of every record before the presses, for the byte comparisons at the end.
    const std::vector<TReaderRecord> before = f.S.Readers;
    tab.press("Button4");
    tab.edit("Edit1").setText(QStringLiteral("Nowy"));
    tab.press("Button5");
    // Cleared after the add, so the check below shows whether the later presses mark anything.
    f.S.ReadersDirty = false;
    // After adding, no reader is chosen, so each press of `Button6` shows the message instead of
    // starting or storing a correction; two presses give two messages.
    tab.press("Button6"); // no correction starts: there is no record to start from
    tab.edit("Edit1").setText(QStringLiteral("Inny"));
    tab.press("Button6");

    QCOMPARE(f.Services.Messages, QStringList(2, QStringLiteral("Nie wybrano czytelnika.")));
    QCOMPARE(f.S.ReaderCount(), 4);
    for (int n = 1; n <= 3; ++n)
        QVERIFY(SameBytes(f.S.reader(n), before[static_cast<size_t>(n - 1)]));
    QCOMPARE(Text(f.S.reader(4).Surname), QStringLiteral("NOWY"));
    QVERIFY(!f.S.ReadersDirty);
    // `Button4` stays enabled because no correction began.
    QVERIFY(tab.button("Button4").isEnabled());
    QVERIFY(form.unsavedMarkUp()); // from the adding
}

void TestReaderTab::peselCheckAsksBeforeStoring_data()
{
    QTest::addColumn<bool>("correction"); // of KOWALSKI (1970-05-01, a man); else a new man of 1985-04-23
    QTest::addColumn<QString>("pesel");
    QTest::addColumn<QList<bool>>("answers"); // to the questions, in turn
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("stored");

    // Answers are consumed one per press. False goes back and leaves the entry open; true stores
    // despite the question.
    QTest::newRow("new: valid, asks nothing") << false << "85042312357" << QList<bool> {} << 0 << true;
    QTest::newRow("new: empty, asks nothing") << false << "" << QList<bool> {} << 0 << true;
    QTest::newRow("new: wrong digit, back") << false << "85042312358" << QList<bool> { false } << 1
                                            << false;
    QTest::newRow("new: wrong digit, stored anyway")
        << false << "85042312358" << QList<bool> { true } << 1 << true;
    // A short PESEL is pressed twice and asks once per press, giving two questions in all.
    QTest::newRow("new: short, back then stored anyway")
        << false << "8504231235" << QList<bool> { false, true } << 2 << true;
    // Correction rows start from reader 1's stored PESEL, and an untouched valid value asks
    // nothing.
    QTest::newRow("correction: untouched valid PESEL asks nothing")
        << true << "70050112352" << QList<bool> {} << 0 << true;
    QTest::newRow("correction: a woman's digit for a man, back")
        << true << "70050112345" << QList<bool> { false } << 1 << false;
    QTest::newRow("correction: another birth date, stored anyway")
        << true << "71050112359" << QList<bool> { true } << 1 << true;
}

void TestReaderTab::peselCheckAsksBeforeStoring()
{
    QFETCH(bool, correction);
    QFETCH(QString, pesel);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, stored);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    ReaderTab tab(f);
    // Reader 1 as stored before any press, for the byte comparisons below.
    const TReaderRecord kowalski = f.S.reader(1);
    const char* storeButton = correction ? "Button6" : "Button5";
    if (correction) {
        tab.clickRow(1);
        tab.press("Button6");
    } else {
        tab.press("Button4");
        tab.edit("Edit1").setText(QStringLiteral("Wiśniewski"));
        tab.box("ComboBox4").setCurrentIndex(1);
        tab.picker("DateTimePicker1").setDate(QDate(1985, 4, 23));
    }
    tab.edit("Edit3").setText(pesel);

    // Pressed once per answer (going back leaves the entry open to press again).
    for (const bool answer : answers) {
        f.Services.ConfirmAnswers.enqueue(answer);
        tab.press(storeButton);
        // After going back, nothing is stored or marked, the typed PESEL stays in an enabled
        // Edit3, and `Button4` stays off because the entry is still open.
        if (!answer) {
            QVERIFY(!f.S.ReadersDirty);
            QVERIFY(!form.unsavedMarkUp());
            QCOMPARE(tab.edit("Edit3").text(), pesel);
            QVERIFY(tab.edit("Edit3").isEnabled());
            QVERIFY(!tab.button("Button4").isEnabled());
        }
    }
    // Rows that expect no question queue no answer, so the store button is pressed just once.
    if (answers.isEmpty())
        tab.press(storeButton);

    QCOMPARE(f.Services.Questions.size(), questions);
    for (const QString& question : std::as_const(f.Services.Questions))
        QVERIFY(question.startsWith(QStringLiteral("PESEL „%1” budzi wątpliwości:\n").arg(pesel)));
    // A correction never changes the count; a new entry adds reader 4 only when stored.
    QCOMPARE(f.S.ReaderCount(), correction || !stored ? 3 : 4);
    // The mark follows a change: a correction stored as it was changes nothing.
    const bool changed = correction ? std::memcmp(&f.S.reader(1), &kowalski, sizeof kowalski) != 0 : stored;
    QCOMPARE(f.S.ReadersDirty, changed);
    // Stored exactly as typed, whatever was asked; kept as it was when the librarian went back.
    if (stored)
        QCOMPARE(Text(f.S.reader(correction ? 1 : 4).Pesel), pesel);
    else if (correction)
        QVERIFY(std::memcmp(&f.S.reader(1), &kowalski, sizeof kowalski) == 0);
}

void TestReaderTab::correctionStartsFromTheStoredRecord_data()
{
    QTest::addColumn<QStringList>("road");
    QTest::addColumn<int>("reader");
    QTest::addColumn<QString>("surnameShown"); // Edit1 at the end

    // Choose reader 1, then start a correction and store it unchanged.
    const QStringList stored = { "row 1", "Button6", "Button6" };
    QTest::newRow("Popraw after a stored correction shows the record again")
        << stored + QStringList { "Button6" } << 1 << "KOWALSKI";
    QTest::newRow("Popraw twice after a stored correction stores it unchanged")
        << stored + QStringList { "Button6", "Button6" } << 1 << "";
    QTest::newRow("the same for a withdrawn woman")
        << QStringList { "row 2", "Button6", "Button6", "Button6", "Button6" } << 2 << "";
    // "&Nowy czytelnik" took the chosen reader's name away, and the choice with it.
    QTest::newRow("Popraw right after adding another reader corrects no one")
        << QStringList { "row 1", "Button4", "Button5", "Button6" } << 1 << "";
    QTest::newRow("Popraw twice right after adding another reader")
        << QStringList { "row 1", "Button4", "Button5", "Button6", "Button6" } << 1 << "";
    // Choosing a search field ends the correction under way; the next `Button6` starts a new one
    // for the reader who is still chosen.
    QTest::newRow("a search field chosen ends the correction")
        << QStringList { "row 1", "Button6", "search", "field 1", "Button6" } << 1 << "KOWALSKI";
    QTest::newRow("a search field chosen, then Popraw twice")
        << QStringList { "row 2", "Button6", "search", "field 0", "Button6", "Button6" } << 2 << "";
}

void TestReaderTab::correctionStartsFromTheStoredRecord()
{
    QFETCH(QStringList, road);
    QFETCH(int, reader);
    QFETCH(QString, surnameShown);
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    // No road edits anything, so every road must leave this record byte for byte as it was.
    const TReaderRecord before = f.S.reader(reader);

    for (const QString& step : road)
        tab.step(step);

    QVERIFY(SameBytes(f.S.reader(reader), before));
    QCOMPARE(tab.edit("Edit1").text(), surnameShown);
    // Only the roads of reader 1 expect a shown surname, so the town and gender checked here are
    // reader 1's.
    if (!surnameShown.isEmpty()) {
        // A correction under way shows the whole stored record.
        QCOMPARE(tab.edit("Edit4").text(), QStringLiteral("KRAKÓW"));
        QCOMPARE(ChosenIndex(tab.box("ComboBox4")), 1);
        QVERIFY(!tab.button("Button4").isEnabled());
    }
}

void TestReaderTab::showViews_data()
{
    QTest::addColumn<int>("entry"); // -1: text typed into the box
    QTest::addColumn<Numbers>("listed");

    // Entries 0, 1 and 2 list all, active or withdrawn readers, each in register order; typed text
    // matches no view and empties the list.
    QTest::newRow("Wszystkich") << 0 << Numbers { 3, 1, 2 };
    QTest::newRow("Aktywnych") << 1 << Numbers { 3, 1 };
    QTest::newRow("Wypisanych") << 2 << Numbers { 2 };
    QTest::newRow("typed text empties the list") << -1 << Numbers {};
}

void TestReaderTab::showViews()
{
    QFETCH(int, entry);
    QFETCH(Numbers, listed);
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    tab.clickRow(0);
    // Choosing the withdrawn view first makes every row start from a view other than the one it
    // chooses.
    tab.choose("ComboBox2", 2);
    // `SearchMode` is given a nonzero value by hand, and each choice must reset it to 0.
    f.S.SearchMode = 2; // a choice of another tab

    if (entry < 0)
        tab.typeInto("ComboBox2", QStringLiteral("W"));
    else
        tab.choose("ComboBox2", entry);

    QCOMPARE(f.S.ListedReaders, listed);
    QStringList rows;
    for (const int32_t n : listed)
        rows << FromCp1250(f.S.ReaderName(n));
    QCOMPARE(Rows(tab.list()), rows);
    QCOMPARE(f.S.SearchMode, uint8_t { 0 });
    // After the choice the box keeps its three entries but shows none and no text. Reader 3 stays
    // chosen even in views that do not list him, and no message appears.
    QCOMPARE(tab.box("ComboBox2").count(), 3);
    QCOMPARE(ChosenIndex(tab.box("ComboBox2")), -1);
    QCOMPARE(tab.box("ComboBox2").currentText(), QString());
    QCOMPARE(f.S.ChosenReader, 3);
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestReaderTab::search_data()
{
    QTest::addColumn<int>("field"); // entry of the search-field box; -1 none chosen
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<Numbers>("found");

    // A surname search trims the answer and matches a part in any case: " ow " finds readers 1 and
    // 2, whose surnames both contain it.
    QTest::newRow("surname part, lower case, blanks around")
        << 0 << QStringList { " ow " } << QStringList { "Podaj nazwisko" } << Numbers { 1, 2 };
    // "jan" also matches a longer first name that contains it, so two readers are found.
    QTest::newRow("whole first name finds longer ones")
        << 1 << QStringList { "jan" } << QStringList { "Podaj imię" } << Numbers { 1, 2 };
    QTest::newRow("first name with a Polish letter")
        << 1 << QStringList { "józef" } << QStringList { "Podaj imię" } << Numbers { 3 };
    QTest::newRow("surname not found")
        << 0 << QStringList { "Malinowski" } << QStringList { "Podaj nazwisko" } << Numbers {};
    // An empty answer list stands for a cancelled question. A cancelled surname finds nothing,
    // while a cancelled PESEL matches the readers with empty ones, 3 and 2 in list order.
    QTest::newRow("cancelled surname finds nothing")
        << 0 << QStringList() << QStringList { "Podaj nazwisko" } << Numbers {};
    // A PESEL must match exactly, since blanks around it are not trimmed.
    QTest::newRow("PESEL exactly") << 2 << QStringList { "70050112352" }
                                   << QStringList { "Podaj PESEL" } << Numbers { 1 };
    QTest::newRow("PESEL with blanks finds nothing")
        << 2 << QStringList { " 70050112352 " } << QStringList { "Podaj PESEL" } << Numbers {};
    QTest::newRow("cancelled PESEL finds the empty ones")
        << 2 << QStringList() << QStringList { "Podaj PESEL" } << Numbers { 3, 2 };
    // With no field chosen, `Button2` asks nothing, finds nothing and shows the no-results
    // message.
    QTest::newRow("no field chosen: no question")
        << -1 << QStringList { "KOWALSKI" } << QStringList() << Numbers {};
}

void TestReaderTab::search()
{
    QFETCH(int, field);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, captions);
    QFETCH(Numbers, found);
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    // Reader 1 is chosen first, so the checks below show that the search leaves the choice and the
    // current record alone.
    tab.clickRow(1);
    const TReaderRecord chosen = f.S.CurrentReader;
    // Answers are queued for the input questions, and the caption of each question asked is
    // recorded, to be compared below.
    f.Services.InputAnswers.append(answers);

    tab.tick("CheckBox2").setChecked(true);
    if (field >= 0)
        tab.choose("ComboBox3", field);
    tab.press("Button2");

    QCOMPARE(f.Services.InputCaptions, captions);
    QCOMPARE(f.S.ListedReaders, found);
    QStringList rows;
    for (const int32_t n : found)
        rows << FromCp1250(f.S.ReaderName(n));
    QCOMPARE(Rows(tab.list()), rows);
    // An empty result shows exactly one message, and a non-empty result shows none.
    QCOMPARE(f.Services.Messages,
        found.empty() ? QStringList { QStringLiteral("  Brak wyników!!!  ") } : QStringList());
    // After a search the tick clears, the field box and `Button2` are disabled, the box shows no
    // entry but keeps its three, and `SearchMode` returns to 0.
    QVERIFY(!tab.tick("CheckBox2").isChecked());
    QVERIFY(!tab.box("ComboBox3").isEnabled());
    QVERIFY(!tab.button("Button2").isEnabled());
    QCOMPARE(ChosenIndex(tab.box("ComboBox3")), -1);
    QCOMPARE(tab.box("ComboBox3").count(), 3);
    QCOMPARE(f.S.SearchMode, uint8_t { 0 });
    // Choosing a field empties the edits; with none chosen they keep the chosen reader.
    for (const char* edit : { "Edit1", "Edit2", "Edit3" }) {
        QCOMPARE(tab.edit(edit).text().isEmpty(), field >= 0);
        QVERIFY(!tab.edit(edit).isEnabled());
    }
    QCOMPARE(f.S.ChosenReader, 1);
    QVERIFY(SameBytes(f.S.CurrentReader, chosen));

    // A found row chooses the found reader.
    if (!found.empty()) {
        // Clicking the last found row chooses that reader; e.g. in the exact-PESEL row, row 0
        // chooses reader 1.
        tab.clickRow(static_cast<int>(found.size()) - 1);
        QCOMPARE(f.S.ChosenReader, found.back());
    }
}

void TestReaderTab::searchRowsAreCutTo150()
{
    WindowFixture f;
    // 100 and 55 are the surname and first-name limits, so the row is 100 + 1 + 55 = 156
    // characters long.
    TReaderRecord longName = ReaderRecord(QString(100, u'Ź'), QString(55, u'Ą'));
    WriteReaders({ longName, ReaderRecord(QStringLiteral("ŹDZIEBŁO"), QStringLiteral("ADAM")) });
    WriteReaderOrder({ 1, 2 });
    f.open();
    ReaderTab tab(f);
    const QString wholeRow = QString(100, u'Ź') + u' ' + QString(55, u'Ą');
    // The normal list shows the whole 156-character row.
    QCOMPARE(Rows(tab.list()).first(), wholeRow);

    f.Services.InputAnswers.enqueue(QStringLiteral("ź"));
    tab.tick("CheckBox2").setChecked(true);
    tab.choose("ComboBox3", 0);
    tab.press("Button2");
    // Found rows are cut to their first 150 characters; the short second row is untouched.
    QCOMPARE(Rows(tab.list()),
        QStringList({ wholeRow.first(150), QStringLiteral("ŹDZIEBŁO ADAM") }));

    // A reader added to the found list gets its whole row; a refill brings whole rows back.
    tab.press("Button4");
    tab.edit("Edit1").setText(QString(100, u'ż'));
    tab.edit("Edit2").setText(QString(55, u'ó'));
    tab.press("Button5");
    // The reader added while found rows are shown gets its whole 156-character row, while the
    // found rows keep their cut.
    QCOMPARE(Rows(tab.list()).last(), QString(100, u'Ż') + u' ' + QString(55, u'Ó'));
    QCOMPARE(Rows(tab.list()).first(), wholeRow.first(150));
    // Choosing a view refills the list, so the first row is whole again.
    tab.choose("ComboBox2", 0);
    QCOMPARE(Rows(tab.list()).first(), wholeRow);
}

void TestReaderTab::choosingASearchFieldEmptiesTheEdits()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    tab.clickRow(2); // withdrawn NOWAKOWSKA
    // A correction of the withdrawn reader 2 is under way when search is ticked.
    tab.press("Button6");
    tab.tick("CheckBox2").setChecked(true);

    tab.choose("ComboBox3", 1);
    // The field entry chosen plus one gives the mode: entry 1 gives 2 and entry 0 gives 1, while
    // typed text gives 0.
    QCOMPARE(f.S.SearchMode, uint8_t { 2 });
    for (const char* edit : { "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6" }) {
        QCOMPARE(tab.edit(edit).text(), QString());
        QVERIFY(!tab.edit(edit).isEnabled());
    }
    // The withdrawn tick and the current record's withdrawn flag are cleared along with the edits.
    QVERIFY(!tab.tick("CheckBox1").isChecked());
    QCOMPARE(f.S.CurrentReader.Withdrawn, uint8_t { 0 });

    tab.choose("ComboBox3", 0);
    QCOMPARE(f.S.SearchMode, uint8_t { 1 });
    // With the surname field chosen, only Edit1 is enabled for the search text.
    QVERIFY(tab.edit("Edit1").isEnabled());
    QVERIFY(!tab.edit("Edit2").isEnabled());

    // Typed text chooses no field, so the mode returns to 0 and Edit1 is disabled again.
    tab.typeInto("ComboBox3", QStringLiteral("x"));
    QCOMPARE(f.S.SearchMode, uint8_t { 0 });
    QVERIFY(!tab.edit("Edit1").isEnabled());
}

void TestReaderTab::readerAddedToAFilteredListIsItsLastRowAndCanBeChosen()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    ReaderTab tab(f);
    // The active-only view lists readers 3 and 1.
    tab.choose("ComboBox2", 1); // Aktywnych: ŻAK, KOWALSKI
    tab.press("Button4");
    tab.edit("Edit1").setText(QStringLiteral("Ąbrams"));
    tab.edit("Edit2").setText(QStringLiteral("ewa"));
    tab.tick("CheckBox1").setChecked(true); // even a withdrawn one
    // The new reader is stored withdrawn, yet is still appended as the last row of the active
    // view.
    tab.press("Button5");

    QCOMPARE(Rows(tab.list()),
        QStringList({ QStringLiteral("ŻAK JÓZEF"), QStringLiteral("KOWALSKI JAN"),
            QStringLiteral("ĄBRAMS EWA") }));
    // Row 2 is the new reader 4, and choosing it shows the stored name and the withdrawn tick.
    tab.clickRow(2);
    QCOMPARE(f.S.ChosenReader, 4);
    QCOMPARE(tab.label("Label1").text(), QStringLiteral("ĄBRAMS\nEWA"));
    QVERIFY(tab.tick("CheckBox1").isChecked());
}

void TestReaderTab::sortWritesTheOrderAtOnce_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("written") << true;
    // This row replaces idx.dat with a directory of the same name, so writing the file fails.
    QTest::newRow("idx.dat cannot be written") << false;
}

void TestReaderTab::sortWritesTheOrderAtOnce()
{
    QFETCH(bool, writable);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    ReaderTab tab(f);
    tab.press("Button4");
    tab.edit("Edit1").setText(QStringLiteral("Łukasik"));
    tab.press("Button5");
    // The withdrawn view is chosen before sorting, so a sort that lists every reader afterwards
    // can be seen.
    tab.choose("ComboBox2", 2);
    // Saved, so that the order names no reader czyt.dat lacks (else it waits for the readers).
    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();
    if (!writable) {
        // The file is removed first, because making a directory under a name that still holds a
        // file fails.
        QVERIFY(QFile::remove(QStringLiteral("idx.dat")));
        QVERIFY(QDir().mkdir(QStringLiteral("idx.dat")));
    }

    f.control<QAction>(QStringLiteral("Czytelnikw1")).trigger();

    // Polish order: Ł after L, Ż last.
    QCOMPARE(f.S.ReaderOrder, Numbers({ 1, 4, 2, 3 }));
    // After sorting, the list shows every reader in the new order, whatever view was chosen.
    QCOMPARE(f.S.ListedReaders, f.S.ReaderOrder);
    QCOMPARE(Rows(tab.list()),
        QStringList({ QStringLiteral("KOWALSKI JAN"), QStringLiteral("ŁUKASIK "),
            QStringLiteral("NOWAKOWSKA JANINA"), QStringLiteral("ŻAK JÓZEF") }));
    // Written at once, the order leaves nothing unsaved; unwritten, it waits for a save.
    QCOMPARE(f.S.ReaderOrderDirty, !writable);
    QCOMPARE(form.unsavedMarkUp(), !writable);
    if (writable) {
        // The expected bytes are five native int32 values: the count 4, then the same four numbers
        // as the sorted order.
        const int32_t expected[] = { 4, 1, 4, 2, 3 };
        QCOMPARE(WorkDir::read(QStringLiteral("idx.dat")),
            QByteArray(reinterpret_cast<const char*>(expected), sizeof expected));
        QCOMPARE(f.Services.Messages, QStringList());
    } else {
        // The failed write shows one message naming the file, and the order stays dirty until a
        // later save.
        QCOMPARE(f.Services.Messages,
            QStringList({ QStringLiteral("Nie można zapisać plików: idx.dat.") }));
    }
}

void TestReaderTab::allReadersListedInTheViewer()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    QString title;
    QString text;
    // The queued action gets the viewer dialog and copies its title and text while the dialog
    // exists.
    f.Services.ModalActions.enqueue([&](QDialog& viewer) {
        title = viewer.windowTitle();
        text = viewer.findChild<LineTextBox*>(QStringLiteral("Memo1"))->toPlainText();
    });

    f.control<QAction>(QStringLiteral("Wywietlwszystkichczytelnikw1")).trigger();

    // In the order of the reader list: the name, the PESEL, the address.
    const auto line = [](const char* name, const char* pesel, const char* address) {
        // Each line is the name padded to 40 characters, the PESEL padded to 12, then the address
        // as street, postal code and town. Empty fields are still padded, so a reader with neither
        // PESEL nor address gives 52 characters.
        return QString::fromUtf8(name).leftJustified(40, u' ') + QString::fromUtf8(pesel).leftJustified(12, u' ')
            + QString::fromUtf8(address);
    };
    QCOMPARE(title, QStringLiteral("Wszyscy czytelnicy"));
    // Lines follow the list order 3, 1, 2, with no empty line after the last one.
    QCOMPARE(text.split(u'\n'),
        QStringList({ line("ŻAK JÓZEF", "", ""), line("KOWALSKI JAN", "70050112352", "DŁUGA 5, 30-001 KRAKÓW"),
            line("NOWAKOWSKA JANINA", "", "") }));
    // The entry above it, without a caption, is no place a click can land.
    QVERIFY(f.control<QAction>(QStringLiteral("N1")).isSeparator());
}

// `QTEST_MAIN` creates the application object and runs every test slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReaderTab)
#include "tst_readertab.moc"

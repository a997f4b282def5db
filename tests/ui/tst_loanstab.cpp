/*
 * Drives the main window's loans tab through its controls. It covers enrolling readers into the
 * active year, choosing members, lending and returning, corrections, contact details, searches,
 * sorting and year listings. WriteRegister writes five readers, their order and a 2012 year file
 * before the window opens. LoansTab then opens the window on that tab and reaches controls by
 * object name. Each test checks the held members, loans and choices, the list rows, the status
 * panels, the unsaved mark, and what ScriptedServices recorded of messages, questions and dialogs.
 */
#include "ui/ControlTexts.h"
#include "ui/FixtureFiles.h"
#include "ui/ListClicks.h"
#include "ui/WindowFixture.h"

#include "store/rights/Anonymisation.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"
#include "ui/viewer/LineTextBox.h"
#include "ui/widgets/ControlChoices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

// Page indexes of PageControl1; the years list lives on page 3.
constexpr int ReaderTabIndex = 0;
constexpr int LoansTabIndex = 1;

// Readers 1 KOWALSKI JAN, 2 NOWAK ŁUCJA, 3 ŻAK JÓZEF, 4 ADAMSKA EWA (born in 2012),
// 5 BIELSKI PIOTR (born in 2013), in alphabetical order; 2012 the active year.
void WriteRegister(const std::vector<TYearMember>& members, const std::vector<TLoanRecord>& loans)
{
    WriteReaders(
        { ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"), QDate(1970, 5, 1)),
            ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"), QDate(1990, 1, 1)),
            ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF"), QDate(2000, 7, 7)),
            ReaderRecord(QStringLiteral("ADAMSKA"), QStringLiteral("EWA"), QDate(2012, 6, 1)),
            ReaderRecord(QStringLiteral("BIELSKI"), QStringLiteral("PIOTR"), QDate(2013, 2, 2)) });
    // Alphabetical order ADAMSKA, BIELSKI, KOWALSKI, NOWAK, ŻAK, so ListBox1 row 3 is reader 2 and
    // row 4 is reader 3.
    WriteReaderOrder({ 4, 5, 1, 2, 3 });
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, members, loans);
}

TLoanRecord Returned(TLoanRecord loan, TDateTime returnDate)
{
    // Any other return date than zero makes the loan count as back, as the later tests expect.
    loan.ReturnDate = returnDate;
    return loan;
}

TDateTime Day(int year, int month, int day)
{
    return ToDateTime(QDate(year, month, day));
}

QString Padded(const QString& name)
{
    // Viewer listings pad each name to 40 characters before the loan.
    return name.leftJustified(40, u' ');
}

// The loans tab of a window opened on the register, shown so that rows can be clicked.
class LoansTab final {
public:
    explicit LoansTab(WindowFixture& fixture)
        : f(fixture)
    {
        f.open();
        // The window must be active for clicks, key presses and focus checks to land, so the run
        // stops if it never is.
        if (!f.showActive())
            qFatal("the main window never became active");
        show(LoansTabIndex);
    }

    template <class T> T& c(const char* name) { return f.control<T>(QString::fromLatin1(name)); }
    QPushButton& button(const char* name) { return c<QPushButton>(name); }
    QLineEdit& edit(const char* name) { return c<QLineEdit>(name); }
    QStringList rows(const char* list) { return Rows(c<QListView>(list)); }

    void show(int tab) { c<QTabWidget>("PageControl1").setCurrentIndex(tab); }

    // The row is scrolled into view before the click at its centre. With twice, a double click
    // follows the single click. A missing row fails the test and leaves this helper early.
    void clickRow(const char* list, int row, bool twice = false)
    {
        QListView& view = c<QListView>(list);
        const QModelIndex index = view.model()->index(row, 0);
        QVERIFY2(index.isValid(), list);
        view.scrollTo(index);
        const QPoint at = view.visualRect(index).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    }

    // Member row `row` chosen with "Wybierz czytelnika".
    void chooseRow(int row)
    {
        clickRow("ListBox3", row);
        button("Button16").click();
    }

    // Sets the reader as if chosen on the reader tab, then presses the enrol button.
    void enrol(int32_t readerNumber)
    {
        f.S.ChosenReader = readerNumber;
        button("Button11").click();
    }

    // Sets the loan date, then the book number, then presses the lend button.
    void lend(const QString& book, QDate date)
    {
        c<QDateEdit>("DateTimePicker4").setDate(date);
        edit("Edit14").setText(book);
        button("Button19").click();
    }

    // The row of ListBox4 clicked, then "Oddaj" on `date`.
    void giveBack(int row, QDate date)
    {
        clickRow("ListBox4", row);
        c<QDateEdit>("DateTimePicker5").setDate(date);
        button("Button20").click();
    }

    // The controls of lending and returning, enabled or not, in one word each.
    QString loanControls()
    {
        // The order is Edit14, DateTimePicker4, DateTimePicker5, Button19, Button20.
        return EnabledStates({ &c<QWidget>("Edit14"), &c<QWidget>("DateTimePicker4"),
            &c<QWidget>("DateTimePicker5"), &c<QWidget>("Button19"), &c<QWidget>("Button20") });
    }

    // What the tab shows of the chosen member: surname, first name, card, workplace,
    // occupation index, age.
    QStringList memberFields()
    {
        // The occupation index is -1 when no entry of ComboBox1 is chosen.
        return { c<QLabel>("Label35").text(), c<QLabel>("Label36").text(), edit("Edit11").text(),
            edit("Edit12").text(), QString::number(ChosenIndex(c<QComboBox>("ComboBox1"))),
            edit("Edit17").text() };
    }

    // A search of the kind of `radio` for `text` with "Wyszukaj".
    void search(const char* radio, const QString& text)
    {
        c<QRadioButton>(radio).click();
        edit("Edit13").setText(text);
        button("Button18").click();
    }

    WindowFixture& f;
};

// What the next text viewer showed: its title and text.
struct ViewerSeen {
    QString title;
    QString text;
};

void WatchViewer(WindowFixture& f, ViewerSeen& seen)
{
    // Queued for the next modal dialog, so it must be set before the click that opens the viewer.
    // seen must outlive that click.
    f.Services.ModalActions.enqueue([&seen](QDialog& viewer) {
        seen.title = viewer.windowTitle();
        seen.text = viewer.findChild<LineTextBox*>(QStringLiteral("Memo1"))->toPlainText();
    });
}

// Lending: the book field, loan date and lend button on, the return date and give-back button off.
// ReturnState is the exact reverse.
const QString LendingState = QStringLiteral("on on off on off");
const QString ReturnState = QStringLiteral("off off on off on");

} // namespace

class TestLoansTab final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roadOfALoan();
    void enrollingTheSameReaderTwiceChangesNothing();
    void enrolmentLeavesNoLoanOfTheMemberBefore();
    void cardNumbersFollowTheOrderOfEnrolment();
    void newCardNumberIsNoneAlreadyHeld_data();
    void newCardNumberIsNoneAlreadyHeld();
    void ageIsTheYearDifferenceInOneByte_data();
    void ageIsTheYearDifferenceInOneByte();
    void occupationAndWorkplaceCarryToTheNextEnrolment();
    void occupationCodesTellWhatTheyMean();
    void enterOnAMemberRowChoosesIt();
    void newMemberStaysLastUntilTheMembersAreSorted();
    void correction_data();
    void correction();
    void occupationBoxKeepsShowingTheChosenMember_data();
    void occupationBoxKeepsShowingTheChosenMember();
    void nothingChosen_data();
    void nothingChosen();
    void noLoanForAMemberDroppedByAReload();
    void memberLoanLists_data();
    void memberLoanLists();
    void lendingWhileNotReturnedIsShownAppendsTheRow();
    void returnFollowsTheClickedLoanNotTheRow();
    void highlightedRowIsChosen_data();
    void highlightedRowIsChosen();
    void lendingStopsOnABookNumberThatIsNoNumber_data();
    void lendingStopsOnABookNumberThatIsNoNumber();
    void writingTheYearFileNowLowersTheMarkWhenAllIsWritten();
    void memberContactStoresIntoItsReader_data();
    void memberContactStoresIntoItsReader();
    void anotherMemberPutsTheLoanDateBackToToday_data();
    void anotherMemberPutsTheLoanDateBackToToday();
    void enrollingAWithdrawnReaderAsksFirst_data();
    void enrollingAWithdrawnReaderAsksFirst();
    void lendingABookStillOutAsksFirst_data();
    void lendingABookStillOutAsksFirst();
    void bookSearch_data();
    void bookSearch();
    void cardSearch_data();
    void cardSearch();
    void cardSearchFindsACarriedCardAboveTheMemberCount();
    void searchStopsOnATextThatIsNoNumber();
    void searchKindComesFromTheSharedChoice();
    void surnameSearchListsTheReadersLoans();
    void yearListings_data();
    void yearListings();
    void loanSortKeepsEqualDatesAndFollowsTheSelectedLoan();
};

// Follows one loan from enrolment through lending, autosave, return and explicit save.
void TestLoansTab::roadOfALoan()
{
    WindowFixture f;
    WriteRegister({}, {});
    LoansTab tab(f);
    MainWindow& form = f.form();

    // The reader chosen on the reader tab is the one enrolled.
    tab.show(ReaderTabIndex);
    // Row 3 double-clicked is NOWAK, reader 2.
    tab.clickRow("ListBox1", 3, true);
    QCOMPARE(f.S.ChosenReader, 2);
    tab.show(LoansTabIndex);
    tab.button("Button11").click();
    QCOMPARE(tab.rows("ListBox3"), QStringList({ QStringLiteral("NOWAK ŁUCJA") }));
    // No member chosen before: no occupation given, the box ready for one.
    QCOMPARE(tab.memberFields(),
        QStringList({ QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"), QStringLiteral("1"),
            QString(), QStringLiteral("-1"), QStringLiteral("22") }));
    // 255 is stored for no occupation.
    QCOMPARE(int(f.S.member(1).Occupation), 255);
    QVERIFY(tab.c<QComboBox>("ComboBox1").hasFocus());
    // Panel 2 counts the members, panel 3 the loans.
    QCOMPARE(form.panelText(2), QStringLiteral("1"));
    QVERIFY(form.unsavedMarkUp());

    QVERIFY(!tab.button("Button16").isEnabled());
    tab.chooseRow(0);
    QVERIFY(tab.button("Button16").isEnabled());
    QCOMPARE(f.S.ChosenMemberNumber, 1);

    tab.lend(QStringLiteral("7"), QDate(2012, 3, 5));
    // The book number is right-aligned in 10 characters, then W and the loan date. After return
    // the row shows O and the return date.
    QCOMPARE(tab.rows("ListBox4"), QStringList({ QStringLiteral("         7 W 2012-03-05") }));
    QCOMPARE(tab.edit("Edit14").text(), QString());
    QVERIFY(tab.edit("Edit14").hasFocus()); // the next book is typed at once
    // The loan date is kept for the next book.
    QCOMPARE(tab.c<QDateEdit>("DateTimePicker4").date(), QDate(2012, 3, 5));
    QCOMPARE(form.panelText(3), QStringLiteral("1"));
    QCOMPARE(tab.loanControls(), LendingState);

    // The autosave writes the year file and takes the mark down.
    form.findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(50);
    QTRY_VERIFY(!form.unsavedMarkUp());
    QCOMPARE(form.panelText(5), QString());
    TYearMember member {};
    member.ReaderNumber = 2;
    member.CardNumber = 1;
    member.Occupation = NoChoice;
    member.Age = 22;
    TLoanRecord loan {};
    loan.ReaderNumber = 2;
    loan.LoanDate = Day(2012, 3, 5);
    loan.BookNumber = 7;
    // The written year file must equal the bytes of this exact member and loan.
    QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), Store::YearFileBytes({ member }, { loan }));

    // The book comes back.
    tab.clickRow("ListBox4", 0);
    QCOMPARE(tab.loanControls(), ReturnState);
    QCOMPARE(tab.edit("Edit14").text(), QStringLiteral("7"));
    // The return date offered is 2012-03-01, the program's day, not the loan date.
    QCOMPARE(tab.c<QDateEdit>("DateTimePicker5").date(), QDate(2012, 3, 1));
    tab.c<QDateEdit>("DateTimePicker5").setDate(QDate(2012, 3, 20));
    tab.button("Button20").click();
    QCOMPARE(tab.rows("ListBox4"), QStringList({ QStringLiteral("         7 O 2012-03-20") }));
    QCOMPARE(tab.loanControls(), LendingState);
    QCOMPARE(form.panelText(3), QStringLiteral("1"));
    // The return marks the year unsaved again until "Zapisz1" writes it.
    QVERIFY(form.unsavedMarkUp());

    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();
    loan.ReturnDate = Day(2012, 3, 20);
    QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), Store::YearFileBytes({ member }, { loan }));
}

// Enrolling reader 1, already a member, adds nothing, chooses no one, marks nothing unsaved and
// says nothing.
void TestLoansTab::enrollingTheSameReaderTwiceChangesNothing()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1) }, {});
    LoansTab tab(f);

    tab.enrol(1);

    QCOMPARE(f.S.MemberCount(), 1);
    QCOMPARE(f.S.MemberOrder, std::vector<int32_t>({ 1 }));
    QCOMPARE(tab.rows("ListBox3"), QStringList({ QStringLiteral("KOWALSKI JAN") }));
    QCOMPARE(f.S.ChosenMemberNumber, 0);
    QCOMPARE(tab.edit("Edit11").text(), QString());
    QVERIFY(!f.S.YearDataDirty);
    QVERIFY(!f.form().unsavedMarkUp());
    QCOMPARE(f.form().panelText(2), QStringLiteral("1"));
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestLoansTab::enrolmentLeavesNoLoanOfTheMemberBefore()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1) }, { LoanRecord(1, QDate(2012, 2, 1), 5) });
    LoansTab tab(f);
    tab.chooseRow(0);
    // Member 1's loan is listed and selected, so the controls are in ReturnState before the
    // enrolment.
    tab.button("Button12").click();
    tab.clickRow("ListBox4", 0);
    QCOMPARE(tab.loanControls(), ReturnState);

    tab.enrol(3);

    QCOMPARE(tab.memberFields().first(), QStringLiteral("ŻAK"));
    QCOMPARE(tab.rows("ListBox4"), QStringList());
    QCOMPARE(tab.loanControls(), LendingState);
    // Pressing give-back after the enrolment must not return the loan of the member chosen before.
    tab.button("Button20").click();
    QCOMPARE(f.S.loan(1).ReturnDate, 0.0);
}

void TestLoansTab::cardNumbersFollowTheOrderOfEnrolment()
{
    WindowFixture f;
    WriteRegister({}, {});
    LoansTab tab(f);

    // Cards go 1 to 5 in the order of enrolment, whatever the reader numbers, and the last
    // enrolled is chosen.
    for (int32_t reader : { 3, 1, 5, 2, 4 })
        tab.enrol(reader);

    QList<QPair<int32_t, int32_t>> readerAndCard;
    for (const TYearMember& m : f.S.Members)
        readerAndCard << qMakePair(m.ReaderNumber, m.CardNumber);
    QCOMPARE(readerAndCard,
        (QList<QPair<int32_t, int32_t>>({ { 3, 1 }, { 1, 2 }, { 5, 3 }, { 2, 4 }, { 4, 5 } })));
    QCOMPARE(f.S.ChosenMemberNumber, 5);
    QCOMPARE(tab.edit("Edit11").text(), QStringLiteral("5"));
    QCOMPARE(f.form().panelText(2), QStringLiteral("5"));
}

void TestLoansTab::newCardNumberIsNoneAlreadyHeld_data()
{
    // All three rows agree with the larger of member count + 1 and highest card + 1. For cards 4
    // and 2 that is max(3, 5) = 5; for cards 1 and 1 it is max(3, 2) = 3.
    QTest::addColumn<std::vector<TYearMember>>("members");
    QTest::addColumn<int>("card");

    QTest::newRow("cards 1 and 2: the next is 3")
        << std::vector<TYearMember> { MemberRecord(1, 1), MemberRecord(2, 2) } << 3;
    // A carry-over keeps each member's place in the year before as its card.
    QTest::newRow("carried cards 4 and 2: the next is 5")
        << std::vector<TYearMember> { MemberRecord(1, 4), MemberRecord(2, 2) } << 5;
    QTest::newRow("cards below the count: the count goes on")
        << std::vector<TYearMember> { MemberRecord(1, 1), MemberRecord(2, 1) } << 3;
}

void TestLoansTab::newCardNumberIsNoneAlreadyHeld()
{
    QFETCH(std::vector<TYearMember>, members);
    QFETCH(int, card);
    WindowFixture f;
    WriteRegister(members, {});
    LoansTab tab(f);

    tab.enrol(3);

    QCOMPARE(f.S.member(3).CardNumber, card);
    QCOMPARE(tab.edit("Edit11").text(), QString::number(card));
}

void TestLoansTab::ageIsTheYearDifferenceInOneByte_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<int>("age");

    // The age is the active year minus the birth year, in one byte: 2012 − 1970 = 42. Born in 2012
    // gives 0, and born in 2013 gives −1, stored as 255.
    QTest::newRow("born in 1970") << 1 << 42;
    QTest::newRow("born in the active year") << 4 << 0;
    QTest::newRow("born the year after") << 5 << 255;
}

void TestLoansTab::ageIsTheYearDifferenceInOneByte()
{
    QFETCH(int, reader);
    QFETCH(int, age);
    WindowFixture f;
    WriteRegister({}, {});
    LoansTab tab(f);

    tab.enrol(reader);

    QCOMPARE(int(f.S.member(1).Age), age);
    QCOMPARE(tab.edit("Edit17").text(), QString::number(age));
}

// The chosen member's occupation and workplace are taken over by the next enrolled reader.
void TestLoansTab::occupationAndWorkplaceCarryToTheNextEnrolment()
{
    WindowFixture f;
    TYearMember student = MemberRecord(1, 1);
    student.Occupation = 2;
    student.Workplace.assign(ToCp1250(QStringLiteral("SZKOŁA NR 3")));
    WriteRegister({ student }, {});
    LoansTab tab(f);

    tab.chooseRow(0);
    tab.enrol(2);

    QCOMPARE(int(f.S.member(2).Occupation), 2);
    QCOMPARE(FromCp1250(f.S.member(2).Workplace.bytes()), QStringLiteral("SZKOŁA NR 3"));
    QCOMPARE(tab.memberFields(),
        QStringList({ QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"), QStringLiteral("2"),
            QStringLiteral("SZKOŁA NR 3"), QStringLiteral("2"), QStringLiteral("22") }));
}

void TestLoansTab::occupationCodesTellWhatTheyMean()
{
    WindowFixture f;
    WriteRegister({}, {});
    LoansTab tab(f);
    const QComboBox& box = tab.c<QComboBox>("ComboBox1");

    // The entries stay the codes the return groups; each tells its meaning.
    QCOMPARE(box.count(), 9);
    QCOMPARE(box.itemText(0), QStringLiteral("D"));
    QCOMPARE(box.itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("D – dzieci uczące się"));
    QCOMPARE(box.itemData(8, Qt::ToolTipRole).toString(), QStringLiteral("NZ – niepracujący"));
    QCOMPARE(box.toolTip().split(u'\n').size(), 9);
    QVERIFY(box.toolTip().contains(QStringLiteral("E – emeryci i renciści")));
}

void TestLoansTab::enterOnAMemberRowChoosesIt()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2) }, { LoanRecord(2, QDate(2012, 2, 1), 8) });
    LoansTab tab(f);
    QListView& members = tab.c<QListView>("ListBox3");
    members.setFocus();
    members.setCurrentIndex(members.model()->index(1, 0));

    // Return on the current row chooses it like "Wybierz czytelnika" and lists that member's loan
    // still out.
    QTest::keyClick(&members, Qt::Key_Return);

    QCOMPARE(f.S.ChosenMemberNumber, 2);
    QCOMPARE(tab.memberFields().first(), QStringLiteral("NOWAK"));
    QCOMPARE(tab.rows("ListBox4"), QStringList({ QStringLiteral("         8 W 2012-02-01") }));
}

// Reader 4 is enrolled after NOWAK and ŻAK and stays last in the list until the sorting action.
void TestLoansTab::newMemberStaysLastUntilTheMembersAreSorted()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(2, 1), MemberRecord(3, 2) }, {});
    LoansTab tab(f);

    tab.enrol(4);
    QCOMPARE(tab.rows("ListBox3"),
        QStringList({ QStringLiteral("NOWAK ŁUCJA"), QStringLiteral("ŻAK JÓZEF"),
            QStringLiteral("ADAMSKA EWA") }));
    tab.chooseRow(0);
    tab.chooseRow(2);
    // After choosing row 2, member 3 is reader 4.
    QCOMPARE(f.S.ChosenMemberNumber, 3);
    QCOMPARE(f.S.ChosenMember.ReaderNumber, 4);
    // Flags are cleared so that anyDirty below only sees what the sorting action marks.
    f.S.ClearChangeFlags();

    f.control<QAction>(QStringLiteral("Czytelnikwwaktualnymroku1")).trigger();

    QCOMPARE(tab.rows("ListBox3"),
        QStringList({ QStringLiteral("ADAMSKA EWA"), QStringLiteral("NOWAK ŁUCJA"),
            QStringLiteral("ŻAK JÓZEF") }));
    // Afterwards nothing is selected; the chosen member number is still 3, and sorting marks
    // nothing unsaved.
    QVERIFY(tab.c<QListView>("ListBox3").selectionModel()->selectedRows().isEmpty());
    QCOMPARE(f.S.ChosenMemberNumber, 3);
    QVERIFY(!f.S.anyDirty());
}

void TestLoansTab::correction_data()
{
    QTest::addColumn<QString>("workplace");
    QTest::addColumn<QString>("occupation"); // an entry's text, or typed text
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("occupationIndex");

    // Upper-casing covers the Polish letters in CP1250. "U" is entry 3.
    QTest::newRow("lower case and Polish letters are upper-cased")
        << QStringLiteral("urząd gminy żółć") << QStringLiteral("U")
        << QStringLiteral("URZĄD GMINY ŻÓŁĆ") << 3;
    // The workplace holds 50 bytes, so 10 extra characters are dropped. "NZ" is entry 8.
    QTest::newRow("sixty characters keep their first fifty")
        << QString(50, u'a') + QString(10, u'b') << QStringLiteral("NZ") << QString(50, u'A') << 8;
    // Text matching no entry is stored as occupation 255, and the workplace is still corrected.
    QTest::newRow("typed occupation matches no entry")
        << QStringLiteral("dom") << QStringLiteral("X") << QStringLiteral("DOM") << 255;
}

void TestLoansTab::correction()
{
    QFETCH(QString, workplace);
    QFETCH(QString, occupation);
    QFETCH(QString, stored);
    QFETCH(int, occupationIndex);
    WindowFixture f;
    // Member 2 is the first row: NOWAK before ŻAK.
    TYearMember old = MemberRecord(2, 2);
    // A workplace of 50 'x' first, so any shorter new text must leave no 'x' behind.
    old.Workplace.assign(ToCp1250(QString(50, u'x')));
    WriteRegister({ MemberRecord(3, 1), old }, {});
    LoansTab tab(f);
    tab.chooseRow(0);

    tab.edit("Edit12").setText(workplace);
    QComboBox& box = tab.c<QComboBox>("ComboBox1");
    // A matching entry is chosen by index; any other text is typed into the box's editor.
    const int entry = box.findText(occupation);
    if (entry >= 0)
        box.setCurrentIndex(entry);
    else
        box.setEditText(occupation);
    tab.button("Button17").click();

    const TYearMember& m = f.S.member(2);
    QCOMPARE(FromCp1250(m.Workplace.bytes()), stored);
    // The field's bytes after the text are spaces.
    QCOMPARE(
        QByteArray(m.Workplace.Chars, 50).mid(stored.size()), QByteArray(50 - stored.size(), ' '));
    QCOMPARE(int(m.Occupation), occupationIndex);
    QCOMPARE(m.CardNumber, 2);
    QCOMPARE(m.ReaderNumber, 2);
    QCOMPARE(f.S.member(1).ReaderNumber, 3);
    QVERIFY(f.S.YearDataDirty);
    QVERIFY(f.form().unsavedMarkUp());

    // Choosing another member and back reloads the fields from the stored member; 255 shows as no
    // entry, -1.
    tab.chooseRow(1);
    tab.chooseRow(0);
    QCOMPARE(ChosenIndex(box), occupationIndex == 255 ? -1 : occupationIndex);
    QCOMPARE(tab.edit("Edit12").text(), stored);
}

void TestLoansTab::occupationBoxKeepsShowingTheChosenMember_data()
{
    // "row" clicks ListBox1 row 0. "field" checks CheckBox2 and picks entry 1 of ComboBox3. Any
    // other step is a button name.
    QTest::addColumn<QStringList>("readerTab"); // buttons pressed there, "row" a reader chosen

    QTest::newRow("a reader added") << QStringList { "Button4", "Button5" };
    QTest::newRow("a new entry under way") << QStringList { "Button4" };
    QTest::newRow("a reader corrected") << QStringList { "row", "Button6", "Button6" };
    QTest::newRow("a correction under way") << QStringList { "row", "Button6" };
    QTest::newRow("a search field chosen") << QStringList { "field" };
}

void TestLoansTab::occupationBoxKeepsShowingTheChosenMember()
{
    QFETCH(QStringList, readerTab);
    WindowFixture f;
    TYearMember student = MemberRecord(1, 1);
    student.Occupation = 2; // "S"
    student.Workplace.assign("SZKOLA");
    WriteRegister({ student }, {});
    LoansTab tab(f);
    tab.chooseRow(0);

    tab.show(ReaderTabIndex);
    for (const QString& step : readerTab) {
        if (step == u"row") {
            tab.clickRow("ListBox1", 0);
        } else if (step == u"field") {
            tab.c<QCheckBox>("CheckBox2").setChecked(true);
            QComboBox& field = tab.c<QComboBox>("ComboBox3");
            field.setCurrentIndex(1);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand as a
            // user's pick would.
            Q_EMIT field.activated(1);
        } else {
            tab.button(qPrintable(step)).click();
        }
    }
    tab.show(LoansTabIndex);

    // Whatever was done on the reader tab, the box still shows "S", enabled. A correction stores
    // the member's values unchanged.
    QComboBox& occupation = tab.c<QComboBox>("ComboBox1");
    QCOMPARE(ChosenIndex(occupation), 2);
    QVERIFY(occupation.isEnabled());
    tab.button("Button17").click();
    QCOMPARE(int(f.S.member(1).Occupation), 2);
    QCOMPARE(FromCp1250(f.S.member(1).Workplace.bytes()), QStringLiteral("SZKOLA"));
}

void TestLoansTab::nothingChosen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("messages");

    // Every button refused for lack of a member gives the same message.
    const QStringList noReader = { QStringLiteral("Nie wybrano czytelnika.") };
    QTest::newRow("enrolment with no reader chosen") << "Button11" << noReader;
    QTest::newRow("lending with no member chosen") << "Button19" << noReader;
    QTest::newRow("contact with no member chosen") << "Button28" << noReader;
    // Said as its neighbours say it, not as a conversion error on the empty card number.
    QTest::newRow("correction with no member chosen") << "Button17" << noReader;
    QTest::newRow("choosing with no row selected") << "Button16" << QStringList();
}

void TestLoansTab::nothingChosen()
{
    QFETCH(QString, button);
    QFETCH(QStringList, messages);
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1) }, { LoanRecord(1, QDate(2012, 2, 1), 3) });
    LoansTab tab(f);
    // The year as bytes before the click, to prove nothing changed.
    const QByteArray before = Store::YearFileBytes(f.S.Members, f.S.Loans);
    // Button16 is forced on with no row selected; it must do nothing and say nothing.
    tab.button("Button16").setEnabled(true);
    // A book number is typed, so lending fails only because no member is chosen.
    tab.edit("Edit14").setText(QStringLiteral("5"));

    f.control<QPushButton>(button).click();

    QCOMPARE(f.Services.Messages, messages);
    QCOMPARE(f.Services.ModalTitles, QStringList());
    QCOMPARE(Store::YearFileBytes(f.S.Members, f.S.Loans), before);
    QCOMPARE(f.S.ChosenMemberNumber, 0);
    QCOMPARE(tab.rows("ListBox3"), QStringList({ QStringLiteral("KOWALSKI JAN") }));
    QVERIFY(!f.S.anyDirty());
    QVERIFY(!f.form().unsavedMarkUp());
}

void TestLoansTab::noLoanForAMemberDroppedByAReload()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2) }, {});
    LoansTab tab(f);
    // Member 2 is chosen before the reload drops it.
    tab.chooseRow(1);
    QCOMPARE(f.S.ChosenMember.ReaderNumber, 2);

    // The year on disk lost that member; "&Wczytaj" loads it.
    WriteYearFile(2012, { MemberRecord(1, 1) }, {});
    f.control<QAction>(QStringLiteral("Wczytaj1")).trigger();
    tab.lend(QStringLiteral("9"), QDate(2012, 3, 1));

    QCOMPARE(f.S.LoanCount(), 0);
    QCOMPARE(tab.rows("ListBox4"), QStringList());
    // The loan is refused as if no member were chosen, and the year stays unmarked.
    QCOMPARE(f.Services.Messages, QStringList({ QStringLiteral("Nie wybrano czytelnika.") }));
    QVERIFY(!f.S.YearDataDirty);
}

void TestLoansTab::memberLoanLists_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("rows");
    // Loan numbers counted from 1 in storage order; loan 2 belongs to member 2 and is never
    // listed.
    QTest::addColumn<std::vector<int32_t>>("listed");

    QTest::newRow("Wszystkie wypożyczone: every loan of the member, storage order")
        << "Button12"
        << QStringList({ QStringLiteral("         5 W 2012-02-01"),
               QStringLiteral("         6 O 2012-02-10"), QStringLiteral("         7 W 2012-02-03"),
               QStringLiteral("1234567890 W 2012-02-04") })
        << std::vector<int32_t>({ 1, 3, 4, 5 });
    QTest::newRow("Nie zdane: only a zero return date, order kept")
        << "Button13"
        << QStringList({ QStringLiteral("         5 W 2012-02-01"),
               QStringLiteral("1234567890 W 2012-02-04") })
        << std::vector<int32_t>({ 1, 5 });
}

void TestLoansTab::memberLoanLists()
{
    QFETCH(QString, button);
    WindowFixture f;
    // Loan 4 has a return date before the epoch: shown as lent, yet not "not returned".
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2) },
        { LoanRecord(1, QDate(2012, 2, 1), 5), LoanRecord(2, QDate(2012, 2, 1), 8),
            Returned(LoanRecord(1, QDate(2012, 2, 2), 6), Day(2012, 2, 10)),
            Returned(LoanRecord(1, QDate(2012, 2, 3), 7), -3.0),
            LoanRecord(1, QDate(2012, 2, 4), 1234567890) });
    LoansTab tab(f);
    tab.chooseRow(0);
    // Choosing shows the books still out at once.
    QCOMPARE(tab.rows("ListBox4"),
        QStringList({ QStringLiteral("         5 W 2012-02-01"), QStringLiteral("1234567890 W 2012-02-04") }));

    f.control<QPushButton>(button).click();

    QTEST(tab.rows("ListBox4"), "rows");
    QTEST(f.S.ListedLoans, "listed");
    QCOMPARE(tab.loanControls(), LendingState);
    QVERIFY(!f.S.anyDirty());
}

void TestLoansTab::lendingWhileNotReturnedIsShownAppendsTheRow()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1) },
        { LoanRecord(1, QDate(2012, 2, 1), 5),
            Returned(LoanRecord(1, QDate(2012, 2, 2), 6), Day(2012, 2, 10)) });
    LoansTab tab(f);
    tab.chooseRow(0);
    tab.button("Button13").click();

    // A negative book number is accepted, and the new loan is added at the end of the list shown.
    tab.lend(QStringLiteral("-12"), QDate(2012, 3, 2));

    QCOMPARE(tab.rows("ListBox4"),
        QStringList({ QStringLiteral("         5 W 2012-02-01"),
            QStringLiteral("       -12 W 2012-03-02") }));
    // Clicking the new row loads its book and loan date back into the fields, and the return lands
    // on loan 3.
    tab.clickRow("ListBox4", 1);
    QCOMPARE(tab.edit("Edit14").text(), QStringLiteral("-12"));
    QCOMPARE(tab.c<QDateEdit>("DateTimePicker4").date(), QDate(2012, 3, 2));
    tab.c<QDateEdit>("DateTimePicker5").setDate(QDate(2012, 3, 9));
    tab.button("Button20").click();
    QCOMPARE(f.S.loan(3).ReturnDate, Day(2012, 3, 9));
    QCOMPARE(f.S.loan(3).BookNumber, -12);
    QCOMPARE(f.S.loan(3).LoanDate, Day(2012, 3, 2));
}

// The selected loan, not its row number, decides what "Oddaj" returns.
void TestLoansTab::returnFollowsTheClickedLoanNotTheRow()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1) },
        { Returned(LoanRecord(1, QDate(2012, 2, 1), 5), Day(2012, 2, 5)),
            LoanRecord(1, QDate(2012, 2, 2), 6), LoanRecord(1, QDate(2012, 2, 3), 7) });
    LoansTab tab(f);
    tab.chooseRow(0);
    tab.button("Button13").click();

    // The second row of "Nie zdane" is loan 3; the list changes before "Oddaj".
    tab.clickRow("ListBox4", 1);
    tab.button("Button12").click();
    QCOMPARE(tab.loanControls(), ReturnState);
    tab.c<QDateEdit>("DateTimePicker5").setDate(QDate(2012, 3, 7));
    QSignalSpy rowChanged(tab.c<QListView>("ListBox4").model(), &QAbstractItemModel::dataChanged);
    tab.button("Button20").click();

    // Exactly one row changes, row 2, when loan 3 is returned.
    QCOMPARE(rowChanged.count(), 1);
    QCOMPARE(rowChanged.first().first().value<QModelIndex>().row(), 2);

    QCOMPARE(f.S.loan(3).ReturnDate, Day(2012, 3, 7));
    QCOMPARE(f.S.loan(2).ReturnDate, 0.0);
    QCOMPARE(tab.rows("ListBox4"),
        QStringList(
            { QStringLiteral("         5 O 2012-02-05"), QStringLiteral("         6 W 2012-02-02"),
                QStringLiteral("         7 O 2012-03-07") }));

    // A return shown in "Nie zdane" stays in its place there until the next filling.
    tab.button("Button13").click();
    // Only loan 2 (book 6) is out now. Its row stays in "Nie zdane" showing O until the list is
    // filled again.
    tab.giveBack(0, QDate(2012, 3, 8));
    QCOMPARE(tab.rows("ListBox4"), QStringList({ QStringLiteral("         6 O 2012-03-08") }));
    // A returned loan can be returned again: the new date replaces the old.
    tab.button("Button12").click();
    // Row 0 of "Wszystkie" is loan 1, already returned; the second return overwrites its date.
    tab.giveBack(0, QDate(2012, 3, 9));
    QCOMPARE(f.S.loan(1).ReturnDate, Day(2012, 3, 9));
    QCOMPARE(f.S.loan(1).LoanDate, Day(2012, 2, 1));
    QCOMPARE(f.S.LoanCount(), 3);
    QCOMPARE(f.form().panelText(3), QStringLiteral("3"));
}

void TestLoansTab::highlightedRowIsChosen_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("tab");
    // Used only to tell a highlight moved by a drag alone from one moved after a click.
    QTest::addColumn<bool>("clickFirst"); // row 0 clicked before the highlight moves
    QTest::addColumn<QString>("move");    // a key, or a drag from row 1 to row 2
    QTest::addColumn<int>("row");         // the row highlighted then

    QTest::newRow("loans, Down") << "ListBox4" << LoansTabIndex << true << "Down" << 1;
    QTest::newRow("loans, End") << "ListBox4" << LoansTabIndex << true << "End" << 2;
    QTest::newRow("loans, a drag after a click")
        << "ListBox4" << LoansTabIndex << true << "drag" << 2;
    QTest::newRow("readers, Down") << "ListBox1" << ReaderTabIndex << true << "Down" << 1;
    QTest::newRow("readers, a drag after a click")
        << "ListBox1" << ReaderTabIndex << true << "drag" << 2;
    QTest::newRow("members, Down, then Wybierz czytelnika")
        << "ListBox3" << LoansTabIndex << true << "Down" << 1;
    QTest::newRow("members, a drag alone, then Wybierz czytelnika")
        << "ListBox3" << LoansTabIndex << false << "drag" << 2;
    QTest::newRow("years, a drag alone, then Ustaw jako aktywny")
        << "ListBox2" << 3 << false << "drag" << 2;
}

// A highlight moved by keys or by a drag counts as choosing that row in each list.
void TestLoansTab::highlightedRowIsChosen()
{
    QFETCH(QString, list);
    QFETCH(int, tab);
    QFETCH(bool, clickFirst);
    QFETCH(QString, move);
    QFETCH(int, row);
    WindowFixture f;
    // Kowalski, Nowak and Żak members, Kowalski with three loans; three registered years.
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2), MemberRecord(3, 3) },
        { LoanRecord(1, QDate(2012, 2, 1), 5), LoanRecord(1, QDate(2012, 2, 2), 6),
            LoanRecord(1, QDate(2012, 2, 3), 7) });
    // Three years make a third row in ListBox2; 2012 stays active.
    WriteYears({ { 2010, 0 }, { 2011, 0 }, { 2012, 1 } });
    LoansTab loans(f);
    // The loans list needs a chosen member with all three loans shown, so row r is book 5 + r.
    if (list == u"ListBox4") {
        loans.chooseRow(0);
        loans.button("Button12").click();
    }
    loans.show(tab);
    QListView& view = loans.c<QListView>(qPrintable(list));
    if (clickFirst)
        loans.clickRow(qPrintable(list), 0);

    if (move == u"drag")
        DragOverRows(view, 1, 2);
    else
        QTest::keyClick(&view, move == u"Down" ? Qt::Key_Down : Qt::Key_End);

    QCOMPARE(view.currentIndex().row(), row);
    if (list == u"ListBox4") {
        QCOMPARE(loans.edit("Edit14").text(), QString::number(5 + row));
        loans.button("Button20").click();
        // Only loan row + 1 got a return date.
        for (int l = 1; l <= 3; ++l)
            QCOMPARE(f.S.loan(l).ReturnDate != 0.0, l == row + 1);
    } else if (list == u"ListBox1") {
        // The reader chosen follows the listed reader order.
        QCOMPARE(f.S.ChosenReader, f.S.ListedReaders[size_t(row)]);
        QCOMPARE(loans.c<QLabel>("Label1").text(),
            FromCp1250(f.S.reader(f.S.ChosenReader).Surname.bytes()) + u'\n'
                + FromCp1250(f.S.reader(f.S.ChosenReader).FirstName.bytes()));
    } else if (list == u"ListBox3") {
        // The highlight alone enables "Wybierz czytelnika", even without a click.
        QVERIFY(loans.button("Button16").isEnabled());
        loans.button("Button16").click();
        QCOMPARE(f.S.ChosenMemberNumber, f.S.MemberOrder[size_t(row)]);
    } else {
        QVERIFY(loans.button("Button15").isEnabled());
        loans.button("Button15").click();
        // Button15 makes the highlighted year active.
        QCOMPARE(int(f.S.ActiveYear), int(f.S.Years[size_t(row)].Year));
    }
}

void TestLoansTab::lendingStopsOnABookNumberThatIsNoNumber_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("letters in it") << "12a";
    QTest::newRow("nothing typed") << "";
    QTest::newRow("a fraction") << "10,5";
}

void TestLoansTab::lendingStopsOnABookNumberThatIsNoNumber()
{
    QFETCH(QString, typed);
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1) }, { LoanRecord(1, QDate(2012, 2, 1), 5) });
    LoansTab tab(f);
    tab.chooseRow(0);
    tab.button("Button12").click();
    // Focus starts on the lend button, to show that the refusal moves it back to Edit14.
    tab.button("Button19").setFocus();

    tab.lend(typed, QDate(2012, 3, 2));

    // What is wanted, said, and the focus back in the field to type it.
    QCOMPARE(f.Services.Errors, QStringList({ QStringLiteral("Numer książki to liczba całkowita, np. 1024.") }));
    QVERIFY(tab.edit("Edit14").hasFocus());
    QCOMPARE(f.S.LoanCount(), 1);
    QCOMPARE(tab.rows("ListBox4"), QStringList({ QStringLiteral("         5 W 2012-02-01") }));
    // No loan is added, the row list is unchanged, and the typed text stays for correction.
    QCOMPARE(tab.edit("Edit14").text(), typed);
    QCOMPARE(f.form().panelText(3), QStringLiteral("1"));
    QVERIFY(!f.S.anyDirty());
    QVERIFY(!f.form().unsavedMarkUp());
}

void TestLoansTab::writingTheYearFileNowLowersTheMarkWhenAllIsWritten()
{
    WindowFixture f;
    WriteRegister({}, {});
    LoansTab tab(f);
    tab.enrol(1);

    // Button9 writes the year file with the member just enrolled.
    tab.button("Button9").click();

    QCOMPARE(
        WorkDir::read(QStringLiteral("2012.dat")), Store::YearFileBytes(f.S.Members, f.S.Loans));
    QCOMPARE(f.S.MemberCount(), 1);
    QVERIFY(!f.S.YearDataDirty);
    QVERIFY(!f.form().unsavedMarkUp());
    QCOMPARE(f.form().panelText(5), QString());

    // With another change not yet written (the registry: this button writes the year and
    // the readers it names), the mark stays.
    tab.enrol(2);
    // Marks another part unsaved; Button9 clears only the year's flag, so "*" stays.
    f.S.YearsDirty = true;
    tab.button("Button9").click();
    QVERIFY(!f.S.YearDataDirty);
    QVERIFY(f.form().unsavedMarkUp());
    QCOMPARE(f.form().panelText(5), QStringLiteral("*"));
}

void TestLoansTab::memberContactStoresIntoItsReader_data()
{
    QTest::addColumn<bool>("memberChosenOnReaderTab");
    // Empty means the GG field is left as the dialog opened it.
    QTest::addColumn<QString>("gg");        // typed into GG; empty: left as shown
    QTest::addColumn<bool>("zapisz");
    QTest::addColumn<QString>("ggShown");   // what the dialog opens with
    QTest::addColumn<QString>("phoneAfter"); // the member's reader afterwards
    QTest::addColumn<int>("ggAfter");
    QTest::addColumn<bool>("stored");

    // The member is NOWAK (reader 2), with a stored telephone of 601100200.
    QTest::newRow("another reader chosen on Czytelnik: the record takes what is stored")
        << false << QString() << true << "0" << "123456789" << 0 << true;
    QTest::newRow("the member's reader chosen on Czytelnik: its details there shown and stored")
        << true << QString() << true << "4242" << "123456789" << 4242 << true;
    QTest::newRow("closed without Zapisz: nothing stored")
        << false << QString() << false << "0" << "601100200" << 0 << false;
    // The telephone is stored before "x" stops the save, so the GG stays 0.
    QTest::newRow("a GG that is no number stops Zapisz after the telephone")
        << false << "x" << true << "0" << "123456789" << 0 << true;
}

void TestLoansTab::memberContactStoresIntoItsReader()
{
    QFETCH(bool, memberChosenOnReaderTab);
    QFETCH(QString, gg);
    QFETCH(bool, zapisz);
    QFETCH(QString, ggShown);
    QFETCH(QString, phoneAfter);
    QFETCH(int, ggAfter);
    QFETCH(bool, stored);
    WindowFixture f;
    WriteRegister({ MemberRecord(2, 1) }, {});
    LoansTab tab(f);
    f.S.reader(2).Phone.assign(QByteArrayLiteral("601100200"));
    tab.chooseRow(0);
    // On "Czytelnik": Nowak (row 3) or Żak (row 4) chosen, a GG number stored there for
    // the reader and not yet corrected into the register.
    tab.show(ReaderTabIndex);
    // Row 3 is NOWAK and row 4 is ŻAK.
    tab.clickRow("ListBox1", memberChosenOnReaderTab ? 3 : 4);
    const int32_t chosen = f.S.ChosenReader;
    // Sets GG 4242 in the reader tab's contact dialog and confirms it for the reader chosen there.
    f.Services.ModalActions.enqueue([](QDialog& contact) {
        contact.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("4242"));
        contact.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    tab.button("Button27").click();
    // A copy of ŻAK's record, compared byte by byte at the end to show the member's save did not
    // touch it.
    const TReaderRecord zak = f.S.reader(3);
    tab.show(LoansTabIndex);
    QStringList shown;
    f.Services.ModalActions.enqueue([&](QDialog& contact) {
        QLineEdit* phone = contact.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QLineEdit* ggBox = contact.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        shown << phone->text() << ggBox->text();
        phone->setText(QStringLiteral("123456789"));
        if (!gg.isEmpty())
            ggBox->setText(gg);
        if (zapisz)
            contact.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });

    tab.button("Button28").click();

    // The member's dialog opens with the stored telephone. The GG is 4242 only when the reader tab
    // has the member's reader chosen.
    QCOMPARE(shown, QStringList({ QStringLiteral("601100200"), ggShown }));
    QCOMPARE(FromCp1250(f.S.reader(2).Phone.bytes()), phoneAfter);
    QCOMPARE(f.S.reader(2).GgNumber, ggAfter);
    QCOMPARE(f.S.ReadersDirty, stored);
    QCOMPARE(f.form().unsavedMarkUp(), stored);
    QVERIFY(std::memcmp(&f.S.reader(3), &zak, sizeof zak) == 0);
    // The reader tab works on what the register now holds for its chosen reader, or on its
    // own details for another reader.
    QCOMPARE(f.S.ChosenReader, chosen);
    if (memberChosenOnReaderTab) {
        QCOMPARE(FromCp1250(f.S.CurrentReader.Phone.bytes()), phoneAfter);
        QCOMPARE(f.S.CurrentReader.GgNumber, ggAfter);
    } else {
        QCOMPARE(f.S.CurrentReader.GgNumber, 4242);
        QCOMPARE(FromCp1250(f.S.CurrentReader.Surname.bytes()), QStringLiteral("ŻAK"));
    }
}

void TestLoansTab::anotherMemberPutsTheLoanDateBackToToday_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QDate>("loanDate");

    const QDate backDated(2012, 2, 20);
    const QDate today(2012, 3, 1);
    // A lend on 2012-02-20 leaves that date in the field. Any other member chosen, by any route,
    // resets it to 2012-03-01.
    QTest::newRow("the same member chosen again: the date stays") << "row 0" << backDated;
    QTest::newRow("another member with Wybierz czytelnika") << "row 1" << today;
    QTest::newRow("another member double-clicked") << "double-click" << today;
    QTest::newRow("another member found by card") << "card" << today;
    QTest::newRow("another reader enrolled") << "enrol" << today;
}

void TestLoansTab::anotherMemberPutsTheLoanDateBackToToday()
{
    QFETCH(QString, how);
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2) }, {});
    LoansTab tab(f);
    tab.chooseRow(0);
    tab.lend(QStringLiteral("777"), QDate(2012, 2, 20));
    QCOMPARE(tab.c<QDateEdit>("DateTimePicker4").date(), QDate(2012, 2, 20));

    if (how == u"row 0")
        tab.chooseRow(0);
    else if (how == u"row 1")
        tab.chooseRow(1);
    else if (how == u"double-click")
        tab.clickRow("ListBox3", 1, true);
    else if (how == u"card")
        tab.search("RadioButton5", QStringLiteral("2"));
    else
        tab.enrol(3);

    QTEST(tab.c<QDateEdit>("DateTimePicker4").date(), "loanDate");
}

void TestLoansTab::lendingABookStillOutAsksFirst_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question"); // a part of it; empty: nothing asked
    // Each loan as book:reader:out|back, in storage order; the loans before are book 5 with reader
    // 1 and book 7 with reader 2.
    QTest::addColumn<QString>("loans"); // every loan: book, reader, returned today or out
    QTest::addColumn<QString>("said"); // the desk's line after it

    const QString before = QStringLiteral("5:1:out 7:2:out");
    const QString elsewhere = QStringLiteral("Książka 7 jest wypożyczona: NOWAK ŁUCJA (karta 2), od 2012-02-03");
    QTest::newRow("a book on the shelf: lent, nothing asked")
        << "12" << false << QString() << before + QStringLiteral(" 12:1:out")
        << QStringLiteral("Wypożyczono książkę 12: KOWALSKI JAN (karta 1).");
    QTest::newRow("another reader's book, Nie: nothing lent")
        << "7" << false << elsewhere << before << QString();
    // Tak returns the old loan with today's date, then adds a new loan at the end.
    QTest::newRow("another reader's book found on the shelf, Tak: returned today, then lent")
        << "7" << true << elsewhere << QStringLiteral("5:1:out 7:2:back 7:1:out")
        << QStringLiteral("Zwrócono książkę 7 (NOWAK ŁUCJA (karta 2)) i wypożyczono ją: KOWALSKI JAN (karta 1).");
    QTest::newRow("the member's own book, Tak: returned today, then lent again")
        << "5" << true << QStringLiteral("Książka 5 jest wypożyczona: KOWALSKI JAN (karta 1), od 2012-02-01")
        << QStringLiteral("5:1:back 7:2:out 5:1:out")
        << QStringLiteral("Zwrócono książkę 5 (KOWALSKI JAN (karta 1)) i wypożyczono ją: KOWALSKI JAN (karta 1).");
}

void TestLoansTab::lendingABookStillOutAsksFirst()
{
    QFETCH(QString, book);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, loans);
    QFETCH(QString, said);
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2) },
        { LoanRecord(1, QDate(2012, 2, 1), 5), LoanRecord(2, QDate(2012, 2, 3), 7) });
    LoansTab tab(f);
    tab.chooseRow(0);
    f.Services.YesNoAnswers << yes;

    tab.lend(book, QDate(2012, 3, 1));

    QCOMPARE(f.Services.Questions.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QVERIFY2(f.Services.Questions.first().contains(question), qPrintable(f.Services.Questions.first()));
    QStringList shown;
    QSet<int32_t> out;
    // Any return must be dated today, 2012-03-01, and no book may be out twice.
    for (const TLoanRecord& loan : f.S.Loans) {
        if (loan.ReturnDate != 0)
            QCOMPARE(loan.ReturnDate, Day(2012, 3, 1));
        else if (out.contains(loan.BookNumber))
            QFAIL("a book is out twice");
        else
            out.insert(loan.BookNumber);
        shown << QStringLiteral("%1:%2:%3").arg(loan.BookNumber).arg(loan.ReaderNumber).arg(
            loan.ReturnDate == 0 ? QStringLiteral("out") : QStringLiteral("back"));
    }
    QCOMPARE(shown.join(QLatin1Char(' ')), loans);
    const QLabel& line = tab.c<QLabel>("ScanFeedbackLabel");
    QCOMPARE(line.text(), said);
    // The mark goes up exactly when the loans changed.
    QCOMPARE(f.form().unsavedMarkUp(), loans != QStringLiteral("5:1:out 7:2:out"));
}

void TestLoansTab::enrollingAWithdrawnReaderAsksFirst_data()
{
    QTest::addColumn<bool>("withdrawn");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("members");
    QTest::addColumn<bool>("anonymised");

    QTest::newRow("an active reader: enrolled, nothing asked") << false << false << 1 << false;
    QTest::newRow("a withdrawn reader, Tak: enrolled") << true << true << 1 << false;
    QTest::newRow("a withdrawn reader, Nie: nothing changes") << true << false << 0 << false;
    QTest::newRow("an anonymised reader: refused, nothing asked") << true << true << 0 << true;
}

void TestLoansTab::enrollingAWithdrawnReaderAsksFirst()
{
    QFETCH(bool, withdrawn);
    QFETCH(bool, yes);
    QFETCH(int, members);
    QFETCH(bool, anonymised);
    WindowFixture f;
    WriteRegister({}, {});
    LoansTab tab(f);
    // Set after the window opened, on the register the window holds.
    f.S.reader(3).Withdrawn = withdrawn ? 1 : 0;
    if (anonymised)
        BlankPersonalData(f.S.reader(3), Day(2012, 3, 1));
    f.Services.YesNoAnswers << yes;

    tab.enrol(3);

    // An anonymised reader is refused with a message and not asked about; withdrawn and not
    // anonymised, it is asked.
    QCOMPARE(f.Services.Messages,
        anonymised ? QStringList { QStringLiteral("Dane czytelnika C000003 zostały zanonimizowane: "
                                                  "nie można go zapisać ani mu wypożyczyć.") }
                   : QStringList());
    QCOMPARE(f.Services.Questions,
        withdrawn && !anonymised ? QStringList { QStringLiteral(
                        "Czytelnik ŻAK JÓZEF jest wypisany. Czy mimo to dodać go do roku 2012?") }
                  : QStringList());
    QCOMPARE(f.S.MemberCount(), members);
    QCOMPARE(tab.rows("ListBox3").size(), members);
    // The chosen member number equals the member count: 1 when enrolled, 0 when not.
    QCOMPARE(f.S.ChosenMemberNumber, members);
    QCOMPARE(f.S.YearDataDirty, members == 1);
}

void TestLoansTab::bookSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString kowalski = Padded(QStringLiteral("KOWALSKI JAN"));
    const QString nowak = Padded(QStringLiteral("NOWAK ŁUCJA"));
    // "007" reads as book 7. Each loan of book 7 is the padded name, the loan date, and the return
    // date if any; the loans are separated by a blank line. Book 9's loan is not listed.
    QTest::newRow("007 searches book 7, lent twice")
        << QStringLiteral("007") << QStringLiteral("Książka Nr. : 7")
        << QStringLiteral("\n") + kowalski + QStringLiteral(" W 2012-01-05 O 2012-01-20\n\n")
            + nowak + QStringLiteral(" W 2012-02-01");
    QTest::newRow("no loan of the book: an empty viewer")
        << QStringLiteral("8") << QStringLiteral("Książka Nr. : 8") << QString();
}

void TestLoansTab::bookSearch()
{
    QFETCH(QString, typed);
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2) },
        { Returned(LoanRecord(1, QDate(2012, 1, 5), 7), Day(2012, 1, 20)),
            LoanRecord(1, QDate(2012, 1, 6), 9), LoanRecord(2, QDate(2012, 2, 1), 7) });
    LoansTab tab(f);
    ViewerSeen seen;
    WatchViewer(f, seen);

    tab.search("RadioButton1", typed);

    QTEST(seen.title, "title");
    QTEST(seen.text, "text");
    // The search leaves the text field cleared and disabled, the search kind back at 0, and the
    // viewer lines cleared.
    QVERIFY(f.S.ViewerLines.isEmpty());
    QCOMPARE(f.S.SearchMode, 0);
    QVERIFY(!tab.c<QRadioButton>("RadioButton1").isChecked());
    QCOMPARE(tab.edit("Edit13").text(), QString());
    QVERIFY(!tab.edit("Edit13").isEnabled());
}

void TestLoansTab::cardSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QStringList>("messages");

    // Four members, so card 4 is equal to the count and is found: ADAMSKA.
    QTest::newRow("card number equal to the member count")
        << QStringLiteral("4") << QStringLiteral("ADAMSKA") << QStringList();
    // KOWALSKI is member 3 in storage, after ŻAK (member 2), and wins card 2.
    QTest::newRow("a card number two members share: the last wins")
        << QStringLiteral("2") << QStringLiteral("KOWALSKI") << QStringList();
    QTest::newRow("above the member count: the message, choice kept")
        << QStringLiteral("5") << QStringLiteral("NOWAK")
        << QStringList({ QStringLiteral("  Nie ma tylu czytelników  ") });
    QTest::newRow("zero: choice kept, no message")
        << QStringLiteral("0") << QStringLiteral("NOWAK") << QStringList();
    QTest::newRow("negative: choice kept, no message")
        << QStringLiteral("-1") << QStringLiteral("NOWAK") << QStringList();
}

void TestLoansTab::cardSearch()
{
    QFETCH(QString, typed);
    WindowFixture f;
    // Rows ADAMSKA, KOWALSKI, NOWAK, ŻAK; ŻAK and KOWALSKI both hold card 2.
    WriteRegister(
        { MemberRecord(2, 1), MemberRecord(3, 2), MemberRecord(1, 2), MemberRecord(4, 4) },
        { LoanRecord(2, QDate(2012, 2, 1), 5) });
    LoansTab tab(f);
    // Row 2 is NOWAK, with book 5 still out.
    tab.chooseRow(2);
    tab.button("Button12").click();
    tab.clickRow("ListBox4", 0);
    // Text typed but not saved, which a found member must replace with its stored workplace.
    tab.edit("Edit12").setText(QStringLiteral("typed, not stored"));

    tab.search("RadioButton5", typed);

    QTEST(tab.memberFields().first(), "surname");
    QTEST(FromCp1250(f.S.reader(f.S.ChosenMember.ReaderNumber).Surname.bytes()), "surname");
    // The member list highlights the member chosen, found or kept.
    const QModelIndexList highlighted = tab.c<QListView>("ListBox3").selectionModel()->selectedRows();
    QCOMPARE(highlighted.size(), 1);
    QCOMPARE(f.S.MemberOrder[size_t(highlighted.first().row())], f.S.ChosenMemberNumber);
    QCOMPARE(f.S.ChosenMember.CardNumber, f.S.member(f.S.ChosenMemberNumber).CardNumber);
    QTEST(f.Services.Messages, "messages");
    // A member found is chosen as "Wybierz czytelnika" chooses one: shown anew, with no
    // loan of the member before left listed or selected. With none found all stays.
    const bool found = f.Services.Messages.isEmpty() && typed.toInt() > 0;
    if (f.Services.Messages.isEmpty())
        QCOMPARE(tab.edit("Edit12").text(), QString());
    QCOMPARE(tab.rows("ListBox4"),
        found ? QStringList() : QStringList({ QStringLiteral("         5 W 2012-02-01") }));
    QCOMPARE(tab.loanControls(), found ? LendingState : ReturnState);
    QCOMPARE(f.S.SearchMode, 0);
    QVERIFY(!tab.c<QRadioButton>("RadioButton5").isChecked());
    QVERIFY(!tab.edit("Edit13").isEnabled());
    QCOMPARE(f.Services.ModalTitles, QStringList());
}

void TestLoansTab::cardSearchFindsACarriedCardAboveTheMemberCount()
{
    WindowFixture f;
    // Carried over: the cards are the members' places in the year before.
    WriteRegister({ MemberRecord(2, 7), MemberRecord(3, 4) }, {});
    LoansTab tab(f);

    tab.search("RadioButton5", QStringLiteral("7"));

    QCOMPARE(f.Services.Messages, QStringList());
    QCOMPARE(f.S.ChosenMemberNumber, 1);
    QCOMPARE(tab.memberFields().first(), QStringLiteral("NOWAK"));
}

void TestLoansTab::searchStopsOnATextThatIsNoNumber()
{
    WindowFixture f;
    WriteRegister({}, {});
    LoansTab tab(f);

    tab.search("RadioButton1", QStringLiteral("siedem"));

    QCOMPARE(f.Services.Errors, QStringList({ QStringLiteral("Numer książki to liczba całkowita, np. 1024.") }));
    QVERIFY(tab.edit("Edit13").hasFocus());
    QCOMPARE(f.Services.ModalTitles, QStringList());
    QVERIFY(!tab.c<QRadioButton>("RadioButton1").isChecked());
    // The search kind stays 1 and the text stays, so pressing the button again after a correction
    // searches books.
    QCOMPARE(f.S.SearchMode, 1);
    QCOMPARE(tab.edit("Edit13").text(), QStringLiteral("siedem"));
    QVERIFY(tab.edit("Edit13").isEnabled());

    // Corrected, the same press searches.
    tab.edit("Edit13").setText(QStringLiteral("7"));
    tab.button("Button18").click();
    QCOMPARE(f.Services.ModalTitles, QStringList({ QStringLiteral("Książka Nr. : 7") }));
    QCOMPARE(f.S.SearchMode, 0);
}

// Search kind 0 searches nothing and just clears and disables the text.
void TestLoansTab::searchKindComesFromTheSharedChoice()
{
    WindowFixture f;
    WriteRegister({}, {});
    LoansTab tab(f);

    // No kind picked: only the text goes.
    tab.edit("Edit13").setEnabled(true);
    tab.edit("Edit13").setText(QStringLiteral("7"));
    tab.button("Button18").click();
    QCOMPARE(f.Services.ModalTitles, QStringList());
    QCOMPARE(f.Services.Errors, QStringList());
    QCOMPARE(tab.edit("Edit13").text(), QString());
    QVERIFY(!tab.edit("Edit13").isEnabled());

    // Another tab set the shared byte: the empty, disabled text is no number.
    f.S.SearchMode = 3;
    tab.button("Button18").click();
    QCOMPARE(
        f.Services.Errors, QStringList({ QStringLiteral("'' nie jest poprawną liczbą całkowitą.") }));
    QCOMPARE(f.S.SearchMode, 3);
}

void TestLoansTab::surnameSearchListsTheReadersLoans()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2) },
        { LoanRecord(2, QDate(2012, 1, 2), 1), LoanRecord(1, QDate(2012, 1, 3), 2),
            LoanRecord(2, QDate(2012, 1, 4), 3) });
    LoansTab tab(f);
    ViewerSeen seen;
    WatchViewer(f, seen);

    // The surname matches whatever its case, and the title repeats the typed text.
    tab.search("RadioButton2", QStringLiteral("nowak"));

    QCOMPARE(seen.title, QStringLiteral("Czytelnik: nowak"));
    const QString nowak = Padded(QStringLiteral("NOWAK ŁUCJA"));
    // One line per loan of NOWAK (books 1 and 3), separated by '\n'. Book 2 belongs to KOWALSKI.
    QCOMPARE(seen.text,
        nowak + QStringLiteral("         1 W 2012-01-02\n") + nowak
            + QStringLiteral("         3 W 2012-01-04"));
    QVERIFY(!tab.c<QRadioButton>("RadioButton2").isChecked());
    QCOMPARE(f.S.SearchMode, 0);
    QVERIFY(!tab.edit("Edit13").isEnabled());
}

void TestLoansTab::yearListings_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");

    const QString kowalski = Padded(QStringLiteral("KOWALSKI JAN"));
    // Loans dated from 2012-01-01 on, the 2013 loan included. The book number is right-aligned in
    // 10 characters, and a return adds O with its date.
    QTest::newRow("all books of the year: from 1 January on, later years too")
        << "Button22" << QStringLiteral("Wypożyczone książki w roku 2012")
        << QStringList({ kowalski + QStringLiteral("        12 W 2012-01-01 O 2012-02-01"),
               kowalski + QStringLiteral("        13 W 2013-05-05") });
    // Loans with a zero return date whatever their date. Here the book number is left-aligned in
    // 10 characters.
    QTest::newRow("not returned: a zero return date, whatever the date")
        << "Button23" << QStringLiteral("Nie zadnej książki w roku 2012")
        << QStringList({ kowalski + QStringLiteral("11         W 2011-12-31"),
               kowalski + QStringLiteral("13         W 2013-05-05") });
}

void TestLoansTab::yearListings()
{
    QFETCH(QString, button);
    QFETCH(QStringList, lines);
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1) },
        { LoanRecord(1, QDate(2011, 12, 31), 11),
            Returned(LoanRecord(1, QDate(2012, 1, 1), 12), Day(2012, 2, 1)),
            LoanRecord(1, QDate(2013, 5, 5), 13) });
    LoansTab tab(f);
    ViewerSeen seen;
    WatchViewer(f, seen);

    f.control<QPushButton>(button).click();

    QTEST(seen.title, "title");
    QCOMPARE(seen.text, lines.join(u'\n'));
    QVERIFY(f.S.ViewerLines.isEmpty());
}

void TestLoansTab::loanSortKeepsEqualDatesAndFollowsTheSelectedLoan()
{
    WindowFixture f;
    WriteRegister({ MemberRecord(1, 1), MemberRecord(2, 2) },
        { LoanRecord(1, QDate(2012, 3, 1), 1), LoanRecord(2, QDate(2012, 2, 1), 2),
            LoanRecord(1, QDate(2012, 2, 1), 3), LoanRecord(1, QDate(2012, 1, 1), 4) });
    LoansTab tab(f);
    tab.chooseRow(0);
    tab.button("Button13").click();
    // Loan 1, book 1, is selected before sorting.
    tab.clickRow("ListBox4", 0); // book 1, loan 1

    f.control<QAction>(QStringLiteral("Wypoyczoneksiki1")).trigger();

    QList<int32_t> books;
    for (const TLoanRecord& loan : f.S.Loans)
        books << loan.BookNumber;
    // The loans are ordered by loan date. Books 2 and 3 share 2012-02-01 and keep their storage
    // order.
    QCOMPARE(books, QList<int32_t>({ 4, 2, 3, 1 }));
    QCOMPARE(tab.rows("ListBox4"),
        QStringList(
            { QStringLiteral("         4 W 2012-01-01"), QStringLiteral("         3 W 2012-02-01"),
                QStringLiteral("         1 W 2012-03-01") }));
    QVERIFY(f.S.YearDataDirty);
    QVERIFY(f.form().unsavedMarkUp());

    tab.c<QDateEdit>("DateTimePicker5").setDate(QDate(2012, 3, 15));
    tab.button("Button20").click();
    // Loan 1 moved to place 4, and the selection followed it, so the return dates book 1.
    QCOMPARE(f.S.loan(4).BookNumber, 1);
    QCOMPARE(f.S.loan(4).ReturnDate, Day(2012, 3, 15));
    QCOMPARE(tab.rows("ListBox4").last(), QStringLiteral("         1 O 2012-03-15"));

    // One loan or none: no order to change, yet the year is flagged.
    f.control<QAction>(QStringLiteral("Zapisz1")).trigger();
    // With one loan left there is nothing to reorder, yet the sort still marks the year changed.
    f.S.Loans.resize(1);
    f.control<QAction>(QStringLiteral("Wypoyczoneksiki1")).trigger();
    QVERIFY(f.S.YearDataDirty);
}

QTEST_MAIN(TestLoansTab)
#include "tst_loanstab.moc"

#include "ui/ControlTexts.h"
#include "ui/FixtureFiles.h"
#include "ui/ListClicks.h"
#include "ui/WindowFixture.h"

#include "archive/ArchiveWriter.h"
#include "store/text/PolishText.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <cstring>

// The window after every command that loads data or changes the working year — "&Wczytaj",
// a restore, "Ustaw jako aktywny", "Nowy rok" and the carry-over: it shows what is loaded,
// keeps the choices and the arrears check while they still name the same records, and asks
// before it discards unsaved changes or an entry being typed.

namespace {

enum class Command { Reload, ReloadAfterLoanSort, Restore, SameYearAgain, OtherYear, NewYear, CarryOver };

// KOWALSKI JAN (1) with contact details, NOWAK ŁUCJA (2), ŻAK JÓZEF (3); the registry 2011,
// 2012 (active); in 2012 Żak (card 1) and Kowalski (card 2) with three loans: Żak's book 7,
// Kowalski's book 42 and Żak's book 8, lent before the other two; Żak's two are overdue.
void WriteRegister()
{
    TReaderRecord kowalski = ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"));
    kowalski.Phone.assign("601100200");
    kowalski.GgNumber = 1234567;
    kowalski.SkypeName.assign("jan.k");
    kowalski.Email.assign("jan@x.pl");
    WriteReaders({ kowalski, ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")),
        ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")) });
    WriteReaderOrder({ 1, 2, 3 });
    WriteYears({ { 2011, 0 }, { 2012, 1 } });
    WriteYearFile(2012, { MemberRecord(3, 1), MemberRecord(1, 2) },
        { LoanRecord(3, QDate(2012, 1, 5), 7), LoanRecord(1, QDate(2012, 2, 1), 42),
            LoanRecord(3, QDate(2012, 1, 2), 8) });
    WriteSettings([](Store& s) { s.LoanPeriodDays = 30; });
}

bool SameBytes(const TReaderRecord& a, const TReaderRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QStringList YearsOf(const Store& s)
{
    QStringList years;
    for (const TYearEntry& entry : s.Years)
        years << QString::number(entry.Year);
    return years;
}

QStringList MemberRowsOf(const Store& s)
{
    QStringList rows;
    for (const int32_t m : s.MemberOrder)
        rows << FromCp1250(s.ReaderName(s.member(m).ReaderNumber));
    return rows;
}

class Window final {
public:
    explicit Window(WindowFixture& fixture)
        : f(fixture)
    {
        f.open();
    }

    template <class T> T& c(const char* name) { return f.control<T>(QString::fromLatin1(name)); }
    void press(const char* button) { c<QPushButton>(button).click(); }
    void reload() { c<QAction>("Wczytaj1").trigger(); }

    // An archive of the data files as they are now, for a restore later.
    QString archiveNow()
    {
        const ArchiveResult made = MakeArchive(f.Dir.file(QStringLiteral("kopie")), f.Clock.Moment,
            ReadDataFiles(f.Dir.path()).files);
        if (!made.ok())
            qFatal("%s", qPrintable(made.error));
        return made.archiveFile;
    }

    void restore(const QString& archiveFile)
    {
        f.Services.FileAnswers << archiveFile;
        f.Services.YesNoAnswers << true; // the register replaced
        press("Button25");
    }

    void chooseYearRow(int row)
    {
        QListView& years = c<QListView>("ListBox2");
        years.selectionModel()->setCurrentIndex(
            years.model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        Q_EMIT years.clicked(years.model()->index(row, 0));
        press("Button15");
    }

    // Kowalski chosen on both tabs, his loan clicked: the loan controls are returning it.
    void chooseKowalskiAndHisLoan()
    {
        ClickRow(c<QListView>("ListBox1"), 0);
        ClickRow(c<QListView>("ListBox3"), 0);
        press("Button16");
        press("Button12");
        ClickRow(c<QListView>("ListBox4"), 0);
    }

    // The loan controls, enabled or not, in one word each.
    QString loanControls()
    {
        return EnabledStates({ &c<QWidget>("Edit14"), &c<QWidget>("DateTimePicker4"),
            &c<QWidget>("DateTimePicker5"), &c<QWidget>("Button19"), &c<QWidget>("Button20") });
    }

    // Every part of the window that shows loaded data agrees with the store; an arrears
    // check is shown only when it was made on the loans in memory.
    void verifyShowsWhatIsLoaded(bool checkStays = false)
    {
        const Store& s = f.S;
        QCOMPARE(c<QLabel>("Label22").text(), QString::number(s.ActiveYear));
        QCOMPARE(c<QLineEdit>("Edit9").text(), QString::number(s.NextYear));
        QCOMPARE(Rows(c<QListView>("ListBox2")), YearsOf(s));
        QCOMPARE(Rows(c<QListView>("ListBox3")), MemberRowsOf(s));
        QCOMPARE(f.form().panelText(1), QString::number(s.ReaderCount()));
        QCOMPARE(f.form().panelText(2), QString::number(s.MemberCount()));
        QCOMPARE(f.form().panelText(3), QString::number(s.LoanCount()));
        QCOMPARE(f.form().unsavedMarkUp(), s.anyDirty());
        QCOMPARE(f.form().panelText(5), s.anyDirty() ? QStringLiteral("*") : QString());
        // An arrears check belongs to the loans it was made on: Żak's two overdue loans.
        QCOMPARE(c<QLabel>("Label38").text(), checkStays ? QStringLiteral("2") : QString());
        QCOMPARE(c<QLabel>("Label40").text().isEmpty(), !checkStays);
        QCOMPARE(s.ArrearCount(), checkStays ? 2 : 0);
        QCOMPARE(s.ArrearReaders, checkStays ? std::vector<int32_t> { 3 } : std::vector<int32_t> {});
    }

    WindowFixture& f;
};

const QString LendingState = QStringLiteral("on on off on off");

} // namespace

Q_DECLARE_METATYPE(Command)

class TestWindowAfterLoad final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choicesOutliveTheCommandOnlyOnTheSameRecords_data();
    void choicesOutliveTheCommandOnlyOnTheSameRecords();
    void chosenReaderStaysOnlyAsTheSameRecord_data();
    void chosenReaderStaysOnlyAsTheSameRecord();
    void unsavedChangesAreDiscardedOnlyAfterYes_data();
    void unsavedChangesAreDiscardedOnlyAfterYes();
    void reloadNeverLeavesAnEmptierYearToBeSaved_data();
    void reloadNeverLeavesAnEmptierYearToBeSaved();
};

void TestWindowAfterLoad::choicesOutliveTheCommandOnlyOnTheSameRecords_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("memberStays");
    // The loans in memory stay as they are: the loan chosen and the arrears check with them.
    QTest::addColumn<bool>("loansStay");
    QTest::addColumn<bool>("activatingStaysEnabled"); // "Ustaw jako aktywny"

    QTest::newRow("Wczytaj") << Command::Reload << true << false << true;
    QTest::newRow("Wczytaj after an unsaved loan sort")
        << Command::ReloadAfterLoanSort << true << false << true;
    QTest::newRow("restore") << Command::Restore << true << false << false;
    QTest::newRow("Ustaw jako aktywny, the same year") << Command::SameYearAgain << true << false << false;
    QTest::newRow("Ustaw jako aktywny, another year") << Command::OtherYear << false << false << false;
    QTest::newRow("Nowy rok") << Command::NewYear << true << true << true;
    QTest::newRow("Przepisz czytelników") << Command::CarryOver << true << true << true;
}

void TestWindowAfterLoad::choicesOutliveTheCommandOnlyOnTheSameRecords()
{
    QFETCH(Command, command);
    QFETCH(bool, memberStays);
    QFETCH(bool, loansStay);
    QFETCH(bool, activatingStaysEnabled);
    WindowFixture f;
    WriteRegister();
    Window w(f);
    const QString archive = w.archiveNow();
    w.chooseKowalskiAndHisLoan();
    w.press("Button26");
    QCOMPARE(w.c<QLabel>("Label38").text(), QStringLiteral("2"));
    QCOMPARE(w.loanControls(), QStringLiteral("off off on off on"));
    ClickRow(w.c<QListView>("ListBox2"), 0);
    if (command == Command::ReloadAfterLoanSort) {
        // Kowalski's loan is now the last; the loan number clicked names it only in memory.
        w.c<QAction>("Wypoyczoneksiki1").trigger();
        ClickRow(w.c<QListView>("ListBox4"), 0);
    }
    f.Services.YesNoAnswers << true;

    switch (command) {
    case Command::Reload:
    case Command::ReloadAfterLoanSort: w.reload(); break;
    case Command::Restore: w.restore(archive); break;
    case Command::SameYearAgain: w.chooseYearRow(1); break;
    case Command::OtherYear: w.chooseYearRow(0); break;
    case Command::NewYear:
        w.c<QLineEdit>("Edit9").setText(QStringLiteral("2013"));
        w.press("Button8");
        break;
    case Command::CarryOver: w.press("Button24"); break;
    }

    w.verifyShowsWhatIsLoaded(loansStay);
    QCOMPARE(f.S.ChosenMemberNumber != 0, memberStays);
    QCOMPARE(w.c<QLineEdit>("Edit11").text(), memberStays ? QStringLiteral("2") : QString());
    QCOMPARE(w.c<QLabel>("Label35").text(), memberStays ? QStringLiteral("KOWALSKI") : QString());
    // Enabled states are the commands' own: "Wybierz czytelnika" stays as the click left it.
    QVERIFY(w.c<QPushButton>("Button16").isEnabled());
    QCOMPARE(w.c<QPushButton>("Button15").isEnabled(), activatingStaysEnabled);
    if (loansStay) {
        // Kowalski's loan, book 42, is still the one shown and returned.
        QCOMPARE(w.loanControls(), QStringLiteral("off off on off on"));
        QCOMPARE(w.c<QLineEdit>("Edit14").text(), QStringLiteral("42"));
        QCOMPARE(Rows(w.c<QListView>("ListBox4")), QStringList({ QStringLiteral("        42 W 2012-02-01") }));
        w.press("Button20");
        QVERIFY(f.S.loan(2).ReturnDate != 0.0);
        return;
    }
    QCOMPARE(w.loanControls(), LendingState);
    QCOMPARE(w.c<QLineEdit>("Edit14").text(), QString());
    QCOMPARE(Rows(w.c<QListView>("ListBox4")), QStringList());

    // "Oddaj" returns nothing: no loan is shown, none is selected.
    w.press("Button20");
    for (int l = 1; l <= f.S.LoanCount(); ++l)
        QCOMPARE(f.S.loan(l).ReturnDate, 0.0);
}

void TestWindowAfterLoad::chosenReaderStaysOnlyAsTheSameRecord_data()
{
    QTest::addColumn<bool>("filesChanged");
    QTest::addColumn<bool>("readerStays");

    QTest::newRow("the same reader in the files: shown, contact details kept") << false << true;
    QTest::newRow("another person under that number: dropped") << true << false;
}

void TestWindowAfterLoad::chosenReaderStaysOnlyAsTheSameRecord()
{
    QFETCH(bool, filesChanged);
    QFETCH(bool, readerStays);
    WindowFixture f;
    WriteRegister();
    Window w(f);
    ClickRow(w.c<QListView>("ListBox1"), 0);
    if (filesChanged)
        WriteReaders({ ReaderRecord(QStringLiteral("ADAMSKA"), QStringLiteral("EWA")) });
    const TReaderRecord inFile = f.S.reader(1);

    w.reload();

    QCOMPARE(f.S.ChosenReader, readerStays ? 1 : 0);
    QCOMPARE(w.c<QLabel>("Label1").text(), readerStays ? QStringLiteral("KOWALSKI\nJAN") : QString());
    QCOMPARE(w.c<QLineEdit>("Edit1").text(), readerStays ? QStringLiteral("KOWALSKI") : QString());
    QCOMPARE(w.c<QPushButton>("Button6").isEnabled(), readerStays);
    if (!readerStays)
        return;
    // A correction stored without a change leaves the record as it is, contacts included.
    w.press("Button6");
    w.press("Button6");
    QVERIFY(SameBytes(f.S.reader(1), inFile));
}

void TestWindowAfterLoad::unsavedChangesAreDiscardedOnlyAfterYes_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("work"); // what is unsaved before the command
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("readersAfter");
    QTest::addColumn<QString>("surnameAfter"); // "Nazwisko" afterwards

    for (const Command command : { Command::Reload, Command::Restore }) {
        const char* name = command == Command::Reload ? "Wczytaj" : "restore";
        QTest::addRow("%s, nothing changed: no question", name)
            << command << "nothing" << false << false << 3 << QString();
        QTest::addRow("%s, a change, Nie: nothing happens", name)
            << command << "a reader added" << false << true << 4 << QString();
        QTest::addRow("%s, a change, Tak: the files load", name)
            << command << "a reader added" << true << true << 3 << QString();
        QTest::addRow("%s, a new entry typed, Nie: kept as typed", name)
            << command << "a new entry" << false << true << 3 << "Nowak";
        QTest::addRow("%s, a new entry typed, Tak: the files load", name)
            << command << "a new entry" << true << true << 3 << QString();
        QTest::addRow("%s, a correction typed, Nie: kept as typed", name)
            << command << "a correction" << false << true << 3 << "KOWALSKA";
    }
}

void TestWindowAfterLoad::unsavedChangesAreDiscardedOnlyAfterYes()
{
    QFETCH(Command, command);
    QFETCH(QString, work);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(int, readersAfter);
    QFETCH(QString, surnameAfter);
    WindowFixture f;
    WriteRegister();
    Window w(f);
    const QString archive = w.archiveNow();
    if (work == u"a reader added") {
        w.press("Button4");
        w.c<QLineEdit>("Edit1").setText(QStringLiteral("Wiśniewska"));
        w.press("Button5");
    } else if (work == u"a new entry") {
        w.press("Button4");
        w.c<QLineEdit>("Edit1").setText(QStringLiteral("Nowak"));
        w.c<QLineEdit>("Edit2").setText(QStringLiteral("Anna"));
    } else if (work == u"a correction") {
        ClickRow(w.c<QListView>("ListBox1"), 0);
        w.press("Button6");
        w.c<QLineEdit>("Edit1").setText(QStringLiteral("KOWALSKA"));
    }
    if (asked)
        f.Services.YesNoAnswers << yes;

    if (command == Command::Reload)
        w.reload();
    else
        w.restore(archive);

    const QStringList discard = asked
        ? QStringList { QStringLiteral("Niezapisane zmiany zostaną utracone. Kontynuować?") }
        : QStringList();
    // A restore that goes on always asks whether to replace the register, after that.
    const bool replaceAsked = command != Command::Reload && (!asked || yes);
    QCOMPARE(f.Services.Questions.mid(0, discard.size()), discard);
    QCOMPARE(f.Services.Questions.size(), discard.size() + (replaceAsked ? 1 : 0));
    QCOMPARE(f.S.ReaderCount(), readersAfter);
    QCOMPARE(Rows(w.c<QListView>("ListBox1")).size(), readersAfter);
    QCOMPARE(f.S.ReadersDirty, readersAfter == 4);
    QCOMPARE(f.form().unsavedMarkUp(), readersAfter == 4);
    // An entry kept goes on where it was; one discarded leaves the tab browsing.
    QCOMPARE(w.c<QLineEdit>("Edit1").text(), surnameAfter);
    QCOMPARE(w.c<QPushButton>("Button4").isEnabled(), surnameAfter.isEmpty());
    // A restore that was refused asks for no archive either.
    if (command == Command::Restore)
        QCOMPARE(f.Services.FileDialogFolders.size(), asked && !yes ? 0 : 1);
}

void TestWindowAfterLoad::reloadNeverLeavesAnEmptierYearToBeSaved_data()
{
    QTest::addColumn<QByteArray>("registry");

    QTest::newRow("annal.dat empty") << QByteArray();
    QTest::newRow("annal.dat without an active year") << QByteArray::fromHex("db0700dc0700");
}

void TestWindowAfterLoad::reloadNeverLeavesAnEmptierYearToBeSaved()
{
    QFETCH(QByteArray, registry);
    WindowFixture f;
    WriteRegister();
    Window w(f);
    const QByteArray year2012 = WorkDir::read(QStringLiteral("2012.dat"));
    // Nowak enrolled into 2012, not saved; then the registry on disk loses its active year.
    ClickRow(w.c<QListView>("ListBox1"), 1);
    w.press("Button11");
    QVERIFY(f.S.YearDataDirty);
    WorkDir::write(QStringLiteral("annal.dat"), registry);
    f.Services.YesNoAnswers << true;

    w.reload();

    QVERIFY(!f.S.anyDirty());
    w.verifyShowsWhatIsLoaded();
    QCOMPARE(w.c<QLabel>("Label22").text(), QStringLiteral("2012"));
    QCOMPARE(Rows(w.c<QListView>("ListBox3")),
        QStringList({ QStringLiteral("KOWALSKI JAN"), QStringLiteral("ŻAK JÓZEF") }));
    w.c<QAction>("Zapisz1").trigger();
    f.form().close();
    QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), year2012);
}

QTEST_MAIN(TestWindowAfterLoad)
#include "tst_windowafterload.moc"

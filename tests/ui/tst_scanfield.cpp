/*
 * Runs the scan field on the second tab of the main window, where a barcode scanner types a code
 * and presses Enter. A code of C and a number chooses that reader's member, a plain number lends
 * or returns a book for the chosen member, and each scan leaves a line in ScanFeedbackLabel. The
 * data-driven test compares the loans, the chosen member, any question asked, the unsaved mark and
 * the loan-count panel after the scans. The other two tests check that the line is cleared when
 * the data is reloaded, and that it is rewritten when a button lends the book a scan refused.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "store/text/DateTexts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Today is 2012-03-01. Kowalski (reader 1) and Nowak (2) are enrolled in 2012, Żak (3) is
// not; Kowalski holds book 5, Nowak book 7.
void WriteRegister()
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")),
        ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")) });
    WriteYears({ { 2012, 1 } });
    // Both members and both loans are in year 2012. Reader 3 has no member, so a scan of his card
    // asks whether to enroll him.
    WriteYearFile(2012, { MemberRecord(1, 1), MemberRecord(2, 2) },
        { LoanRecord(1, QDate(2012, 2, 1), 5), LoanRecord(2, QDate(2012, 2, 3), 7) });
}

} // namespace

class TestScanField final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scansDoWhatTheButtonsDo_data();
    void scansDoWhatTheButtonsDo();
    void aScansLineGoesWithTheDataItSpokeOf();
    void theLineFollowsTheButtons();
};

void TestScanField::scansDoWhatTheButtonsDo_data()
{
    QTest::addColumn<QStringList>("scans"); // each typed, then Enter, as a scanner does
    QTest::addColumn<int>("loanLimit");
    QTest::addColumn<bool>("answer"); // to a question, if one is asked
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("member"); // the reader of the chosen member; 0 none
    // Loans are written "book:reader:out" or "book:reader:back" and joined by spaces, in the
    // store's order.
    QTest::addColumn<QString>("loans"); // every loan: book, reader, returned or not
    QTest::addColumn<QString>("said"); // a part of the line the tab shows after the last scan

    const QString before = QStringLiteral("5:1:out 7:2:out");
    QTest::newRow("a reader's card chooses its member")
        << QStringList { QStringLiteral("C000001") } << 0 << false << QString() << 1 << before << QStringLiteral("Wybrano czytelnika KOWALSKI JAN");
    QTest::newRow("a book is lent to the member chosen")
        << QStringList { QStringLiteral("c1"), QStringLiteral("12") } << 0 << false << QString() << 1
        << QStringLiteral("5:1:out 7:2:out 12:1:out") << QStringLiteral("Wypożyczono książkę 12: KOWALSKI JAN");
    QTest::newRow("the member's own book comes back today")
        << QStringList { QStringLiteral("C000001"), QStringLiteral("5") } << 0 << false << QString() << 1
        << QStringLiteral("5:1:back 7:2:out") << QStringLiteral("Zwrócono książkę 5: KOWALSKI JAN");
    QTest::newRow("another reader's book: nothing changes")
        << QStringList { QStringLiteral("C000001"), QStringLiteral("7") } << 0 << false << QString() << 1
        << before << QStringLiteral("innemu czytelnikowi: NOWAK ŁUCJA");
    QTest::newRow("a book with no member chosen: refused")
        << QStringList { QStringLiteral("12") } << 0 << false << QString() << 0 << before << QStringLiteral("Nie wybrano czytelnika");
    QTest::newRow("neither kind of code: refused")
        << QStringList { QStringLiteral("X-12") } << 0 << false << QString() << 0 << before << QStringLiteral("„X-12” nie jest ani kodem czytelnika");
    QTest::newRow("a reader not enrolled, yes: enrolled and chosen")
        << QStringList { QStringLiteral("C000003") } << 0 << true
        << QStringLiteral("ŻAK JÓZEF") << 3 << before << QStringLiteral("Zapisano czytelnika ŻAK JÓZEF do roku 2012");
    QTest::newRow("a card of nobody after a member: nobody chosen, the book refused")
        << QStringList { QStringLiteral("C000001"), QStringLiteral("C000099"), QStringLiteral("12") } << 0
        << false << QString() << 0 << before << QStringLiteral("Nie wybrano czytelnika");
    QTest::newRow("a reader not enrolled after a member, no: nobody chosen, the book refused")
        << QStringList { QStringLiteral("C000001"), QStringLiteral("C000003"), QStringLiteral("12") } << 0
        << false << QStringLiteral("ŻAK JÓZEF") << 0 << before << QStringLiteral("Nie wybrano czytelnika");
    // Book 0 is refused as no book number, and the chosen member stays.
    QTest::newRow("book zero: refused as a misread")
        << QStringList { QStringLiteral("C000001"), QStringLiteral("0") } << 0 << false << QString() << 1
        << before << QStringLiteral("0 nie jest numerem książki");
    QTest::newRow("beyond the loan limit, no: not lent")
        << QStringList { QStringLiteral("C000001"), QStringLiteral("12") } << 1 << false
        << QStringLiteral("Czytelnik ma już 1 książkę. Wypożyczyć mimo to?") << 1 << before << QStringLiteral("Nie wypożyczono książki 12");
    QTest::newRow("beyond the loan limit, yes: lent")
        << QStringList { QStringLiteral("C000001"), QStringLiteral("12") } << 1 << true
        << QStringLiteral("Czytelnik ma już 1 książkę. Wypożyczyć mimo to?") << 1
        << QStringLiteral("5:1:out 7:2:out 12:1:out") << QStringLiteral("Wypożyczono książkę 12");
}

void TestScanField::scansDoWhatTheButtonsDo()
{
    QFETCH(QStringList, scans);
    QFETCH(int, loanLimit);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(int, member);
    QFETCH(QString, loans);
    QFETCH(QString, said);
    WindowFixture f;
    WriteRegister();
    MainWindow& form = f.open();
    // The loan limit is set after opening, so only the store's value in force matters; 0 in the
    // data gives no limit question in these rows.
    f.S.LoanLimit = loanLimit;
    // Tab 1 holds the scan field.
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(1);
    QLineEdit& scan = f.control<QLineEdit>(QStringLiteral("ScanEdit"));
    // One answer is queued in every row, but only rows with a question use it.
    f.Services.YesNoAnswers.enqueue(answer);

    for (const QString& code : scans) {
        QTest::keyClicks(&scan, code);
        QTest::keyClick(&scan, Qt::Key_Return);
        // Each Enter clears the field, ready for the next scan.
        QVERIFY(scan.text().isEmpty());
    }

    if (!question.isEmpty()) {
        QCOMPARE(f.Services.Questions.size(), 1);
        QVERIFY2(f.Services.Questions.first().contains(question), qPrintable(f.Services.Questions.first()));
    } else {
        QVERIFY(f.Services.Questions.isEmpty());
    }
    // With no member chosen the reader counts as 0; otherwise the chosen member's reader number is
    // compared.
    QCOMPARE(f.S.ChosenMemberNumber == 0 ? 0 : f.S.ChosenMember.ReaderNumber, member);
    QStringList shown;
    for (const TLoanRecord& loan : f.S.Loans) {
        if (loan.ReturnDate != 0)
            QCOMPARE(DatePart(loan.ReturnDate), QDate(2012, 3, 1));
        shown << QStringLiteral("%1:%2:%3").arg(loan.BookNumber).arg(loan.ReaderNumber).arg(
            loan.ReturnDate == 0 ? QStringLiteral("out") : QStringLiteral("back"));
    }
    QCOMPARE(shown.join(QLatin1Char(' ')), loans);
    // Each scan says what it did, or why it did nothing; the mark follows the changes.
    const QString line = f.control<QLabel>(QStringLiteral("ScanFeedbackLabel")).toolTip().isEmpty()
        ? f.control<QLabel>(QStringLiteral("ScanFeedbackLabel")).text()
        : f.control<QLabel>(QStringLiteral("ScanFeedbackLabel")).toolTip();
    QVERIFY2(line.contains(said), qPrintable(line));
    // The unsaved mark is on exactly when the loans changed or Żak, reader 3, was enrolled.
    QCOMPARE(form.unsavedMarkUp(), loans != QStringLiteral("5:1:out 7:2:out") || member == 3);
    // Panel 3 shows the number of loans in the store.
    QCOMPARE(form.panelText(3), QString::number(f.S.LoanCount()));
}

void TestScanField::aScansLineGoesWithTheDataItSpokeOf()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(1);
    QLineEdit& scan = f.control<QLineEdit>(QStringLiteral("ScanEdit"));
    QLabel& said = f.control<QLabel>(QStringLiteral("ScanFeedbackLabel"));
    QTest::keyClicks(&scan, QStringLiteral("C000001"));
    QTest::keyClick(&scan, Qt::Key_Return);
    QVERIFY(!said.text().isEmpty());

    // Reloading the data clears the line, because it spoke of data that has been replaced.
    f.control<QAction>(QStringLiteral("Wczytaj1")).trigger(); // "Wczytaj"

    QCOMPARE(said.text(), QString());
}

void TestScanField::theLineFollowsTheButtons()
{
    WindowFixture f;
    WriteRegister();
    f.open();
    // A limit of 1 with Kowalski holding book 5 makes a scan of 4003 ask. No answer is queued, so
    // the loan is refused.
    f.S.LoanLimit = 1;
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(1);
    QLineEdit& scan = f.control<QLineEdit>(QStringLiteral("ScanEdit"));
    QLabel& said = f.control<QLabel>(QStringLiteral("ScanFeedbackLabel"));
    for (const QString& code : { QStringLiteral("C000001"), QStringLiteral("4003") }) {
        QTest::keyClicks(&scan, code);
        QTest::keyClick(&scan, Qt::Key_Return);
    }
    QVERIFY2(said.text().startsWith(QStringLiteral("Nie wypożyczono książki 4003")), qPrintable(said.text()));

    // The same book lent with "Dodaj" after all: the line says so, not the refusal.
    f.Services.YesNoAnswers << true;
    f.control<QLineEdit>(QStringLiteral("Edit14")).setText(QStringLiteral("4003"));
    // Button19 lends the book in Edit14 to the chosen member; the queued yes passes the limit
    // question.
    f.control<QPushButton>(QStringLiteral("Button19")).click();

    // The new loan is the last one, numbered LoanCount().
    QCOMPARE(f.S.loan(f.S.LoanCount()).BookNumber, 4003);
    // The button's loan replaces the scan's refusal in the line, with the reader's card number.
    QCOMPARE(said.text(), QStringLiteral("Wypożyczono książkę 4003: KOWALSKI JAN (karta 1)."));
}

QTEST_MAIN(TestScanField)
#include "tst_scanfield.moc"

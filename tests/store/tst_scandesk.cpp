/*
 * Tests how the desk handles scans. DecideScan turns scanned text, the chosen member and a loan
 * limit into a ScanDecision without changing the store. The caller then carries the decision out
 * by choosing, enrolling, lending or returning. Desk builds one fixed register for the working
 * year 2012, and carryOut plays the window's part, answering each question yes or no. That lets
 * slots check the decision alone, or its effect on members, loans, the chosen member and
 * YearDataDirty. The tables pin the Polish messages, including the plural forms of the book count.
 */
#include "store/circulation/Lending.h"
#include "store/circulation/ScanDesk.h"
#include "store/rights/Anonymisation.h"

#include "RegisterRecords.h"
#include "TestClock.h"

#include <QTest>

// Lets ScanStep be a column type in the data tables.
Q_DECLARE_METATYPE(ScanStep)

namespace {

// Occupation 4 and workplace SZKOLA are set, so enrolment can be seen carrying them over from a
// chosen member.
TYearMember Member(int32_t readerNumber, int32_t cardNumber)
{
    TYearMember member = MemberRecord(readerNumber, cardNumber);
    member.Occupation = 4;
    member.Workplace.assign(QByteArrayLiteral("SZKOLA"));
    return member;
}

// The year 2012 on 1 March: readers 1 KOWALSKI JAN (card 1) and 2 NOWAK ŁUCJA (card 2) are
// members; 3 WIŚNIEWSKA EWA is withdrawn and 4 ZIELIŃSKI PIOTR enrolled in no year; 5 was
// anonymised.
// KOWALSKI holds books 100 and 300 and has returned 101; NOWAK holds 200.
class Desk final {
public:
    Desk()
    {
        // Set here, so every slot that builds a Desk runs under pl_PL, the locale of the expected
        // messages.
        SetRegionalLocale(QStringLiteral("pl_PL"));
        addReader(QStringLiteral("KOWALSKI"), QStringLiteral("JAN"), 1980);
        addReader(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"), 2000);
        // Reader 3 stays a reader but is withdrawn, set through the returned reference.
        addReader(QStringLiteral("WIŚNIEWSKA"), QStringLiteral("EWA"), 1990).Withdrawn = 1;
        addReader(QStringLiteral("ZIELIŃSKI"), QStringLiteral("PIOTR"), 1995);
        // Reader 5's personal data is blanked, so its card is refused as anonymised.
        BlankPersonalData(addReader(QStringLiteral("MAJ"), QStringLiteral("ADAM"), 1950), Day(2011, 1, 1));
        S.SetStartupValues();
        S.Members = { Member(1, 1), Member(2, 2) };
        S.MemberOrder = { 1, 2 };
        // Loan numbers are positions: 1 is book 100, 2 is book 101 (returned), 3 is book 200 and 4
        // is book 300; a return names these numbers.
        S.Loans = { LoanRecord(1, 100, Day(2012, 2, 1)), LoanRecord(1, 101, Day(2012, 2, 1), Day(2012, 2, 20)),
            LoanRecord(2, 200, Day(2012, 2, 10)), LoanRecord(1, 300, Day(2012, 2, 15)) };
    }

    TReaderRecord& addReader(const QString& surname, const QString& firstName, int birthYear)
    {
        TReaderRecord& reader = AddReader(S, surname, firstName);
        reader.BirthDate = Day(birthYear, 6, 1);
        return reader;
    }

    // As choosing a member on the tab leaves the store.
    void choose(int32_t memberNumber)
    {
        S.ChosenMemberNumber = memberNumber;
        // Member 0 means none chosen and resets the held record to empty. Any other number copies
        // that member's record from the store.
        S.ChosenMember = memberNumber == 0 ? TYearMember {} : S.member(memberNumber);
    }

    // What the window does with a scan, every question answered `yes` (or not); the line
    // it then shows.
    QString carryOut(const QString& scanned, int32_t limit = 0, bool yes = true)
    {
        // DecideScan only decides; each change below is what the window does with the answer.
        const ScanDecision decision = DecideScan(S, scanned, limit);
        // Dates come from the clock, so moving Clock.Moment moves loan and return dates.
        const TDateTime today = ToDateTime(S.clock().now().date());
        switch (decision.step) {
        case ScanStep::ChooseMember:
            choose(decision.memberNumber);
            break;
        case ScanStep::AskToEnrol:
            // A refused enrolment leaves nobody chosen and shows the declined text instead of the
            // feedback.
            if (!yes) {
                choose(0);
                return decision.declined;
            }
            // The new member number returned by the enrolment becomes the choice.
            choose(EnrolIntoWorkingYear(S, decision.readerNumber));
            break;
        case ScanStep::ReturnBook:
            ReturnLoan(S, decision.loanNumber, today);
            break;
        case ScanStep::AskBeforeLending:
            // A no shows the declined text and lends nothing; a yes falls through to the same
            // lending as LendBook.
            if (!yes)
                return decision.declined;
            [[fallthrough]];
        case ScanStep::LendBook:
            LendToChosenMember(S, decision.bookNumber, today);
            break;
        case ScanStep::Refuse:
            // Some refusals, such as an unknown or anonymised card, also clear the choice; others,
            // such as another reader's book, keep it.
            if (decision.clearsChoice)
                choose(0);
            break;
        case ScanStep::Nothing:
            break;
        }
        // The feedback is shown once the step has been carried out.
        return decision.feedback;
    }

    TestClock Clock;
    Store S { Clock };
};

} // namespace

class TestScanDesk final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decision_data();
    void decision();
    void limitQuestionCountsBooksInPolish_data();
    void limitQuestionCountsBooksInPolish();
    void enrolledReaderLendsAndReturnsByScansAlone();
    void aWithdrawnMemberIsSaidAndAskedAbout();
    void refusalsAndDeclinedQuestionsChangeNothing_data();
    void refusalsAndDeclinedQuestionsChangeNothing();
    void enrolmentTakesTheNextCardAndCarriesTheOccupation_data();
    void enrolmentTakesTheNextCardAndCarriesTheOccupation();
};

void TestScanDesk::decision_data()
{
    // The four number columns are 0 where the step does not use them.
    QTest::addColumn<int>("chosenMember");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<int>("limit");
    QTest::addColumn<ScanStep>("step");
    QTest::addColumn<int>("readerNumber");
    QTest::addColumn<int>("memberNumber");
    QTest::addColumn<int>("bookNumber");
    QTest::addColumn<int>("loanNumber");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("feedback");

    QTest::newRow("a reader's card chooses the reader's member")
        << 0 << "C000002" << 0 << ScanStep::ChooseMember << 2 << 2 << 0 << 0 << ""
        << "Wybrano czytelnika NOWAK ŁUCJA (karta 2), książek wypożyczonych: 1.";
    // A lower-case prefix and the scanner's CR LF still choose member 1, who holds 2 books (100
    // and 300), since 101 is returned.
    QTest::newRow("another reader's card while one is chosen, as a scanner sends it")
        << 2 << "c000001\r\n" << 0 << ScanStep::ChooseMember << 1 << 1 << 0 << 0 << ""
        << "Wybrano czytelnika KOWALSKI JAN (karta 1), książek wypożyczonych: 2.";
    // For AskToEnrol, question is what is asked and feedback is what follows a yes. The card is 3
    // because cards 1 and 2 are taken.
    QTest::newRow("a reader not enrolled is asked about once")
        << 1 << "C000004" << 0 << ScanStep::AskToEnrol << 4 << 0 << 0 << 0
        << "Czytelnik ZIELIŃSKI PIOTR (C000004) nie jest zapisany do roku 2012. Zapisać go teraz?"
        << "Zapisano czytelnika ZIELIŃSKI PIOTR do roku 2012 z kartą 3.";
    QTest::newRow("a withdrawn reader not enrolled: the same one question says so")
        << 0 << "C000003" << 0 << ScanStep::AskToEnrol << 3 << 0 << 0 << 0
        << "Czytelnik WIŚNIEWSKA EWA (C000003) jest wypisany i nie jest zapisany do roku 2012. "
           "Czy mimo to zapisać go teraz?"
        << "Zapisano czytelnika WIŚNIEWSKA EWA do roku 2012 z kartą 3.";
    QTest::newRow("an unknown reader code") << 1 << "C000009" << 0 << ScanStep::Refuse << 0 << 0 << 0
        << 0 << "" << "Nie ma czytelnika o kodzie C000009. Żaden czytelnik nie jest teraz wybrany.";
    // Card 0 is refused like an unknown card, and the choice is cleared.
    QTest::newRow("reader zero") << 1 << "C000000" << 0 << ScanStep::Refuse << 0 << 0 << 0 << 0 << ""
        << "Nie ma czytelnika o kodzie C000000. Żaden czytelnik nie jest teraz wybrany.";
    QTest::newRow("an anonymised reader's card") << 1 << "C000005" << 0 << ScanStep::Refuse << 0 << 0 << 0
        << 0 << ""
        << "Dane czytelnika C000005 zostały zanonimizowane: nie można go zapisać ani mu wypożyczyć. "
           "Żaden czytelnik nie jest teraz wybrany.";
    // Book numbers start at 1, so 0 is treated as a misread.
    QTest::newRow("book zero, a misread") << 1 << "0" << 0 << ScanStep::Refuse << 0 << 0 << 0 << 0 << ""
        << "0 nie jest numerem książki: numery książek zaczynają się od 1.";
    // Loan 4 is book 300's position in Loans.
    QTest::newRow("a book the member holds is returned")
        << 1 << "300" << 0 << ScanStep::ReturnBook << 0 << 0 << 300 << 4 << ""
        << "Zwrócono książkę 300: KOWALSKI JAN (karta 1).";
    // The CR is dropped, and 555 is in no loan, so it is lent at once.
    QTest::newRow("a new book is lent") << 1 << "555\r" << 0 << ScanStep::LendBook << 0 << 0 << 555
                                        << 0 << "" << "Wypożyczono książkę 555: KOWALSKI JAN (karta 1).";
    // Book 101's only loan was returned, so it is free to lend again.
    QTest::newRow("a book the member returned before is lent again")
        << 1 << "101" << 0 << ScanStep::LendBook << 0 << 0 << 101 << 0 << ""
        << "Wypożyczono książkę 101: KOWALSKI JAN (karta 1).";
    QTest::newRow("a book another reader holds is refused, naming the reader")
        << 1 << "200" << 0 << ScanStep::Refuse << 0 << 0 << 0 << 0 << ""
        << "Książka 200 jest wypożyczona innemu czytelnikowi: NOWAK ŁUCJA (karta 2), od "
           "2012-02-10. Nic nie zmieniono.";
    QTest::newRow("a book with no member chosen")
        << 0 << "555" << 0 << ScanStep::Refuse << 0 << 0 << 0 << 0 << ""
        << "Nie wybrano czytelnika: najpierw zeskanuj kartę czytelnika, potem książkę 555.";
    QTest::newRow("neither a reader code nor a book number")
        << 1 << "ABC-12" << 0 << ScanStep::Refuse << 0 << 0 << 0 << 0 << ""
        << "„ABC-12” nie jest ani kodem czytelnika (np. C000123), ani numerem książki (np. 1024).";
    QTest::newRow("an Enter too many does nothing")
        << 1 << "\r\n" << 0 << ScanStep::Nothing << 0 << 0 << 0 << 0 << "" << "";
    // The question comes once the books held reach the limit: KOWALSKI holds 2 and the limit is 2.
    // Limit 0, as in the other rows, asks nothing.
    QTest::newRow("the limit reached asks first")
        << 1 << "555" << 2 << ScanStep::AskBeforeLending << 0 << 0 << 555 << 0
        << "Czytelnik ma już 2 książki. Wypożyczyć mimo to?"
        << "Wypożyczono książkę 555: KOWALSKI JAN (karta 1).";
    QTest::newRow("below the limit lends at once")
        << 1 << "555" << 3 << ScanStep::LendBook << 0 << 0 << 555 << 0 << ""
        << "Wypożyczono książkę 555: KOWALSKI JAN (karta 1).";
    // Limit 1 is below the 2 books held, yet the scan still returns book 100.
    QTest::newRow("a return is never held by the limit")
        << 1 << "100" << 1 << ScanStep::ReturnBook << 0 << 0 << 100 << 1 << ""
        << "Zwrócono książkę 100: KOWALSKI JAN (karta 1).";
}

void TestScanDesk::decision()
{
    QFETCH(int, chosenMember);
    QFETCH(QString, scanned);
    QFETCH(int, limit);

    Desk desk;
    // The member is chosen first, as the window would have done.
    desk.choose(chosenMember);
    const ScanDecision decision = DecideScan(desk.S, scanned, limit);
    QTEST(decision.step, "step");
    QTEST(static_cast<int>(decision.readerNumber), "readerNumber");
    QTEST(static_cast<int>(decision.memberNumber), "memberNumber");
    QTEST(static_cast<int>(decision.bookNumber), "bookNumber");
    QTEST(static_cast<int>(decision.loanNumber), "loanNumber");
    QTEST(decision.question, "question");
    QTEST(decision.feedback, "feedback");
}

void TestScanDesk::limitQuestionCountsBooksInPolish_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("question");

    QTest::newRow("one") << 1 << "Czytelnik ma już 1 książkę. Wypożyczyć mimo to?";
    QTest::newRow("four") << 4 << "Czytelnik ma już 4 książki. Wypożyczyć mimo to?";
    QTest::newRow("five") << 5 << "Czytelnik ma już 5 książek. Wypożyczyć mimo to?";
    QTest::newRow("twelve") << 12 << "Czytelnik ma już 12 książek. Wypożyczyć mimo to?";
    QTest::newRow("twenty-two") << 22 << "Czytelnik ma już 22 książki. Wypożyczyć mimo to?";
}

void TestScanDesk::limitQuestionCountsBooksInPolish()
{
    QFETCH(int, held);
    Desk desk;
    desk.S.Loans.clear();
    // Loans are replaced by `held` open loans of reader 2, and the limit equals held, so the
    // question always comes. The count then takes książkę for 1, książki for 2–4 and 22, and
    // książek for 5 and 12. 12 ends in 2 but takes książek.
    for (int book = 1; book <= held; ++book)
        desk.S.Loans.push_back(LoanRecord(2, book, Day(2012, 2, 1)));
    desk.choose(2);
    const ScanDecision decision = DecideScan(desk.S, QStringLiteral("555"), held);
    QCOMPARE(decision.step, ScanStep::AskBeforeLending);
    QTEST(decision.question, "question");
}

void TestScanDesk::enrolledReaderLendsAndReturnsByScansAlone()
{
    Desk desk;
    Store& s = desk.S;
    // The CR after the card is dropped. ZIELIŃSKI is no member, so the answer yes enrols him as
    // member 3 with card 3, appends him to MemberOrder and marks the year unsaved.
    QCOMPARE(desk.carryOut(QStringLiteral("C000004\r")),
        QStringLiteral("Zapisano czytelnika ZIELIŃSKI PIOTR do roku 2012 z kartą 3."));
    QCOMPARE(s.MemberCount(), 3);
    QCOMPARE(s.MemberOrder, std::vector<int32_t>({ 1, 2, 3 }));
    QCOMPARE(s.ChosenMember.ReaderNumber, 4);
    QVERIFY(s.YearDataDirty);

    // Three lends append loans 5, 6 and 7 for books 7, 8 and 9, so loan l holds book l + 2.
    for (const char* book : { "7", "8", "9" })
        desk.carryOut(QString::fromLatin1(book));
    QCOMPARE(s.LoanCount(), 7);
    for (int l = 5; l <= 7; ++l) {
        QCOMPARE(s.loan(l).ReaderNumber, 4);
        QCOMPARE(s.loan(l).BookNumber, l + 2);
        QCOMPARE(DateText(s.loan(l).LoanDate), QStringLiteral("2012-03-01"));
        // A return date of 0.0 marks a loan still out.
        QCOMPARE(s.loan(l).ReturnDate, 0.0);
    }
    // Lending by scan leaves CurrentLoan at book 0.
    QCOMPARE(s.CurrentLoan.BookNumber, 0);

    // Two weeks on, the return date is 15 March, the loan date stays 1 March, and the return adds
    // no loan.
    desk.Clock.Moment = desk.Clock.Moment.addDays(14);
    QCOMPARE(desk.carryOut(QStringLiteral("8")), QStringLiteral("Zwrócono książkę 8: ZIELIŃSKI PIOTR (karta 3)."));
    QCOMPARE(DateText(s.loan(6).ReturnDate), QStringLiteral("2012-03-15"));
    QCOMPARE(DateText(s.loan(6).LoanDate), QStringLiteral("2012-03-01"));
    QCOMPARE(s.LoanCount(), 7);

    // Returned, the book goes out again on the next scan.
    desk.carryOut(QStringLiteral("8"));
    // A new loan 8, dated the day of this scan.
    QCOMPARE(s.LoanCount(), 8);
    QCOMPARE(s.loan(8).BookNumber, 8);
    QCOMPARE(DateText(s.loan(8).LoanDate), QStringLiteral("2012-03-15"));

    // The next reader's card, and the same book is that reader's to return only once given back.
    QCOMPARE(desk.carryOut(QStringLiteral("C000001")),
        QStringLiteral("Wybrano czytelnika KOWALSKI JAN (karta 1), książek wypożyczonych: 2."));
    // Book 8 is out on ZIELIŃSKI's new loan, so for KOWALSKI it is refused, naming that loan's
    // date.
    QCOMPARE(desk.carryOut(QStringLiteral("8")),
        QStringLiteral("Książka 8 jest wypożyczona innemu czytelnikowi: ZIELIŃSKI PIOTR (karta 3), "
                       "od 2012-03-15. Nic nie zmieniono."));
}

void TestScanDesk::aWithdrawnMemberIsSaidAndAskedAbout()
{
    Desk desk;
    // Withdrawn reader 3 is made member 3. Choosing him reports 0 books and says he is withdrawn.
    desk.S.Members.push_back(Member(3, 3));
    desk.S.MemberOrder.push_back(3);
    QCOMPARE(desk.carryOut(QStringLiteral("C000003")),
        QStringLiteral("Wybrano czytelnika WIŚNIEWSKA EWA (karta 3), książek wypożyczonych: 0. "
                       "Czytelnik jest wypisany."));

    // With limit 0, only the withdrawal raises the question.
    const ScanDecision lent = DecideScan(desk.S, u"555", 0);
    QCOMPARE(lent.step, ScanStep::AskBeforeLending);
    QCOMPARE(lent.question,
        QStringLiteral("Czytelnik WIŚNIEWSKA EWA (karta 3) jest wypisany. Wypożyczyć mimo to?"));
    // Both reasons in the one question.
    desk.S.Loans.push_back(LoanRecord(3, 777, Day(2012, 2, 1)));
    // One book held with limit 1 adds the count to the withdrawal in one question.
    QCOMPARE(DecideScan(desk.S, u"555", 1).question,
        QStringLiteral("Czytelnik WIŚNIEWSKA EWA (karta 3) jest wypisany. Czytelnik ma już 1 książkę. "
                       "Wypożyczyć mimo to?"));
    // A no lends nothing: five loans remain, the Desk's four and the one just added.
    QCOMPARE(desk.carryOut(QStringLiteral("555"), 0, false),
        QStringLiteral("Nie wypożyczono książki 555: WIŚNIEWSKA EWA (karta 3)."));
    QCOMPARE(desk.S.LoanCount(), 5);
}

void TestScanDesk::refusalsAndDeclinedQuestionsChangeNothing_data()
{
    QTest::addColumn<int>("chosenMember");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("chosenAfter"); // a card that chooses nobody leaves nobody chosen

    QTest::newRow("another reader's book") << 1 << "200" << 0
        << "Książka 200 jest wypożyczona innemu czytelnikowi: NOWAK ŁUCJA (karta 2), od 2012-02-10. "
           "Nic nie zmieniono." << 1;
    QTest::newRow("an unknown reader") << 1 << "C000009" << 0
        << "Nie ma czytelnika o kodzie C000009. Żaden czytelnik nie jest teraz wybrany." << 0;
    QTest::newRow("an anonymised reader") << 2 << "C000005" << 0
        << "Dane czytelnika C000005 zostały zanonimizowane: nie można go zapisać ani mu wypożyczyć. "
           "Żaden czytelnik nie jest teraz wybrany." << 0;
    QTest::newRow("no member chosen") << 0 << "555" << 0
        << "Nie wybrano czytelnika: najpierw zeskanuj kartę czytelnika, potem książkę 555." << 0;
    // A refused enrolment clears the choice even though member 1 was chosen.
    QTest::newRow("enrolment declined") << 1 << "C000004" << 0
        << "Nie zapisano czytelnika ZIELIŃSKI PIOTR do roku 2012. Żaden czytelnik nie jest teraz wybrany." << 0;
    // A refused loan keeps member 1 chosen.
    QTest::newRow("a loan beyond the limit declined") << 1 << "555" << 2
        << "Nie wypożyczono książki 555: KOWALSKI JAN (karta 1) ma już 2 książki." << 1;
}

void TestScanDesk::refusalsAndDeclinedQuestionsChangeNothing()
{
    QFETCH(int, chosenMember);
    QFETCH(QString, scanned);
    QFETCH(int, limit);

    Desk desk;
    desk.choose(chosenMember);
    // Comparing the year's bytes before and after checks every member and loan field at once.
    const QByteArray yearBefore = Store::YearFileBytes(desk.S.Members, desk.S.Loans);
    QTEST(desk.carryOut(scanned, limit, false), "said");
    QCOMPARE(Store::YearFileBytes(desk.S.Members, desk.S.Loans), yearBefore);
    QTEST(static_cast<int>(desk.S.ChosenMemberNumber), "chosenAfter");
    // No refusal or declined question marks the year unsaved.
    QVERIFY(!desk.S.YearDataDirty);
}

void TestScanDesk::enrolmentTakesTheNextCardAndCarriesTheOccupation_data()
{
    QTest::addColumn<int>("chosenMember");
    QTest::addColumn<std::vector<int32_t>>("cards");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("occupation");
    QTest::addColumn<QByteArray>("workplace");

    QTest::newRow("cards 1..n, none chosen: the next card, no occupation given")
        << 0 << std::vector<int32_t>({ 1, 2 }) << 3 << int(NoChoice) << QByteArray();
    QTest::newRow("a member chosen: its occupation and workplace carry over")
        << 2 << std::vector<int32_t>({ 1, 2 }) << 3 << 4 << QByteArray("SZKOLA");
    // Cards 17 and 5 give 18, one above the highest, not the member count plus one.
    QTest::newRow("after a carry-over the card follows the highest held")
        << 0 << std::vector<int32_t>({ 17, 5 }) << 18 << int(NoChoice) << QByteArray();
}

void TestScanDesk::enrolmentTakesTheNextCardAndCarriesTheOccupation()
{
    QFETCH(int, chosenMember);
    QFETCH(std::vector<int32_t>, cards);

    Desk desk;
    desk.S.Members[0].CardNumber = cards[0];
    desk.S.Members[1].CardNumber = cards[1];
    desk.choose(chosenMember);
    // Reader 4 becomes member 3, after the two existing members.
    QCOMPARE(EnrolIntoWorkingYear(desk.S, 4), 3);
    const TYearMember& enrolled = desk.S.member(3);
    QCOMPARE(enrolled.ReaderNumber, 4);
    QTEST(static_cast<int>(enrolled.CardNumber), "card");
    QTEST(static_cast<int>(enrolled.Occupation), "occupation");
    QTEST(enrolled.Workplace.bytes(), "workplace");
    // Age is the working year minus the birth year: 2012 − 1995 = 17.
    QCOMPARE(static_cast<int>(enrolled.Age), 2012 - 1995);
    // The choice stays until the window makes it.
    QCOMPARE(desk.S.ChosenMemberNumber, chosenMember);
}

// The checks need no QCoreApplication.
QTEST_APPLESS_MAIN(TestScanDesk)
#include "tst_scandesk.moc"

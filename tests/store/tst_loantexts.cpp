/*
 * Checks how loan records become fixed-width listing lines: a single row, the per-loan lines of
 * the book search, year and not-returned listings, whole listings, surname search and a reader's
 * loan positions. Each test builds its own Register, so no state passes between tests. Each test
 * sets Store::Loans directly and builds expected text from column widths: a 40-character name
 * column padded with blanks, then a book number right-aligned in 10 characters (left-aligned in
 * the not-returned listing). When the catalogue knows a book, its author and title are appended
 * two blanks past the widest line of that listing.
 */
#include "store/circulation/LoanTexts.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "ListingLines.h"
#include "RegisterRecords.h"
#include "TestClock.h"

#include <QTest>

namespace {

// Readers 1 KOWALSKI JAN, 2 NOWAK ŁUCJA, 3 KOWALCZYK EWA; the active year 2012.
class Register final {
public:
    Register()
    {
        SetRegionalLocale(QStringLiteral("pl_PL"));
        AddReader(S, QStringLiteral("KOWALSKI"), QStringLiteral("JAN"));
        AddReader(S, QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"));
        AddReader(S, QStringLiteral("KOWALCZYK"), QStringLiteral("EWA"));
        S.ActiveYear = 2012;
        // YearStart is the lower bound of the year listing: a loan late on 2011-12-31 falls before
        // it and is left out.
        S.YearStart = Day(2012, 1, 1);
    }

    // Clock must stay declared above S: members are constructed in declaration order, and S is
    // given Clock when it is built.
    TestClock Clock;
    Store S { Clock };
};

// Padding for expected strings, e.g. Spaces(9) + "7" is book 7 right-aligned in the 10-character
// number column.
QString Spaces(int count)
{
    return QString(count, u' ');
}

} // namespace

class TestLoanTexts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loanRow_data();
    void loanRow();
    void listingLines_data();
    void listingLines();
    void readerLoanNumbers_data();
    void readerLoanNumbers();
    void bookSearchGivesAnEmptyLineBeforeEveryLoanOfTheBook();
    void yearListingTakesLoansFromTheFirstDayOfTheYearOn();
    void notReturnedListingTakesOnlyAZeroReturnDate();
    void surnameSearch_data();
    void surnameSearch();
    void longListingsKeepEveryLineInOrder();
    void cataloguedBooksNamedInOneColumn();
};

// A row is the book number in 10 characters, then W with the loan date while open, or O with the
// return date once returned.
void TestLoanTexts::loanRow_data()
{
    QTest::addColumn<TLoanRecord>("loan");
    QTest::addColumn<QString>("row");

    const TDateTime march5 = Day(2012, 3, 5);
    QTest::newRow("lent: nine spaces, 7, W and the loan date")
        << LoanRecord(1, 7, march5) << Spaces(9) + QStringLiteral("7 W 2012-03-05");
    QTest::newRow("returned: O and the return date")
        << LoanRecord(1, 7, march5, Day(2012, 3, 20)) << Spaces(9) + QStringLiteral("7 O 2012-03-20");
    QTest::newRow("ten digits are neither padded nor cut")
        << LoanRecord(1, 1234567890, march5) << QStringLiteral("1234567890 W 2012-03-05");
    QTest::newRow("minus and nine digits")
        << LoanRecord(1, -123456789, march5) << QStringLiteral("-123456789 W 2012-03-05");
    // Written as -2147483647 - 1 because 2147483648 is not an int literal; this 11-character value
    // overflows the column and shifts the date right by one.
    QTest::newRow("eleven characters push the date on")
        << LoanRecord(1, -2147483647 - 1, march5) << QStringLiteral("-2147483648 W 2012-03-05");
    // FormatLoanRow shows a negative return date as open, while NotReturnedLines and
    // ReaderLoanNumbers with notReturnedOnly take only an exact zero.
    QTest::newRow("a return date before the epoch counts as not returned")
        << LoanRecord(1, 7, march5, -3.0) << Spaces(9) + QStringLiteral("7 W 2012-03-05");
    // Fractions of a day (0.75, 0.999) are dropped, and the two-digit book 12 gets 8 blanks to
    // fill 10.
    QTest::newRow("the time of day is not shown") << LoanRecord(1, 12, march5 + 0.75,
        Day(2012, 3, 6) + 0.999) << Spaces(8) + QStringLiteral("12 O 2012-03-06");
}

void TestLoanTexts::loanRow()
{
    QFETCH(TLoanRecord, loan);
    QFETCH(QString, row);
    QCOMPARE(FormatLoanRow(loan), row);
}

// One loan in three layouts: the book search has name and dates only; the year listing adds the
// right-aligned number; the not-returned listing puts the number left-aligned after the name and
// shows only the loan date, even for a returned loan.
void TestLoanTexts::listingLines_data()
{
    QTest::addColumn<int>("readerNumber");
    QTest::addColumn<int>("bookNumber");
    QTest::addColumn<TDateTime>("returnDate");
    QTest::addColumn<QString>("bookSearch");
    QTest::addColumn<QString>("yearListing");
    QTest::addColumn<QString>("notReturned");

    // The 12-character name gets 28 blanks to reach 40.
    const QString kowalski = QStringLiteral("KOWALSKI JAN").leftJustified(40, u' ');
    QTest::newRow("lent") << 1 << 42 << 0.0 << kowalski + QStringLiteral(" W 2012-03-05")
                          << kowalski + Spaces(8) + QStringLiteral("42 W 2012-03-05")
                          << kowalski + QStringLiteral("42") + Spaces(8)
            + QStringLiteral(" W 2012-03-05");
    QTest::newRow("returned") << 1 << 42 << Day(2012, 4, 1)
                              << kowalski + QStringLiteral(" W 2012-03-05 O 2012-04-01")
                              << kowalski + Spaces(8)
            + QStringLiteral("42 W 2012-03-05 O 2012-04-01")
                              << kowalski + QStringLiteral("42") + Spaces(8)
            + QStringLiteral(" W 2012-03-05");
    // The 11-character name gets 29 blanks, so the non-ASCII letter counts as one character.
    QTest::newRow("Polish letters count as one character each")
        << 2 << 5 << 0.0
        << QStringLiteral("NOWAK ŁUCJA") + Spaces(29) + QStringLiteral(" W 2012-03-05")
        << QStringLiteral("NOWAK ŁUCJA") + Spaces(29 + 9) + QStringLiteral("5 W 2012-03-05")
        << QStringLiteral("NOWAK ŁUCJA") + Spaces(29) + QStringLiteral("5") + Spaces(9)
            + QStringLiteral(" W 2012-03-05");
    // Reader 9 is not among readers 1 to 4, so the name column shows "?" and 39 blanks.
    QTest::newRow("a number that names no reader shows ?")
        << 9 << 5 << 0.0 << QStringLiteral("?") + Spaces(39) + QStringLiteral(" W 2012-03-05")
        << QStringLiteral("?") + Spaces(39 + 9) + QStringLiteral("5 W 2012-03-05")
        << QStringLiteral("?") + Spaces(39) + QStringLiteral("5") + Spaces(9)
            + QStringLiteral(" W 2012-03-05");
    const QString longName = QString(100, u'X') + QStringLiteral(" JAN");
    // Reader 4 is the 104-character name added in listingLines; neither the name nor the
    // 11-character number is cut, and nothing pads them.
    QTest::newRow("a name over 40 characters and an eleven-character number are not cut")
        << 4 << -2147483647 - 1 << 0.0 << longName + QStringLiteral(" W 2012-03-05")
        << longName + QStringLiteral("-2147483648 W 2012-03-05")
        << longName + QStringLiteral("-2147483648 W 2012-03-05");
}

void TestLoanTexts::listingLines()
{
    QFETCH(int, readerNumber);
    QFETCH(int, bookNumber);
    QFETCH(TDateTime, returnDate);

    Register r;
    // This becomes reader 4; only the long-name row refers to it.
    AddReader(r.S, QString(100, u'X'), QStringLiteral("JAN"));
    const TLoanRecord loan = LoanRecord(readerNumber, bookNumber, Day(2012, 3, 5), returnDate);
    QTEST(BookSearchLine(r.S, loan), "bookSearch");
    QTEST(YearListingLine(r.S, loan), "yearListing");
    QTEST(NotReturnedLine(r.S, loan), "notReturned");
}

void TestLoanTexts::readerLoanNumbers_data()
{
    QTest::addColumn<int>("readerNumber");
    QTest::addColumn<bool>("notReturnedOnly");
    QTest::addColumn<std::vector<int32_t>>("numbers");

    QTest::newRow("all loans of a reader, in storage order")
        << 1 << false << std::vector<int32_t>({ 1, 3, 4, 5 });
    QTest::newRow("not returned: a zero return date only, order kept")
        << 1 << true << std::vector<int32_t>({ 1, 5 });
    QTest::newRow("a reader with no loans") << 3 << false << std::vector<int32_t>();
}

void TestLoanTexts::readerLoanNumbers()
{
    QFETCH(int, readerNumber);
    QFETCH(bool, notReturnedOnly);

    Register r;
    // Loans at storage positions 1, 3, 4 and 5 belong to reader 1. The expected numbers are these
    // 1-based positions, not book numbers. Position 4 has return date -1.5 and position 3 is
    // returned, so only 1 and 5 count as not returned.
    r.S.Loans = { LoanRecord(1, 10, Day(2012, 2, 1)), LoanRecord(2, 11, Day(2012, 2, 1)),
        LoanRecord(1, 12, Day(2012, 2, 2), Day(2012, 2, 9)), LoanRecord(1, 13, Day(2012, 2, 3), -1.5),
        LoanRecord(1, 14, Day(2012, 2, 4)) };
    QTEST(ReaderLoanNumbers(r.S, readerNumber, notReturnedOnly), "numbers");
}

void TestLoanTexts::bookSearchGivesAnEmptyLineBeforeEveryLoanOfTheBook()
{
    Register r;
    // Book 7 is at positions 1 and 3. Each loan gets a blank line before it, and storage order is
    // kept even though the 2011 loan comes later.
    r.S.Loans = { LoanRecord(2, 7, Day(2012, 1, 5), Day(2012, 1, 9)), LoanRecord(1, 8, Day(2012, 1, 6)),
        LoanRecord(1, 7, Day(2011, 12, 1)) };
    const QString kowalski = QStringLiteral("KOWALSKI JAN").leftJustified(40, u' ');
    const QString nowak = QStringLiteral("NOWAK ŁUCJA").leftJustified(40, u' ');
    QCOMPARE(BookSearchLines(r.S, 7),
        QStringList({ QString(), nowak + QStringLiteral(" W 2012-01-05 O 2012-01-09"), QString(),
            kowalski + QStringLiteral(" W 2011-12-01") }));
    // A book with no loans gives an empty list, not a lone blank line.
    QCOMPARE(BookSearchLines(r.S, 9), QStringList());
}

void TestLoanTexts::yearListingTakesLoansFromTheFirstDayOfTheYearOn()
{
    Register r;
    // The loan at 23:45 on the last day of 2011 is dropped. The 2013 loan is kept, so the listing
    // has a lower bound only.
    r.S.Loans = { LoanRecord(1, 1, Day(2011, 12, 31) + 0.99), LoanRecord(1, 2, Day(2012, 1, 1)),
        LoanRecord(1, 3, Day(2013, 6, 1), Day(2013, 6, 2)), LoanRecord(1, 4, Day(2012, 5, 5)) };
    QStringList books;
    for (const QString& line : YearListingLines(r.S))
        books << line.mid(40, 10).trimmed();
    QCOMPARE(books, QStringList({ QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") }));
}

void TestLoanTexts::notReturnedListingTakesOnlyAZeroReturnDate()
{
    Register r;
    // Books 1 and 4 are listed whatever their year; book 2 is returned and book 3 has a negative
    // return date, so neither counts.
    r.S.Loans = { LoanRecord(1, 1, Day(2009, 1, 1)), LoanRecord(1, 2, Day(2012, 1, 2), Day(2012, 1, 3)),
        LoanRecord(1, 3, Day(2012, 1, 2), -2.0), LoanRecord(1, 4, Day(2014, 1, 1)) };
    QStringList books;
    for (const QString& line : NotReturnedLines(r.S))
        books << line.mid(40, 10).trimmed();
    QCOMPARE(books, QStringList({ QStringLiteral("1"), QStringLiteral("4") }));
}

void TestLoanTexts::surnameSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("books");

    // "KOWAL" matches the surnames of readers 1 and 3 but not reader 2. Reader 1 lends first (loan
    // 1) and reader 3 second (loan 3), and each group keeps storage order: 1, 4, then 3, 6,
    // although loan 6 is from 2011.
    QTest::newRow("grouped by reader in order of first loan")
        << QStringLiteral("KOWAL")
        << QStringList({ QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("3"),
               QStringLiteral("6") });
    QTest::newRow("typed in lower case with blanks around")
        << QStringLiteral("  czyk ") << QStringList({ QStringLiteral("3"), QStringLiteral("6") });
    QTest::newRow("Polish letters are upper-cased too")
        << QStringLiteral("nowak") << QStringList({ QStringLiteral("2") });
    QTest::newRow("a part in the middle of a surname")
        << QStringLiteral("WALS") << QStringList({ QStringLiteral("1"), QStringLiteral("4") });
    // The empty text and blanks alone give no lines rather than every reader.
    QTest::newRow("the empty text finds nothing") << QString() << QStringList();
    QTest::newRow("blanks alone find nothing") << QStringLiteral("   ") << QStringList();
    QTest::newRow("no surname contains it") << QStringLiteral("ZIELIŃSKA") << QStringList();
}

void TestLoanTexts::surnameSearch()
{
    QFETCH(QString, typed);

    Register r;
    // Reader 9 names no reader and is never found.
    r.S.Loans = { LoanRecord(1, 1, Day(2012, 1, 1)), LoanRecord(2, 2, Day(2012, 1, 2)),
        LoanRecord(3, 3, Day(2012, 1, 3), Day(2012, 1, 4)), LoanRecord(1, 4, Day(2012, 1, 5)),
        LoanRecord(9, 5, Day(2012, 1, 6)), LoanRecord(3, 6, Day(2011, 1, 6)) };
    // Book n is loan n, so the expected books name the expected year-listing lines.
    QFETCH(QStringList, books);
    QStringList expected;
    for (const QString& book : books)
        expected << YearListingLine(r.S, r.S.loan(book.toInt()));
    QCOMPARE(SurnameSearchLines(r.S, typed), expected);
}

void TestLoanTexts::longListingsKeepEveryLineInOrder()
{
    // Listings of many loans keep every line, in storage order (by reader for the search).
    Register r;
    QStringList yearLines;
    QStringList notReturnedLines;
    QStringList kowalLines;
    // 120,000 loans. The reader is book % 3 + 1, so book 3 is the first loan of reader 1. Loan
    // days spread over the 300 days from 2012-01-01, all within the year. Every book divisible by
    // 5 gets return date 0.0 and stays open.
    for (int32_t book = 1; book <= 120'000; ++book) {
        const int32_t reader = book % 3 + 1;
        const TDateTime lent = Day(2012, 1, 1) + book % 300;
        const TLoanRecord loan = LoanRecord(reader, book, lent, book % 5 ? lent + 7 : 0.0);
        r.S.Loans.push_back(loan);
        yearLines << YearListingLine(r.S, loan);
        if (IsNotReturned(loan))
            notReturnedLines << NotReturnedLine(r.S, loan);
    }
    // KOWALSKI (1) lends first at book 3, KOWALCZYK (3) at book 2: KOWALCZYK's group first.
    for (const int32_t reader : { 3, 1 }) {
        // Storage is scanned once per reader, so lines within a group stay in storage order.
        for (const TLoanRecord& loan : r.S.Loans) {
            if (loan.ReaderNumber == reader)
                kowalLines << YearListingLine(r.S, loan);
        }
    }

    QCOMPARE(YearListingLines(r.S), yearLines);
    QCOMPARE(NotReturnedLines(r.S), notReturnedLines);
    QCOMPARE(SurnameSearchLines(r.S, QStringLiteral("kowal")), kowalLines);
}

void TestLoanTexts::cataloguedBooksNamedInOneColumn()
{
    Register r;
    r.S.Loans = { LoanRecord(1, 42, Day(2012, 3, 5)), LoanRecord(2, 42, Day(2012, 3, 5), Day(2012, 4, 1)),
        LoanRecord(2, 7, Day(2012, 3, 6)), LoanRecord(3, 5, Day(2012, 3, 7)) };
    // Recomputed on each call, so the listings before and after a catalogue change can be
    // compared.
    const auto listings = [&r] {
        return QList<QStringList> { YearListingLines(r.S), NotReturnedLines(r.S), BookSearchLines(r.S, 42),
            BookSearchLines(r.S, 5), SurnameSearchLines(r.S, QStringLiteral("kowal")) };
    };
    const QList<QStringList> uncatalogued = listings();

    // A catalogue that names none of the loans' books changes no byte of any listing.
    QVERIFY(r.S.Books.add({ 99, QStringLiteral("Lem, Stanisław"), QStringLiteral("Cyberiada"), {}, {}, {} }));
    // Book 99 has no loan, so adding it changes no listing.
    QCOMPARE(listings(), uncatalogued);

    QVERIFY(r.S.Books.add({ 42, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), {}, {}, {} }));
    // A book with an empty author shows its title alone.
    QVERIFY(r.S.Books.add({ 7, QString(), QStringLiteral("Śpiewnik kościelny"), {}, {}, {} }));
    const QString lalka = QStringLiteral("Prus, Bolesław — Lalka");
    const QString kowalski = QStringLiteral("KOWALSKI JAN").leftJustified(40, u' ');
    const QString nowak = QStringLiteral("NOWAK ŁUCJA").leftJustified(40, u' ');
    const QString kowalczyk = QStringLiteral("KOWALCZYK EWA").leftJustified(40, u' ');
    // The author and title start two blanks after the widest line a loan makes.
    QCOMPARE(YearListingLines(r.S),
        QStringList({ kowalski + Spaces(8) + QStringLiteral("42 W 2012-03-05") + Spaces(13 + 2) + lalka,
            nowak + Spaces(8) + QStringLiteral("42 W 2012-03-05 O 2012-04-01") + Spaces(2) + lalka,
            nowak + Spaces(9) + QStringLiteral("7 W 2012-03-06") + Spaces(13 + 2)
                + QStringLiteral("Śpiewnik kościelny"),
            uncatalogued[0][3] }));
    // No line of this listing has a return date, so two blanks follow every catalogued line.
    QCOMPARE(NotReturnedLines(r.S),
        QStringList({ kowalski + QStringLiteral("42") + Spaces(8) + QStringLiteral(" W 2012-03-05") + Spaces(2)
                + lalka,
            nowak + QStringLiteral("7") + Spaces(9) + QStringLiteral(" W 2012-03-06") + Spaces(2)
                + QStringLiteral("Śpiewnik kościelny"),
            uncatalogued[1][2] }));
    QCOMPARE(BookSearchLines(r.S, 42),
        QStringList({ QString(), kowalski + QStringLiteral(" W 2012-03-05") + Spaces(13 + 2) + lalka, QString(),
            nowak + QStringLiteral(" W 2012-03-05 O 2012-04-01") + Spaces(2) + lalka }));
    QCOMPARE(BookSearchLines(r.S, 5), uncatalogued[3]);
    QCOMPARE(SurnameSearchLines(r.S, QStringLiteral("kowal")),
        QStringList({ YearListingLines(r.S)[0], kowalczyk + Spaces(9) + QStringLiteral("5 W 2012-03-07") }));
}

QTEST_GUILESS_MAIN(TestLoanTexts)
#include "tst_loantexts.moc"

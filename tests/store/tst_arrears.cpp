/*
 * Checks the store's arrears. CheckArrears turns unreturned loans into arrear entries, a running
 * total and a list of owing readers, and BuildArrearReport writes those into ViewerLines as Polish
 * text. Each test starts in init with a fresh working folder and a Store on a fixed clock, with
 * Today pinned to the report day, a 60-day loan period and a daily fine of 10000 Currency units,
 * which prints as 1,00 zł. The table-driven rows pin down the day count, the fine and the clamping
 * at integer ends. The report tests compare whole line lists, so spacing, blank lines and amount
 * formatting are all checked.
 */
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The report day as a TDateTime. init makes it Today, so a loan dated DaysBefore(n) is exactly n
// days old.
TDateTime ReportDay()
{
    return ToDateTime(QDate(2012, 5, 10));
}

// Currency counts ten-thousandths of a złoty here: 10000 prints as 1,00 zł. Halving or quartering
// this maximum lets a few days' fine, or two fines, pass the type's end, and the clamping rows
// rely on that.
constexpr Currency MaxCurrency = std::numeric_limits<Currency>::max();

// Sets only the two names, converted to Windows-1250 bytes, and leaves every other field
// value-initialized. Reader number n in a loan names Readers[n - 1]: with KOWALSKI first and NOWAK
// second, reader 2's loans print under NOWAK.
TReaderRecord Reader(const QString& surname, const QString& firstName)
{
    TReaderRecord reader {};
    reader.Surname.assign(ToCp1250(surname));
    reader.FirstName.assign(ToCp1250(firstName));
    return reader;
}

// The rows use a returnDate of 0.0, the default, for a loan not yet returned. Any other date keeps
// the loan off the list however old it is: the row with a return 800 days back lists nothing.
TLoanRecord Loan(int32_t reader, TDateTime loanDate, int32_t book, TDateTime returnDate = 0.0)
{
    return TLoanRecord { reader, loanDate, returnDate, book };
}

TDateTime DaysBefore(int days)
{
    return ReportDay() - days;
}

// Turns the store's vector into a QList so it can be compared with a QList literal.
QList<int> AsList(const std::vector<int32_t>& numbers)
{
    return QList<int>(numbers.begin(), numbers.end());
}

} // namespace

class TestArrears final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    // Each test function gets a new WorkDir and Store, so no loans, arrears or viewer lines carry
    // over. The three settings are the defaults most rows assume.
    void init()
    {
        Dir = std::make_unique<WorkDir>();
        Data = std::make_unique<Store>(Clock);
        Data->Today = ReportDay();
        Data->LoanPeriodDays = 60;
        Data->FinePerDay = 10000;
    }
    // Destroys the Store before the WorkDir, the reverse of init.
    void cleanup()
    {
        Data.reset();
        Dir.reset();
    }

    void overdueRule_data();
    void overdueRule();
    void totalAddsEveryFine_data();
    void totalAddsEveryFine();
    void readersGroupInFirstOccurrenceOrder();
    void reportGroupsEntriesByReader();
    void reportNamesCataloguedBooksInOneColumn();
    void reportOfEmptyList();
    void reportWritesWideNumbersWhole();
    void reportAfterCarryOverListsEveryCarriedReader();

private:
    // A fixed moment within the report day. It is declared before Data and outlives every Store
    // built on it. Today is still set separately in init, so the day counts run from ReportDay
    // itself.
    TestClock Clock { QDateTime(QDate(2012, 5, 10), QTime(9, 30)) };
    std::unique_ptr<WorkDir> Dir;
    std::unique_ptr<Store> Data;
};

// Elapsed time is Today minus the loan date, rounded down to whole days. It is listed once it
// reaches the period, with the excess as overdue days: 59 days lists nothing, 60 lists with 0
// days, 70 gives 10 days and 10 × 10000 = 100000. A loan dated later than Today (+0.5 or +3) is
// never listed, even with period 0.
void TestArrears::overdueRule_data()
{
    QTest::addColumn<double>("loanDate");
    QTest::addColumn<double>("returnDate");
    QTest::addColumn<int>("loanPeriod");
    QTest::addColumn<qint64>("finePerDay");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("overdueDays");
    QTest::addColumn<qint64>("fine");

    QTest::newRow("one day short of the period")
        << DaysBefore(59) << 0.0 << 60 << qint64(10000) << false << 0 << qint64(0);
    QTest::newRow("exactly the period: 0 days, no fine")
        << DaysBefore(60) << 0.0 << 60 << qint64(10000) << true << 0 << qint64(0);
    QTest::newRow("ten days beyond the period")
        << DaysBefore(70) << 0.0 << 60 << qint64(10000) << true << 10 << qint64(100000);
    // Adding 0.618 of a day makes the loan 59.382 days old, which stays off the list. The next
    // row's 60.382 days lists with 0 overdue days, not 1.
    QTest::newRow("time of day: not yet on the period day")
        << DaysBefore(60) + 0.618 << 0.0 << 60 << qint64(10000) << false << 0 << qint64(0);
    QTest::newRow("time of day: listed a day later with 0 days")
        << DaysBefore(61) + 0.618 << 0.0 << 60 << qint64(10000) << true << 0 << qint64(0);
    QTest::newRow("loan dated after today")
        << ReportDay() + 3 << 0.0 << 0 << qint64(10000) << false << 0 << qint64(0);
    QTest::newRow("loan later today, period 0")
        << ReportDay() + 0.5 << 0.0 << 0 << qint64(10000) << false << 0 << qint64(0);
    QTest::newRow("period 0: a loan of today, 0 days")
        << ReportDay() << 0.0 << 0 << qint64(10000) << true << 0 << qint64(0);
    // With period 0 every whole day since lending counts as overdue: 12 × 10000 = 120000.
    QTest::newRow("period 0: every day since lending")
        << DaysBefore(12) << 0.0 << 0 << qint64(10000) << true << 12 << qint64(120000);
    QTest::newRow("returned loan, however old")
        << DaysBefore(900) << DaysBefore(800) << 60 << qint64(10000) << false << 0 << qint64(0);
    // A zero daily fine still lists the loan with its 15 days.
    QTest::newRow("fine 0") << DaysBefore(75) << 0.0 << 60 << qint64(0) << true << 15 << qint64(0);
    // A daily fine of 1250 is 0,125 zł. The entry keeps the product unrounded: 1 day gives 1250,
    // and 3 days give 3750.
    QTest::newRow("fine 0,125 for 1 day")
        << DaysBefore(61) << 0.0 << 60 << qint64(1250) << true << 1 << qint64(1250);
    QTest::newRow("fine 0,125 for 3 days")
        << DaysBefore(63) << 0.0 << 60 << qint64(1250) << true << 3 << qint64(3750);
    // NaN compares false with everything, and the row expects such a loan to be left off the list.
    QTest::newRow("damaged date: NaN never listed")
        << std::nan("") << 0.0 << 0 << qint64(10000) << false << 0 << qint64(0);
    // An endless elapsed time is held at the int32 maximum of overdue days. At a fine of 1 per
    // day, the fine equals that count.
    QTest::newRow("damaged date: endless days stop at the int32 end")
        << -std::numeric_limits<double>::infinity() << 0.0 << 60 << qint64(1) << true
        << std::numeric_limits<int32_t>::max() << qint64(std::numeric_limits<int32_t>::max());
    // MaxCurrency / 2 times 3 days lies beyond the Currency range, so the fine and the total are
    // held at its maximum. The next row does the same toward the minimum.
    QTest::newRow("damaged fine: product stops at the Currency end") << DaysBefore(
        63) << 0.0 << 60 << qint64(MaxCurrency / 2) << true << 3 << qint64(MaxCurrency);
    QTest::newRow("damaged fine: negative product stops at the other end")
        << DaysBefore(63) << 0.0 << 60 << qint64(-(MaxCurrency / 2)) << true << 3
        << qint64(std::numeric_limits<Currency>::min());
}

// Runs the row as a single loan of book 321 by reader 4. An unlisted loan must leave the count,
// total and reader list empty. A listed one must be the only entry, carry the row's days and fine,
// and make the total equal that fine.
void TestArrears::overdueRule()
{
    QFETCH(double, loanDate);
    QFETCH(double, returnDate);
    QFETCH(int, loanPeriod);
    QFETCH(qint64, finePerDay);
    QFETCH(bool, listed);
    QFETCH(int, overdueDays);
    QFETCH(qint64, fine);

    // The store keeps the period as uint16_t, and the rows use only 0 and 60.
    Data->LoanPeriodDays = static_cast<uint16_t>(loanPeriod);
    Data->FinePerDay = finePerDay;
    Data->Loans = { Loan(4, loanDate, 321, returnDate) };

    Data->CheckArrears();

    if (!listed) {
        QCOMPARE(Data->ArrearCount(), 0);
        QCOMPARE(Data->ArrearTotal, Currency(0));
        QVERIFY(Data->ArrearReaders.empty());
        return;
    }
    QCOMPARE(Data->ArrearCount(), 1);
    const TArrearEntry& entry = Data->Arrears.front();
    QCOMPARE(entry.BookNumber, 321);
    QCOMPARE(entry.ReaderNumber, 4);
    QCOMPARE(entry.LoanDate, loanDate);
    QCOMPARE(entry.OverdueDays, overdueDays);
    QCOMPARE(entry.Fine, Currency(fine));
    QCOMPARE(Data->ArrearTotal, Currency(fine));
    QCOMPARE(AsList(Data->ArrearReaders), QList<int> { 4 });
}

// 1250 × (1 + 3 + 0) days sums to exactly 5000, with no grosz lost to rounding. In the last row
// each fine of MaxCurrency / 4 × 3 fits, but two of them make 1.5 × MaxCurrency, so the total is
// held at MaxCurrency.
void TestArrears::totalAddsEveryFine_data()
{
    QTest::addColumn<qint64>("finePerDay");
    QTest::addColumn<QList<int>>("daysOverdue");
    QTest::addColumn<qint64>("total");

    QTest::newRow("fractions of a grosz add exactly")
        << qint64(1250) << QList<int> { 1, 3, 0 } << qint64(5000);
    QTest::newRow("no loans") << qint64(10000) << QList<int> {} << qint64(0);
    QTest::newRow("a total beyond the Currency range stops at its end")
        << qint64(MaxCurrency / 4) << QList<int> { 3, 3 } << qint64(MaxCurrency);
}

// Each loan is dated 60 + days back, so it is overdue by exactly that many days.
void TestArrears::totalAddsEveryFine()
{
    QFETCH(qint64, finePerDay);
    QFETCH(QList<int>, daysOverdue);
    QFETCH(qint64, total);

    Data->FinePerDay = finePerDay;
    for (const int days : daysOverdue)
        Data->Loans.push_back(Loan(1, DaysBefore(60 + days), 1));

    Data->CheckArrears();

    QCOMPARE(Data->ArrearCount(), int(daysOverdue.size()));
    QCOMPARE(Data->ArrearTotal, Currency(total));
}

// Books 1, 2, 4 and 6 are 1, 2, 3 and 4 days overdue, so the total is 10 × 10000. Entries keep the
// loans' order. Readers are listed by their first overdue loan, 2 before 1, and reader 3 has none.
// The stale reader 9 set beforehand must be gone after the check.
void TestArrears::readersGroupInFirstOccurrenceOrder()
{
    Data->ArrearReaders = { 9 };
    Data->Loans = {
        Loan(2, DaysBefore(61), 1),
        Loan(1, DaysBefore(62), 2),
        Loan(3, DaysBefore(30), 3), // not overdue yet
        Loan(2, DaysBefore(63), 4),
        Loan(3, DaysBefore(99), 5, DaysBefore(1)), // returned
        Loan(1, DaysBefore(64), 6),
    };

    Data->CheckArrears();
    Data->CheckArrears(); // a second check replaces, never adds

    QList<int> books;
    for (const TArrearEntry& entry : Data->Arrears)
        books.append(entry.BookNumber);
    QCOMPARE(books, (QList<int> { 1, 2, 4, 6 }));
    QCOMPARE(AsList(Data->ArrearReaders), (QList<int> { 2, 1 }));
    QCOMPARE(Data->ArrearTotal, Currency(10 * 10000));
}

// Reader 2's loans come first, so NOWAK heads the report as 1/2. Book numbers are right-aligned to
// eight characters, a nine-digit one is written whole, and days are padded to six. Fines of 1250
// and 3750 print as 0,12 and 0,38, the half going to the even digit. Each reader block ends with
// two blank lines, and the summary adds one more. The returned 400-day loan is left out, and the
// earlier ViewerLines are replaced.
void TestArrears::reportGroupsEntriesByReader()
{
    Data->FinePerDay = 1250;
    Data->Readers = { Reader(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        Reader(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")) };
    Data->Loans = {
        Loan(2, DaysBefore(61), 123),
        Loan(1, DaysBefore(63), 123456789),
        Loan(1, DaysBefore(400), 5, DaysBefore(2)),
        Loan(2, DaysBefore(60), 7),
    };
    Data->ViewerLines = { QStringLiteral("left from before") };

    Data->CheckArrears();
    Data->BuildArrearReport();

    const QStringList expected = {
        QStringLiteral("1/2 NOWAK ŁUCJA"),
        QString(),
        QStringLiteral("     123| W 2012-03-10| Ilość dni : 1     | Kwota kary : 0,12\u00A0zł"),
        QStringLiteral("       7| W 2012-03-11| Ilość dni : 0     | Kwota kary : 0,00\u00A0zł"),
        QStringLiteral("Kwota należności :(2) 0,12\u00A0zł"),
        QString(),
        QString(),
        QStringLiteral("2/2 KOWALSKI JAN"),
        QString(),
        QStringLiteral("123456789| W 2012-03-08| Ilość dni : 3     | Kwota kary : 0,38\u00A0zł"),
        QStringLiteral("Kwota należności :(1) 0,38\u00A0zł"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Stan na dzień : 2012-05-10"),
        QString(),
        QStringLiteral("Ilość zobowiązań : 3"),
        QStringLiteral("Łączna kwota zobowiązań : 0,50\u00A0zł"),
    };
    QCOMPARE(Data->ViewerLines, expected);
}

void TestArrears::reportNamesCataloguedBooksInOneColumn()
{
    Data->Readers = { Reader(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")) };
    Data->Loans = { Loan(1, DaysBefore(61), 123), Loan(1, DaysBefore(63), 123456789), Loan(1, DaysBefore(60), 7),
        Loan(1, DaysBefore(1060), 8) };
    Data->CheckArrears();
    Data->BuildArrearReport();
    // Kept to compare later reports against the one made with no relevant book catalogued.
    const QStringList uncatalogued = Data->ViewerLines;

    QVERIFY(Data->Books.add({ 99, QStringLiteral("Lem, Stanisław"), QStringLiteral("Cyberiada"), {}, {}, {} }));
    Data->BuildArrearReport();
    QCOMPARE(Data->ViewerLines, uncatalogued);

    QVERIFY(Data->Books.add({ 123, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), {}, {}, {} }));
    QVERIFY(Data->Books.add({ 123456789, QString(), QStringLiteral("Śpiewnik kościelny"), {}, {}, {} }));
    Data->BuildArrearReport();

    // After the widest entry line (book 8's fine of 1 000,00 zł), two blanks.
    const QString widest = uncatalogued[5];
    QCOMPARE(widest, QStringLiteral("       8| W 2009-06-15| Ilość dni : 1000  | Kwota kary : 1\u00A0000,00\u00A0zł"));
    QCOMPARE(Data->ViewerLines[2], uncatalogued[2].leftJustified(widest.size() + 2) + QStringLiteral("Prus, Bolesław — Lalka"));
    QCOMPARE(Data->ViewerLines[3],
        uncatalogued[3].leftJustified(widest.size() + 2) + QStringLiteral("Śpiewnik kościelny"));
    // Apart from the two captioned lines, the report must match the uncatalogued one line for
    // line.
    QStringList rest = Data->ViewerLines;
    rest.remove(2, 2);
    QStringList uncataloguedRest = uncatalogued;
    uncataloguedRest.remove(2, 2);
    QCOMPARE(rest, uncataloguedRest);
}

// With nothing checked, the report is only the summary block, opening with its blank line, and the
// stale line is dropped.
void TestArrears::reportOfEmptyList()
{
    Data->ViewerLines = { QStringLiteral("left from before") };

    Data->BuildArrearReport();

    const QStringList expected = {
        QString(),
        QStringLiteral("Stan na dzień : 2012-05-10"),
        QString(),
        QStringLiteral("Ilość zobowiązań : 0"),
        QStringLiteral("Łączna kwota zobowiązań : 0,00\u00A0zł"),
    };
    QCOMPARE(Data->ViewerLines, expected);
}

// The entry is book -5, reader 77, a loan date, 1234567 days and a zero fine. The seven-digit day
// count runs past the six-character column with no padding before the bar.
void TestArrears::reportWritesWideNumbersWhole()
{
    // A reader number from a damaged file names no reader.
    Data->Arrears = { TArrearEntry { -5, 77, DaysBefore(70), 1234567, 0 } };
    Data->ArrearReaders = { 77 };

    Data->BuildArrearReport();

    // value() gives an empty string for a missing line, so a short report fails the comparison
    // instead of indexing past the end.
    QCOMPARE(Data->ViewerLines.value(0), QStringLiteral("1/1 ?"));
    QCOMPARE(Data->ViewerLines.value(2),
        QStringLiteral("      -5| W 2012-03-01| Ilość dni : 1234567| Kwota kary : 0,00\u00A0zł"));
}

// After CarryReadersOver, reader 2, whose only loan is five days old, still gets a block with no
// entry lines and a sum of (0) 0,00 zł. The count and total cover only reader 1's two overdue days
// at 10000 each.
void TestArrears::reportAfterCarryOverListsEveryCarriedReader()
{
    Data->Readers = { Reader(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        Reader(QStringLiteral("NOWAK"), QStringLiteral("ANNA")) };
    Data->Years = { TYearEntry { 2012, 1 } };
    Data->NextYear = 2013;
    Data->Loans = {
        Loan(1, DaysBefore(62), 10), Loan(2, DaysBefore(5), 11), // unreturned, not overdue
    };
    Data->CheckArrears();
    QVERIFY(Data->CarryReadersOver());

    Data->BuildArrearReport();

    const QStringList expected = {
        QStringLiteral("1/2 KOWALSKI JAN"),
        QString(),
        QStringLiteral("      10| W 2012-03-09| Ilość dni : 2     | Kwota kary : 2,00\u00A0zł"),
        QStringLiteral("Kwota należności :(1) 2,00\u00A0zł"),
        QString(),
        QString(),
        QStringLiteral("2/2 NOWAK ANNA"),
        QString(),
        QStringLiteral("Kwota należności :(0) 0,00\u00A0zł"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Stan na dzień : 2012-05-10"),
        QString(),
        QStringLiteral("Ilość zobowiązań : 1"),
        QStringLiteral("Łączna kwota zobowiązań : 2,00\u00A0zł"),
    };
    QCOMPARE(Data->ViewerLines, expected);
}

QTEST_GUILESS_MAIN(TestArrears)
#include "tst_arrears.moc"

/*
 * Tests the orderings a Store keeps. SortReaders rebuilds ReaderOrder by Polish-collated surname,
 * first name, birth date and then reader number read as text. SortMembers rebuilds MemberOrder
 * from each member's reader, and OrderLoansByDate sorts the Loans vector in place and reports
 * where a followed loan ended up. Helpers build readers from pipe-separated text and loans from a
 * date and a book number, and a plain exchange sort is the reference the loan sort must match. The
 * dirty checks show that SortReaders marks the order dirty while the other two leave nothing
 * dirty.
 */
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "TestClock.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

namespace {

// "SURNAME|FIRSTNAME|YYYY-MM-DD" into a reader record.
TReaderRecord ReaderFrom(const QString& description)
{
    const QStringList parts = description.split(u'|');
    TReaderRecord r{};
    // Each text goes through ToCp1250 into the record's fields. value() throws if the date part
    // does not parse, so a malformed row stops the test at once.
    r.Surname.assign(ToCp1250(parts.at(0)));
    r.FirstName.assign(ToCp1250(parts.at(1)));
    r.BirthDate = ParseDateText(parts.at(2)).value();
    return r;
}

void AddReaders(Store& store, const QStringList& descriptions)
{
    for (const QString& d : descriptions) {
        store.Readers.push_back(ReaderFrom(d));
        // ReaderCount() is taken after the push, and the expected orders read these entries as
        // 1-based reader numbers in the order the readers were added.
        store.ReaderOrder.push_back(store.ReaderCount());
    }
}

TLoanRecord LoanOn(TDateTime date, int32_t bookNumber)
{
    TLoanRecord loan{};
    // Every loan belongs to reader 1. The book number records each loan's starting position so a
    // test can read the order back.
    loan.ReaderNumber = 1;
    loan.LoanDate = date;
    loan.BookNumber = bookNumber;
    return loan;
}

QList<int32_t> BookNumbers(const Store& store)
{
    QList<int32_t> books;
    for (const TLoanRecord& loan : store.Loans)
        books.append(loan.BookNumber);
    return books;
}

// The neighbour-exchange passes the loan sort is defined by.
std::vector<TDateTime> OrderedByExchanges(std::vector<TDateTime> dates)
{
    // Passes repeat until nothing moves. Because the comparison is a strict >, equal dates are
    // never exchanged, so this reference is stable.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 1; i < dates.size(); ++i) {
            if (dates[i - 1] > dates[i]) {
                std::swap(dates[i - 1], dates[i]);
                swapped = true;
            }
        }
    }
    return dates;
}

} // namespace

class TestOrderings final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sortReaders_data();
    void sortReaders();
    void sortReadersWithFewerThanTwo_data();
    void sortReadersWithFewerThanTwo();
    void sortMembers();
    void sortMembersOfNoneOrOne();
    void orderLoansByDate_data();
    void orderLoansByDate();
    void orderLoansLikeNeighbourExchanges();

private:
    // One clock shared by every Store the slots build.
    TestClock Clock;
};

void TestOrderings::initTestCase()
{
    SetRegionalLocale(QStringLiteral("pl_PL"));
}

void TestOrderings::sortReaders_data()
{
    QTest::addColumn<QStringList>("readers");
    QTest::addColumn<QList<int32_t>>("order");

    QTest::newRow("Polish alphabet")
        << QStringList{u"NOWAK|ANNA|1970-01-01"_qs, u"ŁUKASIEWICZ|JAN|1970-01-01"_qs, u"LIS|EWA|1970-01-01"_qs}
        << QList<int32_t>{3, 2, 1};
    QTest::newRow("Z, Ź, Ż")
        << QStringList{u"ŻAK|A|1970-01-01"_qs, u"ŹDZIEBŁO|A|1970-01-01"_qs, u"ZYCH|A|1970-01-01"_qs,
                       u"ZAJĄC|A|1970-01-01"_qs}
        << QList<int32_t>{4, 3, 2, 1};
    QTest::newRow("first name decides within a surname, whatever the case")
        << QStringList{u"nowak|zofia|1970-01-01"_qs, u"NOWAK|ADAM|1970-01-01"_qs}
        << QList<int32_t>{2, 1};
    QTest::newRow("a shorter surname first")
        << QStringList{u"KOWALSKI|ADAM|1970-01-01"_qs, u"KOWAL|ZENON|1970-01-01"_qs}
        << QList<int32_t>{2, 1};
    QTest::newRow("same name: the earlier birth date first")
        << QStringList{u"LIS|EWA|1980-05-01"_qs, u"LIS|EWA|1975-12-31"_qs}
        << QList<int32_t>{2, 1};
    QTest::newRow("same name and date: numbers as text, 10 before 9, 2 before 3")
        << QStringList(10, u"KOWALSKI|JAN|1950-03-03"_qs)
        << QList<int32_t>{1, 10, 2, 3, 4, 5, 6, 7, 8, 9};
}

void TestOrderings::sortReaders()
{
    QFETCH(QStringList, readers);
    QFETCH(QList<int32_t>, order);
    Store store(Clock);
    AddReaders(store, readers);

    store.SortReaders();

    QCOMPARE(QList<int32_t>(store.ReaderOrder.begin(), store.ReaderOrder.end()), order);
    // SortReaders marks the order dirty even when nothing could move.
    QVERIFY(store.ReaderOrderDirty);
}

void TestOrderings::sortReadersWithFewerThanTwo_data()
{
    QTest::addColumn<QStringList>("readers");
    QTest::newRow("no reader") << QStringList();
    QTest::newRow("one reader") << QStringList{u"NOWAK|ANNA|1970-01-01"_qs};
}

void TestOrderings::sortReadersWithFewerThanTwo()
{
    QFETCH(QStringList, readers);
    Store store(Clock);
    AddReaders(store, readers);
    const std::vector<int32_t> before = store.ReaderOrder;

    store.SortReaders();

    QCOMPARE(store.ReaderOrder, before);
    QVERIFY(store.ReaderOrderDirty);
}

void TestOrderings::sortMembers()
{
    Store store(Clock);
    AddReaders(store, {u"NOWAK|ANNA|1970-01-01"_qs, u"ŁUKASIEWICZ|JAN|1970-01-01"_qs, u"LIS|EWA|1970-01-01"_qs});
    // Members: 1 = NOWAK, 2 = LIS, 3 = a reader number that names no reader, 4 = ŁUKASIEWICZ,
    // 5 = LIS once more (ends in the larger member number).
    for (const int32_t readerNumber : {1, 3, 99, 2, 3}) {
        TYearMember m{};
        m.ReaderNumber = readerNumber;
        store.Members.push_back(m);
    }
    store.MemberOrder = {7, 7};   // stale; replaced whole

    store.SortMembers();

    // "?" is punctuation and sorts before every letter.
    QCOMPARE(store.MemberOrder, (std::vector<int32_t>{3, 2, 5, 4, 1}));
    // Unlike SortReaders, rebuilding MemberOrder leaves nothing dirty.
    QVERIFY(!store.anyDirty());
}

void TestOrderings::sortMembersOfNoneOrOne()
{
    Store store(Clock);
    AddReaders(store, {u"NOWAK|ANNA|1970-01-01"_qs});
    store.MemberOrder = {1, 2};
    store.SortMembers();
    // With no members the stale order is still replaced, so it ends empty.
    QVERIFY(store.MemberOrder.empty());

    TYearMember m{};
    m.ReaderNumber = 1;
    store.Members.push_back(m);
    store.SortMembers();
    QCOMPARE(store.MemberOrder, std::vector<int32_t>{1});
    QVERIFY(!store.anyDirty());
}

void TestOrderings::orderLoansByDate_data()
{
    QTest::addColumn<QList<double>>("dates");       // loan i gets book number i
    QTest::addColumn<QList<int32_t>>("books");      // book numbers after the sort
    // followed is the 1-based position of a loan to track, or 0 for none. followedAfter is where
    // OrderLoansByDate reports that loan ended, and 0 when none was followed.
    QTest::addColumn<int>("followed");
    QTest::addColumn<int>("followedAfter");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("no loans") << QList<double>{} << QList<int32_t>{} << 0 << 0;
    QTest::newRow("one loan") << QList<double>{41000} << QList<int32_t>{1} << 1 << 1;
    QTest::newRow("two out of order are swapped") << QList<double>{41001, 41000} << QList<int32_t>{2, 1} << 1 << 2;
    QTest::newRow("equal dates keep their order")
        << QList<double>{41002, 41000, 41002, 41000} << QList<int32_t>{2, 4, 1, 3} << 3 << 4;
    // The fraction is the time of day, so 41000.25 precedes 41000.75 on the same day.
    QTest::newRow("time of day counts") << QList<double>{41000.75, 41000.25} << QList<int32_t>{2, 1} << 0 << 0;
    QTest::newRow("already in order") << QList<double>{1, 2, 3} << QList<int32_t>{1, 2, 3} << 2 << 2;
    QTest::newRow("dates that are not numbers go last, in their order")
        << QList<double>{nan, 41001, nan, 41000} << QList<int32_t>{4, 2, 1, 3} << 1 << 3;
}

void TestOrderings::orderLoansByDate()
{
    QFETCH(QList<double>, dates);
    QFETCH(QList<int32_t>, books);
    QFETCH(int, followed);
    QFETCH(int, followedAfter);
    Store store(Clock);
    for (qsizetype i = 0; i < dates.size(); ++i)
        store.Loans.push_back(LoanOn(dates[i], static_cast<int32_t>(i + 1)));

    QCOMPARE(store.OrderLoansByDate(followed), followedAfter);

    QCOMPARE(BookNumbers(store), books);
    QVERIFY(!store.anyDirty());
}

void TestOrderings::orderLoansLikeNeighbourExchanges()
{
    // A fixed seed keeps the 200 dates the same on every run.
    QRandomGenerator random(2012);
    Store store(Clock);
    std::vector<TDateTime> dates;
    for (int32_t i = 1; i <= 200; ++i) {
        // Few distinct dates, so that many are equal.
        const TDateTime date = 41000 + random.bounded(20) + random.bounded(2) * 0.5;
        dates.push_back(date);
        store.Loans.push_back(LoanOn(date, i));
    }

    store.OrderLoansByDate();

    std::vector<TDateTime> sortedDates;
    for (const TLoanRecord& loan : store.Loans)
        sortedDates.push_back(loan.LoanDate);
    // The sorted dates must equal the exchange sort's result. Within equal dates the book numbers,
    // which are the original positions, must rise, which shows the sort is stable.
    QCOMPARE(sortedDates, OrderedByExchanges(dates));
    for (size_t i = 1; i < store.Loans.size(); ++i) {
        if (store.Loans[i - 1].LoanDate == store.Loans[i].LoanDate)
            QVERIFY(store.Loans[i - 1].BookNumber < store.Loans[i].BookNumber);
    }
}

QTEST_GUILESS_MAIN(TestOrderings)
#include "tst_orderings.moc"

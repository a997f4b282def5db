#include "store/rights/Anonymisation.h"
#include "store/rights/InactiveReaders.h"

#include "RegisterFiles.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Today is 2012-03-01 and five years are kept: a loan on or after 2007-03-01 is within the
// last five years. The registry holds 2005 to 2012 (2012 working); the last five registered
// years are 2008 to 2012. 2004.dat lies in the folder unregistered.
const TDateTime LongAgo = Day(2001, 1, 1);

struct Case {
    const char* surname;
    TDateTime enrolDate;
};

// Reader n is Cases[n - 1]; its history is written in WriteRegister.
const Case Cases[] = {
    { "STARY", LongAgo },              // 1: never enrolled
    { "NOWY", Day(2007, 3, 1) },       // 2: never enrolled, entered exactly five years ago
    { "PRAWIE", Day(2007, 2, 28) },    // 3: entered the day before
    { "ZAPISANY", LongAgo },           // 4: enrolled in 2008
    { "DAWNIEJ", LongAgo },            // 5: enrolled in 2007 only
    { "NIEZAREJESTROWANY", LongAgo },  // 6: enrolled in 2004 only, an unregistered year
    { "WYPOŻYCZYŁ", LongAgo },         // 7: a loan exactly five years ago
    { "WCZEŚNIEJ", LongAgo },          // 8: a loan the day before, returned then
    { "ODDAŁ", LongAgo },              // 9: lent before, returned within the five years
    { "DŁUŻNIK", LongAgo },            // 10: a loan of 2005 never returned
    { "PRZENIESIONY", LongAgo },       // 11: lent in 2006, carried into 2007, returned there
    { "W PAMIĘCI", LongAgo },          // 12: an old loan carried into the working year, open
    { "USUNIĘTY", LongAgo },           // 13: anonymised already
};

void WriteRegister()
{
    std::vector<TReaderRecord> readers;
    for (const Case& c : Cases) {
        TReaderRecord r = Reader(QString::fromUtf8(c.surname), QStringLiteral("JAN"), Day(1970, 6, 1));
        r.EnrolDate = c.enrolDate;
        readers.push_back(r);
    }
    BlankPersonalData(readers.back(), Day(2010, 1, 1));
    WriteReaders(readers);
    WriteRegistry({ 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012 });
    WriteYear(2004, { Member(6, 1) });
    WriteYear(2005, {}, { Loan(10, 50, Day(2005, 5, 1)) });
    WriteYear(2006, {}, { Loan(11, 51, Day(2006, 11, 1)), Loan(9, 52, Day(2006, 12, 1), Day(2007, 3, 5)) });
    WriteYear(2007, { Member(5, 1) },
        { Loan(11, 51, Day(2006, 11, 1), Day(2007, 1, 10)), Loan(7, 53, Day(2007, 3, 1), Day(2007, 3, 1)),
            Loan(8, 54, Day(2007, 2, 28), Day(2007, 2, 28)) });
    WriteYear(2008, { Member(4, 1) });
    WriteYear(2012, {}, { Loan(12, 55, Day(2005, 6, 1)) });
}

enum class Found { Inactive, KeptForOpenLoan, Active };

} // namespace

Q_DECLARE_METATYPE(Found)

namespace {

const InactiveReader* Among(const std::vector<InactiveReader>& list, int32_t reader)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const InactiveReader& r) { return r.ReaderNumber == reader; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

class TestInactiveReaders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    void init() { R = std::make_unique<LoadedRegister>(WriteRegister); }
    void cleanup() { R.reset(); }

    void boundaries_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<Found>("found");
        QTest::newRow("never enrolled, entered long ago") << 1 << Found::Inactive;
        QTest::newRow("never enrolled, entered exactly five years ago") << 2 << Found::Active;
        QTest::newRow("never enrolled, entered the day before") << 3 << Found::Inactive;
        QTest::newRow("enrolled in the fifth latest registered year") << 4 << Found::Active;
        QTest::newRow("enrolled only in the registered year before it") << 5 << Found::Inactive;
        QTest::newRow("enrolled only in an old unregistered year") << 6 << Found::Inactive;
        QTest::newRow("lent exactly five years ago") << 7 << Found::Active;
        QTest::newRow("lent and returned the day before") << 8 << Found::Inactive;
        QTest::newRow("returned within the five years") << 9 << Found::Active;
        QTest::newRow("an open loan of long ago") << 10 << Found::KeptForOpenLoan;
        QTest::newRow("an open loan carried on and returned") << 11 << Found::Inactive;
        QTest::newRow("an old open loan in the working year") << 12 << Found::KeptForOpenLoan;
        QTest::newRow("anonymised already") << 13 << Found::Active;
    }

    void boundaries()
    {
        QFETCH(int, reader);
        QFETCH(Found, found);

        const InactiveReaders inactive = FindInactiveReaders(R->Data, ScanRegisterActivity(TakeRegisterYears(R->Data)));

        QCOMPARE(inactive.Since, QDate(2007, 3, 1));
        QCOMPARE(inactive.FirstCountedYear, 2008);
        QCOMPARE(Among(inactive.Inactive, reader) != nullptr, found == Found::Inactive);
        QCOMPARE(Among(inactive.WithOpenLoan, reader) != nullptr, found == Found::KeptForOpenLoan);
        QCOMPARE(inactive.ReadersWithOpenLoans.contains(reader), found == Found::KeptForOpenLoan);
    }

    void whatIsShownOfEach()
    {
        const InactiveReaders inactive = FindInactiveReaders(R->Data, ScanRegisterActivity(TakeRegisterYears(R->Data)));

        // In alphabetical order.
        QStringList names;
        for (const InactiveReader& r : inactive.Inactive)
            names << r.Name;
        QCOMPARE(names, QStringList({ QStringLiteral("DAWNIEJ JAN"), QStringLiteral("NIEZAREJESTROWANY JAN"),
                            QStringLiteral("PRAWIE JAN"), QStringLiteral("PRZENIESIONY JAN"),
                            QStringLiteral("STARY JAN"), QStringLiteral("WCZEŚNIEJ JAN") }));
        const InactiveReader* unregistered = Among(inactive.Inactive, 6);
        QCOMPARE(unregistered->LastYearEnrolled, std::optional<uint16_t>(2004));
        QVERIFY(!unregistered->LastLoanDate);
        QCOMPARE(InactiveReaderColumns(*unregistered),
            QStringList({ QStringLiteral("NIEZAREJESTROWANY JAN"), QStringLiteral("2004"), QStringLiteral("nigdy") }));
        QCOMPARE(InactivityRuleText(inactive),
            QStringLiteral("Czytelnicy niezapisani od roku 2008 i bez wypożyczeń i zwrotów od 2007-03-01 "
                           "(liczba lat przechowywania danych: 5)."));
        const InactiveReader* earlier = Among(inactive.Inactive, 8);
        QCOMPARE(earlier->LastLoanDate, std::optional<QDate>(QDate(2007, 2, 28)));
        QVERIFY(!earlier->LastYearEnrolled);
        QCOMPARE(OpenLoanReason(*Among(inactive.WithOpenLoan, 10)),
            QStringLiteral("nie zwrócona książka nr 50 z 2005-05-01"));
    }

    // The working year counts as memory holds it: a loan just made keeps its reader.
    void loanNotYetSavedCounts()
    {
        R->Data.Loans.push_back(Loan(1, 60, Day(2000, 1, 1)));

        const InactiveReaders inactive = FindInactiveReaders(R->Data, ScanRegisterActivity(TakeRegisterYears(R->Data)));

        QVERIFY(!Among(inactive.Inactive, 1));
        QVERIFY(Among(inactive.WithOpenLoan, 1));
    }

    // More years than the registry holds: every registered year counts.
    void moreYearsThanRegistered()
    {
        R->Data.RetentionYears = 20;

        const InactiveReaders inactive = FindInactiveReaders(R->Data, ScanRegisterActivity(TakeRegisterYears(R->Data)));

        QCOMPARE(inactive.FirstCountedYear, 2005);
        QCOMPARE(inactive.Since, QDate(1992, 3, 1));
        QVERIFY(inactive.Inactive.empty());
    }

private:
    std::unique_ptr<LoadedRegister> R;
};

QTEST_GUILESS_MAIN(TestInactiveReaders)
#include "tst_inactivereaders.moc"

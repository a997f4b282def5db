#include "store/catalogue/Catalogue.h"
#include "store/rights/ReaderDossier.h"

#include "RegisterFiles.h"

#include <QTest>

#include <memory>

namespace {

// Reader 2, JAN NOWAK, enrolled in 2010 (registered), in 2011 (a year file the registry does
// not name) and in the working year 2012, with loans in each; reader 1 beside him in every
// year. Book 7 lent in 2010 was carried into 2012 unreturned and returned there; book 9 of
// 2012 is unreturned and overdue: lent 2011-12-01, 91 days before 2012-03-01, 31 days past
// the 60-day period.
void WriteRegister()
{
    WriteReaders({ Reader(QStringLiteral("KOWALSKA"), QStringLiteral("EWA")),
        Reader(QStringLiteral("NOWAK"), QStringLiteral("JAN"), Day(1980, 5, 17)) });
    WriteRegistry({ 2010, 2012 });
    WriteYear(2010, { Member(1, 1), Member(2, 2, 4, QStringLiteral("Huta Łaziska"), 29) },
        { Loan(2, 7, Day(2010, 11, 3)), Loan(1, 8, Day(2010, 4, 1), Day(2010, 4, 20)),
            Loan(2, 5, Day(2010, 2, 1), Day(2010, 2, 15)) });
    WriteYear(2011, { Member(2, 4, 3, QStringLiteral("Urząd Gminy"), 30) },
        { Loan(2, 6, Day(2011, 6, 6), Day(2011, 7, 1)) });
    WriteYear(2012, { Member(1, 1), Member(2, 2, NoChoice, QString(), 31) },
        { Loan(2, 7, Day(2010, 11, 3), Day(2012, 1, 10)), Loan(2, 9, Day(2011, 12, 1)),
            Loan(1, 9, Day(2012, 2, 1)) });
}

} // namespace

class TestReaderDossier final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    void init() { R = std::make_unique<LoadedRegister>(WriteRegister); }
    void cleanup() { R.reset(); }

    void everyYearAndEveryLoanOfTheReader()
    {
        Catalogue catalogue;
        QVERIFY(catalogue.add({ 9, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), {}, {}, {} }));

        const ReaderDossier dossier = CollectReaderDossier(TakeReaderDossierSource(R->Data, 2), &catalogue);

        QCOMPARE(dossier.Record.Surname.bytes(), QByteArray("NOWAK"));
        QCOMPARE(dossier.Enrolments.size(), size_t(3));
        const int years[] = { 2010, 2011, 2012 };
        const int cards[] = { 2, 4, 2 };
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(dossier.Enrolments[i].Year, years[i]);
            QCOMPARE(dossier.Enrolments[i].CardNumber, cards[i]);
        }
        QCOMPARE(dossier.Enrolments[0].Workplace, QStringLiteral("Huta Łaziska"));
        QCOMPARE(dossier.Enrolments[0].Age, 29);

        // As each year file holds them, oldest year first; no loan of reader 1.
        QCOMPARE(dossier.Loans.size(), size_t(5));
        const int loanYears[] = { 2010, 2010, 2011, 2012, 2012 };
        const int books[] = { 7, 5, 6, 7, 9 };
        for (size_t i = 0; i < 5; ++i) {
            QCOMPARE(dossier.Loans[i].Year, loanYears[i]);
            QCOMPARE(dossier.Loans[i].BookNumber, books[i]);
        }
        // The 2010 copy of book 7 went on into 2012, where it was returned: it owes nothing.
        QCOMPARE(dossier.Loans[0].CarriedTo, std::optional<uint16_t>(2012));
        QVERIFY(!dossier.Loans[0].Owed);
        QCOMPARE(dossier.Loans[3].ReturnDate, Day(2012, 1, 10));
        QVERIFY(!dossier.Loans[3].Owed);
        QVERIFY(dossier.Loans[4].Owed);
        QCOMPARE(dossier.Loans[4].Owed->Days, 31);
        QCOMPARE(dossier.Loans[4].Owed->Fine, Currency(31 * CurrencyScale));
        QCOMPARE(dossier.FinesOwed, Currency(31 * CurrencyScale));
        QCOMPARE(dossier.Loans[4].Book, QStringLiteral("Prus, Bolesław — Lalka"));
        QCOMPARE(dossier.Loans[1].Book, QString());
        QVERIFY(dossier.DamagedYears.empty());
    }

    // The working year is what memory holds, saved or not; reading the other years changes
    // nothing of the store nor of the folder.
    void workingYearFromMemoryAndNothingDisturbed()
    {
        R->Data.Loans.push_back(Loan(2, 11, Day(2012, 2, 28)));
        R->Data.Members.erase(R->Data.Members.begin()); // reader 1 no longer in memory's 2012
        R->Data.YearDataDirty = true;
        const auto members = Store::YearFileBytes(R->Data.Members, R->Data.Loans);
        const auto folder = WorkDir::tree(R->Dir.path());
        QFile::remove(QStringLiteral("2010.dat")); // a registered year without its file: nothing

        const ReaderDossier dossier = CollectReaderDossier(TakeReaderDossierSource(R->Data, 2));

        QCOMPARE(dossier.Loans.back().BookNumber, 11);
        QCOMPARE(dossier.Enrolments.front().Year, 2011);
        QCOMPARE(Store::YearFileBytes(R->Data.Members, R->Data.Loans), members);
        QVERIFY(R->Data.YearDataDirty);
        auto expected = folder;
        expected.remove(QStringLiteral("2010.dat"));
        QCOMPARE(WorkDir::tree(R->Dir.path()), expected);
    }

    void damagedYearFileNamedAndReadAsFarAsWhole()
    {
        QByteArray year2011 = WorkDir::read(QStringLiteral("2011.dat"));
        year2011.chop(5);
        WorkDir::write(QStringLiteral("2011.dat"), year2011);

        const ReaderDossier dossier = CollectReaderDossier(TakeReaderDossierSource(R->Data, 2));

        QCOMPARE(dossier.DamagedYears, std::vector<uint16_t>({ 2011 }));
        QCOMPARE(dossier.Enrolments.size(), size_t(3));
        QCOMPARE(dossier.Loans.size(), size_t(4));
    }

private:
    std::unique_ptr<LoadedRegister> R;
};

QTEST_GUILESS_MAIN(TestReaderDossier)
#include "tst_readerdossier.moc"

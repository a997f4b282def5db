#include "store/Anonymisation.h"
#include "store/YearStatistics.h"

#include "RegisterFiles.h"

#include <QTest>

#include <cstring>
#include <memory>

namespace {

constexpr char Old = 'Q';   // no letter of the marker

// Every personal text filled to its capacity with the old letter, its length half of it,
// so the filler after the text holds old letters too.
template <int N>
void FillOld(ShortText<N>& text)
{
    std::memset(text.Chars, Old, N);
    text.Length = static_cast<uint8_t>(N / 2 + 1);
}

TReaderRecord FullReader()
{
    TReaderRecord r {};
    FillOld(r.FirstName);
    FillOld(r.Surname);
    FillOld(r.Pesel);
    FillOld(r.City);
    FillOld(r.Street);
    FillOld(r.PostalCode);
    FillOld(r.Phone);
    FillOld(r.SkypeName);
    FillOld(r.Email);
    std::memset(r.Reserved, Old, sizeof r.Reserved);
    r.GgNumber = 0x51515151;
    r.Gender = 1;
    r.BirthDate = Day(1961, 9, 23);
    r.EnrolDate = Day(1999, 4, 2);
    return r;
}

QByteArray BytesOf(const TReaderRecord& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// Readers 1 and 3 to be anonymised: 1 enrolled in the working year 2012 and withdrawn in
// 2011, 3 enrolled in 2011 only; 2 stays, enrolled in both.
void WriteRegister()
{
    TReaderRecord first = FullReader();
    first.Withdrawn = 1;
    first.WithdrawDate = Day(2011, 6, 1);
    WriteReaders({ first, Reader(QStringLiteral("ABACKA"), QStringLiteral("ANNA"), Day(1990, 1, 5)), FullReader(),
        Reader(QStringLiteral("ŻAK"), QStringLiteral("EWA")) });
    WriteRegistry({ 2011, 2012 });
    WriteYear(2011, { Member(3, 1, 7, {}, 49), Member(2, 2, 2, {}, 20) });
    WriteYear(2012, { Member(1, 1, 7, {}, 50), Member(2, 2, 2, {}, 21) },
        { Loan(1, 10, Day(2012, 1, 3), Day(2012, 1, 20)), Loan(2, 11, Day(2012, 2, 1)), Loan(4, 12, Day(2012, 2, 2)) });
}

} // namespace

class TestAnonymisation final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    void init() { R = std::make_unique<LoadedRegister>(WriteRegister); }
    void cleanup() { R.reset(); }

    // Every personal byte gone, filler included; the number, gender, year of birth and
    // enrolment date kept; withdrawn as of today; the file written as memory holds it.
    void everyPersonalByteBlanked()
    {
        const QByteArray neighbour = BytesOf(R->Data.reader(2));

        const AnonymisationRun run = AnonymiseReaders(R->Data, std::vector<int32_t> { 3 }, {});

        QCOMPARE(run.Anonymised, std::vector<int32_t>({ 3 }));
        const TReaderRecord& r = R->Data.reader(3);
        QVERIFY2(!BytesOf(r).contains(Old), BytesOf(r).toHex().constData());
        TReaderRecord expected {};
        expected.Surname.assign(ToCp1250(QStringLiteral("USUNIĘTY")));
        expected.Gender = 1;
        expected.BirthDate = Day(1961, 1, 1);
        expected.EnrolDate = Day(1999, 4, 2);
        expected.Withdrawn = 1;
        expected.WithdrawDate = Day(2012, 3, 1);
        QCOMPARE(BytesOf(r).toHex(), BytesOf(expected).toHex());
        QVERIFY(IsAnonymised(r));
        QCOMPARE(BytesOf(R->Data.reader(2)), neighbour);

        QVERIFY(R->Data.ReadersDirty && R->Data.ReaderOrderDirty);
        QCOMPARE(R->Data.SaveAll(), QStringList());
        QCOMPARE(WorkDir::read(ReadersFileName).mid(2 * sizeof(TReaderRecord), sizeof(TReaderRecord)).toHex(),
            BytesOf(expected).toHex());
    }

    // A reader withdrawn before keeps the day he left; the order is made again by name.
    void withdrawnKeepsHisDateAndOrderRebuilt()
    {
        AnonymiseReaders(R->Data, std::vector<int32_t> { 1 }, {});

        QCOMPARE(R->Data.reader(1).WithdrawDate, Day(2011, 6, 1));
        QCOMPARE(R->Data.ReaderOrder, std::vector<int32_t>({ 2, 3, 1, 4 }));   // ABACKA, QQQ…, USUNIĘTY, ŻAK
    }

    void readersHoldingBooksRefused()
    {
        const QByteArray before = BytesOf(R->Data.reader(2)) + BytesOf(R->Data.reader(4));

        // 2 holds a book of the working year in memory, 4 one that the year files hold.
        const AnonymisationRun run = AnonymiseReaders(R->Data, std::vector<int32_t> { 4, 2, 9, 2 }, { 4 });

        QVERIFY(run.Anonymised.empty());
        QCOMPARE(run.RefusedOpenLoan, std::vector<int32_t>({ 2, 4 }));
        QCOMPARE(run.NotReaders, std::vector<int32_t>({ 9 }));
        QCOMPARE(AnonymisationRunText(run),
            QStringLiteral("Zanonimizowano czytelników: 0.\nPominięto czytelników z nie zwróconymi książkami "
                           "(numery: 2, 4).\nNie ma w rejestrze czytelników o numerach: 9."));
        QCOMPARE(BytesOf(R->Data.reader(2)) + BytesOf(R->Data.reader(4)), before);
        QVERIFY(!R->Data.ReadersDirty);
        QVERIFY(!QFileInfo::exists(AnonymisationLogFileName));
    }

    // The yearly return counts by number, gender, age and occupation: it is what it was.
    void yearStatisticsUnchanged()
    {
        const QStringList before = YearStatisticsLines(ComputeYearStatistics(R->Data));

        AnonymiseReaders(R->Data, std::vector<int32_t> { 1, 3 }, {});

        QCOMPARE(YearStatisticsLines(ComputeYearStatistics(R->Data)), before);
    }

    // One line a run, appended: the moment, how many, the numbers; no name.
    void logLineOfEachRun()
    {
        AnonymiseReaders(R->Data, std::vector<int32_t> { 3, 1 }, {});
        R->Clock.Moment = QDateTime(QDate(2012, 3, 2), QTime(8, 5));
        AnonymiseReaders(R->Data, std::vector<int32_t> { 1 }, {});

        QCOMPARE(QString::fromUtf8(WorkDir::read(AnonymisationLogFileName)),
            QStringLiteral("2012-03-01 10:00; zanonimizowano czytelników: 2; numery: 1, 3\n"
                           "2012-03-02 08:05; zanonimizowano czytelników: 1; numery: 1\n"));
    }

    void nothingChangedWhenTheLogCannotBeWritten()
    {
        QVERIFY(QDir::current().mkdir(AnonymisationLogFileName));
        const QByteArray before = BytesOf(R->Data.reader(3));

        const AnonymisationRun run = AnonymiseReaders(R->Data, std::vector<int32_t> { 3 }, {});

        QVERIFY(run.LogUnwritten);
        QVERIFY(AnonymisationRunText(run).startsWith(QStringLiteral("Nie można dopisać wiersza do dziennika")));
        QVERIFY(run.Anonymised.empty());
        QCOMPARE(BytesOf(R->Data.reader(3)), before);
        QVERIFY(!R->Data.ReadersDirty);
    }

private:
    std::unique_ptr<LoadedRegister> R;
};

QTEST_GUILESS_MAIN(TestAnonymisation)
#include "tst_anonymisation.moc"

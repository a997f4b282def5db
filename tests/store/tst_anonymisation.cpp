#include "store/reports/YearStatistics.h"
#include "store/rights/Anonymisation.h"

#include "RegisterFiles.h"

#include <QTest>

#include <cstddef>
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

// The year file's bytes with the workplace of its member `index` (from 0) all zero.
QByteArray WorkplaceBlanked(QByteArray year, int index)
{
    const qsizetype offset = 2 * sizeof(int32_t) + index * sizeof(TYearMember) + offsetof(TYearMember, Workplace);
    year.replace(offset, sizeof(TYearMember::Workplace), QByteArray(sizeof(TYearMember::Workplace), '\0'));
    return year;
}

// Reader 3's member record of a year, with a workplace whose filler holds old letters too.
TYearMember HerMembership()
{
    TYearMember hers = Member(3, 1, 7, QStringLiteral("SZKOŁA"), 49);
    std::memset(hers.Workplace.Chars + hers.Workplace.Length, Old, 50 - hers.Workplace.Length);
    return hers;
}

const TYearMember Neighbour = Member(2, 2, 2, QStringLiteral("URZĄD"), 20);

// What a copy of a data file holds, made from the register's files as they were.
enum class Content { Readers, ReadersCutInHers, AnotherUnderHerNumber, WholeYear, CutYear, SettingsText };

QByteArray CopyContent(Content content, const QByteArray& readers)
{
    const QByteArray year = Store::YearFileBytes({ Neighbour, HerMembership() }, {});
    switch (content) {
    case Content::Readers:
        return readers + QByteArray(100, 'Z');   // a damaged file's partial record after hers
    case Content::ReadersCutInHers:
        return readers.left(2 * sizeof(TReaderRecord) + 300);
    case Content::AnotherUnderHerNumber:
        return QByteArray(readers).replace(2 * sizeof(TReaderRecord), sizeof(TReaderRecord),
            BytesOf(Reader(QStringLiteral("ZIELIŃSKA"), QStringLiteral("ZOFIA"))));
    case Content::WholeYear:
        return year;
    case Content::CutYear:
        return year.chopped(5);
    case Content::SettingsText:
        return QByteArrayLiteral("20\r\n/home/biblioteka/Archiwum\r\n");
    }
    return {};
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

Q_DECLARE_METATYPE(Content)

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

        // Written through: on disk before the log says so, and nothing left to save.
        QVERIFY(!R->Data.anyDirty());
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

    // Her workplace, filler included, gone from every year file, registered or not, the
    // working year's in memory and on disk; every other byte of the files as it was. A year
    // file that does not read whole is left as it is, and named.
    void workplacesBlankedInEveryYearFile()
    {
        const QByteArray registered = Store::YearFileBytes({ Neighbour, HerMembership() },
                                          { Loan(3, 10, Day(2011, 2, 1), Day(2011, 2, 9)) })
            + QByteArray("\x07\x07\x07");   // bytes after the records travel too
        const QByteArray unregistered = Store::YearFileBytes({ HerMembership() }, {});
        const QByteArray cut = Store::YearFileBytes({ HerMembership(), Neighbour }, {}).chopped(5);
        WorkDir::write(QStringLiteral("2011.dat"), registered);
        WorkDir::write(QStringLiteral("2009.dat"), unregistered);
        WorkDir::write(QStringLiteral("2008.dat"), cut);
        R->Data.member(1).Workplace.assign(ToCp1250(QStringLiteral("BIBLIOTEKA")));   // reader 1's
        R->Data.YearDataDirty = true;
        QCOMPARE(R->Data.SaveAll(), QStringList());
        const QByteArray working = WorkDir::read(QStringLiteral("2012.dat"));

        const AnonymisationRun run = AnonymiseReaders(R->Data, std::vector<int32_t> { 1, 3 }, {});

        QCOMPARE(WorkDir::read(QStringLiteral("2011.dat")).toHex(), WorkplaceBlanked(registered, 1).toHex());
        QCOMPARE(WorkDir::read(QStringLiteral("2009.dat")).toHex(), WorkplaceBlanked(unregistered, 0).toHex());
        QCOMPARE(WorkDir::read(QStringLiteral("2008.dat")), cut);
        QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")).toHex(), WorkplaceBlanked(working, 0).toHex());
        QCOMPARE(Store::YearFileBytes(R->Data.Members, R->Data.Loans).toHex(), WorkplaceBlanked(working, 0).toHex());
        QVERIFY(!R->Data.anyDirty());
        const QString told = AnonymisationRunText(run);
        QVERIFY2(told.contains(QStringLiteral("2008.dat")), qPrintable(told));
    }

    // The program's own copies of data files: a reader's whole record or a year's members
    // that read whole are scrubbed of her; one cut short, or of a kind not known, is named
    // for the librarian to remove; a copy that does not hold her, or of another file, stays.
    void keptCopiesScrubbedOrNamed_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<Content>("content");
        QTest::addColumn<QString>("outcome"); // "scrubbed", "named" or "untouched"

        QTest::newRow("a damaged czyt.dat's original: her record blanked")
            << QStringLiteral("czyt.dat.uszkodzony-2012-02-01-0900") << Content::Readers << QStringLiteral("scrubbed");
        QTest::newRow("a restore's copy of czyt.dat: her record blanked")
            << QStringLiteral("sprzed-przywracania-a1b2.kopia") << Content::Readers << QStringLiteral("scrubbed");
        QTest::newRow("a restore's copy of a year file: her workplace blanked")
            << QStringLiteral("sprzed-przywracania-c3d4.kopia") << Content::WholeYear << QStringLiteral("scrubbed");
        QTest::newRow("a damaged year file's original read whole: her workplace blanked")
            << QStringLiteral("2011.dat.uszkodzony-2012-02-01-0900") << Content::WholeYear << QStringLiteral("scrubbed");
        QTest::newRow("a save's temporary cut in her record: named")
            << QStringLiteral("czyt.dat.XyzAbq") << Content::ReadersCutInHers << QStringLiteral("named");
        QTest::newRow("a year file's original cut short: named")
            << QStringLiteral("2011.dat.uszkodzony-2012-02-02-0900") << Content::CutYear << QStringLiteral("named");
        QTest::newRow("a restore's copy of another file: named")
            << QStringLiteral("sprzed-przywracania-e5f6.kopia") << Content::SettingsText << QStringLiteral("named");
        QTest::newRow("another reader under her number: untouched")
            << QStringLiteral("czyt.dat.uszkodzony-2010-01-01-0800") << Content::AnotherUnderHerNumber
            << QStringLiteral("untouched");
        QTest::newRow("a copy of the settings: untouched")
            << QStringLiteral("opc.dat.uszkodzony-2012-02-01-0900") << Content::SettingsText << QStringLiteral("untouched");
    }

    void keptCopiesScrubbedOrNamed()
    {
        QFETCH(QString, copy);
        QFETCH(Content, content);
        QFETCH(QString, outcome);
        const QByteArray before = CopyContent(content, WorkDir::read(ReadersFileName));
        WorkDir::write(copy, before);

        const AnonymisationRun run = AnonymiseReaders(R->Data, std::vector<int32_t> { 3 }, {});

        QByteArray expected = before;
        if (outcome == QStringLiteral("scrubbed") && content == Content::Readers)
            expected.replace(2 * sizeof(TReaderRecord), sizeof(TReaderRecord), BytesOf(R->Data.reader(3)));
        else if (outcome == QStringLiteral("scrubbed"))
            expected = WorkplaceBlanked(before, 1);
        QCOMPARE(WorkDir::read(copy).toHex(), expected.toHex());
        const QString told = AnonymisationRunText(run);
        QVERIFY2(told.contains(copy) == (outcome != QStringLiteral("untouched")), qPrintable(told));
    }

    // czyt.dat cannot be written: nobody is anonymised, memory holds what it held, the log
    // claims nothing, and the librarian learns what was written before the failure.
    void aFailedWriteClaimsNothing()
    {
        WriteYear(2011, { HerMembership() });
        QVERIFY(QFile::remove(ReadersFileName) && QDir::current().mkdir(ReadersFileName));
        const QByteArray before = BytesOf(R->Data.reader(3));

        const AnonymisationRun run = AnonymiseReaders(R->Data, std::vector<int32_t> { 3 }, {});

        QVERIFY(run.Anonymised.empty());
        QCOMPARE(BytesOf(R->Data.reader(3)), before);
        QVERIFY(!R->Data.anyDirty());
        QCOMPARE(WorkDir::read(AnonymisationLogFileName), QByteArray());
        QCOMPARE(AnonymisationRunText(run),
            QStringLiteral("Nie można zapisać plików: czyt.dat. Nikogo nie zanonimizowano.\n"
                           "Miejsca pracy tych czytelników usunięto już z plików: 2011.dat."));
    }

private:
    std::unique_ptr<LoadedRegister> R;
};

QTEST_GUILESS_MAIN(TestAnonymisation)
#include "tst_anonymisation.moc"

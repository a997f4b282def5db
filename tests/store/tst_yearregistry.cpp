/*
 * Tests the year registry of Store: AppendYear, SortYears and CarryReadersOver. CarryReadersOver
 * writes a file for the next free year holding two counts, then one member record for each reader
 * with an unreturned loan, then those loans. init gives each case a fresh WorkDir and Store, and
 * cleanup destroys the Store before the directory. Records are built and compared as raw bytes, so
 * an expected year file is simply the concatenation of counts, member records and loan records.
 */
#include "store/register/Store.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QDir>
#include <QTest>

#include <cstring>

namespace {

template <typename Record> QByteArray Raw(const Record& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// Splits the bytes into whole records, and drops any tail shorter than one record. Empty input
// gives an empty vector without calling memcpy.
template <typename Record> std::vector<Record> Records(const QByteArray& bytes)
{
    std::vector<Record> records(static_cast<size_t>(bytes.size()) / sizeof(Record));
    if (!records.empty())
        std::memcpy(records.data(), bytes.constData(), records.size() * sizeof(Record));
    return records;
}

template <typename Record> QByteArray Bytes(const std::vector<Record>& records)
{
    return QByteArray(reinterpret_cast<const char*>(records.data()),
        static_cast<qsizetype>(records.size() * sizeof(Record)));
}

// Every member built here has Occupation 2. All fields not set stay zero from the
// value-initialisation.
QByteArray Member(int32_t reader, int32_t card, uint8_t age, const QByteArray& workplace)
{
    TYearMember member {};
    member.ReaderNumber = reader;
    member.CardNumber = card;
    member.Occupation = 2;
    member.Workplace.assign(workplace);
    member.Age = age;
    return Raw(member);
}

// The loan date is 40900.25 plus the book number, so each loan's bytes differ by book. As the rows
// below show, the default return date of zero marks a loan the carry-over treats as unreturned.
QByteArray Loan(int32_t reader, int32_t book, TDateTime returnDate = 0.0)
{
    return Raw(TLoanRecord { reader, 40900.25 + book, returnDate, book });
}

// The start of a year file: the member count, then the loan count, each as a raw int32_t.
QByteArray Counts(int32_t members, int32_t loans)
{
    return Raw(members) + Raw(loans);
}

// What the carry-over writes for a reader who has no member record.
const QByteArray ZeroMember(sizeof(TYearMember), '\0');

// Active flags missing from actives default to 0 through QList::value.
std::vector<TYearEntry> Registry(const QList<int>& years, const QList<int>& actives = {})
{
    std::vector<TYearEntry> registry;
    for (qsizetype i = 0; i < years.size(); ++i)
        registry.push_back(TYearEntry {
            static_cast<uint16_t>(years[i]), static_cast<uint8_t>(actives.value(i, 0)) });
    return registry;
}

QList<int> YearsOf(const std::vector<TYearEntry>& registry)
{
    QList<int> years;
    for (const TYearEntry& entry : registry)
        years.append(entry.Year);
    return years;
}

QList<int> ActivesOf(const std::vector<TYearEntry>& registry)
{
    QList<int> actives;
    for (const TYearEntry& entry : registry)
        actives.append(entry.Active);
    return actives;
}

} // namespace

class TestYearRegistry final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Dir = std::make_unique<WorkDir>();
        Data = std::make_unique<Store>(Clock);
    }
    void cleanup()
    {
        Data.reset();
        Dir.reset();
    }

    void appendYear_data();
    void appendYear();
    void sortYears_data();
    void sortYears();
    void carryOver_data();
    void carryOver();
    void carryOverIntoUnwritableFileRegistersNothing();

private:
    TestClock Clock;
    std::unique_ptr<WorkDir> Dir;
    std::unique_ptr<Store> Data;
};

void TestYearRegistry::appendYear_data()
{
    QTest::addColumn<QList<int>>("registry");
    QTest::addColumn<int>("nextYear");
    QTest::addColumn<int>("expectedNextYear");

    // NextYear is appended as it stands, and then advances by one, here from 2014 to 2015.
    QTest::newRow("the year after the last") << QList<int> { 2012, 2013 } << 2014 << 2015;
    // 2014 is appended even though it is already registered. The next year then moves past the
    // registered 2015 and 2016 to 2017.
    QTest::newRow("registered years are skipped")
        << QList<int> { 2016, 2015, 2014 } << 2014 << 2017;
    QTest::newRow("an empty registry") << QList<int> {} << 2012 << 2013;
    // NextYear is a uint16_t, so 65535 plus one wraps to 0, which is free here.
    QTest::newRow("the last 16-bit year wraps") << QList<int> { 1, 2 } << 65535 << 0;

    // 65535 years, every 16-bit year except 7. Once 7 is appended every year is taken, and the row
    // checks that the search ends with NextYear at 8.
    QList<int> everyOtherYear;
    for (int year = 0; year <= 65535; ++year) {
        if (year != 7)
            everyOtherYear.append(year);
    }
    QTest::newRow("a registry holding every year does not hang") << everyOtherYear << 7 << 8;
}

void TestYearRegistry::appendYear()
{
    QFETCH(QList<int>, registry);
    QFETCH(int, nextYear);
    QFETCH(int, expectedNextYear);

    // Every existing entry is flagged active, so the zero flag of the appended entry stands out.
    Data->Years = Registry(registry, QList<int>(registry.size(), 1));
    Data->NextYear = static_cast<uint16_t>(nextYear);

    Data->AppendYear();

    QCOMPARE(Data->YearCount(), int(registry.size()) + 1);
    QCOMPARE(int(Data->Years.back().Year), nextYear);
    QCOMPARE(int(Data->Years.back().Active), 0);
    // The existing entries keep their order, and the new one goes only at the end.
    QCOMPARE(YearsOf(Data->Years).mid(0, registry.size()), registry);
    QCOMPARE(int(Data->NextYear), expectedNextYear);
    QVERIFY(Data->YearsDirty);
}

void TestYearRegistry::sortYears_data()
{
    QTest::addColumn<QList<int>>("registry");
    QTest::addColumn<QList<int>>("actives");
    QTest::addColumn<int>("activeYear");
    QTest::addColumn<int>("searchMode");
    QTest::addColumn<QList<int>>("expectedYears");
    QTest::addColumn<QList<int>>("expectedActives");

    // As the rows show, SearchMode 1 sorts ascending, 2 sorts descending, and 0 and 3 keep the
    // order. In every mode each Active flag is recomputed as whether its year equals ActiveYear.
    QTest::newRow("ascending, several passes")
        << QList<int> { 2014, 2013, 2012, 2015 } << QList<int> { 1, 0, 0, 0 } << 2013 << 1
        << QList<int> { 2012, 2013, 2014, 2015 } << QList<int> { 0, 1, 0, 0 };
    QTest::newRow("descending") << QList<int> { 2012, 2013, 2014 } << QList<int> { 1, 0, 0 } << 2014
                                << 2 << QList<int> { 2014, 2013, 2012 } << QList<int> { 1, 0, 0 };
    QTest::newRow("mode 0 keeps the order, flags recomputed")
        << QList<int> { 2014, 2012, 2013 } << QList<int> { 1, 1, 0 } << 2013 << 0
        << QList<int> { 2014, 2012, 2013 } << QList<int> { 0, 0, 1 };
    QTest::newRow("mode 3 keeps the order, flags recomputed")
        << QList<int> { 2013, 2012 } << QList<int> { 0, 1 } << 2013 << 3
        << QList<int> { 2013, 2012 } << QList<int> { 1, 0 };
    // Each duplicate entry of the active year is flagged, and the sort keeps both entries.
    QTest::newRow("every entry of the active year is flagged")
        << QList<int> { 2013, 2012, 2013 } << QList<int> { 0, 0, 0 } << 2013 << 1
        << QList<int> { 2012, 2013, 2013 } << QList<int> { 0, 1, 1 };
    // Old flags are cleared even when no entry matches the active year.
    QTest::newRow("an unregistered active year flags none")
        << QList<int> { 2012, 2011 } << QList<int> { 1, 0 } << 2020 << 1
        << QList<int> { 2011, 2012 } << QList<int> { 0, 0 };
}

void TestYearRegistry::sortYears()
{
    QFETCH(QList<int>, registry);
    QFETCH(QList<int>, actives);
    QFETCH(int, activeYear);
    QFETCH(int, searchMode);
    QFETCH(QList<int>, expectedYears);
    QFETCH(QList<int>, expectedActives);

    Data->Years = Registry(registry, actives);
    Data->ActiveYear = static_cast<uint16_t>(activeYear);
    Data->SearchMode = static_cast<uint8_t>(searchMode);

    Data->SortYears();

    QCOMPARE(YearsOf(Data->Years), expectedYears);
    QCOMPARE(ActivesOf(Data->Years), expectedActives);
    // SortYears leaves SearchMode unchanged and sets YearsDirty in every mode.
    QCOMPARE(int(Data->SearchMode), searchMode);
    QVERIFY(Data->YearsDirty);
}

void TestYearRegistry::carryOver_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QByteArray>("loans");
    QTest::addColumn<QByteArray>("existingFile");
    QTest::addColumn<QByteArray>("expectedFile");
    QTest::addColumn<QList<int>>("expectedReaders");
    QTest::addColumn<int>("carriedInto");

    // The only loan has been returned, so no reader is carried and the file holds just two zero
    // counts.
    QTest::newRow("no unreturned loans: only the two counts")
        << Member(3, 1, 40, "SZKOLA") << Loan(3, 1, 41000.0) << QByteArray() << Counts(0, 0)
        << QList<int> {} << 2013;

    // Reader 7 has three unreturned loans and reader 5 has one. Reader 9's loan has been returned.
    const QByteArray threeLoans
        = Loan(7, 1) + Loan(5, 2) + Loan(7, 3) + Loan(9, 4, 41000.5) + Loan(7, 5);
    // Readers are carried once each, in the order of their first unreturned loan: 7, then 5. Their
    // loans follow in their original order, without reader 9's returned loan, so the counts are 2
    // and 4. Age rises by one, so 30 becomes 31 and 255 wraps to 0.
    QTest::newRow("a reader with three loans is carried once")
        << Member(5, 1, 30, "URZAD") + Member(7, 2, 255, "SZKOLA") + Member(9, 3, 20, "BANK")
        << threeLoans << QByteArray()
        << Counts(2, 4) + Member(7, 2, 0, "SZKOLA") + Member(5, 1, 31, "URZAD") + Loan(7, 1)
            + Loan(5, 2) + Loan(7, 3) + Loan(7, 5)
        << QList<int> { 7, 5 } << 2013;

    // Reader 6's record is second in Members, so its card number becomes 2 instead of 12, and age
    // 60 becomes 61.
    QTest::newRow("the card number is the position in the working year")
        << Member(8, 44, 19, "A") + Member(6, 12, 60, "B") << Loan(6, 1) << QByteArray()
        << Counts(1, 1) + Member(6, 2, 61, "B") + Loan(6, 1) << QList<int> { 6 } << 2013;

    // Reader 8 has no member record, so an all-zero record takes its place, age included. Reader 8
    // also comes first, because its loan is first.
    QTest::newRow("a reader without a member record gets a zero record")
        << Member(5, 1, 30, "URZAD") << Loan(8, 1) + Loan(5, 2) << QByteArray()
        << Counts(2, 2) + ZeroMember + Member(5, 1, 31, "URZAD") + Loan(8, 1) + Loan(5, 2)
        << QList<int> { 8, 5 } << 2013;

    // Reader 5 has records at positions 1 and 3. The later one is carried, as card 3 with age 34.
    QTest::newRow("the last of several member records is carried")
        << Member(5, 1, 30, "PIERWSZY") + Member(6, 2, 40, "B") + Member(5, 3, 33, "OSTATNI")
        << Loan(5, 1) << QByteArray() << Counts(1, 1) + Member(5, 3, 34, "OSTATNI") + Loan(5, 1)
        << QList<int> { 5 } << 2013;

    // A 500-byte 2013.dat already exists, so the carry-over goes into 2014 and the existing file
    // keeps its bytes.
    QTest::newRow("an existing file of the year stays; the next year takes the carry-over")
        << Member(5, 1, 30, "URZAD") << Loan(5, 1) << QByteArray(500, 'x')
        << Counts(1, 1) + Member(5, 1, 31, "URZAD") + Loan(5, 1) << QList<int> { 5 } << 2014;
}

void TestYearRegistry::carryOver()
{
    QFETCH(QByteArray, members);
    QFETCH(QByteArray, loans);
    QFETCH(QByteArray, existingFile);
    QFETCH(QByteArray, expectedFile);
    QFETCH(QList<int>, expectedReaders);
    QFETCH(int, carriedInto);

    if (!existingFile.isEmpty())
        WorkDir::write(QStringLiteral("2013.dat"), existingFile);
    Data->Years = Registry({ 2012 }, { 1 });
    Data->ActiveYear = 2012;
    Data->NextYear = 2013;
    Data->Members = Records<TYearMember>(members);
    Data->Loans = Records<TLoanRecord>(loans);
    // This stale number shows that ArrearReaders is replaced by the carried readers, not added to.
    Data->ArrearReaders = { 99 };

    QVERIFY(Data->CarryReadersOver());

    QCOMPARE(WorkDir::read(QString::number(carriedInto) + QStringLiteral(".dat")), expectedFile);
    if (!existingFile.isEmpty())
        QCOMPARE(WorkDir::read(QStringLiteral("2013.dat")), existingFile);
    const QList<int> readers(Data->ArrearReaders.begin(), Data->ArrearReaders.end());
    QCOMPARE(readers, expectedReaders);
    // The target year is registered after the working year, NextYear moves one past it, and the
    // active year stays the same.
    QCOMPARE(YearsOf(Data->Years), (QList<int> { 2012, carriedInto }));
    QCOMPARE(int(Data->NextYear), carriedInto + 1);
    QCOMPARE(int(Data->ActiveYear), 2012);
    QVERIFY(Data->YearsDirty);
    // The carry-over leaves the working year's members and loans in memory unchanged.
    QCOMPARE(Bytes(Data->Members), members);
    QCOMPARE(Bytes(Data->Loans), loans);
}

// 2013.dat is made a directory so the write fails. CarryReadersOver must then return false,
// register no year, leave NextYear as it was and not set YearsDirty.
void TestYearRegistry::carryOverIntoUnwritableFileRegistersNothing()
{
    QVERIFY(QDir().mkdir(QStringLiteral("2013.dat")));
    Data->Years = Registry({ 2012 }, { 1 });
    Data->NextYear = 2013;
    Data->Members = Records<TYearMember>(Member(5, 1, 30, "URZAD"));
    Data->Loans = Records<TLoanRecord>(Loan(5, 1));

    QVERIFY(!Data->CarryReadersOver());

    QCOMPARE(YearsOf(Data->Years), QList<int> { 2012 });
    QCOMPARE(int(Data->NextYear), 2013);
    QVERIFY(!Data->YearsDirty);
}

QTEST_GUILESS_MAIN(TestYearRegistry)
#include "tst_yearregistry.moc"

/*
 * Tests the yearly reader statistics. Fixture helpers write the raw register files into a fresh
 * working directory: czyt.dat for readers, annal.dat for the registered years and one <year>.dat
 * per year. The Store then loads them, and ComputeYearStatistics turns the working year into
 * counts. YearStatisticsLines renders those counts as a Polish listing, and YearStatisticsRows
 * renders them as CSV rows. Each test gets its own WorkDir and Store from init(), and writes its
 * files before calling LoadAll() so that they are read.
 */
#include "store/register/Store.h"
#include "store/reports/YearStatistics.h"
#include "store/text/CsvText.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QTest>

#include <vector>

namespace {

// Reinterprets the records' memory as file bytes, so each record type's in-memory layout is
// exactly what reaches the disk; records.size() * sizeof(Record) covers the whole vector, e.g.
// four TYearEntry records give four times its size.
template <typename Record> QByteArray Bytes(const std::vector<Record>& records)
{
    return QByteArray(reinterpret_cast<const char*>(records.data()),
        static_cast<qsizetype>(records.size() * sizeof(Record)));
}

// Card and reader numbers are set equal so a fixture names a member by one number; every field not
// set stays zero from the value-initialisation.
TYearMember Member(int32_t reader, uint8_t age, uint8_t occupation)
{
    TYearMember member {};
    member.ReaderNumber = reader;
    member.CardNumber = reader;
    member.Occupation = occupation;
    member.Age = age;
    return member;
}

// The third field stays 0.0, which the overdue fixture uses for a loan not yet returned; 100 +
// reader gives each reader's loans a book of their own, e.g. reader 5 borrows book 105.
TLoanRecord Loan(int32_t reader, TDateTime loanDate)
{
    return TLoanRecord { reader, loanDate, 0.0, 100 + reader };
}

// Returns the date's whole-day value; tests add a fraction to place a loan late in the day, as
// Day(2012, 12, 31) + 0.9, which must still count in 2012.
TDateTime Day(int year, int month, int day)
{
    return ToDateTime(QDate(year, month, day));
}

// The file is named after the year, e.g. 2012.dat, and holds no loans unless some are given.
void WriteYear(int year, const std::vector<TYearMember>& members,
    const std::vector<TLoanRecord>& loans = {})
{
    WorkDir::write(QStringLiteral("%1.dat").arg(year), Store::YearFileBytes(members, loans));
}

// The occupation byte for no code chosen; the statistics give it a column of its own, labelled
// 255.
constexpr uint8_t NoCode = 255;

// Seventeen readers; 4 and 14 withdrawn, 17 withdrawn too but not enrolled in 2012.
void WriteReaders()
{
    std::vector<TReaderRecord> readers(17, TReaderRecord {});
    for (size_t i = 0; i < readers.size(); ++i)
        readers[i].Surname.assign(QByteArray("CZYTELNIK ") + QByteArray::number(int(i + 1)));
    // Reader numbers are 1-based positions in czyt.dat, hence withdrawn - 1 as the index.
    for (const int withdrawn : { 4, 14, 17 })
        readers[static_cast<size_t>(withdrawn - 1)].Withdrawn = 1;
    WorkDir::write(QStringLiteral("czyt.dat"), Bytes(readers));
}

// The working year 2012: sixteen readers with ages on each band's edges (and 0 and 255),
// every occupation code, 255 and a byte that names no code; reader 3 twice; two records
// naming no reader. Registered before it: 2010 and 2011; after it 2013.
void WriteRegister()
{
    WriteReaders();
    // The entries are out of numeric order, so comparing with 2011 works only if the year before
    // is found by number, not by position; the flag 1 marks 2012 as the working year.
    const std::vector<TYearEntry> years
        = { { 2013, 0 }, { 2010, 0 }, { 2012, 1 }, { 2011, 0 } };
    WorkDir::write(QStringLiteral("annal.dat"), Bytes(years));
    // Reader 3's first record (age 6, code S) is the one counted: the 6–12 band expects S and U,
    // while the second record would fall in 25–44; records 0 and 99 are the two without a reader.
    WriteYear(2012,
        {
            Member(1, 0, 0), // D
            Member(2, 5, 1), // M
            Member(3, 6, 2), // S
            Member(4, 12, 3), // U
            Member(5, 13, 4), // P
            Member(6, 15, 5), // R
            Member(7, 16, 6), // I
            Member(8, 19, 7), // E
            Member(9, 20, 8), // NZ
            Member(10, 24, NoCode),
            Member(11, 25, 0),
            Member(12, 44, 3),
            Member(13, 45, 7),
            Member(14, 60, NoCode),
            Member(15, 61, 9), // a byte that names no code
            Member(16, 255, 8),
            Member(3, 40, 3), // reader 3 again: not counted twice
            Member(0, 30, 3), // a carried reader without a record
            Member(99, 30, 3), // beyond the register
        },
        {
            Loan(1, Day(2012, 1, 1)),
            Loan(1, Day(2012, 12, 31) + 0.9),
            Loan(5, Day(2012, 3, 1)),
            Loan(7, Day(2012, 6, 30)),
            Loan(2, Day(2011, 12, 31) + 0.99), // carried over from the year before
            Loan(3, Day(2013, 1, 1)),
        });
    // Only the registered year right before counts: 1, 2 and 3 were readers in 2011.
    WriteYear(2011, { Member(1, 10, 0), Member(2, 10, 0), Member(3, 10, 0), Member(17, 10, 0) });
    // Readers 4, 5 and 6 from 2010 are enrolled again in 2012 yet still count as first time, since
    // only 2011 is compared.
    WriteYear(2010, { Member(4, 10, 0), Member(5, 10, 0), Member(6, 10, 0) });
}

} // namespace

class TestYearStatistics final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set once for the whole run, so every test works under the Polish regional locale that the
    // listings expect.
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    void init()
    {
        // GusCode and UnitNumber are set after StartUp and survive the later LoadAll, as
        // figuresOfTheYear checks.
        Dir = std::make_unique<WorkDir>();
        Data = std::make_unique<Store>(Clock);
        Data->StartUp();
        Data->GusCode = QStringLiteral("1261011");
        Data->UnitNumber = 3;
    }
    void cleanup()
    {
        // The Store goes first, so it is gone before its working directory is torn down.
        Data.reset();
        Dir.reset();
    }

    void bandsAndGroups();
    void bandEdges_data();
    void bandEdges();
    void figuresOfTheYear();
    void firstTimeWithoutAnEarlierYearFile_data();
    void firstTimeWithoutAnEarlierYearFile();
    void listing();
    void csv();
    void gusCodeCellLikeEveryField_data();
    void gusCodeCellLikeEveryField();

private:
    TestClock Clock;
    std::unique_ptr<WorkDir> Dir;
    std::unique_ptr<Store> Data;
};

void TestYearStatistics::bandsAndGroups()
{
    WriteRegister();
    Data->LoadAll();
    const YearStatistics s = ComputeYearStatistics(*Data);

    using Row = std::array<int, OccupationGroupCount>;
    // Columns are the occupation groups: learning (D, M, S), working (U, P, R, I), others (E, NZ)
    // and not given. The not-given column takes both code 255 and the unknown byte 9, e.g. the
    // over-60 row puts reader 16 (NZ) under others and reader 15 (byte 9) under not given.
    const std::array<Row, AgeBandCount> expected = { {
        { 2, 0, 0, 0 }, // up to 5: D, M
        { 1, 1, 0, 0 }, // 6-12: S, U
        { 0, 2, 0, 0 }, // 13-15: P, R
        { 0, 1, 1, 0 }, // 16-19: I, E
        { 0, 0, 1, 1 }, // 20-24: NZ, 255
        { 1, 1, 0, 0 }, // 25-44: D, U
        { 0, 0, 1, 1 }, // 45-60: E, 255
        { 0, 0, 1, 1 }, // over 60: no code, NZ
    } };
    for (int band = 0; band < AgeBandCount; ++band)
        QCOMPARE(s.ByAgeAndGroup[static_cast<size_t>(band)], expected[static_cast<size_t>(band)]);
    // One count per code D through NZ, then 255; the last holds readers 10, 14 and 15, so a byte
    // naming no code is counted as 255.
    const std::array<int, OccupationColumnCount> byCode = { 2, 1, 1, 2, 1, 1, 1, 2, 2, 3 };
    QCOMPARE(s.ByOccupation, byCode);
    // Sixteen distinct readers 1 to 16; reader 3's second record and records 0 and 99 add nothing,
    // and those last two are the records without a reader.
    QCOMPARE(s.Enrolled, 16);
    QCOMPARE(s.RecordsWithoutReader, 2);
}

void TestYearStatistics::bandEdges_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("band");
    // Each pair is an age and its band, covering both edges of every band plus the byte's extremes
    // 0 and 255.
    const int edges[][2] = { { 0, 0 }, { 5, 0 }, { 6, 1 }, { 12, 1 }, { 13, 2 }, { 15, 2 },
        { 16, 3 }, { 19, 3 }, { 20, 4 }, { 24, 4 }, { 25, 5 }, { 44, 5 }, { 45, 6 }, { 60, 6 },
        { 61, 7 }, { 255, 7 } };
    for (const auto& edge : edges)
        QTest::addRow("age %d", edge[0]) << edge[0] << edge[1];
}

void TestYearStatistics::bandEdges()
{
    QFETCH(int, age);
    QFETCH(int, band);
    QCOMPARE(AgeBand(static_cast<uint8_t>(age)), band);
}

void TestYearStatistics::figuresOfTheYear()
{
    WriteRegister();
    Data->LoadAll();
    const YearStatistics s = ComputeYearStatistics(*Data);

    QCOMPARE(s.Year, uint16_t { 2012 });
    QCOMPARE(s.GusCode, QStringLiteral("1261011"));
    QCOMPARE(s.UnitNumber, uint16_t { 3 });
    QCOMPARE(s.Made, QDate(2012, 3, 1));
    // Both of reader 1's loans count, including 31 December at 0.9 of the day, and so do those of
    // readers 5 and 7; reader 2's loan from 2011 and reader 3's from 2013 fall outside.
    QCOMPARE(s.LoansOfYear, 4);
    // Readers 1, 5 and 7; reader 1's two loans count once.
    QCOMPARE(s.Borrowers, 3);
    QCOMPARE(s.ComparedYear, std::optional<uint16_t>(2011));
    // Readers 1, 2 and 3 were in 2011, so 16 - 3 = 13; reader 17 was in 2011 but is not enrolled
    // now and changes nothing.
    QCOMPARE(s.FirstTime, 13);
    QCOMPARE(s.Withdrawn, 2);
    // Nothing was written or created: 2013 has no file and gets none.
    QVERIFY(!QFile::exists(QStringLiteral("2013.dat")));
}

void TestYearStatistics::firstTimeWithoutAnEarlierYearFile_data()
{
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("files"); // earlier year files on disk
    QTest::addColumn<int>("compared"); // 0: none
    QTest::addColumn<int>("firstTime");

    // Every case enrols readers 1 and 2 in 2012 and puts only reader 1 in each earlier file, so
    // firstTime is 2 unless a compared year holds reader 1.
    QTest::newRow("no earlier year: every reader is new") << QList<int> { 2012 } << QList<int> {}
                                                           << 0 << 2;
    QTest::newRow("the year before registered but without a file")
        << QList<int> { 2011, 2012 } << QList<int> {} << 0 << 2;
    QTest::newRow("an unregistered file is not the year before")
        << QList<int> { 2012 } << QList<int> { 2011 } << 0 << 2;
    // 2011's file exists but is unregistered, so the compared year is 2009; reader 1 is found
    // there and only reader 2 is new.
    QTest::newRow("the closest registered year, not the one next in number")
        << QList<int> { 2009, 2012 } << QList<int> { 2009, 2011 } << 2009 << 1;
}

void TestYearStatistics::firstTimeWithoutAnEarlierYearFile()
{
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, files);
    QFETCH(int, compared);
    QFETCH(int, firstTime);
    WriteReaders();
    std::vector<TYearEntry> years;
    for (const int year : registered)
        years.push_back(TYearEntry { static_cast<uint16_t>(year), uint8_t(year == 2012) });
    WorkDir::write(QStringLiteral("annal.dat"), Bytes(years));
    WriteYear(2012, { Member(1, 30, 0), Member(2, 30, 0) });
    for (const int year : files)
        WriteYear(year, { Member(1, 30, 0) });
    Data->LoadAll();

    const YearStatistics s = ComputeYearStatistics(*Data);
    // value_or(0) maps no compared year to the data column's 0.
    QCOMPARE(s.ComparedYear.value_or(0), compared);
    QCOMPARE(s.FirstTime, firstTime);
}

void TestYearStatistics::listing()
{
    WriteRegister();
    Data->LoadAll();

    // The totals row sums each group column, 4 + 5 + 4 + 3 = 16, matching the enrolled count; the
    // first-time line names the compared year.
    const QStringList expected = {
        "Statystyka roku 2012",
        "Kod GUS : 1261011",
        "Numer jednostki : 3",
        "Stan na dzień : 2012-03-01",
        "",
        "Czytelnicy zapisani w roku 2012 według wieku i wykonywanego zajęcia:",
        "",
        "Wiek              uczący się   pracujący   pozostali  nie podano       razem",
        "do 5 lat                   2           0           0           0           2",
        "6–12 lat                   1           1           0           0           2",
        "13–15 lat                  0           2           0           0           2",
        "16–19 lat                  0           1           1           0           2",
        "20–24 lat                  0           0           1           1           2",
        "25–44 lat                  1           1           0           0           2",
        "45–60 lat                  0           0           1           1           2",
        "powyżej 60 lat             0           0           1           1           2",
        "razem                      4           5           4           3          16",
        "",
        "Grupy zajęć: uczący się – D, M, S; pracujący – U, P, R, I; pozostali – E, NZ; "
        "nie podano – 255 (nie wybrano kodu).",
        "",
        "Czytelnicy według kodu zajęcia:",
        "",
        "D                          2",
        "M                          1",
        "S                          1",
        "U                          2",
        "P                          1",
        "R                          1",
        "I                          1",
        "E                          2",
        "NZ                         2",
        "255                        3",
        "",
        "Zapisani czytelnicy : 16",
        "Wypożyczenia w roku 2012 : 4",
        "Czytelnicy, którzy wypożyczyli co najmniej raz : 3",
        "Zapisani po raz pierwszy (nieobecni w roku 2011) : 13",
        "Wypisani spośród zapisanych : 2",
        "Zapisy bez czytelnika w rejestrze (pominięte) : 2",
    };
    QCOMPARE(YearStatisticsLines(ComputeYearStatistics(*Data)), expected);
}

void TestYearStatistics::csv()
{
    WriteReaders();
    const std::vector<TYearEntry> years = { { 2012, 1 } };
    WorkDir::write(QStringLiteral("annal.dat"), Bytes(years));
    // Reader 1 (age 5, S) lands in the up-to-5 band under learning and reader 2 (age 61, no code)
    // in the over-60 band under not given; the single loan is reader 1's.
    WriteYear(2012, { Member(1, 5, 2), Member(2, 61, NoCode) }, { Loan(1, Day(2012, 2, 1)) });
    Data->LoadAll();
    // A code a spreadsheet would read as a formula stays text.
    Data->GusCode = QStringLiteral("=1;2");

    // UTF-8 byte order mark, CRLF row ends and semicolon separators; the code cell gets an
    // apostrophe and quotes because it holds a semicolon. With no earlier registered year the
    // first-time row says so, and no row for records without a reader appears, this register
    // having none.
    const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF")
        + QStringLiteral("Statystyka roku;2012\r\n"
                         "Kod GUS;\"'=1;2\"\r\n"
                         "Numer jednostki;3\r\n"
                         "Stan na dzień;2012-03-01\r\n"
                         "\r\n"
                         "Wiek;uczący się (D, M, S);pracujący (U, P, R, I);pozostali (E, NZ);"
                         "nie podano (255);razem\r\n"
                         "do 5 lat;1;0;0;0;1\r\n"
                         "6–12 lat;0;0;0;0;0\r\n"
                         "13–15 lat;0;0;0;0;0\r\n"
                         "16–19 lat;0;0;0;0;0\r\n"
                         "20–24 lat;0;0;0;0;0\r\n"
                         "25–44 lat;0;0;0;0;0\r\n"
                         "45–60 lat;0;0;0;0;0\r\n"
                         "powyżej 60 lat;0;0;0;1;1\r\n"
                         "razem;1;0;0;1;2\r\n"
                         "\r\n"
                         "Grupa zajęć;Kody\r\n"
                         "uczący się;D, M, S\r\n"
                         "pracujący;U, P, R, I\r\n"
                         "pozostali;E, NZ\r\n"
                         "nie podano;255\r\n"
                         "\r\n"
                         "Kod zajęcia;Czytelnicy\r\n"
                         "D;0\r\nM;0\r\nS;1\r\nU;0\r\nP;0\r\nR;0\r\nI;0\r\nE;0\r\nNZ;0\r\n255;1\r\n"
                         "\r\n"
                         "Zapisani czytelnicy;2\r\n"
                         "Wypożyczenia w roku 2012;1\r\n"
                         "Czytelnicy, którzy wypożyczyli co najmniej raz;1\r\n"
                         "Zapisani po raz pierwszy (brak wcześniejszego roku w rejestrze);2\r\n"
                         "Wypisani spośród zapisanych;0\r\n")
              .toUtf8();
    QCOMPARE(CsvFileBytes(YearStatisticsRows(ComputeYearStatistics(*Data))), expected);
}

// The code as typed into the settings, blanks and tabs around it included.
void TestYearStatistics::gusCodeCellLikeEveryField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    // Blanks and tabs around the code are dropped first; a value then starting with = or - gets an
    // apostrophe, so " -1" becomes '-1.
    QTest::newRow("blanks around") << QStringLiteral(" 126101 ") << QStringLiteral("126101");
    QTest::newRow("a tab before a formula") << QStringLiteral("\t=1+1") << QStringLiteral("'=1+1");
    QTest::newRow("a blank before a formula") << QStringLiteral(" -1") << QStringLiteral("'-1");
}

void TestYearStatistics::gusCodeCellLikeEveryField()
{
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    Data->GusCode = typed;

    // No register is loaded; row 1, after the title row, is the GUS code row, and only that cell
    // is checked.
    const QList<QStringList> rows = YearStatisticsRows(ComputeYearStatistics(*Data));

    QCOMPARE(CsvRow(rows.value(1)), QStringLiteral("Kod GUS;") + cell);
}

QTEST_GUILESS_MAIN(TestYearStatistics)
#include "tst_yearstatistics.moc"

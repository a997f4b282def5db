/*
 * Tests the reader-search helpers on a register of four readers. The tests cover which readers a
 * list choice shows, which readers a typed answer finds in a chosen field, how result rows are
 * cut, and the caption each search field gets. FillRegister sets both the reader records and
 * ReaderOrder, and every expected list follows ReaderOrder's sequence rather than reader numbers.
 * Each slot builds its own Store on a TestClock, so nothing passes between rows.
 */
#include "TestClock.h"
#include "store/register/ReaderSearch.h"
#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include <QTest>

using Numbers = std::vector<int32_t>;

namespace {

// Text fields are stored as page bytes through ToCp1250 from UTF-8 literals; Withdrawn is stored
// as 1 or 0.
TReaderRecord Reader(const char* surname, const char* firstName, const char* pesel, bool withdrawn)
{
    // Value-initialised, so the fields not set below start zeroed.
    TReaderRecord r {};
    r.Surname.assign(ToCp1250(QString::fromUtf8(surname)));
    r.FirstName.assign(ToCp1250(QString::fromUtf8(firstName)));
    r.Pesel.assign(QByteArray(pesel));
    r.Withdrawn = withdrawn ? 1 : 0;
    return r;
}

// Four readers in the order 3, 1, 4, 2; Nowakowska (2) and Kowal (4) are withdrawn.
void FillRegister(Store& s)
{
    s.Readers = { Reader("KOWALSKI", "JAN", "70050112345", false),
        Reader("NOWAKOWSKA", "JANINA", "", true), Reader("ŻAK", "JÓZEF", "00270712345", false),
        Reader("KOWAL", "ŁUCJA", "", true) };
    // Reader numbers are 1-based positions in Readers: 3 is ŻAK, 1 KOWALSKI, 4 KOWAL, 2
    // NOWAKOWSKA.
    s.ReaderOrder = { 3, 1, 4, 2 };
}

} // namespace

class TestReaderSearch final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    void shownReaders_data();
    void shownReaders();
    void findReaders_data();
    void findReaders();
    void searchResultRowsAreCutTo150();
    void captions();
};

void TestReaderSearch::shownReaders_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<Numbers>("shown");

    QTest::newRow("Wszystkich: the whole order") << 0 << Numbers { 3, 1, 4, 2 };
    QTest::newRow("Aktywnych, in the order") << 1 << Numbers { 3, 1 };
    QTest::newRow("Wypisanych, in the order") << 2 << Numbers { 4, 2 };
    QTest::newRow("typed text is no choice") << -1 << Numbers {};
}

void TestReaderSearch::shownReaders()
{
    QFETCH(int, choice);
    QFETCH(Numbers, shown);
    TestClock clock;
    Store s(clock);
    FillRegister(s);
    QCOMPARE(ShownReaders(s, choice), shown);
}

void TestReaderSearch::findReaders_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Numbers>("found");

    // 'kowal' is found inside KOWALSKI and KOWAL whatever the case, listed 1 then 4 as ReaderOrder
    // has them.
    QTest::newRow("surname part, any case, in the order") << 1 << QStringLiteral("kowal")
                                                          << Numbers { 1, 4 };
    QTest::newRow("surname end") << 1 << QStringLiteral("SKA") << Numbers { 2 };
    // The answer's outer blanks are dropped and ż matches Ż.
    QTest::newRow("surname with Polish letter and blanks") << 1 << QStringLiteral("  żak\t")
                                                           << Numbers { 3 };
    // A first name matches by part too: JAN is within JANINA.
    QTest::newRow("whole first name finds longer ones") << 2 << QStringLiteral("Jan")
                                                        << Numbers { 1, 2 };
    QTest::newRow("empty name answer finds nothing") << 1 << QString() << Numbers {};
    QTest::newRow("blank name answer finds nothing") << 2 << QStringLiteral("   ") << Numbers {};
    // PESEL needs the whole value exactly: the next rows show no partial match and no trimming.
    QTest::newRow("PESEL exactly") << 3 << QStringLiteral("70050112345") << Numbers { 1 };
    QTest::newRow("PESEL part finds nothing") << 3 << QStringLiteral("7005") << Numbers {};
    QTest::newRow("PESEL with blanks finds nothing") << 3 << QStringLiteral(" 70050112345")
                                                     << Numbers {};
    // An empty answer matches the empty PESELs of readers 2 and 4, listed in ReaderOrder, so 4
    // comes before 2.
    QTest::newRow("empty PESEL finds the empty ones") << 3 << QString() << Numbers { 4, 2 };
    // Mode 0, and modes above 3, are no search field and find nothing.
    QTest::newRow("no field chosen") << 0 << QStringLiteral("KOWAL") << Numbers {};
    QTest::newRow("a loans-tab choice beyond the fields") << 4 << QStringLiteral("KOWAL")
                                                          << Numbers {};
}

void TestReaderSearch::findReaders()
{
    QFETCH(int, mode);
    QFETCH(QString, answer);
    QFETCH(Numbers, found);
    TestClock clock;
    Store s(clock);
    FillRegister(s);
    // The mode goes in as uint8_t and the answer as page bytes, as FindReaders takes them.
    QCOMPARE(FindReaders(s, static_cast<uint8_t>(mode), ToCp1250(answer)), found);
}

void TestReaderSearch::searchResultRowsAreCutTo150()
{
    TestClock clock;
    Store s(clock);
    TReaderRecord longName {};
    longName.Surname.assign(QByteArray(100, 'S'));
    longName.FirstName.assign(QByteArray(55, 'F'));
    s.Readers = { longName, Reader("ŻAK", "", "", false) };

    // ReaderName is surname, a blank and first name: 100 + 1 + 55 = 156 bytes.
    QCOMPARE(s.ReaderName(1).size(), 156);
    // Cut to 150 bytes: the 100-byte surname, the blank and 49 of the 55 first-name letters.
    QCOMPARE(SearchResultRow(s, 1), QByteArray(100, 'S') + ' ' + QByteArray(49, 'F'));
    // With an empty first name the trailing blank stays, and Ż survives the byte round trip.
    QCOMPARE(FromCp1250(SearchResultRow(s, 2)), QStringLiteral("ŻAK "));
}

void TestReaderSearch::captions()
{
    QCOMPARE(SearchCaption(1), QStringLiteral("Podaj nazwisko"));
    QCOMPARE(SearchCaption(2), QStringLiteral("Podaj imię"));
    QCOMPARE(SearchCaption(3), QStringLiteral("Podaj PESEL"));
    // Mode 0 has no caption.
    QVERIFY(SearchCaption(0).isEmpty());
}

QTEST_GUILESS_MAIN(TestReaderSearch)
#include "tst_readersearch.moc"

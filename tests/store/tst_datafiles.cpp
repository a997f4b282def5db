/*
 * Tests how the store loads and saves its data files: the reader file, the reader order, the year
 * registry and the per-year files. Helpers build each file's raw bytes from patterned records so
 * that any shifted or dropped byte shows. Each test writes them into a fresh WorkDir, starts a
 * Store on a TestClock and calls a load or save step. It then compares the in-memory tables, the
 * dirty flags and the damage lists with what is on disk afterwards. Some cases check round trips,
 * and some check how short, overlong or inconsistent contents are cut back and reported.
 */
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QDir>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// Raw little-endian-as-stored 32-bit integers one after another, the form the order file and the
// year-file counts take; e.g. {3, 1, 2, 3} is 16 bytes: a count of 3 and three reader numbers.
QByteArray Int32s(std::initializer_list<int32_t> values)
{
    QByteArray out;
    for (const int32_t v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

// Bytes that differ from their neighbours and are never zero, so one that moves shows.
QByteArray Pattern(qsizetype size, int seed)
{
    // Starts zero-filled only to get the size; every byte is overwritten below.
    QByteArray out(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed) % 251 + 1);
    return out;
}

void Put(QByteArray& record, qsizetype offset, const QByteArray& bytes)
{
    // Replaces exactly bytes.size() bytes, so the record keeps its length and the bytes around the
    // field stay patterned.
    record.replace(offset, bytes.size(), bytes);
}

QByteArray Double(double v)
{
    // The double's own in-memory bytes, the form the reader record stores its birth date in.
    return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

// A reader record with its names and birth date at their offsets; every other byte,
// those after the names' lengths and the reserved ones included, patterned.
QByteArray ReaderBytes(const QByteArray& surname, const QByteArray& firstName, double birthDate, int seed)
{
    // Sized by sizeof(TReaderRecord), which the tests below take as 637 bytes.
    QByteArray r = Pattern(sizeof(TReaderRecord), seed);
    // Each name is stored as a length byte followed by its characters; the rest of the field stays
    // patterned, so a loader that rewrote it would fail the byte comparison.
    Put(r, 0, char(firstName.size()) + firstName);
    Put(r, 56, char(surname.size()) + surname);
    Put(r, 379, Double(birthDate));
    return r;
}

QByteArray MemberBytes(int32_t readerNumber, int seed)
{
    // Only the reader number at offset 0 is set; the other bytes of the 61-byte member stay
    // patterned.
    QByteArray m = Pattern(sizeof(TYearMember), seed);
    Put(m, 0, Int32s({ readerNumber }));
    return m;
}

QByteArray LoanBytes(int32_t readerNumber, int seed)
{
    // As with members, the leading 32-bit field names the reader, and the rest of the 24-byte loan
    // is pattern.
    QByteArray l = Pattern(sizeof(TLoanRecord), seed);
    Put(l, 0, Int32s({ readerNumber }));
    return l;
}

QByteArray YearFile(int32_t members, int32_t loans, const QByteArray& records)
{
    // A year file is the member count and the loan count, then the given records; the counts are
    // written as given, so they can deliberately disagree with the records.
    return Int32s({ members, loans }) + records;
}

QByteArray Registry(std::initializer_list<std::pair<uint16_t, uint8_t>> entries)
{
    QByteArray out;
    for (const auto& [year, active] : entries)
        out += QByteArray(reinterpret_cast<const char*>(&year), 2) + char(active);
    return out;
}

template <typename T>
QByteArray Image(const std::vector<T>& table)
{
    // The table's raw memory, for comparing a loaded vector byte for byte against file contents.
    return QByteArray(reinterpret_cast<const char*>(table.data()),
                      qsizetype(table.size() * sizeof(T)));
}

QList<int32_t> List(const std::vector<int32_t>& v)
{
    return QList<int32_t>(v.begin(), v.end());
}

QList<int32_t> OneTo(int n)
{
    QList<int32_t> out;
    for (int i = 1; i <= n; ++i)
        out.append(i);
    return out;
}

QStringList DatFiles()
{
    // Directories are listed too, so a directory standing in for a data file shows up, and names
    // are sorted, which puts year files before the lettered names.
    return QDir::current().entryList({ QStringLiteral("*.dat") }, QDir::Files | QDir::Dirs, QDir::Name);
}

// A directory in place of a file: no write can replace it, even as root.
void BlockWithDirectory(const QString& name)
{
    // The child entry keeps the directory non-empty; tests later check it still exists to prove no
    // save removed or replaced the directory.
    QVERIFY(QDir::current().mkpath(name + QStringLiteral("/kept")));
}

} // namespace

class TestDataFiles final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    void loadsAndSavesByteForByte()
    {
        WorkDir dir;
        // Three readers with distinct seeds, so a record read from the wrong place cannot match
        // the expected image.
        const QByteArray readers = ReaderBytes("NOWAK", "ANNA", 20000.0, 1)
            + ReaderBytes(ToCp1250(u"ŁUKASIEWICZ"), "JAN", 18000.0, 2)
            + ReaderBytes("LIS", "EWA", 25000.0, 3);
        // Count 3, then the order 3, 2, 1.
        const QByteArray order = Int32s({ 3, 3, 2, 1 });
        // A non-zero byte other than 1 reads as active and is written back as it was.
        const QByteArray registry = Registry({ { 2011, 0 }, { 2012, 7 } });
        // Counts 3 and 2, then three members and two loans, each with its own seed.
        const QByteArray year = YearFile(3, 2,
            MemberBytes(1, 10) + MemberBytes(2, 11) + MemberBytes(3, 12) + LoanBytes(2, 20)
                + LoanBytes(3, 21));
        WorkDir::write(ReadersFileName, readers);
        WorkDir::write(ReaderOrderFileName, order);
        WorkDir::write(YearsFileName, registry);
        WorkDir::write(QStringLiteral("2012.dat"), year);
        TestClock clock;
        Store store(clock);
        // Gives the store its initial values before LoadAll, the order the tests follow
        // throughout.
        store.SetStartupValues();

        store.LoadAll();

        QCOMPARE(Image(store.Readers), readers);
        // The surname is kept as CP1250 bytes, not converted on load.
        QCOMPARE(store.reader(2).Surname.bytes(), ToCp1250(u"ŁUKASIEWICZ"));
        QCOMPARE(store.reader(3).BirthDate, 25000.0);
        QCOMPARE(List(store.ReaderOrder), QList<int32_t>({ 3, 2, 1 }));
        // With nothing filtered, the listed readers follow the stored order.
        QCOMPARE(List(store.ListedReaders), QList<int32_t>({ 3, 2, 1 }));
        QCOMPARE(Image(store.Years), registry);
        // The member table starts after the 8 bytes of counts and spans three 61-byte members; the
        // loans follow directly.
        QCOMPARE(Image(store.Members), year.mid(8, 3 * 61));
        QCOMPARE(Image(store.Loans), year.mid(8 + 3 * 61));
        QCOMPARE(store.ActiveYear, uint16_t(2012));
        QCOMPARE(List(store.MemberOrder), QList<int32_t>({ 3, 2, 1 }));   // LIS, ŁUKASIEWICZ, NOWAK
        // A clean load raises no change flag, so nothing would be saved unasked.
        QVERIFY(!store.anyDirty());
        QVERIFY(store.DamagedFiles.isEmpty());
        QVERIFY(store.UnwrittenFiles.isEmpty());

        // Every data file is deleted first, so the comparisons below can only pass on bytes
        // SaveAll itself wrote.
        for (const QString& name : DatFiles())
            QVERIFY(QFile::remove(name));
        // Load left every flag down; all four are raised so SaveAll writes each file.
        store.ReadersDirty = store.ReaderOrderDirty = store.YearDataDirty = store.YearsDirty = true;
        QCOMPARE(store.SaveAll(), QStringList());

        QCOMPARE(WorkDir::read(ReadersFileName), readers);
        QCOMPARE(WorkDir::read(ReaderOrderFileName), order);
        QCOMPARE(WorkDir::read(YearsFileName), registry);
        QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), year);
        QVERIFY(!store.anyDirty());
    }

    void readerFileHoldsWholeRecordsOnly_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("readers");
        QTest::addColumn<bool>("damaged"); // a partial record at the end
        QTest::newRow("empty file") << 0 << 0 << false;
        // Readers are 637 bytes each; a size that is a whole multiple loads that many records.
        QTest::newRow("three whole records") << 637 * 3 << 3 << false;
        // 636 bytes are one short of a record: no reader is taken, and the leftover marks the file
        // as damaged.
        QTest::newRow("one byte short of a record") << 636 << 0 << true;
        // The whole records before the leftover are still loaded; only the trailing 100 bytes are
        // dropped.
        QTest::newRow("three records and 100 bytes") << 637 * 3 + 100 << 3 << true;
    }

    void readerFileHoldsWholeRecordsOnly()
    {
        QFETCH(int, size);
        QFETCH(int, readers);
        QFETCH(bool, damaged);
        WorkDir dir;
        const QByteArray bytes = Pattern(size, 5);
        WorkDir::write(ReadersFileName, bytes);
        TestClock clock;
        Store store(clock);
        // Raised before loading so the test shows the load clears it.
        store.ReadersDirty = true;

        store.LoadReaders();

        QCOMPARE(store.ReaderCount(), readers);
        // The loaded table equals the file's leading whole records, byte for byte.
        QCOMPARE(Image(store.Readers), bytes.left(readers * 637));
        QVERIFY(!store.ReadersDirty);
        QCOMPARE(store.DamagedFiles, damaged ? QStringList { ReadersFileName } : QStringList());
        QCOMPARE(store.CurrentReader.Surname.bytes(), QByteArray(50, ' '));   // blanked
    }

    void firstStartInEmptyDirectory()
    {
        WorkDir dir;
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        // With no files at all, LoadAll creates the order, registry and year file but no reader
        // file.
        store.LoadAll();

        QCOMPARE(DatFiles(), QStringList({ QStringLiteral("2012.dat"), YearsFileName, ReaderOrderFileName }));
        // An empty order is a single zero count.
        QCOMPARE(WorkDir::read(ReaderOrderFileName), QByteArray(4, '\0'));
        QCOMPARE(WorkDir::read(YearsFileName), Registry({ { 2012, 1 } }));
        // An empty year file is two zero counts.
        QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), QByteArray(8, '\0'));
        QCOMPARE(store.YearCount(), 1);
        QCOMPARE(store.ActiveYear, uint16_t(2012));
        // The next free year is the one after the only registered year.
        QCOMPARE(store.NextYear, uint16_t(2013));
        QCOMPARE(store.YearStart, ToDateTime(QDate(2012, 1, 1)));
        QCOMPARE(store.ReaderCount() + store.MemberCount() + store.LoanCount(), 0);
        QVERIFY(!store.anyDirty());
        QVERIFY(store.DamagedFiles.isEmpty());
        QVERIFY(store.UnwrittenFiles.isEmpty());
    }

    void missingOrderFileWrittenAtOnce()
    {
        WorkDir dir;
        WorkDir::write(ReadersFileName, Pattern(637 * 3, 1));
        TestClock clock;
        Store store(clock);
        store.LoadReaders();

        // No order file exists, so the order is built in entry order and written at once rather
        // than waiting for a save.
        store.LoadReaderOrder();

        // Count 3 followed by readers 1, 2, 3.
        QCOMPARE(WorkDir::read(ReaderOrderFileName), Int32s({ 3, 1, 2, 3 }));
        QCOMPARE(List(store.ReaderOrder), OneTo(3));
        QCOMPARE(List(store.ListedReaders), OneTo(3));
        QVERIFY(!store.ReaderOrderDirty);
    }

    void orderFile_data()
    {
        QTest::addColumn<QByteArray>("idx");
        QTest::addColumn<int>("readers");
        QTest::addColumn<QList<int32_t>>("order");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("damaged");

        // A stored order that names every reader exactly once is kept as it is and raises no flag.
        QTest::newRow("stored order fits") << Int32s({ 3, 3, 1, 2 }) << 3 << QList<int32_t>{ 3, 1, 2 } << false << false;
        // Only the counted numbers are read; the trailing 9 is never looked at.
        QTest::newRow("numbers past the count ignored") << Int32s({ 2, 2, 1, 9 }) << 2 << QList<int32_t>{ 2, 1 } << false << false;
        // A valid file that lists five readers when six exist falls back to entry order and marks
        // the order for saving, but is not counted as damage.
        QTest::newRow("count 5 with 6 readers: order of entry") << Int32s({ 5, 5, 4, 3, 2, 1 }) << 6 << OneTo(6) << true << false;
        // Any invalid number, repeated, too large, zero or missing, discards the stored order for
        // entry order and reports the file as damaged.
        QTest::newRow("a number repeated") << Int32s({ 3, 1, 1, 3 }) << 3 << OneTo(3) << true << true;
        QTest::newRow("a number beyond the readers") << Int32s({ 3, 1, 2, 4 }) << 3 << OneTo(3) << true << true;
        QTest::newRow("a number zero") << Int32s({ 2, 0, 1 }) << 2 << OneTo(2) << true << true;
        QTest::newRow("count beyond the numbers present") << Int32s({ 3, 1, 2 }) << 3 << OneTo(3) << true << true;
        // A negative or huge count is treated like any count the file cannot back.
        QTest::newRow("negative count") << Int32s({ -1, 1 }) << 1 << OneTo(1) << true << true;
        QTest::newRow("huge count") << Int32s({ 0x7FFFFFFF, 1 }) << 1 << OneTo(1) << true << true;
        // Three bytes cannot hold even the count.
        QTest::newRow("shorter than a count") << QByteArray(3, '\0') << 2 << OneTo(2) << true << true;
        // An empty file with no readers still gets flagged and named: a valid order file needs at
        // least its count.
        QTest::newRow("empty file, no readers") << QByteArray() << 0 << QList<int32_t>{} << true << true;
    }

    void orderFile()
    {
        QFETCH(QByteArray, idx);
        QFETCH(int, readers);
        QFETCH(QList<int32_t>, order);
        QFETCH(bool, dirty);
        QFETCH(bool, damaged);
        WorkDir dir;
        WorkDir::write(ReaderOrderFileName, idx);
        TestClock clock;
        Store store(clock);
        // Only the number of readers matters to the order check; the records themselves stay
        // blank.
        store.Readers.resize(size_t(readers));

        store.LoadReaderOrder();

        QCOMPARE(List(store.ReaderOrder), order);
        QCOMPARE(List(store.ListedReaders), order);
        QCOMPARE(store.ReaderOrderDirty, dirty);
        QCOMPARE(store.DamagedFiles, damaged ? QStringList{ ReaderOrderFileName } : QStringList());
        // Loading never rewrites a damaged or stale order file; only the next save does.
        QCOMPARE(WorkDir::read(ReaderOrderFileName), idx);   // replaced only by the next save
    }

    void staleOrderReplacedByNextSave()
    {
        WorkDir dir;
        // Six readers but an order naming only five: loaded in entry order with the flag raised.
        WorkDir::write(ReadersFileName, Pattern(637 * 6, 2));
        WorkDir::write(ReaderOrderFileName, Int32s({ 5, 1, 2, 3, 4, 5 }));
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        store.LoadAll();

        QCOMPARE(store.SaveAll(), QStringList());

        // The save writes the fallback order: count 6 then readers 1 to 6.
        QCOMPARE(WorkDir::read(ReaderOrderFileName), Int32s({ 6, 1, 2, 3, 4, 5, 6 }));
        QVERIFY(!store.ReaderOrderDirty);
    }

    void yearFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("loans");
        QTest::addColumn<bool>("damaged");

        // Reader -3 and, below, loans for readers 99 and 0 name none of the ten readers the test
        // sets up.
        const QByteArray twoMembers = MemberBytes(7, 1) + MemberBytes(-3, 2);
        const QByteArray threeLoans = LoanBytes(7, 3) + LoanBytes(99, 4) + LoanBytes(0, 5);
        QTest::newRow("both counts 0") << QByteArray(8, '\0') << 0 << 0 << false;
        // The register below holds readers 1 to 10; a member of reader 0 is what a carry-over
        // writes for a reader without a member record.
        QTest::newRow("members and loans naming no reader: kept, noted as damage")
            << YearFile(2, 3, twoMembers + threeLoans) << 2 << 3 << true;
        // Counts 2 and 1 take two members and the first loan; the other two loans are ignored. A
        // member for reader 0 is accepted as shown in the comment above.
        QTest::newRow("bytes past the counts ignored")
            << YearFile(2, 1, MemberBytes(7, 1) + MemberBytes(0, 2) + threeLoans) << 2 << 1 << false;
        // Only one whole loan follows the members; the three stray bytes are dropped and the file
        // is named.
        QTest::newRow("loans short of their count") << YearFile(2, 3, twoMembers + LoanBytes(7, 3) + "abc") << 2 << 1 << true;
        QTest::newRow("members short of their count") << YearFile(5, 0, twoMembers + "abc") << 2 << 0 << true;
        // A negative count is not trusted; the members actually present are read instead.
        QTest::newRow("negative member count") << YearFile(-1, 0, twoMembers) << 2 << 0 << true;
        // The loan count cannot be backed, so the loans are counted from the bytes left after the
        // members: three here.
        QTest::newRow("huge loan count") << YearFile(2, 0x7FFFFFFF, twoMembers + threeLoans) << 2 << 3 << true;
        QTest::newRow("huge member count") << YearFile(0x7FFFFFFF, 0x7FFFFFFF, twoMembers) << 2 << 0 << true;
        // The member count is wrong while the loan count and the size agree on three members
        // and five loans: no loan is taken for a member.
        QByteArray threeAndFive = MemberBytes(1, 1) + MemberBytes(2, 2) + MemberBytes(3, 3);
        // Five loans for readers 1 to 5, seeded after the members so no loan matches a member's
        // bytes.
        for (int l = 0; l < 5; ++l)
            threeAndFive += LoanBytes(l + 1, 4 + l);
        // The body is 3 × 61 + 5 × 24 = 303 bytes. Four members plus five loans would need 364,
        // while five loans leave 183 bytes, exactly three members.
        QTest::newRow("member count one too many") << YearFile(4, 5, threeAndFive) << 3 << 5 << true;
        QTest::newRow("member count negative") << YearFile(-5, 5, threeAndFive) << 3 << 5 << true;
        QTest::newRow("member count absurd") << YearFile(0x7FFFFFFF, 5, threeAndFive) << 3 << 5 << true;
        // Both counts one too many: the size fits three members and five loans exactly, so
        // the fourth "member" would be made of loan bytes.
        QTest::newRow("both counts one too many") << YearFile(4, 6, threeAndFive) << 3 << 5 << true;
        // Twenty members and a hundred loans, all naming readers 1 to 10, so the only damage is in
        // the counts.
        QByteArray twentyAndHundred;
        for (int m = 0; m < 20; ++m)
            twentyAndHundred += MemberBytes(m % 10 + 1, m);
        for (int l = 0; l < 100; ++l)
            twentyAndHundred += LoanBytes(l % 10 + 1, l);
        // The counts claim 22 and 102, but the 3620-byte body holds exactly 20 × 61 + 100 × 24, so
        // those are the counts used.
        QTest::newRow("both counts two too many") << YearFile(22, 102, twentyAndHundred) << 20 << 100 << true;
        // A file cut inside its last loan, large enough that its size happens to fit other
        // counts (3 members and 143 loans): the counts it states are nearer, and are kept.
        QTest::newRow("cut inside a loan, the size fitting other counts")
            << YearFile(20, 100, twentyAndHundred.chopped(5)) << 20 << 99 << true;
        // Nothing agrees with the size: members only before the room the loan count claims,
        // and no loan, as nothing tells where the loans begin.
        QTest::newRow("member count absurd in a cut file")
            << YearFile(0x7FFFFFFF, 5, threeAndFive.chopped(10)) << 2 << 0 << true;
        // Five bytes cannot hold both 4-byte counts, so nothing is read.
        QTest::newRow("shorter than its counts") << QByteArray(5, '\1') << 0 << 0 << true;
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << true;
    }

    void yearFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, members);
        QFETCH(int, loans);
        QFETCH(bool, damaged);
        WorkDir dir;
        WorkDir::write(QStringLiteral("2012.dat"), file);
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        // Ten readers give the year's reader numbers something to be checked against.
        store.Readers.resize(10);
        // A member already in memory shows that loading replaces the table rather than adding to
        // it.
        store.Members.push_back(TYearMember {});
        // Raised beforehand so the test shows loading a year file clears the registry flag.
        store.YearsDirty = true;

        store.LoadYearFile(QStringLiteral("2012"));

        QCOMPARE(store.MemberCount(), members);
        QCOMPARE(store.LoanCount(), loans);
        // Whatever counts were chosen, the loaded records are the bytes the file holds at the
        // matching offsets, so no record is taken from the wrong place.
        QCOMPARE(Image(store.Members), file.mid(8, members * 61));
        QCOMPARE(Image(store.Loans), file.mid(8 + members * 61, loans * 24));
        QCOMPARE(store.MemberOrderCount(), members);
        QCOMPARE(store.DamagedFiles, damaged ? QStringList{ QStringLiteral("2012.dat") } : QStringList());
        QVERIFY(!store.YearsDirty);
        // Loading never rewrites a damaged year file.
        QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), file);
    }

    void missingYearFileCreatedEmpty()
    {
        WorkDir dir;
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        // A stale loan shows that loading an absent year empties the table.
        store.Loans.push_back(TLoanRecord {});

        store.LoadYearFile(QStringLiteral("2013"));

        // The missing file is created at once as two zero counts.
        QCOMPARE(WorkDir::read(QStringLiteral("2013.dat")), QByteArray(8, '\0'));
        QCOMPARE(store.LoanCount(), 0);
        // Saving under a different year name writes the empty tables to that new file.
        QCOMPARE(store.SaveYearFile(QStringLiteral("2014")), true);
        QCOMPARE(WorkDir::read(QStringLiteral("2014.dat")), QByteArray(8, '\0'));
    }

    void loadYearFileRaisesNextYear_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<int>("activeYear");
        QTest::addColumn<int>("nextBefore");
        QTest::addColumn<int>("nextAfter");

        // NextYear 2013 is already registered, and so is 2014, so it moves on to 2015.
        QTest::newRow("2014 2013 2012 from 2013")
            << Registry({ { 2014, 0 }, { 2013, 0 }, { 2012, 1 } }) << 2012 << 2013 << 2015;
        // 2014 is not registered, so it stays.
        QTest::newRow("free year kept") << Registry({ { 2012, 1 } }) << 2012 << 2014 << 2014;
        QTest::newRow("empty registry") << QByteArray() << 2010 << 2011 << 2011;
        // NextYear 65535 is registered; the expected result, 0, is the 16-bit value one past it.
        QTest::newRow("past the last year") << Registry({ { 65535, 1 } }) << 2012 << 65535 << 0;
        QByteArray everyYear;
        // All 65536 possible years, each three bytes; with no free year left, NextYear is expected
        // to stay as it was.
        for (int y = 0; y < 65536; ++y)
            everyYear += Registry({ { uint16_t(y), 0 } });
        QTest::newRow("every year registered") << everyYear << 2012 << 2013 << 2013;
    }

    void loadYearFileRaisesNextYear()
    {
        QFETCH(QByteArray, registry);
        QFETCH(int, activeYear);
        QFETCH(int, nextBefore);
        QFETCH(int, nextAfter);
        WorkDir dir;
        TestClock clock;
        Store store(clock);
        // Each entry takes three bytes, so the registry's size divided by three is the entry
        // count; every case here is a whole multiple.
        store.Years.resize(size_t(registry.size() / 3));
        std::memcpy(store.Years.data(), registry.constData(), size_t(registry.size()));
        store.ActiveYear = uint16_t(activeYear);
        store.NextYear = uint16_t(nextBefore);

        store.LoadYearFile(QStringLiteral("2012"));

        QCOMPARE(int(store.NextYear), nextAfter);
        // YearStart follows ActiveYear, not the name of the file loaded; in the empty-registry row
        // that is 1 January 2010 while 2012 is read.
        QCOMPARE(store.YearStart, ToDateTime(QDate(activeYear, 1, 1)));
    }

    void registry_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("activeYear");
        QTest::addColumn<int>("nextYear");
        QTest::addColumn<int>("members");
        QTest::addColumn<QStringList>("files");

        // With no reader file or order here, the listed files are the two year files and the
        // registry.
        const QStringList fixtures = { QStringLiteral("2011.dat"), QStringLiteral("2013.dat"), YearsFileName };
        // Start-up values stand at 2012 / 2013 and stay when no entry is active.
        QTest::newRow("empty registry loads no year") << QByteArray() << 0 << 2012 << 2013 << 0 << fixtures;
        // With no active entry, no year file is loaded and the start-up years stay.
        QTest::newRow("none active") << Registry({ { 2011, 0 }, { 2013, 0 } }) << 2 << 2012 << 2013 << 0 << fixtures;
        // A trailing byte that is not a whole entry is skipped; 2013 is active, so its two members
        // load.
        QTest::newRow("partial entry ignored")
            << Registry({ { 2011, 0 }, { 2013, 1 } }) + "x" << 2 << 2013 << 2014 << 2 << fixtures;
        // With two active entries the later one decides: 2011, whose file holds one member.
        QTest::newRow("several active: last wins")
            << Registry({ { 2013, 1 }, { 2011, 1 } }) << 2 << 2011 << 2012 << 1 << fixtures;
        // The active year 2015 has no file, so loading creates one, empty.
        QTest::newRow("active year without a file gets one")
            << Registry({ { 2011, 0 }, { 2015, 1 } }) << 2 << 2015 << 2016 << 0
            << QStringList{ QStringLiteral("2011.dat"), QStringLiteral("2013.dat"), QStringLiteral("2015.dat"), YearsFileName };
    }

    void registry()
    {
        QFETCH(QByteArray, registry);
        QFETCH(int, years);
        QFETCH(int, activeYear);
        QFETCH(int, nextYear);
        QFETCH(int, members);
        QFETCH(QStringList, files);
        WorkDir dir;
        WorkDir::write(YearsFileName, registry);
        WorkDir::write(QStringLiteral("2011.dat"), YearFile(1, 0, MemberBytes(1, 1)));
        WorkDir::write(QStringLiteral("2013.dat"), YearFile(2, 0, MemberBytes(1, 1) + MemberBytes(2, 2)));
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        // Raised beforehand; loading the registry clears it.
        store.YearsDirty = true;

        store.LoadYears();

        QCOMPARE(store.YearCount(), years);
        QCOMPARE(int(store.ActiveYear), activeYear);
        QCOMPARE(int(store.NextYear), nextYear);
        QCOMPARE(store.MemberCount(), members);
        // The member order is rebuilt to cover every member loaded.
        QCOMPARE(store.MemberOrderCount(), members);
        QCOMPARE(DatFiles(), files);
        QVERIFY(!store.YearsDirty);
    }

    // The start loads the active year after LoadAll; the file LoadAll has just read is not
    // read again, and the store ends as a second read would leave it.
    void startEndsAsASecondReadWould_data() { registry_data(); }
    void startEndsAsASecondReadWould()
    {
        QFETCH(QByteArray, registry);
        TestClock clock;
        // Each start in a working directory of its own, holding the same files.
        const auto started = [&](bool once, QStringList& files) {
            // The directory lives only inside this call: the files are listed before it goes, and
            // the returned store is compared from memory alone.
            WorkDir dir;
            WorkDir::write(YearsFileName, registry);
            WorkDir::write(QStringLiteral("2011.dat"), YearFile(1, 1, MemberBytes(1, 1) + LoanBytes(1, 3)));
            WorkDir::write(QStringLiteral("2013.dat"), YearFile(2, 0, MemberBytes(2, 1) + MemberBytes(1, 2)));
            WorkDir::write(ReadersFileName,
                ReaderBytes("NOWAK", "EWA", 20000, 1) + ReaderBytes("ADAMIAK", "JAN", 20000, 2));
            auto store = std::make_unique<Store>(clock);
            store->SetStartupValues();
            store->LoadAll();
            // One start loads the active year the way a real start does; the other simply reads
            // its file a second time, giving the reference result.
            if (once)
                store->LoadActiveYearAtStart();
            else
                store->LoadYearFile(QString::number(store->ActiveYear));
            files = DatFiles();
            return store;
        };

        QStringList filesOnce;
        QStringList filesTwice;
        const std::unique_ptr<Store> once = started(true, filesOnce);
        const std::unique_ptr<Store> twice = started(false, filesTwice);

        QCOMPARE(Image(once->Members), Image(twice->Members));
        QCOMPARE(Image(once->Loans), Image(twice->Loans));
        QCOMPARE(List(once->MemberOrder), List(twice->MemberOrder));
        QCOMPARE(once->ActiveYear, twice->ActiveYear);
        QCOMPARE(once->NextYear, twice->NextYear);
        QCOMPARE(once->YearStart, twice->YearStart);
        QCOMPARE(once->YearsDirty, twice->YearsDirty);
        QCOMPARE(once->DamagedFiles, twice->DamagedFiles);
        QCOMPARE(filesOnce, filesTwice);
    }

    void damagedFileNamedOnce()
    {
        WorkDir dir;
        // The registry lists 2012 twice, both active, and its file claims three members but holds
        // none; the file is loaded twice yet named once.
        WorkDir::write(YearsFileName, Registry({ { 2012, 1 }, { 2012, 1 } }));
        WorkDir::write(QStringLiteral("2012.dat"), YearFile(3, 0, {}));
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        store.LoadYears();

        QCOMPARE(store.DamagedFiles, QStringList{ QStringLiteral("2012.dat") });
    }

    void saveAllWritesExactlyTheFlaggedFiles_data()
    {
        QTest::addColumn<bool>("readers");
        QTest::addColumn<bool>("order");
        QTest::addColumn<bool>("yearData");
        QTest::addColumn<bool>("years");
        QTest::addColumn<QStringList>("files");

        QTest::newRow("none") << false << false << false << false << QStringList();
        QTest::newRow("readers") << true << false << false << false << QStringList{ ReadersFileName };
        QTest::newRow("order") << false << true << false << false << QStringList{ ReaderOrderFileName };
        QTest::newRow("year data") << false << false << true << false << QStringList{ QStringLiteral("2012.dat") };
        QTest::newRow("registry") << false << false << false << true << QStringList{ YearsFileName };
        // Files listed in name order: the year file, the registry, then the reader file and the
        // order.
        QTest::newRow("all")
            << true << true << true << true
            << QStringList{ QStringLiteral("2012.dat"), YearsFileName, ReadersFileName, ReaderOrderFileName };
    }

    void saveAllWritesExactlyTheFlaggedFiles()
    {
        QFETCH(bool, readers);
        QFETCH(bool, order);
        QFETCH(bool, yearData);
        QFETCH(bool, years);
        QFETCH(QStringList, files);
        WorkDir dir;
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        const QByteArray reader = ReaderBytes("NOWAK", "ANNA", 1.0, 4);
        store.Readers.resize(1);
        // The reader's patterned image is copied in directly so the saved file can be compared
        // against it.
        std::memcpy(store.Readers.data(), reader.constData(), 637);
        store.ReaderOrder = { 1 };
        store.Years = { TYearEntry { 2012, 1 } };
        store.Members.resize(1);
        std::memcpy(store.Members.data(), MemberBytes(1, 6).constData(), 61);
        store.ReadersDirty = readers;
        store.ReaderOrderDirty = order;
        store.YearDataDirty = yearData;
        store.YearsDirty = years;

        QCOMPARE(store.SaveAll(), QStringList());

        QCOMPARE(DatFiles(), files);
        QVERIFY(!store.anyDirty());
        if (readers)
            QCOMPARE(WorkDir::read(ReadersFileName), reader);
        if (order)
            QCOMPARE(WorkDir::read(ReaderOrderFileName), Int32s({ 1, 1 }));
        if (yearData)
            QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), YearFile(1, 0, MemberBytes(1, 6)));
        if (years)
            QCOMPARE(WorkDir::read(YearsFileName), Registry({ { 2012, 1 } }));
    }

    void saveAllMovesNextYearPastTheLastEntry_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<int>("nextYear");
        // With no entries there is nothing to move past, so NextYear keeps the value set below.
        QTest::newRow("empty registry leaves NextYear") << QByteArray() << 2020;
        // The last entry decides, even though 2014 is larger: NextYear becomes 2012 + 1.
        QTest::newRow("last entry, not the largest") << Registry({ { 2014, 0 }, { 2012, 1 } }) << 2013;
    }

    void saveAllMovesNextYearPastTheLastEntry()
    {
        QFETCH(QByteArray, registry);
        QFETCH(int, nextYear);
        WorkDir dir;
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        store.Years.resize(size_t(registry.size() / 3));
        std::memcpy(store.Years.data(), registry.constData(), size_t(registry.size()));
        store.NextYear = 2020;
        store.YearDataDirty = true;

        QCOMPARE(store.SaveAll(), QStringList());

        QCOMPARE(int(store.NextYear), nextYear);
        // The active year from start-up values is 2012; its empty tables are written as two zero
        // counts.
        QCOMPARE(WorkDir::read(QStringLiteral("2012.dat")), QByteArray(8, '\0'));
    }

    // The order and a year file name readers by number: neither is written after the reader
    // file failed (nor a year file after the order), or it could name readers czyt.dat lacks.
    void failedSaveKeepsItsFlagAndTheOldFile_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QStringList>("unwritten");
        const QString year = QStringLiteral("2012.dat");
        // A failed reader save also holds back the order and year file, so neither can name
        // readers the file on disk lacks; the registry is still written.
        QTest::newRow("reader file") << ReadersFileName << QStringList { ReadersFileName, ReaderOrderFileName, year };
        // A failed order save holds back the year file too, but not the reader file saved before
        // it.
        QTest::newRow("order file") << ReaderOrderFileName << QStringList { ReaderOrderFileName, year };
        QTest::newRow("year file") << year << QStringList { year };
        QTest::newRow("registry") << YearsFileName << QStringList { YearsFileName };
    }

    void failedSaveKeepsItsFlagAndTheOldFile()
    {
        QFETCH(QString, blocked);
        QFETCH(QStringList, unwritten);
        WorkDir dir;
        // Only the named file is blocked; every other file can be written.
        BlockWithDirectory(blocked);
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        store.Readers.resize(1);
        store.ReaderOrder = { 1 };
        store.Years = { TYearEntry { 2012, 1 } };
        store.ReadersDirty = store.ReaderOrderDirty = store.YearDataDirty = store.YearsDirty = true;

        // SaveAll reports only the file that failed, not the ones it held back.
        QCOMPARE(store.SaveAll(), QStringList{ blocked });

        QVERIFY(QFileInfo::exists(blocked + QStringLiteral("/kept")));
        const QStringList all = { ReadersFileName, ReaderOrderFileName, QStringLiteral("2012.dat"), YearsFileName };
        // Listed in the same order as the names above, so each flag is checked against its own
        // file.
        const bool flags[] = { store.ReadersDirty, store.ReaderOrderDirty, store.YearDataDirty, store.YearsDirty };
        for (int i = 0; i < all.size(); ++i) {
            QCOMPARE(flags[i], unwritten.contains(all[i]));
            // A held-back file must not exist at all, and a written one must be a regular file.
            QCOMPARE(QFileInfo(all[i]).isFile(), !unwritten.contains(all[i]));
        }

        // Once the fault is gone the next save writes the file and clears its flag.
        QVERIFY(QDir(blocked).removeRecursively());
        // The retry writes every file held back the first time, not just the one that failed.
        QCOMPARE(store.SaveAll(), QStringList());
        QVERIFY(QFileInfo(blocked).isFile());
        QVERIFY(!store.anyDirty());
    }

    void directWritersReportFailure()
    {
        WorkDir dir;
        // Both blocked, so each direct writer meets a directory it cannot replace.
        BlockWithDirectory(ReaderOrderFileName);
        BlockWithDirectory(QStringLiteral("2012.dat"));
        TestClock clock;
        Store store(clock);
        store.YearDataDirty = true;

        // WriteReaderOrderFile reports the failure through its result.
        QVERIFY(!store.WriteReaderOrderFile());
        QVERIFY(!store.SaveYearFile(QStringLiteral("2012")));
        // A failed year-file save leaves its flag raised for the next attempt.
        QVERIFY(store.YearDataDirty);
    }

    void fileTheLoaderCannotCreate_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("orderDirty");
        QTest::addColumn<bool>("yearsDirty");
        // What is no regular file is never written: nothing of it waits for a save.
        QTest::newRow("order file") << ReaderOrderFileName << false << false;
        QTest::newRow("registry") << YearsFileName << false << false;
        QTest::newRow("year file") << QStringLiteral("2012.dat") << false << false;
    }

    void fileTheLoaderCannotCreate()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, orderDirty);
        QFETCH(bool, yearsDirty);
        WorkDir dir;
        BlockWithDirectory(blocked);
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();

        // The loader would normally create each of these files when missing; here a directory
        // stands in the way.
        store.LoadAll();

        // Named as no regular file, not as one that could not be written.
        QCOMPARE(store.UnusableFiles, QStringList{ blocked });
        QCOMPARE(store.UnwrittenFiles, QStringList());
        // No flag is raised for the blocked file, so quitting does not wait on a save that could
        // never succeed.
        QCOMPARE(store.ReaderOrderDirty, orderDirty);
        QCOMPARE(store.YearsDirty, yearsDirty);
        // Even with a file blocked, the store still holds one registered year, 2012, as its
        // working year.
        QCOMPARE(store.YearCount(), 1);
        QCOMPARE(store.ActiveYear, uint16_t(2012));
        // The directory and its contents survive the load untouched.
        QVERIFY(QFileInfo::exists(blocked + QStringLiteral("/kept")));
    }
};

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"

#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// A damaged file, or a register whose parts disagree, may stop a save but never costs a
// record: what loaded damaged keeps its original bytes beside it before anything is written
// over it; czyt.dat lacking readers other files name is said so and loses the others
// nothing; no read blocks and no write goes through anything but a regular file.

namespace {

const QString Year2012 = QStringLiteral("2012.dat");
const QString Kept = QStringLiteral(".uszkodzony-2012-03-01-1000");

QByteArray Int32s(std::initializer_list<int32_t> values)
{
    QByteArray out;
    for (const int32_t v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

QByteArray Readers(int count)
{
    QByteArray out;
    for (int n = 1; n <= count; ++n)
        out += QByteArray(sizeof(TReaderRecord), char('a' + n));
    return out;
}

// A year file of members and loans naming the readers given.
QByteArray YearFile(std::initializer_list<int32_t> members, std::initializer_list<int32_t> loans)
{
    QByteArray out = Int32s({ int32_t(members.size()), int32_t(loans.size()) });
    for (const int32_t reader : members)
        out += Int32s({ reader }) + QByteArray(sizeof(TYearMember) - 4, 'm');
    for (const int32_t reader : loans)
        out += Int32s({ reader }) + QByteArray(sizeof(TLoanRecord) - 4, 'l');
    return out;
}

QByteArray Registry(uint16_t year)
{
    return QByteArray(reinterpret_cast<const char*>(&year), 2) + '\1';
}

// Three readers, their order, 2012 with two members and a loan.
void WriteWholeRegister()
{
    WorkDir::write(ReadersFileName, Readers(3));
    WorkDir::write(ReaderOrderFileName, Int32s({ 3, 2, 3, 1 }));
    WorkDir::write(YearsFileName, Registry(2012));
    WorkDir::write(Year2012, YearFile({ 1, 3 }, { 3 }));
}

void Start(Store& store)
{
    store.StartUp();
    store.LoadAll();
}

// Every change flag up and everything saved: what a save may do to the files at worst.
QStringList SaveEverything(Store& store)
{
    store.ReadersDirty = store.ReaderOrderDirty = store.YearDataDirty = store.YearsDirty = true;
    QStringList failed = store.SaveAll();
    if (!store.SaveSettings())
        failed << SettingsFileName;
    if (!store.SaveLibraryAddress())
        failed << LibraryAddressFileName;
    if (!store.SaveProgramSettings())
        failed << ProgramSettingsFileName;
    return failed;
}

// The bytes survive: in the file itself, or in a copy kept beside it.
bool Survives(const QString& name, const QByteArray& bytes)
{
    if (WorkDir::read(name) == bytes)
        return true;
    const QStringList copies = QDir::current().entryList({ name + QStringLiteral(".*") }, QDir::Files);
    return std::any_of(copies.begin(), copies.end(), [&](const QString& copy) { return WorkDir::read(copy) == bytes; });
}

void MakeFifo(const QString& name)
{
    QVERIFY(mkfifo(QFile::encodeName(name).constData(), 0600) == 0);
}

enum class Kind { Fifo, LinkToAFile, DanglingLink, Directory };

void PutInPlace(const QString& name, Kind kind)
{
    switch (kind) {
    case Kind::Fifo: MakeFifo(name); break;
    case Kind::LinkToAFile:
        WorkDir::write(QStringLiteral("elsewhere.txt"), "not a register");
        QVERIFY(QFile::link(QStringLiteral("elsewhere.txt"), name));
        break;
    case Kind::DanglingLink: QVERIFY(QFile::link(QStringLiteral("nowhere.txt"), name)); break;
    case Kind::Directory: QVERIFY(QDir::current().mkpath(name + QStringLiteral("/kept"))); break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestDamagedRegister final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    void damagedFileKeptBeforeItIsWrittenOver_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("czyt.dat ending in a partial record") << ReadersFileName << Readers(3) + "partial";
        QTest::newRow("idx.dat with a count beyond its numbers") << ReaderOrderFileName << Int32s({ 9, 1, 2 });
        QTest::newRow("annal.dat with a partial entry") << YearsFileName << Registry(2012) + '\7';
        QTest::newRow("a year file cut inside a loan") << Year2012 << YearFile({ 1, 3 }, { 3, 1 }).chopped(5);
        QTest::newRow("a year file whose member count is one too many")
            << Year2012 << Int32s({ 3 }) + YearFile({ 1, 3 }, { 3, 1 }).mid(4);
        QTest::newRow("a year file naming a reader beyond the register") << Year2012 << YearFile({ 1, 9 }, {});
    }

    void damagedFileKeptBeforeItIsWrittenOver()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        WorkDir dir;
        WriteWholeRegister();
        WorkDir::write(file, bytes);
        TestClock clock;
        Store store(clock);

        Start(store);
        QCOMPARE(store.DamagedFiles, QStringList { file });
        QCOMPARE(store.KeptOriginals, QStringList { file + Kept });
        QCOMPARE(SaveEverything(store), QStringList());
        // Loaded again a minute later, the same damage is not copied twice.
        clock.Moment = clock.Moment.addSecs(60);
        WorkDir::write(file, bytes);
        store.KeptOriginals.clear();
        store.LoadAll();

        QCOMPARE(store.KeptOriginals, QStringList { file + Kept });
        QCOMPARE(WorkDir::read(file + Kept), bytes);
        QCOMPARE(QDir::current().entryList({ file + QStringLiteral(".*") }, QDir::Files), QStringList { file + Kept });
    }

    // czyt.dat gone, emptied, cut at a record's end, unreadable or no regular file, while the
    // order, the working year or another registered year name readers.
    void readersLackingAreNamedAndCostNothingElse_data()
    {
        QTest::addColumn<QString>("reader");   // how czyt.dat stands
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QByteArray>("year2011");
        QTest::addColumn<QByteArray>("year2012");
        const QByteArray order = Int32s({ 3, 2, 3, 1 });
        const QByteArray year = YearFile({ 1, 3 }, { 3 });
        const QByteArray none = YearFile({}, {});
        QTest::newRow("czyt.dat missing") << "missing" << order << none << year;
        QTest::newRow("czyt.dat missing, only the order names readers") << "missing" << order << none << none;
        QTest::newRow("czyt.dat missing, only the year names readers") << "missing" << Int32s({ 0 }) << none << year;
        QTest::newRow("czyt.dat missing, only another registered year names readers")
            << "missing" << Int32s({ 0 }) << year << none;
        QTest::newRow("czyt.dat empty") << "empty" << order << none << year;
        QTest::newRow("czyt.dat cut after its second reader") << "cut" << order << none << year;
        QTest::newRow("czyt.dat unreadable") << "unreadable" << order << none << year;
        QTest::newRow("czyt.dat a directory") << "directory" << order << none << year;
        QTest::newRow("czyt.dat a FIFO") << "fifo" << order << none << year;
    }

    void readersLackingAreNamedAndCostNothingElse()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, order);
        QFETCH(QByteArray, year2011);
        QFETCH(QByteArray, year2012);
        WorkDir dir;
        WorkDir::write(ReaderOrderFileName, order);
        WorkDir::write(YearsFileName, Registry(2011).replace(2, 1, "\0", 1) + Registry(2012));
        WorkDir::write(QStringLiteral("2011.dat"), year2011);
        WorkDir::write(Year2012, year2012);
        if (reader == QLatin1String("empty"))
            WorkDir::write(ReadersFileName, {});
        if (reader == QLatin1String("cut"))
            WorkDir::write(ReadersFileName, Readers(2));
        if (reader == QLatin1String("unreadable")) {
            if (geteuid() == 0)
                QSKIP("root reads any file");
            WorkDir::write(ReadersFileName, Readers(3));
            QVERIFY(QFile::setPermissions(ReadersFileName, QFileDevice::WriteOwner));
        }
        if (reader == QLatin1String("directory"))
            PutInPlace(ReadersFileName, Kind::Directory);
        if (reader == QLatin1String("fifo"))
            PutInPlace(ReadersFileName, Kind::Fifo);
        TestClock clock;
        Store store(clock);

        Start(store);
        QVERIFY2((store.DamagedFiles + store.UnusableFiles).contains(ReadersFileName),
            qPrintable(store.DamagedFiles.join(u' ')));
        QVERIFY(!store.ReaderOrderDirty);
        // A reader added and everything saved: the order and the years are still there.
        store.Readers.push_back(TReaderRecord {});
        store.ReaderOrder.push_back(store.ReaderCount());
        SaveEverything(store);

        QVERIFY(Survives(ReaderOrderFileName, order) || order == Int32s({ 0 }));
        QVERIFY(Survives(Year2012, year2012));
        QCOMPARE(WorkDir::read(QStringLiteral("2011.dat")), year2011);
        if (reader == QLatin1String("unreadable")) {
            QVERIFY(QFile::setPermissions(ReadersFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(WorkDir::read(ReadersFileName), Readers(3));
        }
    }

    // czyt.dat lost its last reader for good, and the order and the working year name her:
    // czyt.dat is named at every start, its copy and the order's made once, and the year file,
    // read whole and changed by every day's work, is not copied at every start.
    void readersLostForGoodKeptOnceWhateverTheDaysBring()
    {
        WorkDir dir;
        WriteWholeRegister();
        WorkDir::write(ReadersFileName, Readers(2));
        TestClock clock;

        for (int day = 1; day <= 3; ++day) {
            Store store(clock);
            Start(store);
            store.LoadActiveYearAtStart();
            QCOMPARE(store.DamagedFiles, QStringList { ReadersFileName });
            store.Loans.push_back(TLoanRecord { .ReaderNumber = 1, .BookNumber = day });
            store.YearDataDirty = true;
            QCOMPARE(store.SaveAll(), QStringList());
            clock.Moment = clock.Moment.addDays(1);
        }

        QCOMPARE(QDir::current().entryList({ QStringLiteral("*.uszkodzony-*") }, QDir::Files),
            QStringList({ ReadersFileName + Kept, ReaderOrderFileName + Kept }));
        QCOMPARE(WorkDir::read(ReadersFileName), Readers(2));
    }

    // Nothing but a regular file is opened, so none blocks the start; it is named, and no
    // save writes into it or through it.
    void onlyRegularFilesAreReadOrWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Kind>("kind");
        const QString files[] = { ReadersFileName, ReaderOrderFileName, YearsFileName, Year2012,
            SettingsFileName, LibraryAddressFileName, ProgramSettingsFileName };
        const std::pair<Kind, const char*> kinds[] = { { Kind::Fifo, "a FIFO" },
            { Kind::LinkToAFile, "a link to a file" }, { Kind::DanglingLink, "a dangling link" },
            { Kind::Directory, "a directory" } };
        for (const QString& file : files) {
            for (const auto& [kind, words] : kinds)
                QTest::addRow("%s %s", qPrintable(file), words) << file << kind;
        }
    }

    void onlyRegularFilesAreReadOrWritten()
    {
        QFETCH(QString, file);
        QFETCH(Kind, kind);
        WorkDir dir;
        WriteWholeRegister();
        QFile::remove(file);
        PutInPlace(file, kind);
        const QByteArray elsewhere = WorkDir::read(QStringLiteral("elsewhere.txt"));
        TestClock clock;
        Store store(clock);

        Start(store);
        QCOMPARE(store.UnusableFiles, QStringList { file });
        QCOMPARE(store.UnwrittenFiles, QStringList());
        // Nor does anything of it wait for a save: no quit asks about a file no save can write.
        QVERIFY(!store.anyDirty());
        QCOMPARE(SaveEverything(store), QStringList { file });

        const QFileInfo info(file);
        QCOMPARE(info.isSymLink(), kind == Kind::LinkToAFile || kind == Kind::DanglingLink);
        QCOMPARE(info.isDir(), kind == Kind::Directory);
        QCOMPARE(WorkDir::read(QStringLiteral("elsewhere.txt")), elsewhere);
        QVERIFY(!QFileInfo::exists(QStringLiteral("nowhere.txt")));
    }

    // annal.dat whose entries are no years a register holds: named as damaged and kept, no
    // year file made from it, the working year one whose file is there, and the next save
    // writes the years there are as the registry.
    void implausibleRegistryMakesNoYearFile_data()
    {
        QTest::addColumn<QByteArray>("registry");
        const auto entries = [](std::initializer_list<std::pair<uint16_t, uint8_t>> years) {
            QByteArray out;
            for (const auto& [year, active] : years)
                out += QByteArray(reinterpret_cast<const char*>(&year), 2) + char(active);
            return out;
        };
        QByteArray junk;
        for (int i = 0; i < 297; ++i)
            junk += char((i * 89 + 17) % 256);
        QTest::newRow("junk") << junk;
        QTest::newRow("an active year out of range") << entries({ { 2011, 0 }, { 2012, 0 }, { 65153, 1 } });
        QTest::newRow("a two-digit year") << entries({ { 26, 1 }, { 2012, 0 } });
        QTest::newRow("more entries than there are years") << entries({ { 2012, 1 } }).repeated(400);
    }

    void implausibleRegistryMakesNoYearFile()
    {
        QFETCH(QByteArray, registry);
        WorkDir dir;
        WriteWholeRegister();
        WorkDir::write(QStringLiteral("2011.dat"), YearFile({ 2 }, {}));
        WorkDir::write(YearsFileName, registry);
        const QStringList yearFiles = { QStringLiteral("2011.dat"), Year2012 };
        TestClock clock;
        Store store(clock);

        Start(store);
        store.LoadActiveYearAtStart();

        QCOMPARE(store.DamagedFiles, QStringList { YearsFileName });
        QCOMPARE(store.KeptOriginals, QStringList { YearsFileName + Kept });
        QCOMPARE(QDir::current().entryList({ QStringLiteral("[0-9]*.dat") }, QDir::Files), yearFiles);
        QCOMPARE(store.ActiveYear, uint16_t(2012));
        QCOMPARE(store.MemberCount(), 2);
        QVERIFY(store.YearsDirty);
        QCOMPARE(store.SaveAll(), QStringList());
        QCOMPARE(WorkDir::read(YearsFileName), Registry(2011).replace(2, 1, "\0", 1) + Registry(2012));
        QCOMPARE(WorkDir::read(YearsFileName + Kept), registry);
    }
};

QTEST_GUILESS_MAIN(TestDamagedRegister)
#include "tst_damagedregister.moc"

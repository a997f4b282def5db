#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include "SmallDisk.h"
#include "TestClock.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

// Saving onto a full disk: the write fails and says so, every file on the disk keeps its
// old bytes, no half-written file is left behind, the change stays flagged, and the same
// save succeeds once there is room again. (A file replaced by a directory is covered with
// the data and settings files' own tests.)

namespace {

enum class Save { ReaderFile, OrderFile, YearFileInSaveAll, Registry, YearFile, Settings, CarryOver };

TReaderRecord Reader(const char* surname)
{
    TReaderRecord reader {};
    reader.Surname.assign(surname);
    reader.FirstName.assign("ANNA");
    return reader;
}

// A register written whole once: the old state of every file.
void WriteOldRegister(Store& store)
{
    store.Readers = { Reader("NOWAK") };
    store.ReaderOrder = { 1 };
    store.Years = { TYearEntry { 2012, 1 } };
    store.Members = { TYearMember { 1, 1, 0, {}, 61 } };
    store.Loans = { TLoanRecord { 1, 40000.0, 0.0, 17 } };
    store.ReadersDirty = store.ReaderOrderDirty = store.YearDataDirty = store.YearsDirty = true;
    QCOMPARE(store.SaveAll(), QStringList());
    QVERIFY(store.SaveSettings());
}

// Changes what the save writes, so a new file differs from the old one.
void Change(Store& store, Save save)
{
    switch (save) {
    case Save::ReaderFile:
        store.Readers.push_back(Reader("KOWALSKI"));
        store.ReadersDirty = true;
        break;
    case Save::OrderFile:
        store.Readers.push_back(Reader("KOWALSKI"));
        store.ReaderOrder = { 2, 1 };
        store.ReaderOrderDirty = true;
        break;
    case Save::CarryOver:
        break;   // carries the old register's unreturned loan into a file not there yet
    case Save::YearFileInSaveAll:
    case Save::YearFile:
        store.Loans.push_back(TLoanRecord { 1, 40100.0, 0.0, 18 });
        store.YearDataDirty = true;
        break;
    case Save::Registry:
        store.AppendYear();
        break;
    case Save::Settings:
        store.FinePerDay = 25000;
        break;
    }
}

// Runs the save; the names of the files it reports as not written.
QStringList Run(Store& store, Save save)
{
    const auto failedIf = [](bool ok, const QString& name) { return ok ? QStringList() : QStringList { name }; };
    switch (save) {
    case Save::ReaderFile:
    case Save::OrderFile:
    case Save::YearFileInSaveAll:
    case Save::Registry:
        return store.SaveAll();
    case Save::YearFile:
        return failedIf(store.SaveYearFile(QStringLiteral("2012")), YearFileName(QStringLiteral("2012")));
    case Save::Settings:
        return failedIf(store.SaveSettings(), SettingsFileName);
    case Save::CarryOver:
        return failedIf(store.CarryReadersOver(), YearFileName(QStringLiteral("2013")));
    }
    return {};
}

bool StillFlagged(const Store& store, Save save)
{
    switch (save) {
    case Save::ReaderFile: return store.ReadersDirty;
    case Save::OrderFile: return store.ReaderOrderDirty;
    case Save::YearFileInSaveAll:
    case Save::YearFile: return store.YearDataDirty;
    case Save::Registry: return store.YearsDirty;
    case Save::Settings:
    case Save::CarryOver: return true;   // no flag: the caller keeps the change
    }
    return false;
}

// A working directory on a small disk of its own, holding the old register, for one case.
class OldRegisterOnSmallDisk final {
public:
    OldRegisterOnSmallDisk()
        : Previous(QDir::currentPath())
        , Entered(disk.isMounted() && QDir::setCurrent(disk.path()))
    {
        store.SetStartupValues();
        if (Entered)
            WriteOldRegister(store);
    }
    ~OldRegisterOnSmallDisk() { QDir::setCurrent(Previous); }
    OldRegisterOnSmallDisk(const OldRegisterOnSmallDisk&) = delete;
    OldRegisterOnSmallDisk& operator=(const OldRegisterOnSmallDisk&) = delete;

    bool entered() const { return Entered; }
    QMap<QString, QByteArray> files() const { return SmallDisk::files(QDir::currentPath()); }

    SmallDisk disk;
    TestClock clock;
    Store store { clock };

private:
    QString Previous;
    bool Entered;
};

} // namespace

Q_DECLARE_METATYPE(Save)

class TestWriteFailures final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        SetRegionalLocale(QStringLiteral("pl_PL"));
        if (const QString reason = SmallDisk::prepare(); !reason.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no small disk to fill: ") + reason));
    }

    void fullDiskKeepsEveryOldFile_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<QString>("file");
        QTest::newRow("SaveAll, reader file") << Save::ReaderFile << ReadersFileName;
        QTest::newRow("SaveAll, reader order file") << Save::OrderFile << ReaderOrderFileName;
        QTest::newRow("SaveAll, year file") << Save::YearFileInSaveAll << QStringLiteral("2012.dat");
        QTest::newRow("SaveAll, registry") << Save::Registry << YearsFileName;
        QTest::newRow("SaveYearFile") << Save::YearFile << QStringLiteral("2012.dat");
        QTest::newRow("SaveSettings") << Save::Settings << SettingsFileName;
        QTest::newRow("carry-over into the next year") << Save::CarryOver << QStringLiteral("2013.dat");
    }

    void fullDiskKeepsEveryOldFile()
    {
        QFETCH(Save, save);
        QFETCH(QString, file);
        OldRegisterOnSmallDisk work;
        QVERIFY2(work.entered(), "the small disk could not be mounted");
        SmallDisk& disk = work.disk;
        Store& store = work.store;
        const QMap<QString, QByteArray> old = work.files();
        Change(store, save);
        const auto years = store.YearCount();

        QVERIFY(disk.fill());
        QCOMPARE(Run(store, save), QStringList { file });

        QCOMPARE(work.files(), old);
        QVERIFY(StillFlagged(store, save));
        if (save == Save::CarryOver)
            QCOMPARE(store.YearCount(), years);   // a year whose file is missing is not registered

        // Room again: the same save goes through and writes the change.
        QVERIFY(disk.free());
        QCOMPARE(Run(store, save), QStringList());
        QVERIFY(QFileInfo(file).isFile());
        QVERIFY(work.files().value(file) != old.value(file));
        if (save == Save::CarryOver)
            QCOMPARE(store.YearCount(), years + 1);
        else
            QVERIFY(!store.anyDirty());
    }

    // A damaged year file loaded while its original cannot be copied beside it: it is named,
    // and not written over, even once there is room, until it is loaded again and kept.
    void damagedFileWhoseOriginalCannotBeKept()
    {
        OldRegisterOnSmallDisk work;
        QVERIFY2(work.entered(), "the small disk could not be mounted");
        Store& store = work.store;
        QFile year(QStringLiteral("2012.dat"));
        const int32_t members = 2;   // one more than it holds
        QVERIFY(year.open(QIODevice::ReadWrite));
        QVERIFY(year.write(reinterpret_cast<const char*>(&members), sizeof members) == sizeof members);
        year.close();
        const QByteArray damaged = work.files().value(QStringLiteral("2012.dat"));

        QVERIFY(work.disk.fill());
        store.LoadAll();
        QVERIFY(work.disk.free());

        QCOMPARE(store.DamagedFiles, QStringList { QStringLiteral("2012.dat") });
        QCOMPARE(store.UnkeptOriginals, QStringList { QStringLiteral("2012.dat") });
        store.YearDataDirty = true;
        QCOMPARE(store.SaveAll(), QStringList { QStringLiteral("2012.dat") });
        QCOMPARE(work.files().value(QStringLiteral("2012.dat")), damaged);

        store.LoadAll();
        QCOMPARE(store.KeptOriginals, QStringList { QStringLiteral("2012.dat.uszkodzony-2012-03-01-1000") });
        store.YearDataDirty = true;
        QCOMPARE(store.SaveAll(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "tst_writefailures.moc"

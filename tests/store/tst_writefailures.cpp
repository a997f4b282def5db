#include "store/PolishText.h"
#include "store/Store.h"

#include "SmallDisk.h"
#include "TestClock.h"

#include <QDir>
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
        SmallDisk disk;
        QVERIFY2(disk.isMounted(), "the small disk could not be mounted");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(disk.path()));
        const auto back = qScopeGuard([&previous] { QDir::setCurrent(previous); });
        TestClock clock;
        Store store(clock);
        store.SetStartupValues();
        WriteOldRegister(store);
        const QMap<QString, QByteArray> old = SmallDisk::files(QDir::currentPath());
        Change(store, save);
        const auto years = store.YearCount();

        QVERIFY(disk.fill());
        QCOMPARE(Run(store, save), QStringList { file });

        QCOMPARE(SmallDisk::files(QDir::currentPath()), old);
        QVERIFY(StillFlagged(store, save));
        if (save == Save::CarryOver)
            QCOMPARE(store.YearCount(), years);   // a year whose file is missing is not registered

        // Room again: the same save goes through and writes the change.
        QVERIFY(disk.free());
        QCOMPARE(Run(store, save), QStringList());
        QVERIFY(QFileInfo(file).isFile());
        QVERIFY(SmallDisk::files(QDir::currentPath()).value(file) != old.value(file));
        if (save == Save::CarryOver)
            QCOMPARE(store.YearCount(), years + 1);
        else
            QVERIFY(!store.anyDirty());
    }
};

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "tst_writefailures.moc"

/*
 * Tests UnpackArchive and UnpackedArchive::replaceDataFiles against archives built entry by entry
 * with WriteRawArchive, or by MakeArchive. Each test builds a fresh Scene, writes an archive under
 * archiwum and takes a snapshot of the whole tree. It then unpacks into dane and compares the
 * tree, the message and, where PeakMemory can measure, the memory added at the peak. A restore
 * takes two calls in order. UnpackArchive checks every entry and leaves hidden temporary files in
 * dane, and replaceDataFiles then moves them into place. A failure at either step must leave the
 * snapshot as it was.
 */
#include "archive/ArchiveRestore.h"
#include "archive/ArchiveWriter.h"

#include "PeakMemory.h"
#include "RawArchive.h"
#include "WorkDir.h"

#include <QFileInfo>
#include <QTest>

// Restoring hostile and good archives into a working directory "dane" that holds a register
// and the program's lock file, with a folder "obok" beside it: what lands inside, that
// nothing else changes, the message, and the memory the restore takes at its peak.

namespace {

// Decompression streams through a few 64 KiB blocks, whatever the sizes (a 128 MiB file adds
// less than 1 MiB); the bound leaves room for the library's buffers and for the headers of the
// most entries an archive may have (65,601 add about 16 MiB, some 250 bytes a name).
constexpr qint64 PeakBoundKiB = 32 * 1024;

// Fast to make: large entries of zeros cost the test little time.
const char* const FastCompression = "7zip:compression=deflate,7zip:compression-level=1";

// The register's contents before any restore: 637 bytes of 'o', unlike the 1274 bytes of 'n' that
// Register() archives, so a test can tell the old file from the restored one.
const QByteArray OldReaders = QByteArray(637, 'o');

// Lays out the directories each restore test starts from: dane with czyt.dat, idx.dat and the
// lock, obok beside it with a shell start-up file, and an empty archiwum. The lock and .bashrc let
// a test see that a restore neither overwrites a non-data file nor writes beside dane.
class Scene final {
public:
    Scene()
    {
        QDir().mkpath(QStringLiteral("dane"));
        QDir().mkpath(QStringLiteral("obok"));
        QDir().mkpath(QStringLiteral("archiwum"));
        WorkDir::write(QStringLiteral("dane/czyt.dat"), OldReaders);
        WorkDir::write(QStringLiteral("dane/idx.dat"), QByteArray("\x01\0\0\0\x01\0\0\0", 8));
        WorkDir::write(QStringLiteral("dane/welnarok.lock"), "4242\nwelnarok\nhost\n");
        WorkDir::write(QStringLiteral("obok/.bashrc"), "# not to be touched\n");
    }

    QString data() const { return Dir.file(QStringLiteral("dane")); }
    QString archive() const { return Dir.file(QStringLiteral("archiwum/kopia.7z")); }
    // The snapshot the tests compare before and after; its keys are paths relative to Dir, such as
    // "dane/czyt.dat".
    QMap<QString, QByteArray> tree() const { return WorkDir::tree(Dir.path()); }

    WorkDir Dir;
};

// Two good data entries: czyt.dat, which replaces OldReaders, and 2012.dat, which dane does not
// yet hold. Rows put them before or after the refused entry, so the refusal cannot depend on where
// that entry sits.
QList<RawEntry> Register()
{
    return { { "czyt.dat", QByteArray(637 * 2, 'n') }, { "2012.dat", QByteArray(8, '\0') } };
}

// Entries given only a name, 0.dat, 1.dat and so on, so an archive over the file count stays small
// and holds no duplicate names.
QList<RawEntry> ManyEmptyFiles(qsizetype count)
{
    QList<RawEntry> entries;
    for (qsizetype i = 0; i < count; ++i)
        entries.append({ QByteArray::number(i) + ".dat" });
    return entries;
}

// Seconds stay at 7 while the milliseconds vary: 250, 0 and 999 check that the restored times keep
// their milliseconds at both ends of the range.
QDateTime Moment(int day, int hour, int minute, int msec)
{
    return QDateTime(QDate(2012, 2, day), QTime(hour, minute, 7, msec));
}

} // namespace

class TestArchiveRestore final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hostileArchiveChangesNothing_data();
    void hostileArchiveChangesNothing();
    void restoresTheDataFilesWithTheirTimes();
    void largeFileIsStreamed();
    void fileThatCannotTakeItsPlaceChangesNothing();
    void archiveChangedWhileRestoringChangesNothing();
};

void TestArchiveRestore::hostileArchiveChangesNothing_data()
{
    QTest::addColumn<QList<RawEntry>>("entries");
    QTest::addColumn<qint64>("fileBytes"); // the limit for a data file
    QTest::addColumn<QString>("inTheWay"); // a folder in the working directory
    QTest::addColumn<QString>("reason");

    // Every row uses the normal limit except the bomb, which lowers it to 1 MiB so that 64 MiB of
    // zeros is far over it and the row stays quick.
    const qint64 limit = MaxDataFileBytes;
    const QList<RawEntry> good = Register();
    QTest::newRow("shell start-up file")
        << good + QList<RawEntry> { { ".bashrc", "rm -rf ~\n" } } << limit << QString()
        << "pozycja „.bashrc” nie jest plikiem danych (przywracane są tylko pliki *.dat)";
    QTest::newRow("script")
        << QList<RawEntry> { { "x.sh", "#!/bin/sh\n" } } + good << limit << QString()
        << "pozycja „x.sh” nie jest plikiem danych (przywracane są tylko pliki *.dat)";
    QTest::newRow("the program's lock file")
        << good + QList<RawEntry> { { "welnarok.lock", "1\n" } } << limit << QString()
        << "pozycja „welnarok.lock” nie jest plikiem danych (przywracane są tylko pliki *.dat)";
    QTest::newRow("data file in a sub-folder")
        << QList<RawEntry> { { "dane/czyt.dat", "x" } } << limit << QString()
        << "pozycja „dane/czyt.dat” nie jest samą nazwą pliku (ścieżki są niedozwolone)";
    QTest::newRow("data file beside the working directory")
        << good + QList<RawEntry> { { "../obok/czyt.dat", "x" } } << limit << QString()
        << "pozycja „../obok/czyt.dat” nie jest samą nazwą pliku (ścieżki są niedozwolone)";
    QTest::newRow("absolute path")
        << QList<RawEntry> { { "/tmp/welnarok-restore.dat", "x" } } << limit << QString()
        << "pozycja „/tmp/welnarok-restore.dat” nie jest samą nazwą pliku (ścieżki są "
           "niedozwolone)";
    // The message shows U+FFFD in place of the line break, so the quoted name cannot break the
    // message's own line.
    QTest::newRow("line break in the name")
        << QList<RawEntry> { { "czyt.dat\nDane zostały przywrócone.dat", "x" } } << limit
        << QString()
        << "pozycja „czyt.dat\uFFFDDane zostały przywrócone.dat” ma w nazwie znak sterujący lub "
           "niewidoczny";
    // As with the line break, the invisible character is shown in the message as U+FFFD.
    QTest::newRow("right-to-left override in the name")
        << QList<RawEntry> { { "faktura\xE2\x80\xAEtad.sh.dat", "x" } } << limit << QString()
        << "pozycja „faktura\uFFFDtad.sh.dat” ma w nazwie znak sterujący lub niewidoczny";
    // The first letter only looks like the Latin c. It is printable, so the message quotes it as
    // it is, and the refusal is for being outside ASCII.
    QTest::newRow("Cyrillic letter in a data file's name")
        << good + QList<RawEntry> { { "\xD1\x81zyt.dat", "x" } } << limit << QString()
        << "pozycja „сzyt.dat” ma w nazwie znak spoza ASCII (program takich nazw nie "
           "zapisuje)";
    QTest::newRow("Polish letter in a data file's name")
        << QList<RawEntry> { { "\xC5\xBC""ak.dat", "x" } } + good << limit << QString()
        << "pozycja „żak.dat” ma w nazwie znak spoza ASCII (program takich nazw nie "
           "zapisuje)";
    // 3996 'a' plus ".dat" make 4000 bytes. The message quotes only the first 40 characters,
    // followed by an ellipsis.
    QTest::newRow("name of 4,000 bytes")
        << QList<RawEntry> { { QByteArray(3996, 'a') + ".dat", "x" } } << limit << QString()
        << "pozycja „" + QString(40, QLatin1Char('a')) + "…” ma za długą nazwę";
    QTest::newRow("the same data file twice")
        << good + QList<RawEntry> { { "czyt.dat", "other" } } << limit << QString()
        << "pozycja „czyt.dat” występuje w archiwum dwa razy";
    // The later entry is the one refused, and the message names both it and the earlier entry it
    // clashes with.
    QTest::newRow("two data files whose names differ only in case")
        << good + QList<RawEntry> { { "CZYT.DAT", "other" } } << limit << QString()
        << "pozycja „CZYT.DAT” różni się od pozycji „czyt.dat” tylko wielkością liter";
    // An entry of link type whose content is the target path. It is refused although its name is a
    // valid data file name.
    QTest::newRow("link to a file outside")
        << QList<RawEntry> { { "idx.dat", "/etc/passwd", AE_IFLNK } } + good << limit << QString()
        << "pozycja „idx.dat” jest dowiązaniem lub plikiem specjalnym";
    QTest::newRow("empty archive")
        << QList<RawEntry>() << limit << QString() << "archiwum nie zawiera żadnego pliku danych";
    QTest::newRow("only a folder") << QList<RawEntry> { { "stare", {}, AE_IFDIR } } << limit
                                   << QString() << "archiwum nie zawiera żadnego pliku danych";
    // The fourth field adds that many zero bytes after the content. The 9 bytes plus 10,485,760
    // zeros come to 10.0 MiB at one decimal, and opc.dat has its own 64 KiB limit, whatever
    // fileBytes says.
    QTest::newRow("10 MiB of junk as the settings file")
        << QList<RawEntry> { { "opc.dat", "5\r\n/tmp\r\n", AE_IFREG, 10 << 20 } } + good << limit
        << QString()
        << "pozycja „opc.dat” ma po rozpakowaniu 10,0 MiB, a ten plik może mieć najwyżej 64,0 KiB";
    // 64 << 20 is 67,108,864 zero bytes against a 1 << 20 limit. The zeros take little room in the
    // archive, so only the unpacked size shows the entry is over the limit.
    QTest::newRow("bomb: a data file far over the limit")
        << good + QList<RawEntry> { { "2013.dat", {}, AE_IFREG, 64 << 20 } } << qint64(1 << 20)
        << QString()
        << "pozycja „2013.dat” ma po rozpakowaniu 64,0 MiB, a ten plik może mieć najwyżej 1,0 MiB";
    // One entry over the count limit. The message gives the limit as 65 600, with a no-break space
    // as the thousands separator.
    QTest::newRow("more data files than a working directory can hold")
        << ManyEmptyFiles(MaxDataFiles + 1) << limit << QString()
        << "archiwum ma więcej plików danych, niż może ich być (65\u00A0600)";
    // The archive itself is good. The folder 2012.dat made inside dane is what stands in the way
    // of its data file.
    QTest::newRow("a folder where the archive has a data file")
        << good << limit << QStringLiteral("2012.dat")
        << "w katalogu danych „2012.dat” nie jest plikiem";
}

void TestArchiveRestore::hostileArchiveChangesNothing()
{
    QFETCH(QList<RawEntry>, entries);
    QFETCH(qint64, fileBytes);
    QFETCH(QString, inTheWay);
    QFETCH(QString, reason);
    Scene scene;
    QVERIFY(WriteRawArchive(scene.archive(), entries, FastCompression));
    if (!inTheWay.isEmpty())
        QVERIFY(QDir(scene.data()).mkdir(inTheWay));
    // Taken after the folder in the way is made, so that folder is part of the state that must
    // stay unchanged.
    const QMap<QString, QByteArray> before = scene.tree();
    PeakMemory peak;
    // When PeakMemory cannot measure, start() returns false and the memory bound is not checked.
    const bool measured = peak.start();

    UnpackedArchive unpacked = UnpackArchive(scene.archive(), scene.data(), { fileBytes });

    const qint64 peakKiB = peak.addedKiB();
    QVERIFY(!unpacked.ok());
    const QString start
        = QStringLiteral("Nie można przywrócić danych z archiwum %1: ").arg(scene.archive());
    QVERIFY2(unpacked.error().startsWith(start), qPrintable(unpacked.error()));
    // The reason follows the fixed prefix and ends with a full stop.
    QCOMPARE(unpacked.error().mid(start.size()), reason + QLatin1Char('.'));
    QCOMPARE(scene.tree(), before);
    if (measured)
        QVERIFY2(peakKiB < PeakBoundKiB, qPrintable(QString::number(peakKiB)));
    // The absolute-path row must not have written outside the Scene either.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/welnarok-restore.dat")));
}

void TestArchiveRestore::restoresTheDataFilesWithTheirTimes()
{
    Scene scene;
    const QList<DataFile> files { { "czyt.dat", QByteArray(637 * 2, 'n'), Moment(1, 8, 30, 250) },
        { "2012.dat", QByteArray(8, '\0'), Moment(2, 17, 5, 0) },
        { "opc.dat", "5\r\n/home/biblioteka/Archiwum\r\n", Moment(3, 9, 0, 999) } };
    // MakeArchive names the file after the moment it is given and returns its path in archiveFile.
    const ArchiveResult made = MakeArchive(scene.Dir.file(QStringLiteral("archiwum")),
        QDateTime(QDate(2012, 3, 1), QTime(10, 0)), files);
    QVERIFY2(made.ok(), qPrintable(made.error));
    // Starts from the current tree, which includes the new archive, and overwrites the dane
    // entries the restore must write.
    QMap<QString, QByteArray> expected = scene.tree();
    for (const DataFile& file : files)
        expected.insert(QStringLiteral("dane/") + file.name, file.bytes);
    // An unusual mode (owner read and write, group read), so a file that keeps its mode can be
    // told from one made with the default mode.
    QVERIFY(QFile::setPermissions(scene.data() + QStringLiteral("/czyt.dat"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions kept
        = QFileInfo(scene.data() + QStringLiteral("/czyt.dat")).permissions();
    // Measures the mode a newly created file gets, then removes the file so it does not show up in
    // the tree.
    WorkDir::write(QStringLiteral("nowy"), "a new file");
    const QFileDevice::Permissions fresh = QFileInfo(QStringLiteral("nowy")).permissions();
    QVERIFY(QFile::remove(QStringLiteral("nowy")));
    // Starting at -1 makes the comparisons fail if the progress callback is never called.
    qint64 done = -1;
    qint64 total = -1;

    UnpackedArchive unpacked = UnpackArchive(
        made.archiveFile, scene.data(), {}, [&](qint64 bytesDone, qint64 bytesTotal) {
            done = bytesDone;
            total = bytesTotal;
        });
    QVERIFY2(unpacked.ok(), qPrintable(unpacked.error()));
    // An empty string means every file took its place.
    QCOMPARE(unpacked.replaceDataFiles(), QString());

    // idx.dat, which the archive does not hold, and the lock stay; no temporary file is left.
    QCOMPARE(scene.tree(), expected);
    for (const DataFile& file : files)
        QCOMPARE(
            QFileInfo(scene.data() + QLatin1Char('/') + file.name).lastModified(), file.modified);
    // A replaced file keeps its permissions, a new one gets those of any new file.
    QCOMPARE(QFileInfo(scene.data() + QStringLiteral("/czyt.dat")).permissions(), kept);
    QCOMPARE(QFileInfo(scene.data() + QStringLiteral("/2012.dat")).permissions(), fresh);
    // 1274 + 8 + 30 bytes of opc.dat = 1312: the total counts the unpacked bytes of all entries,
    // and the last report reaches it.
    QCOMPARE(total, qint64(637 * 2 + 8 + files.at(2).bytes.size()));
    QCOMPARE(done, total);
}

void TestArchiveRestore::largeFileIsStreamed()
{
    Scene scene;
    // 128 MiB, 134,217,728 bytes: "KOWALSKI" plus Size - 8 zeros, far above the 32 MiB bound, so
    // the file cannot be held whole in memory.
    constexpr qint64 Size = qint64(128) << 20;
    QVERIFY(WriteRawArchive(
        scene.archive(), { { "czyt.dat", "KOWALSKI", AE_IFREG, Size - 8 } }, FastCompression));
    PeakMemory peak;
    const bool measured = peak.start();

    UnpackedArchive unpacked = UnpackArchive(scene.archive(), scene.data());
    QVERIFY2(unpacked.ok(), qPrintable(unpacked.error()));
    QCOMPARE(unpacked.replaceDataFiles(), QString());

    // Read after replaceDataFiles as well, so the bound covers both steps.
    const qint64 peakKiB = peak.addedKiB();
    QFile restored(scene.data() + QStringLiteral("/czyt.dat"));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.size(), Size);
    // Nine bytes check the written prefix and the first of the added zeros.
    QCOMPARE(restored.read(9), QByteArray("KOWALSKI\0", 9));
    if (measured)
        QVERIFY2(peakKiB < PeakBoundKiB, qPrintable(QString::number(peakKiB)));
}

// A file that cannot take its place after the others took theirs: all get their old
// files back.
void TestArchiveRestore::fileThatCannotTakeItsPlaceChangesNothing()
{
    Scene scene;
    // Three entries: czyt.dat and 2012.dat can take their places, while 2013.dat meets the folder
    // made below.
    QVERIFY(WriteRawArchive(scene.archive(), Register() + QList<RawEntry> { { "2013.dat", "x" } }));
    UnpackedArchive unpacked = UnpackArchive(scene.archive(), scene.data());
    QVERIFY2(unpacked.ok(), qPrintable(unpacked.error()));
    // The folder is made after unpacking, so UnpackArchive succeeds and the failure falls to
    // replaceDataFiles.
    QVERIFY(QDir(scene.data()).mkdir(QStringLiteral("2013.dat")));
    const QMap<QString, QByteArray> before = scene.tree();
    // One hidden temporary for each entry waits in dane before the replacement.
    QCOMPARE(QDir(scene.data())
                 .entryList(QDir::Files | QDir::Hidden)
                 .filter(QStringLiteral(".welnarok-restore-"))
                 .size(),
        3);

    const QString failure = unpacked.replaceDataFiles();

    QCOMPARE(failure,
        QStringLiteral("Nie przywrócono danych z archiwum: w katalogu danych „2013.dat” nie jest "
                       "plikiem. Dane nie zostały zmienione."));
    // The failed replacement must also remove its temporaries. Everything else stays as in the
    // snapshot.
    QMap<QString, QByteArray> expected = before;
    for (auto entry = before.cbegin(); entry != before.cend(); ++entry) {
        if (entry.key().contains(QStringLiteral(".welnarok-restore-")))
            expected.remove(entry.key());
    }
    QCOMPARE(scene.tree(), expected);
    // The replaced register has its old contents back.
    QCOMPARE(WorkDir::read(scene.data() + QStringLiteral("/czyt.dat")), OldReaders);
    // 2012.dat was new to dane, so putting things back means removing it.
    QVERIFY(!QFileInfo::exists(scene.data() + QStringLiteral("/2012.dat")));
}

// The archive file read a second time, to unpack it, must be the one whose headers passed.
void TestArchiveRestore::archiveChangedWhileRestoringChangesNothing()
{
    Scene scene;
    QVERIFY(WriteRawArchive(scene.archive(), Register()));
    // A second archive with a .bashrc entry, which would be refused had its headers been the ones
    // checked.
    const QString other = scene.Dir.file(QStringLiteral("inne.7z"));
    QVERIFY(WriteRawArchive(other, { { "czyt.dat", "x" }, { ".bashrc", "x" } }));
    const QMap<QString, QByteArray> before = scene.tree();

    // The first progress report, at zero bytes done, comes after the headers of kopia.7z were
    // checked. The callback then swaps that file for a copy of inne.7z.
    UnpackedArchive unpacked
        = UnpackArchive(scene.archive(), scene.data(), {}, [&](qint64 done, qint64) {
              if (done == 0 && QFile::exists(other)) {
                  QFile::remove(scene.archive());
                  QFile::copy(other, scene.archive());
              }
          });

    QVERIFY(!unpacked.ok());
    QVERIFY2(unpacked.error().endsWith(
                 QStringLiteral(": archiwum zmieniło się w trakcie przywracania.")),
        qPrintable(unpacked.error()));
    // Only kopia.7z differs from the snapshot, now holding the bytes of inne.7z. Nothing in dane
    // changed.
    QMap<QString, QByteArray> expected = before;
    expected.insert(QStringLiteral("archiwum/kopia.7z"), WorkDir::read(other));
    QCOMPARE(scene.tree(), expected);
}

QTEST_GUILESS_MAIN(TestArchiveRestore)
#include "tst_archiverestore.moc"

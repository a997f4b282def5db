#include "archive/ArchiveName.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveRestore.h"
#include "archive/ArchiveWriter.h"

#include "RawArchive.h"
#include "SmallDisk.h"
#include "WorkDir.h"

#include <QStorageInfo>
#include <QTest>

// Archiving onto a full disk: the archiving fails and says so, naming the archive; an
// archive of the same name keeps its old bytes, no partial file is left, and the same
// archiving succeeds once there is room again. (Folders that cannot be made are covered with the writer.)
// Restoring onto a disk without room for the archive's files: every data file stays as it
// was, and no temporary file is left.

namespace {

const QDateTime Moment(QDate(2013, 2, 3), QTime(9, 5));

// Takes all but `left` bytes of the disk's free room.
bool LeaveFree(SmallDisk& disk, qint64 left)
{
    QFile filler(disk.file(SmallDisk::FillerName));
    const qint64 size = QStorageInfo(disk.path()).bytesAvailable() - left;
    return size > 0 && filler.open(QIODevice::WriteOnly)
        && filler.write(QByteArray(size, 'x')) == size && filler.flush();
}

} // namespace

class TestArchiveWriteFailures final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString reason = SmallDisk::prepare(); !reason.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no small disk to fill: ") + reason));
    }

    void fullDiskKeepsTheOldArchive_data()
    {
        QTest::addColumn<bool>("sameMinute");
        QTest::newRow("new archive beside an older one") << false;
        QTest::newRow("archive of the same minute updated") << true;
    }

    void fullDiskKeepsTheOldArchive()
    {
        QFETCH(bool, sameMinute);
        SmallDisk disk;
        QVERIFY2(disk.isMounted(), "the small disk could not be mounted");
        const QString folder = disk.file(QStringLiteral("Archiwum"));
        const ArchiveResult older = MakeArchive(folder, Moment, { { "czyt.dat", "readers v1" } });
        QVERIFY2(older.ok(), qPrintable(older.error));
        const QMap<QString, QByteArray> old = SmallDisk::files(folder);
        const QDateTime moment = sameMinute ? Moment : Moment.addSecs(60);
        const QList<DataFile> files { { "czyt.dat", "readers v2" }, { "2013.dat", "year 2013" } };

        QVERIFY(disk.fill());
        const ArchiveResult failed = MakeArchive(folder, moment, files);

        // In Polish: the library's own English words go to the log.
        const QString archiveFile = ArchiveFilePath(folder, moment);
        QCOMPARE(failed.error,
            QStringLiteral("Nie można zapisać archiwum %1: na dysku zabrakło miejsca.")
                .arg(QDir::toNativeSeparators(archiveFile)));
        QCOMPARE(SmallDisk::files(folder), old);

        QVERIFY(disk.free());
        const ArchiveResult made = MakeArchive(folder, moment, files);
        QVERIFY2(made.ok(), qPrintable(made.error));
        const ArchiveContents contents = ReadArchive(made.archiveFile);
        QVERIFY2(contents.ok(), qPrintable(contents.error));
        QCOMPARE(contents.files.size(), 2);
    }

    void restoreWithoutRoomChangesNothing_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        QTest::addColumn<qint64>("free"); // bytes left free on the disk
        QTest::addColumn<QString>("reason");

        // Refused before writing: the files' sizes together are more than the free room.
        QTest::newRow("more than the free room")
            << QList<RawEntry> { { "czyt.dat", {}, AE_IFREG, 300 * 1024 } } << qint64(128 * 1024)
            << "pliki z archiwum zajmą 300,0 KiB, a na dysku jest wolne tylko 128,0 KiB";
        // Their sizes fit, but each takes whole blocks: the disk fills part-way.
        QList<RawEntry> years;
        for (int year = 1990; year < 2030; ++year)
            years.append({ QByteArray::number(year) + ".dat", {}, AE_IFREG, 3000 });
        QTest::newRow("disk full part-way")
            << years << qint64(140 * 1024) << "Nie można zapisać pliku";
    }

    void restoreWithoutRoomChangesNothing()
    {
        QFETCH(QList<RawEntry>, entries);
        QFETCH(qint64, free);
        QFETCH(QString, reason);
        WorkDir dir;
        QVERIFY(WriteRawArchive(dir.file(QStringLiteral("kopia.7z")), entries));
        SmallDisk disk;
        QVERIFY2(disk.isMounted(), "the small disk could not be mounted");
        WorkDir::write(disk.file(QStringLiteral("czyt.dat")), "old readers");
        WorkDir::write(disk.file(QStringLiteral("1995.dat")), "old year");
        const QMap<QString, QByteArray> before = SmallDisk::files(disk.path());
        QVERIFY(LeaveFree(disk, free));

        UnpackedArchive unpacked = UnpackArchive(dir.file(QStringLiteral("kopia.7z")), disk.path());

        QVERIFY(!unpacked.ok());
        QVERIFY2(unpacked.error().contains(reason), qPrintable(unpacked.error()));
        QCOMPARE(SmallDisk::files(disk.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestArchiveWriteFailures)
#include "tst_writefailures.moc"

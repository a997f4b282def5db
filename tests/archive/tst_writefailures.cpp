#include "archive/ArchiveName.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include "SmallDisk.h"

#include <QTest>

// Archiving onto a full disk: the archiving fails and names the archive, an archive of the
// same name keeps its old bytes, no partial file is left, and the same archiving succeeds
// once there is room again. (Folders that cannot be made are covered with the writer.)

namespace {

const QDateTime Moment(QDate(2013, 2, 3), QTime(9, 5));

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

        QVERIFY(!failed.ok());
        const QString archiveFile = ArchiveFilePath(folder, moment);
        QVERIFY2(failed.error.contains(QDir::toNativeSeparators(archiveFile)), qPrintable(failed.error));
        QCOMPARE(SmallDisk::files(folder), old);

        QVERIFY(disk.free());
        const ArchiveResult made = MakeArchive(folder, moment, files);
        QVERIFY2(made.ok(), qPrintable(made.error));
        const ArchiveContents contents = ReadArchive(made.archiveFile);
        QVERIFY2(contents.ok(), qPrintable(contents.error));
        QCOMPARE(contents.files.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestArchiveWriteFailures)
#include "tst_writefailures.moc"

#include "archive/ArchiveReader.h"

#include "WorkDir.h"

#include <QTest>

// Archives with contents no archiver writes, as the fuzzing of the restore turned them up:
// each is refused whole, with a message naming it.

class TestDamagedArchives final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedWhole_data()
    {
        QTest::addColumn<QByteArray>("archive");
        // 78 bytes whose header claims 50,338,065 files: the library sets aside room for
        // every one of them (4.4 GB of address space) before it finds the header too short.
        QTest::newRow("header claiming fifty million files")
            << QByteArray::fromHex("377abcaf271c000331cc252d010000000000000063000000000000002f6c318c"
                                   "780104060001090100070b01000101000c0100080a018316dc8c000005e3"
                                   "1119002e002e002f0063007a00000000");
        // A header whose sizes add up to more memory than any machine has: the library's
        // request fails and it reports the archive as unreadable.
        QTest::newRow("header naming an impossible size")
            << QByteArray::fromHex(
                   "377abcaf271c0003400566d90b000000000000003a00000000002ace00001ef1"
                   "2f6574632f7061737377640104060001090b00070b01000101000c0b00080a01"
                   "0ab91f2900000501111100000064000000cb0064006100740000feffffffffff"
                   "ffff001506010000000000000000000080a4a10000");
    }

    void refusedWhole()
    {
        QFETCH(QByteArray, archive);
        WorkDir dir;
        WorkDir::write(QStringLiteral("2012-03-01-1000.7z"), archive);

        const ArchiveContents contents = ReadArchive(dir.file(QStringLiteral("2012-03-01-1000.7z")));

        QVERIFY(!contents.ok());
        QVERIFY(contents.files.isEmpty());
        QVERIFY2(contents.error.contains(QStringLiteral("2012-03-01-1000.7z")), qPrintable(contents.error));
    }
};

QTEST_GUILESS_MAIN(TestDamagedArchives)
#include "tst_damagedarchives.moc"

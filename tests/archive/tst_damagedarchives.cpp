#include "archive/ArchiveReader.h"
#include "archive/ArchiveRestore.h"

#include "PeakMemory.h"
#include "RawArchive.h"
#include "WorkDir.h"

#include <QTest>

// Archives with contents no archiver writes, as the fuzzing of the restore and hand-edited
// archives turned them up: each is refused whole, with a message naming it and why, nothing
// written, and whatever room the library sets aside for what the header claims is never
// actually taken.

class TestDamagedArchives final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedWhole_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("reason");
        const QString unreadable = QStringLiteral("to nie jest archiwum 7z albo jest ono uszkodzone");
        // 78 bytes whose header claims 50,338,065 files: the library sets aside room for
        // every one of them (4.4 GB of address space) before it finds the header too short.
        QTest::newRow("header claiming fifty million files")
            << QByteArray::fromHex("377abcaf271c000331cc252d010000000000000063000000000000002f6c318c"
                                   "780104060001090100070b01000101000c0100080a018316dc8c000005e3"
                                   "1119002e002e002f0063007a00000000")
            << unreadable;
        // A header whose sizes add up to more memory than any machine has: the library's
        // request fails and it reports the archive as unreadable.
        QTest::newRow("header naming an impossible size")
            << QByteArray::fromHex(
                   "377abcaf271c0003400566d90b000000000000003a00000000002ace00001ef1"
                   "2f6574632f7061737377640104060001090b00070b01000101000c0b00080a01"
                   "0ab91f2900000501111100000064000000cb0064006100740000feffffffffff"
                   "ffff001506010000000000000000000080a4a10000")
            << unreadable;
        // 312 bytes whose header makes the library ask for 16 GB in one piece, which it
        // never touches before it finds the archive damaged.
        QTest::newRow("header asking for 16 GB") << QByteArray::fromHex(
            "377abcaf271c000366a73a7847000000000000009700f4ffffff0000443dc31d"
            "0000000000000000dc07010000000032300d0a2f726f6f742f41726368697775"
            "6d0d0a370d0a323031322d30332d30300d0a300d0a310d0a36300d0a30303030"
            "30300d0a300d0a0104060004090803043800070b040001010001010001010001"
            "01000c0803043800080a0169df226517b394431cdf4421e2e7e3760000050411"
            "470032003000310032002e00640061007400000061006e006e0000006c002e00"
            "64006100740000006900640078002e0064006100740000006f00700063002e00"
            "6400610074000000151201002080f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3"
            "f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3"
            "f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3f3a4812080a4812081a4802080"
            "a4810000")
            << unreadable;
        // An entry whose data and declared size disagree is never restored cut or padded.
        const QByteArray readers(1274, 'r');
        QTest::newRow("entry stored without a CRC, declared shorter than its data")
            << StoredEntryArchive("czyt.dat", readers, 1000)
            << "pozycja „czyt.dat” ma w archiwum więcej danych, niż podaje jej rozmiar";
        QTest::newRow("entry stored without a CRC, declared longer than its data")
            << StoredEntryArchive("czyt.dat", readers.left(1000), 1274)
            << "pozycja „czyt.dat” jest uszkodzona";
    }

    void refusedWhole()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, reason);
        WorkDir dir;
        const QString archiveFile = dir.file(QStringLiteral("2012-03-01-1000.7z"));
        WorkDir::write(archiveFile, archive);
        QVERIFY(QDir().mkdir(QStringLiteral("dane")));

        const ArchiveContents contents = ReadArchive(archiveFile);
        PeakMemory peak;
        const bool measured = peak.start();
        UnpackedArchive unpacked = UnpackArchive(archiveFile, dir.file(QStringLiteral("dane")));
        const qint64 peakKiB = peak.addedKiB();

        QVERIFY(contents.files.isEmpty());
        QCOMPARE(contents.error,
            QStringLiteral("Nie można odczytać archiwum %1: %2.").arg(archiveFile, reason));
        QCOMPARE(unpacked.error(),
            QStringLiteral("Nie można przywrócić danych z archiwum %1: %2.").arg(archiveFile, reason));
        QCOMPARE(QDir(dir.file(QStringLiteral("dane")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        if (measured)
            QVERIFY2(peakKiB < 16 * 1024, qPrintable(QString::number(peakKiB)));
    }

};

QTEST_GUILESS_MAIN(TestDamagedArchives)
#include "tst_damagedarchives.moc"

/*
 * Tests MakeArchive, which packs a list of DataFile into a 7z archive named after the minute it is
 * given and reports its path or an error, checked by reading the archive back with ReadArchive.
 * The tests cover folders that must be created, progress reports, a second archiving in the same
 * minute that merges with the first, each entry's own time, and failures that must leave every
 * folder as it was.
 */
#include "archive/ArchiveName.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include "WorkDir.h"

#include <QTest>

namespace {

// Gives the archive name 2013-02-03-0905.7z, as the tests expect.
const QDateTime Moment(QDate(2013, 2, 3), QTime(9, 5));

// Repeatable pseudo-random bytes: the seed sets a 32-bit state, each byte takes a linear
// congruential step and keeps the top 8 bits, so the contents differ by seed and are not runs of
// one byte.
QByteArray Bytes(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    return bytes;
}

// Compares archives by names and contents only, ignoring entry order and times.
QMap<QString, QByteArray> ByName(const QList<DataFile>& files)
{
    QMap<QString, QByteArray> map;
    for (const DataFile& file : files)
        map.insert(file.name, file.bytes);
    return map;
}

QStringList FolderListing(const QString& folder)
{
    // Hidden files are listed too, so a leftover temporary file would show.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestArchiveWriter final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void packsFilesIntoNewFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QList<DataFile>>("files");

        const QList<DataFile> dataFiles { { "czyt.dat", Bytes(637 * 3, 1) },
            { "idx.dat", QByteArray("\x01\0\0\0\x03\0\0\0\x02\0\0\0", 12) },
            { "2013.dat", QByteArray() }, { "opc.dat", "5\nc:\\Archiwum\n7\n" } };
        QTest::newRow("missing nested folder") << "Archiwum/2013" << dataFiles;
        QTest::newRow("blank in folder name") << "Moje kopie" << dataFiles;
        QTest::newRow("no data files at all") << "Archiwum" << QList<DataFile>();
        // A text data file with non-ASCII letters and tabs in its contents, archived like any
        // other.
        QTest::newRow("the catalogue of books beside the register")
            << "Archiwum" << dataFiles + QList<DataFile> { { "katalog.dat",
                   "Numer\tAutor\tTytuł\tRok wydania\tISBN\tUwagi\n1\tPrus, Bolesław\tLalka\t\t\t\n" } };
    }
    void packsFilesIntoNewFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QList<DataFile>, files);
        WorkDir dir;
        const QString archiveFolder = dir.file(folder);

        const ArchiveResult result = MakeArchive(archiveFolder, Moment, files);

        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.archiveFile, archiveFolder + QStringLiteral("/2013-02-03-0905.7z"));
        // Nested folders are made as needed, and nothing but the archive is left in the folder.
        QCOMPARE(FolderListing(archiveFolder), QStringList({ "2013-02-03-0905.7z" }));
        const ArchiveContents contents = ReadArchive(result.archiveFile);
        QVERIFY2(contents.ok(), qPrintable(contents.error));
        QCOMPARE(ByName(contents.files), ByName(files));
    }

    void reportsProgressInSteps()
    {
        WorkDir dir;
        const QList<DataFile> files { { "czyt.dat", Bytes(2 * 1024 * 1024 + 17, 2) },
            { "annal.dat", Bytes(9, 3) }, { "2012.dat", QByteArray() } };
        QList<QPair<qint64, qint64>> reports;

        const ArchiveResult result = MakeArchive(dir.path(), Moment, files,
            [&reports](qint64 done, qint64 total) { reports.append({ done, total }); });

        QVERIFY2(result.ok(), qPrintable(result.error));
        // 2,097,169 + 9 = 2,097,178 bytes; the empty file adds nothing.
        const qint64 total = 2 * 1024 * 1024 + 17 + 9;
        QCOMPARE(reports.first(), qMakePair(qint64(0), total));
        QCOMPARE(reports.last(), qMakePair(total, total));
        for (qsizetype i = 1; i < reports.size(); ++i) {
            QCOMPARE(reports.at(i).second, total);
            QVERIFY(reports.at(i).first >= reports.at(i - 1).first);
            // Steps of at most 1 MiB from 0 to the total force at least three increments for these
            // files.
            QVERIFY(reports.at(i).first - reports.at(i - 1).first <= 1024 * 1024);
        }
    }

    void secondArchivingInSameMinuteUpdates()
    {
        WorkDir dir;
        const ArchiveResult first = MakeArchive(dir.path(), Moment,
            { { "czyt.dat", "readers v1" }, { "2012.dat", "year 2012" }, { "idx.dat", "order" } });
        QVERIFY2(first.ok(), qPrintable(first.error));

        // 2012.dat deleted and czyt.dat changed meanwhile.
        const ArchiveResult second = MakeArchive(dir.path(), Moment.addSecs(40),
            { { "czyt.dat", "readers v2" }, { "idx.dat", "" }, { "2013.dat", "year 2013" } });

        QVERIFY2(second.ok(), qPrintable(second.error));
        QCOMPARE(second.archiveFile, first.archiveFile);
        QCOMPARE(FolderListing(dir.path()), QStringList({ "2013-02-03-0905.7z" }));
        const ArchiveContents contents = ReadArchive(second.archiveFile);
        QVERIFY2(contents.ok(), qPrintable(contents.error));
        // 2012.dat, missing from the second list, is kept from the first archive. idx.dat is
        // replaced even by empty contents.
        const QMap<QString, QByteArray> expected { { "czyt.dat", "readers v2" },
            { "idx.dat", "" }, { "2013.dat", "year 2013" }, { "2012.dat", "year 2012" } };
        QCOMPARE(ByName(contents.files), expected);
    }

    // Each file's own time, as the peer archiver keeps it, not the moment of archiving; one
    // kept from an archive updated in the same minute keeps its time.
    void entriesCarryTheirFilesTimes()
    {
        WorkDir dir;
        const QDateTime readersTime(QDate(2012, 2, 28), QTime(16, 45, 12, 340));
        const QDateTime yearTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999));
        QVERIFY(MakeArchive(dir.path(), Moment,
            { { "czyt.dat", "readers", readersTime }, { "2012.dat", "year", yearTime } })
                    .ok());
        const ArchiveResult second = MakeArchive(dir.path(), Moment.addSecs(30),
            { { "czyt.dat", "readers v2", readersTime.addDays(1) },
                { "idx.dat", "order", QDateTime() } });
        QVERIFY2(second.ok(), qPrintable(second.error));

        const ArchiveContents contents = ReadArchive(second.archiveFile);

        QVERIFY2(contents.ok(), qPrintable(contents.error));
        QMap<QString, QDateTime> times;
        for (const DataFile& file : contents.files)
            times.insert(file.name, file.modified);
        // czyt.dat takes its new time, and 2012.dat, kept from the first archive, keeps the time
        // it had there.
        const QMap<QString, QDateTime> expected { { "czyt.dat", readersTime.addDays(1) },
            { "idx.dat", QDateTime() }, { "2012.dat", yearTime } };
        QCOMPARE(times, expected);
    }

    void failureLeavesOldStateAndNoPartialFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("oldArchive"); // placed at the archive's path when not null
        QTest::addColumn<QString>("reason");

        // plik.dat is the file each test writes first, so no folder can be made beneath or in
        // place of it.
        QTest::newRow("folder cannot be made: parent is a file")
            << "plik.dat/Archiwum" << QByteArray() << "nie można utworzyć folderu";
        QTest::newRow("folder path is a file")
            << "plik.dat" << QByteArray() << "nie można utworzyć folderu";
        // An existing file at the archive's path that is not a 7z archive, even an empty one, is
        // refused rather than overwritten.
        QTest::newRow("same-named file is not an archive")
            << "Archiwum" << QByteArray("not an archive at all") << "to nie jest archiwum 7z";
        QTest::newRow("same-named archive is empty")
            << "Archiwum" << QByteArray("") << "to nie jest archiwum 7z";
    }
    void failureLeavesOldStateAndNoPartialFile()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, oldArchive);
        QFETCH(QString, reason);
        WorkDir dir;
        WorkDir::write(QStringLiteral("plik.dat"), "in the way");
        // The path MakeArchive will use for this folder and minute, which the error must name.
        const QString archiveFile = ArchiveFilePath(dir.file(folder), Moment);
        if (!oldArchive.isNull()) {
            QVERIFY(QDir().mkpath(dir.file(folder)));
            WorkDir::write(archiveFile, oldArchive);
        }
        const QStringList before = FolderListing(dir.path());

        const ArchiveResult result = MakeArchive(dir.file(folder), Moment, { { "czyt.dat", "x" } });

        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(archiveFile), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        QCOMPARE(FolderListing(dir.path()), before);
        QCOMPARE(WorkDir::read(QStringLiteral("plik.dat")), QByteArray("in the way"));
        if (!oldArchive.isNull()) {
            QCOMPARE(FolderListing(dir.file(folder)), QStringList({ "2013-02-03-0905.7z" }));
            QCOMPARE(WorkDir::read(archiveFile), oldArchive);
        }
    }
};

QTEST_GUILESS_MAIN(TestArchiveWriter)
#include "tst_archivewriter.moc"

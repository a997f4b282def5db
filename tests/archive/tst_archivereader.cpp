/*
 * Tests ReadArchive on archives made by MakeArchive or written entry by entry with
 * WriteRawArchive, including crafted names and entry types. A readable archive gives its plain
 * data files in archive order, with their bytes in memory. Anything wrong with the file, or with
 * any single entry, refuses the whole archive with an error naming the file and the reason. A
 * refusal leaves no files in the result and nothing new on disk. Size and count limits are passed
 * in an ArchiveLimits.
 */
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include "RawArchive.h"
#include "WorkDir.h"

#include <QTest>

namespace {

QByteArray ValidArchiveBytes()
{
    // The archive is made in a scratch WorkDir and read back as bytes.
    WorkDir scratch;
    QByteArray big(40000, 'r');
    // Every seventh byte is replaced, so the file is not one repeated byte; char(i * 31) keeps
    // only the low byte.
    for (qsizetype i = 0; i < big.size(); i += 7)
        big[i] = char(i * 31);
    const ArchiveResult made = MakeArchive(scratch.path(), QDateTime(QDate(2013, 2, 3), QTime(9, 5)),
        { { "czyt.dat", big }, { "opc.dat", "settings" } });
    // A failed MakeArchive gives empty bytes, which the check in refusesWholeArchive_data rejects.
    return made.ok() ? WorkDir::read(made.archiveFile) : QByteArray();
}

QStringList Listing()
{
    // Lists every entry of the current directory, hidden ones included, to show that reading wrote
    // nothing beside the archive.
    return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Needed to hold ArchiveLimits in a QTest data column.
Q_DECLARE_METATYPE(ArchiveLimits)

class TestArchiveReader final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsDataFilesAndSkipsFolders()
    {
        WorkDir dir;
        // A folder entry and an entry with no data sit among the files; the folder is left out and
        // the empty entry is kept.
        QVERIFY(WriteRawArchive(QStringLiteral("a.7z"),
            { { "czyt.dat", QByteArray("\0\x01\x02", 3) }, { "stare", {}, AE_IFDIR },
                { "2012.dat" } }));

        const ArchiveContents contents = ReadArchive(QStringLiteral("a.7z"));

        QVERIFY2(contents.ok(), qPrintable(contents.error));
        QCOMPARE(contents.files.size(), 2);
        QCOMPARE(contents.files.at(0).name, QStringLiteral("czyt.dat"));
        QCOMPARE(contents.files.at(0).bytes, QByteArray("\0\x01\x02", 3));
        QCOMPARE(contents.files.at(1).name, QStringLiteral("2012.dat"));
        QCOMPARE(contents.files.at(1).bytes, QByteArray());
    }

    void refusesWholeArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // the archive file as is, when entries is empty
        QTest::addColumn<QList<RawEntry>>("entries");
        QTest::addColumn<QString>("reason");

        const QByteArray valid = ValidArchiveBytes();
        // Confirms that MakeArchive succeeded before its bytes are cut and damaged below.
        QVERIFY(valid.startsWith("7z\xBC\xAF\x27\x1C"));
        const RawEntry good { "czyt.dat", "readers" };
        QByteArray corrupt = valid;
        // Inverts bytes 40 to 59 of a whole archive, which must be reported as damage rather than
        // as a cut or foreign file.
        for (qsizetype i = 40; i < 60; ++i)
            corrupt[i] = char(~corrupt[i]);

        QTest::newRow("not an archive")
            << QByteArray("czyt.dat\nidx.dat\n") << QList<RawEntry>() << "to nie jest archiwum 7z";
        QTest::newRow("empty file") << QByteArray("") << QList<RawEntry>() << "to nie jest archiwum 7z";
        QTest::newRow("zip archive") << QByteArray("PK\x03\x04\x14\0\0\0\0\0", 10)
                                     << QList<RawEntry>() << "to nie jest archiwum 7z";
        // Archives cut in half or short by five bytes get the reason that covers both a foreign
        // file and a broken one.
        QTest::newRow("truncated to half") << valid.left(valid.size() / 2) << QList<RawEntry>()
                                           << "to nie jest archiwum 7z albo jest ono uszkodzone";
        QTest::newRow("last bytes missing") << valid.chopped(5) << QList<RawEntry>()
                                            << "to nie jest archiwum 7z albo jest ono uszkodzone";
        QTest::newRow("compressed data damaged") << corrupt << QList<RawEntry>() << "uszkodzon";
        // Each crafted row has one bad entry next to a good one, first or second, and the good
        // entry does not save the archive.
        QTest::newRow("parent-folder entry")
            << QByteArray() << QList<RawEntry> { good, { "../x.dat", "evil" } }
            << "pozycja „../x.dat” nie jest samą nazwą pliku";
        QTest::newRow("absolute entry")
            << QByteArray() << QList<RawEntry> { { "/tmp/x.dat", "evil" }, good }
            << "pozycja „/tmp/x.dat” nie jest samą nazwą pliku";
        QTest::newRow("entry in a sub-folder")
            << QByteArray() << QList<RawEntry> { good, { "stare/czyt.dat", "old" } }
            << "pozycja „stare/czyt.dat” nie jest samą nazwą pliku";
        QTest::newRow("backslash entry")
            << QByteArray() << QList<RawEntry> { good, { "..\\x.dat", "evil" } }
            << "nie jest samą nazwą pliku";
        QTest::newRow("drive-relative entry")
            << QByteArray() << QList<RawEntry> { good, { "c:x.dat", "evil" } }
            << "nie jest samą nazwą pliku";
        QTest::newRow("parent-folder name alone")
            << QByteArray() << QList<RawEntry> { good, { "..", "evil" } }
            << "nie jest samą nazwą pliku";
        // A plain name is still refused when it is not a data file.
        QTest::newRow("not a data file")
            << QByteArray() << QList<RawEntry> { good, { "notatki.txt", "x" } }
            << "pozycja „notatki.txt” nie jest plikiem danych";
        // A symbolic link entry is refused by its type, whatever its target.
        QTest::newRow("symlink entry")
            << QByteArray() << QList<RawEntry> { good, { "idx.dat", "/etc/passwd", AE_IFLNK } }
            << "pozycja „idx.dat” jest dowiązaniem lub plikiem specjalnym";
    }
    void refusesWholeArchive()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<RawEntry>, entries);
        QFETCH(QString, reason);
        WorkDir dir;
        const QString archiveFile = dir.file(QStringLiteral("kopia.7z"));
        // With no entries, the bytes column is written as the archive file unchanged.
        if (entries.isEmpty())
            WorkDir::write(archiveFile, bytes);
        else
            QVERIFY(WriteRawArchive(archiveFile, entries));

        const ArchiveContents contents = ReadArchive(archiveFile);

        QVERIFY(!contents.ok());
        QVERIFY(contents.files.isEmpty());
        // Each refusal opens with the same text and the archive's path, then gives the reason.
        QVERIFY2(contents.error.startsWith(QStringLiteral("Nie można odczytać archiwum ") + archiveFile),
            qPrintable(contents.error));
        QVERIFY2(contents.error.contains(reason), qPrintable(contents.error));
        // Only the archive remains in the folder, so nothing was unpacked to disk.
        QCOMPARE(Listing(), QStringList({ "kopia.7z" }));
    }

    void refusesMissingFile()
    {
        WorkDir dir;
        const ArchiveContents contents = ReadArchive(dir.file(QStringLiteral("brak.7z")));
        QVERIFY(!contents.ok());
        // A missing file is refused with its name in the error.
        QVERIFY2(contents.error.contains(QStringLiteral("brak.7z")), qPrintable(contents.error));
    }

    void limits_data()
    {
        QTest::addColumn<ArchiveLimits>("limits");
        QTest::addColumn<QString>("reason"); // empty when the archive fits

        // Entries of 6, 4 and 5 bytes.
        QTest::newRow("fits exactly") << ArchiveLimits { 6, 3, 5 } << QString();
        // The first limit bounds a data file's size, the third the settings file's size, and the
        // second how many files the archive may hold (three entries are refused at two). Each
        // limit is inclusive, as the row of 6, 3 and 5 shows.
        QTest::newRow("a data file too big") << ArchiveLimits { 5, 3,
            5 } << "pozycja „czyt.dat” ma po rozpakowaniu 6 B, a ten plik może mieć najwyżej 5 B";
        QTest::newRow("the settings file too big") << ArchiveLimits { 6, 3,
            4 } << "pozycja „OPC.DAT” ma po rozpakowaniu 5 B, a ten plik może mieć najwyżej 4 B";
        QTest::newRow("too many data files") << ArchiveLimits { 6, 2,
            5 } << "archiwum ma więcej plików danych, niż może ich być (2)";
    }
    void limits()
    {
        QFETCH(ArchiveLimits, limits);
        QFETCH(QString, reason);
        WorkDir dir;
        // OPC.DAT in capitals is measured against the settings limit, not the data-file limit.
        QVERIFY(WriteRawArchive(QStringLiteral("a.7z"),
            { { "czyt.dat", "reader" }, { "idx.dat", "idx!" }, { "OPC.DAT", "5\r\n\r\n" } }));

        const ArchiveContents contents = ReadArchive(QStringLiteral("a.7z"), limits);

        // A refusal ends with its reason and a full stop; an archive that fits must give all three
        // files, and a refusal none.
        QVERIFY2(
            reason.isEmpty() ? contents.ok() : contents.error.endsWith(reason + QLatin1Char('.')),
            qPrintable(contents.error));
        QCOMPARE(contents.files.size(), reason.isEmpty() ? 3 : 0);
    }
};

QTEST_GUILESS_MAIN(TestArchiveReader)
#include "tst_archivereader.moc"

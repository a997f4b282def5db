#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include "WorkDir.h"

#include <QTest>

#include <archive.h>
#include <archive_entry.h>

namespace {

// An entry as a hostile or foreign archive may hold it.
struct RawEntry {
    QByteArray path;
    int type = AE_IFREG;
    QByteArray data; // the link target for AE_IFLNK
};

// Builds a 7z archive with libarchive itself, taking every path as given.
void WriteRawArchive(const QString& file, const QList<RawEntry>& entries)
{
    archive* writer = archive_write_new();
    QVERIFY(archive_write_set_format_7zip(writer) == ARCHIVE_OK);
    QVERIFY(archive_write_open_filename(writer, QFile::encodeName(file).constData()) == ARCHIVE_OK);
    for (const RawEntry& raw : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, raw.path.constData());
        archive_entry_set_filetype(entry, raw.type);
        archive_entry_set_perm(entry, 0644);
        if (raw.type == AE_IFLNK)
            archive_entry_set_symlink(entry, raw.data.constData());
        else if (raw.type == AE_IFREG)
            archive_entry_set_size(entry, raw.data.size());
        QVERIFY(archive_write_header(writer, entry) == ARCHIVE_OK);
        if (raw.type == AE_IFREG && !raw.data.isEmpty())
            QCOMPARE(archive_write_data(writer, raw.data.constData(), size_t(raw.data.size())),
                la_ssize_t(raw.data.size()));
        archive_entry_free(entry);
    }
    QVERIFY(archive_write_close(writer) == ARCHIVE_OK);
    archive_write_free(writer);
}

QByteArray ValidArchiveBytes()
{
    WorkDir scratch;
    QByteArray big(40000, 'r');
    for (qsizetype i = 0; i < big.size(); i += 7)
        big[i] = char(i * 31);
    const ArchiveResult made = MakeArchive(scratch.path(), QDateTime(QDate(2013, 2, 3), QTime(9, 5)),
        { { "czyt.dat", big }, { "opc.dat", "settings" } });
    return made.ok() ? WorkDir::read(made.archiveFile) : QByteArray();
}

QStringList Listing()
{
    return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

Q_DECLARE_METATYPE(QList<RawEntry>)

class TestArchiveReader final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsPlainFilesAndSkipsFolders()
    {
        WorkDir dir;
        WriteRawArchive(QStringLiteral("a.7z"),
            { { "czyt.dat", AE_IFREG, QByteArray("\0\x01\x02", 3) }, { "stare", AE_IFDIR, {} },
                { "2012.dat", AE_IFREG, {} } });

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
        QVERIFY(valid.startsWith("7z\xBC\xAF\x27\x1C"));
        const RawEntry good { "czyt.dat", AE_IFREG, "readers" };
        QByteArray corrupt = valid;
        for (qsizetype i = 40; i < 60; ++i)
            corrupt[i] = char(~corrupt[i]);

        QTest::newRow("not an archive")
            << QByteArray("czyt.dat\nidx.dat\n") << QList<RawEntry>() << "to nie jest archiwum 7z";
        QTest::newRow("empty file") << QByteArray("") << QList<RawEntry>() << "to nie jest archiwum 7z";
        QTest::newRow("zip archive") << QByteArray("PK\x03\x04\x14\0\0\0\0\0", 10)
                                     << QList<RawEntry>() << "to nie jest archiwum 7z";
        QTest::newRow("truncated to half") << valid.left(valid.size() / 2) << QList<RawEntry>()
                                           << "to nie jest archiwum 7z albo jest ono uszkodzone";
        QTest::newRow("last bytes missing") << valid.chopped(5) << QList<RawEntry>()
                                            << "to nie jest archiwum 7z albo jest ono uszkodzone";
        QTest::newRow("compressed data damaged") << corrupt << QList<RawEntry>() << "uszkodzon";
        QTest::newRow("parent-folder entry")
            << QByteArray() << QList<RawEntry> { good, { "../x.dat", AE_IFREG, "evil" } }
            << "pozycja „../x.dat” nie jest samą nazwą pliku";
        QTest::newRow("absolute entry")
            << QByteArray() << QList<RawEntry> { { "/tmp/x", AE_IFREG, "evil" }, good }
            << "pozycja „/tmp/x” nie jest samą nazwą pliku";
        QTest::newRow("entry in a sub-folder")
            << QByteArray() << QList<RawEntry> { good, { "stare/czyt.dat", AE_IFREG, "old" } }
            << "pozycja „stare/czyt.dat” nie jest samą nazwą pliku";
        QTest::newRow("backslash entry")
            << QByteArray() << QList<RawEntry> { good, { "..\\x.dat", AE_IFREG, "evil" } }
            << "nie jest samą nazwą pliku";
        QTest::newRow("drive-relative entry")
            << QByteArray() << QList<RawEntry> { good, { "c:x.dat", AE_IFREG, "evil" } }
            << "nie jest samą nazwą pliku";
        QTest::newRow("parent-folder name alone")
            << QByteArray() << QList<RawEntry> { good, { "..", AE_IFREG, "evil" } }
            << "nie jest samą nazwą pliku";
        QTest::newRow("symlink entry")
            << QByteArray() << QList<RawEntry> { good, { "idx.dat", AE_IFLNK, "/etc/passwd" } }
            << "pozycja „idx.dat” jest dowiązaniem lub plikiem specjalnym";
    }
    void refusesWholeArchive()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<RawEntry>, entries);
        QFETCH(QString, reason);
        WorkDir dir;
        const QString archiveFile = dir.file(QStringLiteral("kopia.7z"));
        if (entries.isEmpty())
            WorkDir::write(archiveFile, bytes);
        else
            WriteRawArchive(archiveFile, entries);
        if (QTest::currentTestFailed())
            return;

        const ArchiveContents contents = ReadArchive(archiveFile);

        QVERIFY(!contents.ok());
        QVERIFY(contents.files.isEmpty());
        QVERIFY2(contents.error.startsWith(QStringLiteral("Nie można odczytać archiwum ") + archiveFile),
            qPrintable(contents.error));
        QVERIFY2(contents.error.contains(reason), qPrintable(contents.error));
        QCOMPARE(Listing(), QStringList({ "kopia.7z" }));
    }

    void refusesMissingFile()
    {
        WorkDir dir;
        const ArchiveContents contents = ReadArchive(dir.file(QStringLiteral("brak.7z")));
        QVERIFY(!contents.ok());
        QVERIFY2(contents.error.contains(QStringLiteral("brak.7z")), qPrintable(contents.error));
    }

    void boundsMemory_data()
    {
        QTest::addColumn<qint64>("entryBytes");
        QTest::addColumn<qint64>("totalBytes");
        QTest::addColumn<QString>("reason"); // empty when the archive fits

        // Entries of 6 and 4 bytes.
        QTest::newRow("fits exactly") << qint64(6) << qint64(10) << QString();
        QTest::newRow("one entry too big") << qint64(5) << qint64(100)
                                           << "pozycja „czyt.dat” jest większa niż 5 bajtów";
        QTest::newRow("entries together too big")
            << qint64(6) << qint64(9) << "rozpakowane pliki przekraczają 9 bajtów";
    }
    void boundsMemory()
    {
        QFETCH(qint64, entryBytes);
        QFETCH(qint64, totalBytes);
        QFETCH(QString, reason);
        WorkDir dir;
        WriteRawArchive(QStringLiteral("a.7z"),
            { { "czyt.dat", AE_IFREG, "reader" }, { "idx.dat", AE_IFREG, "idx!" } });

        const ArchiveContents contents = ReadArchive(QStringLiteral("a.7z"), { entryBytes, totalBytes });

        QCOMPARE(contents.error.isEmpty(), reason.isEmpty());
        QVERIFY2(contents.error.contains(reason), qPrintable(contents.error));
        QCOMPARE(contents.files.size(), reason.isEmpty() ? 2 : 0);
    }
};

QTEST_GUILESS_MAIN(TestArchiveReader)
#include "tst_archivereader.moc"

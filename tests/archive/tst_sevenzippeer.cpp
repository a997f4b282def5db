/*
 * Runs round trips with 7-Zip's 7za program, which is found on PATH in initTestCase, and skips
 * every test when it is absent. One direction has 7za list, test and extract an archive made by
 * MakeArchive. The other restores with UnpackArchive an archive that 7za packed. Both compare
 * names, bytes and modification times with the files they started from.
 */
#include "archive/ArchiveRestore.h"
#include "archive/ArchiveWriter.h"

#include "WorkDir.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// Round trips with 7-Zip's own command-line program, the peer whose archives the program must
// read and who must read the program's archives.

namespace {

// Records of varying length: an ASCII part with a number, a NUL, the byte i and 0 to 22 bytes of
// 0xA5.
QByteArray Register(int records)
{
    QByteArray bytes;
    for (int i = 0; i < records; ++i) {
        QByteArray record = "KOWALSKI JAN " + QByteArray::number(i * 7919 % 100003) + '\0';
        record.append(char(i), 1).append(QByteArray(i % 23, char(0xA5)));
        bytes += record;
    }
    return bytes;
}

QDateTime Written(int day)
{
    // Minute and milliseconds follow the day: day 3 gives 08:03:30.030, so each file's time
    // differs down to the millisecond.
    return QDateTime(QDate(2013, 1, day), QTime(8, day, 30, 10 * day));
}

// The folder's files in name order, with their modification times.
QList<DataFile> FilesOf(const QString& folder)
{
    QList<DataFile> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        files.append({ name, WorkDir::read(dir.filePath(name)),
            QFileInfo(dir.filePath(name)).lastModified() });
    return files;
}

// The files into a new folder, each with its modification time.
bool WriteFiles(const QList<DataFile>& files, const QString& folder)
{
    // Returns false at the first file that cannot be made, written or given its time.
    if (!QDir().mkpath(folder))
        return false;
    for (const DataFile& file : files) {
        QFile out(QDir(folder).filePath(file.name));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()
            || !out.flush() || !out.setFileTime(file.modified, QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

} // namespace

class TestSevenZipPeer final : public QObject {
    Q_OBJECT

private:
    // The path of 7za, set in initTestCase; when it is empty, every test is skipped.
    QString SevenZip;

    // 7za exits with 0 even after warnings (e.g. "There are data after the end of archive"),
    // so its report is read too.
    bool run(const QStringList& arguments, const QString& workingDirectory, QByteArray* output = nullptr)
    {
        QProcess process;
        process.setWorkingDirectory(workingDirectory);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(SevenZip, arguments);
        // A timeout of -1 waits as long as 7za runs.
        if (!process.waitForFinished(-1))
            return false;
        const QByteArray text = process.readAll();
        if (output)
            *output = text;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
            || text.toLower().contains("warning")) {
            qWarning("7za %s failed:\n%s", qPrintable(arguments.join(QLatin1Char(' '))),
                text.constData());
            return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SevenZip = QStandardPaths::findExecutable(QStringLiteral("7za"));
        if (SevenZip.isEmpty())
            QSKIP("7za (p7zip-full) is not on PATH: the round trips with 7-Zip cannot run");
    }

    void roundTrip_data()
    {
        QTest::addColumn<QList<DataFile>>("files"); // in name order

        QTest::newRow("data files of a register") << QList<DataFile> {
            { "annal.dat", QByteArray("\xdc\x07\x01\xdd\x07\0", 6), Written(1) },
            { "czyt.dat", Register(4000), Written(2) }, { "idx.dat", Register(50), Written(3) },
            { "opc.dat", "5\r\nc:\\Archiwum\r\n7\r\n", Written(4) }
        };
        QTest::newRow("empty file among them")
            << QList<DataFile> { { "2013.dat", QByteArray(), Written(5) },
                   { "czyt.dat", Register(3), Written(6) } };
    }

    void ourArchiveReadBy7za()
    {
        QFETCH(QList<DataFile>, files);
        WorkDir dir;
        const ArchiveResult made = MakeArchive(dir.file(QStringLiteral("Moje archiwum")),
            QDateTime(QDate(2013, 2, 3), QTime(9, 5)), files);
        QVERIFY2(made.ok(), qPrintable(made.error));

        QByteArray listing;
        QVERIFY(run({ "l", made.archiveFile }, dir.path(), &listing));
        for (const DataFile& file : files)
            QVERIFY2(listing.contains(file.name.toUtf8()), listing.constData());
        QVERIFY(run({ "t", made.archiveFile }, dir.path()));
        // -y answers yes to any question, and -o takes the output folder with no space before it.
        QVERIFY(run({ "x", "-y", "-o" + dir.file(QStringLiteral("out")), made.archiveFile },
            dir.path()));

        // The times must match to the millisecond, as the files were written with them.
        QCOMPARE(FilesOf(dir.file(QStringLiteral("out"))), files);
    }
    void ourArchiveReadBy7za_data() { roundTrip_data(); }

    void archiveOf7zaRestored()
    {
        QFETCH(QList<DataFile>, files);
        WorkDir dir;
        QVERIFY(WriteFiles(files, dir.file(QStringLiteral("dane"))));
        // Packed at 7za's highest compression level, with *.dat taken relative to dane, the
        // working directory.
        QVERIFY(run({ "a", "-mx9", dir.file(QStringLiteral("2013-02-03-0905.7z")), "*.dat" },
            dir.file(QStringLiteral("dane"))));
        QVERIFY(QDir().mkdir(QStringLiteral("przywrócone")));

        UnpackedArchive unpacked = UnpackArchive(dir.file(QStringLiteral("2013-02-03-0905.7z")),
            dir.file(QStringLiteral("przywrócone")));
        QVERIFY2(unpacked.ok(), qPrintable(unpacked.error()));
        QCOMPARE(unpacked.replaceDataFiles(), QString());

        QCOMPARE(FilesOf(dir.file(QStringLiteral("przywrócone"))), files);
    }
    void archiveOf7zaRestored_data() { roundTrip_data(); }
};

QTEST_GUILESS_MAIN(TestSevenZipPeer)
#include "tst_sevenzippeer.moc"

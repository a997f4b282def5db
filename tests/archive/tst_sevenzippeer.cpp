#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include "WorkDir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// Round trips with 7-Zip's own command-line program, the peer whose archives the program must
// read and who must read the program's archives.

namespace {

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

// The folder's files in name order.
QList<DataFile> FilesOf(const QString& folder)
{
    QList<DataFile> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append({ name, WorkDir::read(dir.filePath(name)) });
    return files;
}

} // namespace

class TestSevenZipPeer final : public QObject {
    Q_OBJECT

private:
    QString SevenZip;

    // 7za exits with 0 even after warnings (e.g. "There are data after the end of archive"),
    // so its report is read too.
    bool run(const QStringList& arguments, const QString& workingDirectory, QByteArray* output = nullptr)
    {
        QProcess process;
        process.setWorkingDirectory(workingDirectory);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(SevenZip, arguments);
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

        QTest::newRow("data files of a register")
            << QList<DataFile> { { "annal.dat", QByteArray("\xdc\x07\x01\xdd\x07\0", 6) },
                   { "czyt.dat", Register(4000) }, { "idx.dat", Register(50) },
                   { "opc.dat", "5\r\nc:\\Archiwum\r\n7\r\n" } };
        QTest::newRow("empty file among them")
            << QList<DataFile> { { "2013.dat", QByteArray() }, { "czyt.dat", Register(3) } };
        QTest::newRow("name beyond ASCII")
            << QList<DataFile> { { "źródło.dat", "zażółć gęślą jaźń" } };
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
        QVERIFY(run({ "x", "-y", "-o" + dir.file(QStringLiteral("out")), made.archiveFile },
            dir.path()));

        QCOMPARE(FilesOf(dir.file(QStringLiteral("out"))), files);
    }
    void ourArchiveReadBy7za_data() { roundTrip_data(); }

    void archiveOf7zaRestored()
    {
        QFETCH(QList<DataFile>, files);
        WorkDir dir;
        QVERIFY(QDir().mkdir(QStringLiteral("dane")));
        QVERIFY(WriteDataFiles(files, dir.file(QStringLiteral("dane"))).isEmpty());
        QVERIFY(run({ "a", "-mx9", dir.file(QStringLiteral("2013-02-03-0905.7z")), "*.dat" },
            dir.file(QStringLiteral("dane"))));

        const ArchiveContents contents = ReadArchive(dir.file(QStringLiteral("2013-02-03-0905.7z")));
        QVERIFY2(contents.ok(), qPrintable(contents.error));
        QVERIFY(QDir().mkdir(QStringLiteral("przywrócone")));
        QVERIFY(WriteDataFiles(contents.files, dir.file(QStringLiteral("przywrócone"))).isEmpty());

        QCOMPARE(FilesOf(dir.file(QStringLiteral("przywrócone"))), files);
    }
    void archiveOf7zaRestored_data() { roundTrip_data(); }
};

QTEST_GUILESS_MAIN(TestSevenZipPeer)
#include "tst_sevenzippeer.moc"

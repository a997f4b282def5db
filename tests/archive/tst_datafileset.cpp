/*
 * Tests ReadDataFiles, which reads whole every file in a folder whose name ends in .dat in any
 * case and whose name is ASCII, with its modification time, and lists in unreadable the names of
 * those it cannot read.
 */
#include "archive/DataFileSet.h"

#include "WorkDir.h"

#include <QTest>

class TestDataFileSet final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryDatFileWhole()
    {
        WorkDir dir;
        // A NUL and a 0xff byte check that contents are read as raw bytes, not as text.
        WorkDir::write(QStringLiteral("czyt.dat"), QByteArray("\x03" "ABC\0\xff", 6));
        WorkDir::write(QStringLiteral("2012.dat"), QByteArray());
        WorkDir::write(QStringLiteral("OPC.DAT"), "upper case name\n");
        WorkDir::write(QStringLiteral("welnarok.dat"), "5\r\n0\r\n");   // the program's own settings
        WorkDir::write(QStringLiteral("notatki.txt"), "not data");
        WorkDir::write(QStringLiteral("czyt.dat.bak"), "not data");
        // Names no restore takes back: never archived.
        WorkDir::write(QStringLiteral("źródło.dat"), "not the program's");
        WorkDir::write(QStringLiteral("\u0441zyt.dat"), "a Cyrillic letter first");
        // A folder with a .dat ending is not a file and is left out.
        QVERIFY(QDir().mkdir(QStringLiteral("stare.dat")));
        const QDateTime written(QDate(2011, 6, 30), QTime(12, 15, 30, 125));
        QFile readers(QStringLiteral("czyt.dat"));
        QVERIFY(readers.open(QIODevice::ReadWrite)
            && readers.setFileTime(written, QFileDevice::FileModificationTime));
        readers.close();

        const DataFileSet set = ReadDataFiles(dir.path());

        QVERIFY(set.unreadable.isEmpty());
        QStringList names;
        for (const DataFile& file : set.files) {
            names.append(file.name);
            QCOMPARE(file.bytes, WorkDir::read(file.name));
        }
        // Byte order of names: digits, then capitals, then lower case.
        QCOMPARE(names, QStringList({ "2012.dat", "OPC.DAT", "czyt.dat", "welnarok.dat" }));
        QCOMPARE(set.files.at(2).bytes.size(), 6);
        // The time keeps its milliseconds.
        QCOMPARE(set.files.at(2).modified, written);
    }

    void reportsFileThatCannotBeRead()
    {
        // Opens fine but every read fails, even for root.
        if (!QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
            QSKIP("needs /proc/self/mem to make a file whose reading fails");
        WorkDir dir;
        WorkDir::write(QStringLiteral("czyt.dat"), "readers");
        // A link to /proc/self/mem: the file opens but every read fails. It is listed as
        // unreadable, and the other file is still read.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), QStringLiteral("idx.dat")));

        const DataFileSet set = ReadDataFiles(dir.path());

        QCOMPARE(set.unreadable, QStringList({ "idx.dat" }));
        QCOMPARE(set.files.size(), 1);
        QCOMPARE(set.files.at(0).name, QStringLiteral("czyt.dat"));
    }
};

QTEST_GUILESS_MAIN(TestDataFileSet)
#include "tst_datafileset.moc"

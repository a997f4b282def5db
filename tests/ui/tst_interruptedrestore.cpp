#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "archive/ArchiveRestore.h"
#include "archive/ArchiveWriter.h"
#include "archive/DataFileSet.h"

#include <QPushButton>
#include <QTest>

// A restore stopped in the middle of its switch of files, as a crash would stop it, and the
// program started again on the folder: always one whole set of data files, the old or the
// archive's, byte for byte, with no temporary file left and the librarian told once.

namespace {

using FileMap = QMap<QString, QByteArray>;

const QString BroughtBack = QStringLiteral("z powrotem wszystkie pliki sprzed przywracania");
const QString TakenOver = QStringLiteral("katalog danych zawiera dane przywrócone z archiwum");

// Two readers, the registry [2012*] and its year; the settings, which the archive lacks.
void WriteOldRegister()
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")) });
    WriteReaderOrder({ 1, 2 });
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, { MemberRecord(2, 1) }, {});
    WriteSettings([](Store&) {});
}

// The archive's register, in a folder of its own: three readers, the registry [2011, 2012*]
// and both years, so that its 2011.dat is a file the old folder lacks. The archive holds
// 2011.dat, 2012.dat, annal.dat, czyt.dat and idx.dat in this order: nine renames put them in
// place, one for 2011.dat and two (the old file aside, the new one in) for each other file.
QString MakeArchiveOfAnotherRegister(const QString& archiveFolder)
{
    WorkDir scratch;
    WriteReaders({ ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")),
        ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("WIŚNIEWSKA"), QStringLiteral("ANNA")) });
    WriteReaderOrder({ 2, 3, 1 });
    WriteYears({ { 2011, 0 }, { 2012, 1 } });
    WriteYearFile(2011, { MemberRecord(1, 1) }, {});
    WriteYearFile(2012, { MemberRecord(3, 1), MemberRecord(1, 2) }, {});
    const ArchiveResult made = MakeArchive(archiveFolder, QDateTime(QDate(2012, 2, 1), QTime(9, 0)),
        ReadDataFiles(scratch.path()).files);
    if (!made.ok())
        qFatal("%s", qPrintable(made.error));
    return made.archiveFile;
}

FileMap FilesOnDisk()
{
    return WorkDir::tree(QDir::currentPath());
}

// The folder with the archive's data files in place of the old ones.
FileMap WithArchived(FileMap files, const QString& archiveFile)
{
    WorkDir scratch;
    UnpackedArchive unpacked = UnpackArchive(archiveFile, scratch.path());
    if (!unpacked.ok() || !unpacked.replaceDataFiles().isEmpty())
        qFatal("cannot unpack the fixture archive");
    const FileMap archived = WorkDir::tree(scratch.path());
    for (auto file = archived.cbegin(); file != archived.cend(); ++file)
        files.insert(file.key(), file.value());
    return files;
}

// Restores the archive into the current folder and stops after the given rename.
QString RestoreStoppedAfter(const QString& archiveFile, int renames)
{
    UnpackedArchive unpacked = UnpackArchive(archiveFile, QDir::currentPath());
    if (!unpacked.ok())
        qFatal("%s", qPrintable(unpacked.error()));
    int done = 0;
    return unpacked.replaceDataFiles([&] { return ++done < renames; });
}

} // namespace

class TestInterruptedRestore final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startAfterAStoppedSwitchFindsOneWholeSet_data();
    void startAfterAStoppedSwitchFindsOneWholeSet();
    void leftoversWithoutARecordAreRemovedAtStart_data();
    void leftoversWithoutARecordAreRemovedAtStart();
    void nextRestoreSettlesAStoppedSwitchFirst();
    void unreadableRecordKeepsEveryFile();
    void switchStoppedOutsideItsRecordIsToldAsItWas_data();
    void switchStoppedOutsideItsRecordIsToldAsItWas();
    void leftoversOfAStoppedSaveAreRemovedAtStart();
};

void TestInterruptedRestore::startAfterAStoppedSwitchFindsOneWholeSet_data()
{
    QTest::addColumn<int>("renames");
    QTest::addColumn<bool>("archiveTakesOver");
    for (int renames = 1; renames <= 9; ++renames)
        QTest::addRow("stopped after rename %d of 9", renames) << renames << (renames == 9);
}

void TestInterruptedRestore::startAfterAStoppedSwitchFindsOneWholeSet()
{
    QFETCH(int, renames);
    QFETCH(bool, archiveTakesOver);
    WindowFixture f;
    WriteOldRegister();
    const QString archiveFile
        = MakeArchiveOfAnotherRegister(f.Dir.file(QStringLiteral("archiwum")));
    const FileMap old = FilesOnDisk();
    const FileMap expected = archiveTakesOver ? WithArchived(old, archiveFile) : old;
    QVERIFY(!RestoreStoppedAfter(archiveFile, renames).isEmpty());
    QVERIFY(FilesOnDisk() != old);

    f.open();

    QCOMPARE(FilesOnDisk(), expected);
    QCOMPARE(f.Services.Messages.size(), 1);
    QVERIFY2(f.Services.Messages.first().contains(archiveTakesOver ? TakenOver : BroughtBack),
        qPrintable(f.Services.Messages.first()));
    QCOMPARE(f.Services.Failures, QStringList());
    QCOMPARE(f.S.ReaderCount(), archiveTakesOver ? 3 : 2);
}

void TestInterruptedRestore::leftoversWithoutARecordAreRemovedAtStart_data()
{
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<QString>("keptAs");
    QTest::newRow("unpacked file of a restore killed while unpacking")
        << QStringLiteral(".welnarok-restore-3k9x2a") << QString();
    QTest::newRow("half-written copy of a switch's record")
        << QStringLiteral(".welnarok-switch.Xa81Qz") << QString();
    // A switch of an earlier version kept no record: the old file may be the only copy.
    QTest::newRow("old file moved aside by a switch without a record")
        << QStringLiteral(".welnarok-replaced-7hq0vc")
        << QStringLiteral("sprzed-przywracania-7hq0vc.kopia");
}

void TestInterruptedRestore::leftoversWithoutARecordAreRemovedAtStart()
{
    QFETCH(QString, leftover);
    QFETCH(QString, keptAs);
    WindowFixture f;
    WriteOldRegister();
    FileMap expected = FilesOnDisk();
    const QByteArray bytes(43 * 1024, 'r');
    WorkDir::write(leftover, bytes);
    QString notice = QStringLiteral("Usunięto pliki tymczasowe pozostawione przez przerwane "
                                    "przywracanie danych z archiwum. Pliki danych nie zostały "
                                    "zmienione.");
    if (!keptAs.isEmpty()) {
        expected.insert(keptAs, bytes);
        notice += QStringLiteral(" Pliki danych odłożone wtedy na bok zachowano jako %1; jeśli "
                                 "brakuje danych, są w nich dawne dane.")
                      .arg(keptAs);
    }

    f.open();

    QCOMPARE(FilesOnDisk(), expected);
    QCOMPARE(f.Services.Messages, QStringList({ notice }));
    QCOMPARE(f.S.ReaderCount(), 2);
}

// A switch the start could not settle (here made after the start) is settled by the next
// restore before it unpacks anything, and that restore then goes through.
void TestInterruptedRestore::nextRestoreSettlesAStoppedSwitchFirst()
{
    WindowFixture f;
    WriteOldRegister();
    const QString archiveFile
        = MakeArchiveOfAnotherRegister(f.Dir.file(QStringLiteral("archiwum")));
    const FileMap expected = WithArchived(FilesOnDisk(), archiveFile);
    f.open();
    QVERIFY(!RestoreStoppedAfter(archiveFile, 4).isEmpty());

    f.Services.FileAnswers << archiveFile;
    f.Services.YesNoAnswers << true; // the register replaced
    f.control<QPushButton>(QStringLiteral("Button25")).click();

    QCOMPARE(f.Services.Messages.size(), 1);
    QVERIFY2(
        f.Services.Messages.first().contains(BroughtBack), qPrintable(f.Services.Messages.first()));
    QCOMPARE(f.Services.Failures, QStringList());
    QCOMPARE(FilesOnDisk(), expected);
    QCOMPARE(f.S.ReaderCount(), 3);
}

// A record that cannot be read names no files to settle: nothing is touched, so that nothing
// is lost, and the librarian is told.
void TestInterruptedRestore::unreadableRecordKeepsEveryFile()
{
    WindowFixture f;
    WriteOldRegister();
    WorkDir::write(QStringLiteral(".welnarok-switch"), "czyt.dat\t/etc/passwd\t\n");
    WorkDir::write(QStringLiteral(".welnarok-replaced-7hq0vc"), "old readers");
    const FileMap before = FilesOnDisk();

    f.open();

    QCOMPARE(FilesOnDisk(), before);
    QCOMPARE(f.Services.Failures,
        QStringList({ QStringLiteral("W katalogu danych jest zapis przerwanego przywracania danych "
                                     "z archiwum (.welnarok-switch), którego nie można odczytać. "
                                     "Pliki tymczasowe przywracania zostały zachowane; pliki "
                                     "danych mogą pochodzić sprzed przywracania i z archiwum "
                                     "naraz.") }));
}

// A switch has no record before its record is written, nor after it has removed it to clear
// up: stopped there, its temporary files are all the next start finds. Before the record the
// data files are untouched and the files aside are the empty names reserved for them; after
// it the archive's files are all in place, and the old ones aside are no copy to keep.
void TestInterruptedRestore::switchStoppedOutsideItsRecordIsToldAsItWas_data()
{
    QTest::addColumn<bool>("switched");
    QTest::newRow("stopped before its record was written") << false;
    QTest::newRow("stopped clearing up, its record removed") << true;
}

void TestInterruptedRestore::switchStoppedOutsideItsRecordIsToldAsItWas()
{
    QFETCH(bool, switched);
    WindowFixture f;
    WriteOldRegister();
    const QString archiveFile = switched
        ? MakeArchiveOfAnotherRegister(f.Dir.file(QStringLiteral("archiwum")))
        : QString();
    FileMap expected = FilesOnDisk();
    if (switched) {
        expected = WithArchived(expected, archiveFile);
        QVERIFY(!RestoreStoppedAfter(archiveFile, 9).isEmpty());
        QVERIFY(QFile::remove(QStringLiteral(".welnarok-switch")));
    } else {
        // The names a switch reserves for the old files, and the archive's files unpacked.
        for (const char* random : { "3f9k2m1q8z0wx", "7hq0vcx1b2n3m", "kk2j3h4g5f6d7", "0a9s8d7f6g5h" }) {
            WorkDir::write(QStringLiteral(".welnarok-replaced-") + QLatin1String(random), {});
            WorkDir::write(QStringLiteral(".welnarok-restore-") + QLatin1String(random), "from the archive");
        }
    }
    QVERIFY(FilesOnDisk() != expected);

    f.open();

    QCOMPARE(FilesOnDisk(), expected);
    QCOMPARE(f.Services.Messages.size(), 1);
    const QString& told = f.Services.Messages.first();
    QVERIFY2(told.contains(switched ? QStringLiteral("katalog danych zawiera dane przywrócone z archiwum")
                                    : QStringLiteral("Pliki danych nie zostały zmienione.")),
        qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("zachowano")), qPrintable(told));
    QCOMPARE(f.S.ReaderCount(), switched ? 3 : 2);
}

// A save stopped between writing a file under its temporary name and renaming it into place
// leaves the file behind; the next start removes it, with a note, and nothing the librarian
// may have named alike.
void TestInterruptedRestore::leftoversOfAStoppedSaveAreRemovedAtStart()
{
    WindowFixture f;
    WriteOldRegister();
    // Alike, but not the program's: another file's name, and a copy the librarian named.
    for (const char* name : { "notatki.txt.AbCdEf", "czyt.dat.backup" })
        WorkDir::write(QString::fromLatin1(name), "kept");
    const FileMap expected = FilesOnDisk();
    // A data file's, and a damaged file's copy's.
    for (const char* name : { "czyt.dat.QxWvEr", "2012.dat.uszkodzony-2012-02-29-0910.Tkplma" })
        WorkDir::write(QString::fromLatin1(name), "what the stopped save wrote");

    f.open();

    QCOMPARE(FilesOnDisk(), expected);
    QCOMPARE(f.Services.Messages,
        QStringList({ QStringLiteral("Usunięto pliki tymczasowe pozostawione przez przerwany zapis "
                                     "danych (2012.dat.uszkodzony-2012-02-29-0910.Tkplma, "
                                     "czyt.dat.QxWvEr). Pliki danych mają zawartość z ostatniego "
                                     "ukończonego zapisu.") }));
    QCOMPARE(f.S.ReaderCount(), 2);
}

QTEST_MAIN(TestInterruptedRestore)
#include "tst_interruptedrestore.moc"

/*
 * Tests the archive and restore buttons of the main window through real clicks, with scripted
 * answers to its questions and dialogs. Each test builds the same register through OpenRegister:
 * two readers, the years 2011 and 2012, and in 2012 one member with one loan. After the click it
 * checks the files on disk, the entries of the archives, the store in memory, the labels and the
 * note in panel 4. Archives are read back with ReadArchive, and broken ones are made with
 * WriteRawArchive so they get past the program's own checks.
 */
#include "RawArchive.h"
#include "ui/ControlTexts.h"
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "archive/ArchiveName.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"
#include "ui/desktop/WorkerProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

// "Archiwum" and "Przywróć z archiwum" on the real main window, in a working directory of
// their own, with real 7z archives.

namespace {

using FileMap = QMap<QString, QByteArray>;

// Only the *.dat files of the current directory count, with their bytes as they are on disk now,
// keyed by name just as archive entries are.
FileMap DataFilesOnDisk()
{
    FileMap files;
    for (const QString& name : QDir().entryList({ QStringLiteral("*.dat") }, QDir::Files))
        files.insert(name, WorkDir::read(name));
    return files;
}

FileMap Entries(const QString& archiveFile)
{
    const ArchiveContents contents = ReadArchive(archiveFile);
    // An unreadable archive is logged, so the failing comparison that follows also shows why it
    // failed.
    if (!contents.ok())
        qWarning("%s", qPrintable(contents.error));
    FileMap entries;
    for (const DataFile& file : contents.files)
        entries.insert(file.name, file.bytes);
    return entries;
}

QStringList ReaderNames(const Store& s)
{
    QStringList names;
    // Reader numbers run from 1 to ReaderCount, and the names kept in CP1250 are turned back into
    // text.
    for (int n = 1; n <= s.ReaderCount(); ++n)
        names << FromCp1250(s.ReaderName(n));
    return names;
}

// Two readers; the registry 2011, 2012 (active); in 2012 one member with one loan; the
// archive folder inside the working directory, with a blank in its name.
void WriteRegister(const QString& archiveFolder)
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")) });
    WriteReaderOrder({ 1, 2 });
    // The flag 1 makes 2012 the active year; 2011 has 0.
    WriteYears({ { 2011, 0 }, { 2012, 1 } });
    // Reader 2, NOWAK, holds card 1 in 2012 and one loan of book 42 from 1 February; the restore
    // question later counts this one loan.
    WriteYearFile(2012, { MemberRecord(2, 1) }, { LoanRecord(2, QDate(2012, 2, 1), 42) });
    WriteSettings([&](Store& s) {
        s.ArchivePath = archiveFolder;
        // 20 February 2012 is the last archive date that a failed archiving must leave both in
        // memory and in Label19.
        s.LastArchiveDate = ToDateTime(QDate(2012, 2, 20));
    });
}

MainWindow& OpenRegister(WindowFixture& f)
{
    // The archive folder does not exist yet, so the first archiving has to make it.
    WriteRegister(f.Dir.file(QStringLiteral("archiwum biblioteki")));
    return f.open();
}

void Click(WindowFixture& f, const char* button)
{
    // A wrong button name stops the test through WindowFixture::object.
    f.control<QPushButton>(QString::fromLatin1(button)).click();
}

// One reader more in memory, flagged and marked, not saved.
void AddUnsavedReader(WindowFixture& f)
{
    f.S.Readers.push_back(ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")));
    // The order table gets the new reader's number, which after the push equals ReaderCount, e.g.
    // 3 after KOWALSKI and NOWAK.
    f.S.ReaderOrder.push_back(f.S.ReaderCount());
    f.S.ReadersDirty = true;
    // MarkUnsaved is called by name through the meta-object, so the window must keep it invokable;
    // the QVERIFY fails when the call cannot be made.
    QVERIFY(QMetaObject::invokeMethod(&f.form(), "MarkUnsaved"));
}

TDateTime LastArchiveDateOnDisk()
{
    // A fresh scratch store reads the settings file as the next start would, so the result is what
    // was written rather than what memory holds.
    TestClock clock;
    Store scratch(clock);
    scratch.LoadSettings();
    return scratch.LastArchiveDate;
}

QString ArchiveOfTheClock(WindowFixture& f)
{
    // The name comes from the clock's minute, e.g. 1 March 2012 at 10:00 gives 2012-03-01-1000.7z
    // in the store's archive folder.
    return ArchiveFilePath(f.S.ArchivePath, f.Clock.Moment);
}

// A 7z archive with exactly these entries, written past the program's own checks.
QByteArray RawArchive(const QList<RawEntry>& entries)
{
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("raw.7z"));
    // The archive is written in a scratch directory and only its bytes come back; the directory
    // goes when the function returns.
    if (!WriteRawArchive(file, entries))
        qFatal("cannot write a fixture archive");
    return WorkDir::read(file);
}

QByteArray FirstHalf(const QByteArray& bytes)
{
    // Half of the bytes, rounded down, which makes a truncated archive.
    return bytes.left(bytes.size() / 2);
}

// Where an entry named "../" plus this name would land, one level above the working directory; a
// refused restore must not have put it there.
const QString EscapeName = QStringLiteral("welnarok-archiveui-escape.dat");

} // namespace

class TestArchiveButtons final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void archivingPacksTheDataFilesAsOnDisk_data();
    void archivingPacksTheDataFilesAsOnDisk();
    void archivingWithTheMarkUpAsksToSaveFirst_data();
    void archivingWithTheMarkUpAsksToSaveFirst();
    void secondArchivingInTheSameMinuteUpdatesTheArchive();
    void failedArchivingIsReportedAndNotRecorded_data();
    void failedArchivingIsReportedAndNotRecorded();
    void cancelledRestoreChangesNothing();
    void restoreBringsBackTheArchivedData();
    void restoreWithEverythingSavedStillAsks();
    void refusedArchiveChangesNothing_data();
    void refusedArchiveChangesNothing();
    void restoreRunsBehindTheProgressDialog();
    void sevenZipListsTheProgramsArchive();
    void workRunsOffTheWindowThreadBehindAModalDialog();
};

void TestArchiveButtons::archivingPacksTheDataFilesAsOnDisk_data()
{
    QTest::addColumn<QString>("folder"); // inside the working directory, made when missing
    QTest::addColumn<QString>("archiveName");

    QTest::newRow("name from the clock at 09:05 on 3 February 2013")
        << QStringLiteral("Archiwum") << QStringLiteral("2013-02-03-0905.7z");
    // Two folder levels that do not exist yet, both with blanks in their names, which archiving
    // has to create.
    QTest::newRow("folder with blanks, two levels missing")
        << QStringLiteral("kopie danych/stare archiwa") << QStringLiteral("2013-02-03-0905.7z");
}

void TestArchiveButtons::archivingPacksTheDataFilesAsOnDisk()
{
    QFETCH(QString, folder);
    QFETCH(QString, archiveName);

    WindowFixture f;
    // The 42 seconds do not reach the archive name, which carries hours and minutes only:
    // 2013-02-03-0905.7z.
    f.Clock.Moment = QDateTime(QDate(2013, 2, 3), QTime(9, 5, 42));
    MainWindow& form = OpenRegister(f);
    // The folder is set only in memory, after the settings were written, so archiving uses the
    // folder of memory.
    f.S.ArchivePath = f.Dir.file(folder);
    // Taken before the unsaved reader is added; the archive must match this snapshot exactly.
    const FileMap onDisk = DataFilesOnDisk();
    AddUnsavedReader(f);

    // No answer is queued, so the question about the unsaved reader gets false, as "Nie": the
    // archive takes the files as last saved, and the note says so.
    Click(f, "Button10");

    // No notice and no failure was shown.
    QCOMPARE(f.Services.Messages, QStringList());
    const QString archiveFile = f.Dir.file(folder + QLatin1Char('/') + archiveName);
    QVERIFY2(QFileInfo::exists(archiveFile), qPrintable(archiveFile));
    // Every data file, settings included, as it was on disk: the unsaved reader is not there
    // and was not saved for the archive either.
    QCOMPARE(Entries(archiveFile), onDisk);
    // The readers file on disk is unchanged, so the unsaved reader was not written on the way.
    QCOMPARE(WorkDir::read(QStringLiteral("czyt.dat")), onDisk.value(QStringLiteral("czyt.dat")));
    QVERIFY(form.unsavedMarkUp());
    QCOMPARE(f.S.ReaderCount(), 3);

    // Only the day of the archiving is recorded, with no time, and it is the same in memory, in
    // Label19 and in the settings file.
    QCOMPARE(f.S.LastArchiveDate, ToDateTime(QDate(2013, 2, 3)));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label19")).text(), QStringLiteral("2013-02-03"));
    QCOMPARE(LastArchiveDateOnDisk(), ToDateTime(QDate(2013, 2, 3)));
    // The progress dialog is gone with the work, and a note names the archive.
    QCOMPARE(form.findChildren<QProgressDialog*>().size(), 0);
    QCOMPARE(form.panelText(4),
        QStringLiteral("Zapisano archiwum ") + archiveName + QStringLiteral(", bez zmian niezapisanych."));
}

void TestArchiveButtons::archivingWithTheMarkUpAsksToSaveFirst_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("readersArchived");
    QTest::addColumn<QString>("note");

    // The archive name that the fixture clock gives, 1 March 2012 at 10:00.
    const QString plain = QStringLiteral("Zapisano archiwum 2012-03-01-1000.7z.");
    QTest::newRow("nothing unsaved: nothing asked") << false << false << 2 << plain;
    QTest::newRow("Tak: saved, then archived with the change") << true << true << 3 << plain;
    QTest::newRow("Nie: archived as last saved, and the note says so")
        << true << false << 2
        << QStringLiteral("Zapisano archiwum 2012-03-01-1000.7z, bez zmian niezapisanych.");
}

void TestArchiveButtons::archivingWithTheMarkUpAsksToSaveFirst()
{
    QFETCH(bool, unsaved);
    QFETCH(bool, yes);
    QFETCH(int, readersArchived);
    QFETCH(QString, note);
    WindowFixture f;
    MainWindow& form = OpenRegister(f);
    if (unsaved)
        AddUnsavedReader(f);
    // The answer is queued even when nothing is unsaved; it is then never taken, and Questions
    // stays empty.
    f.Services.YesNoAnswers << yes;

    Click(f, "Button10");

    QCOMPARE(f.Services.Questions,
        unsaved ? QStringList { QStringLiteral("Nie wszystkie zmiany są zapisane. Zapisać je przed "
                                               "archiwizacją?\n„Nie”: archiwum dostanie pliki w "
                                               "stanie ostatniego zapisu.") }
                : QStringList());
    const FileMap archived = Entries(ArchiveOfTheClock(f));
    // czyt.dat is a plain table of reader records, so its size counts the readers archived, e.g. 3
    // × sizeof(TReaderRecord) after "Tak".
    QCOMPARE(archived.value(QStringLiteral("czyt.dat")).size(), readersArchived * qsizetype(sizeof(TReaderRecord)));
    // Saved or not, the archived readers file equals the one on disk.
    QCOMPARE(archived.value(QStringLiteral("czyt.dat")), WorkDir::read(QStringLiteral("czyt.dat")));
    // The mark stays only when there was a change and the answer was "Nie".
    QCOMPARE(form.unsavedMarkUp(), unsaved && !yes);
    QCOMPARE(form.panelText(4), note);
}

void TestArchiveButtons::secondArchivingInTheSameMinuteUpdatesTheArchive()
{
    WindowFixture f;
    OpenRegister(f);
    Click(f, "Button10");
    // The name is read after the first click; 50 seconds later, at 10:00:50, the clock still gives
    // the same name.
    const QString archiveFile = ArchiveOfTheClock(f);
    const FileMap first = Entries(archiveFile);

    // Later in the same minute: the readers saved with a third one, the year file gone.
    f.Clock.Moment = f.Clock.Moment.addSecs(50);
    AddUnsavedReader(f);
    // saveChanges, called by name, writes the third reader to czyt.dat before the second
    // archiving.
    QVERIFY(QMetaObject::invokeMethod(&f.form(), "saveChanges"));
    QVERIFY(QFile::remove(QStringLiteral("2012.dat")));
    Click(f, "Button10");

    QCOMPARE(f.Services.Messages, QStringList());
    // There is still one archive in the folder: the second archiving rewrote the first instead of
    // adding another beside it.
    QCOMPARE(QDir(f.S.ArchivePath).entryList(QDir::Files),
        QStringList({ QFileInfo(archiveFile).fileName() }));
    const FileMap second = Entries(archiveFile);
    QCOMPARE(second.value(QStringLiteral("czyt.dat")), WorkDir::read(QStringLiteral("czyt.dat")));
    QVERIFY(second.value(QStringLiteral("czyt.dat")) != first.value(QStringLiteral("czyt.dat")));
    // The year file, though gone from disk, keeps its first archived bytes in the updated archive,
    // and the entry names stay the same.
    QCOMPARE(second.value(QStringLiteral("2012.dat")), first.value(QStringLiteral("2012.dat")));
    QCOMPARE(second.keys(), first.keys());
}

void TestArchiveButtons::failedArchivingIsReportedAndNotRecorded_data()
{
    QTest::addColumn<QString>("blocker"); // a regular file, in the working directory
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");

    // Tests may run as root, for whom no folder is read-only: a folder that cannot be made
    // stands in for one that cannot be written.
    QTest::newRow("folder cannot be made: a file is in its way")
        << QStringLiteral("plik") << QStringLiteral("plik/archiwum")
        << QStringLiteral("nie można utworzyć folderu");
    // A text file in the archive folder under the clock's archive name: archiving would update it,
    // but cannot read it.
    QTest::newRow("archive of that name is no archive, so it is not updated")
        << QStringLiteral("2012-03-01-1000.7z") << QString()
        << QStringLiteral("Archiwum nie zostało zapisane. Nie można odczytać archiwum");
}

void TestArchiveButtons::failedArchivingIsReportedAndNotRecorded()
{
    QFETCH(QString, blocker);
    QFETCH(QString, folder);
    QFETCH(QString, reason);

    WindowFixture f;
    MainWindow& form = OpenRegister(f);
    WorkDir::write(blocker, "to nie jest archiwum");
    // An empty folder name points the archive folder at the working directory itself, where the
    // blocker of that row lies.
    f.S.ArchivePath = f.Dir.file(folder);
    // The whole tree, blocker included, is taken after the blocker is written; a failed archiving
    // must leave every entry as it was.
    const FileMap before = WorkDir::tree(f.Dir.path());

    // The note before the click, which a failure must not replace.
    const QString notice = form.panelText(4);
    Click(f, "Button10");

    QCOMPARE(f.Services.Failures.size(), 1);
    // Exactly one failure; the row's reason only has to appear somewhere in it.
    QVERIFY2(f.Services.Failures.first().contains(reason), qPrintable(f.Services.Failures.first()));
    QCOMPARE(form.panelText(4), notice);
    QCOMPARE(f.S.LastArchiveDate, ToDateTime(QDate(2012, 2, 20)));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label19")).text(), QStringLiteral("2012-02-20"));
    QCOMPARE(WorkDir::tree(f.Dir.path()), before);
    // The progress dialog is gone after a failure too.
    QCOMPARE(form.findChildren<QProgressDialog*>().size(), 0);
}

void TestArchiveButtons::cancelledRestoreChangesNothing()
{
    WindowFixture f;
    MainWindow& form = OpenRegister(f);
    AddUnsavedReader(f);
    const FileMap before = WorkDir::tree(f.Dir.path());
    const QStringList rows = Rows(f.control<QListView>(QStringLiteral("ListBox1")));
    f.Services.YesNoAnswers << true; // the unsaved reader may go

    Click(f, "Button25"); // the dialog answers as a cancel does

    // The open-file dialog starts in the archive folder of memory; FileAnswers is empty, so it
    // gives an empty name, as a cancel does.
    QCOMPARE(f.Services.FileDialogFolders, QStringList({ f.S.ArchivePath }));
    QCOMPARE(f.Services.Messages, QStringList());
    QCOMPARE(WorkDir::tree(f.Dir.path()), before);
    // The unsaved reader stays in memory although its loss was agreed to, because no archive was
    // chosen.
    QCOMPARE(f.S.ReaderCount(), 3);
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox1"))), rows);
    // Label20 still shows the fixture clock's 10:00.
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label20")).text(), QStringLiteral("10:00"));
    QVERIFY(form.unsavedMarkUp());
}

void TestArchiveButtons::restoreBringsBackTheArchivedData()
{
    WindowFixture f;
    MainWindow& form = OpenRegister(f);
    Click(f, "Button10");
    const QString archiveFile = ArchiveOfTheClock(f);
    const FileMap archived = Entries(archiveFile);
    // The folder the archive was made in, kept before ArchivePath is changed below.
    const QString archiveFolder = f.S.ArchivePath;

    // Later: a reader saved, another one not; a new member chosen in a rewritten year file;
    // the settings changed and written; another tab shown.
    AddUnsavedReader(f);
    // The first extra reader is saved, so it is among the files the restore replaces.
    QVERIFY(QMetaObject::invokeMethod(&form, "saveChanges"));
    f.S.Readers.push_back(ReaderRecord(QStringLiteral("WIŚNIEWSKA"), QStringLiteral("ANNA")));
    f.S.ReaderOrder.push_back(f.S.ReaderCount());
    f.S.ReadersDirty = true;
    QVERIFY(QMetaObject::invokeMethod(&form, "MarkUnsaved"));
    // The year file on disk now has reader 3 as its member, and memory chooses that member, so the
    // restore has a choice to undo.
    WriteYearFile(2012, { MemberRecord(3, 1) }, {});
    f.S.ChosenMember = MemberRecord(3, 1);
    f.S.ChosenMemberNumber = 1;
    const QString newFolder = f.Dir.file(QStringLiteral("nowe archiwum"));
    f.S.ArchivePath = newFolder;
    // The new folder is written into the settings file, so the settings on disk now differ from
    // the archived ones.
    QVERIFY(f.S.SaveSettings());
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(2);
    f.control<QCheckBox>(QStringLiteral("CheckBox1")).setEnabled(true);

    // The data files just before the restore: what the safety archive must hold.
    const FileMap replaced = DataFilesOnDisk();
    f.Services.YesNoAnswers << true << true; // the unsaved reader may go; the register replaced
    f.Services.FileAnswers << archiveFile;
    Click(f, "Button25");

    const QString archiveName = QFileInfo(archiveFile).fileName();
    // The safety archive goes into the new folder of memory, under the fixed prefix and the
    // clock's minute.
    const QString safetyArchive = newFolder + QStringLiteral("/sprzed-przywracania-2012-03-01-1000.7z");
    QCOMPARE(f.Services.Questions.size(), 2);
    // The question counts what memory holds now, four readers and the one loan of 2012, and gives
    // the date and time of the archive.
    QCOMPARE(f.Services.Questions.last(),
        QStringLiteral("Przywrócić dane z archiwum %1 (z dnia 2012-03-01 10:00)?\n"
                       "Zastąpi obecne dane (czytelników: 4, wypożyczeń w roku 2012: 1).\n"
                       "Obecne pliki danych zostaną najpierw zachowane w archiwum %2.")
            .arg(archiveName, QDir::toNativeSeparators(safetyArchive)));
    // The file dialog offers only 7z files.
    QCOMPARE(f.Services.FileDialogFilters, QStringList({ QStringLiteral("Archiwum 7z (*.7z)") }));
    QCOMPARE(f.Services.Messages, QStringList());
    // What the restore replaced stays within reach: the files as they were on disk.
    QCOMPARE(Entries(safetyArchive), replaced);
    FileMap restored = DataFilesOnDisk();
    // The settings file comes back too, with the old archive folder in it, while memory keeps the
    // new one.
    QCOMPARE(restored, archived); // the older settings file too
    // The first dialog opened in the folder the archive was made in, although memory already named
    // the new folder.
    QCOMPARE(f.Services.FileDialogFolders, QStringList({ archiveFolder }));
    QCOMPARE(f.S.ReaderCount(), 2);
    // The lists show the restored register: readers in ListBox1, years in ListBox2, members of
    // 2012 in ListBox3.
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox1"))),
        QStringList({ QStringLiteral("KOWALSKI JAN"), QStringLiteral("NOWAK ŁUCJA") }));
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox2"))),
        QStringList({ QStringLiteral("2011"), QStringLiteral("2012") }));
    QCOMPARE(Rows(f.control<QListView>(QStringLiteral("ListBox3"))),
        QStringList({ QStringLiteral("NOWAK ŁUCJA") }));
    // No reader is chosen after the restore.
    QCOMPARE(f.S.ChosenReader, 0);
    QCOMPARE(f.S.ChosenMemberNumber, 0); // reader 3 is no member of the restored year
    // Panels 1 to 3 show the numbers of the restored register.
    QCOMPARE(form.panelText(1), QStringLiteral("2"));
    QCOMPARE(form.panelText(2), QStringLiteral("1"));
    QCOMPARE(form.panelText(3), QStringLiteral("1"));
    QCOMPARE(form.panelText(4),
        QStringLiteral("Przywrócono dane z archiwum %1. Poprzednie dane są w archiwum "
                       "sprzed-przywracania-2012-03-01-1000.7z.")
            .arg(archiveName));

    // As at the start of the program: no reader chosen, the year to open next proposed.
    QCOMPARE(int(f.S.NextYear), 2013);
    // Edit9 shows the next year proposed.
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit9")).text(), QStringLiteral("2013"));
    // Unlike at the start of the program: the tab shown stays, the withdrawn box is not
    // disabled.
    QCOMPARE(f.control<QTabWidget>(QStringLiteral("PageControl1")).currentIndex(), 2);
    QVERIFY(f.control<QCheckBox>(QStringLiteral("CheckBox1")).isEnabled());
    // The clock and the day as at the start: "HH:mm", the day's and the month's names.
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label20")).text(), QStringLiteral("10:00"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label33")).text(),
        DayName(QDate(2012, 3, 1)) + QLatin1Char('\n') + MonthNames[3]);
    // The settings in memory stay in force until the next start.
    QCOMPARE(f.S.ArchivePath, newFolder);
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Edit8")).text(), newFolder);
    // Memory keeps 1 March, the day of the archiving above, although the restored settings file
    // holds the date from before that archiving.
    QCOMPARE(f.S.LastArchiveDate, ToDateTime(QDate(2012, 3, 1)));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label19")).text(), QStringLiteral("2012-03-01"));
    // The memory holds what the files hold: no mark.
    QVERIFY(!form.unsavedMarkUp());
    // No table is flagged dirty either.
    QVERIFY(!f.S.anyDirty());

    // The clock's next tick; the next dialog opens in the archive folder of memory.
    QVERIFY(QMetaObject::invokeMethod(&form, "updateClock"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label20")).text(), QStringLiteral("10:00"));
    // A second restore with no file queued: only the dialog opens, and it is cancelled.
    Click(f, "Button25");
    QCOMPARE(f.Services.FileDialogFolders, QStringList({ archiveFolder, newFolder }));
}

void TestArchiveButtons::restoreWithEverythingSavedStillAsks()
{
    WindowFixture f;
    MainWindow& form = OpenRegister(f);
    Click(f, "Button10");
    const QString archiveFile = ArchiveOfTheClock(f);
    const FileMap before = WorkDir::tree(f.Dir.path());
    QVERIFY(!form.unsavedMarkUp());

    f.Services.FileAnswers << archiveFile;
    // With nothing unsaved, the restore question is the only one asked, and "Nie" answers it.
    f.Services.YesNoAnswers << false;
    Click(f, "Button25");

    QCOMPARE(f.Services.Questions.size(), 1);
    // The counts come from memory: two readers and the one loan.
    QVERIFY2(f.Services.Questions.first().contains(QStringLiteral("czytelników: 2, wypożyczeń w roku 2012: 1")),
        qPrintable(f.Services.Questions.first()));
    // "Nie" leaves the whole tree as it was, the archive included.
    QCOMPARE(WorkDir::tree(f.Dir.path()), before);
    QCOMPARE(f.Services.Messages, QStringList());
}

void TestArchiveButtons::refusedArchiveChangesNothing_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("inTheWay"); // a folder in the working directory
    QTest::addColumn<QString>("reason");

    // Polish throughout: the archive library's own words stay out of the message.
    const QString notOurs = QStringLiteral("to nie jest archiwum 7z albo jest ono uszkodzone. ");
    // Most rows put this readers entry beside the bad one, so the archive is refused for the bad
    // entry alone.
    const RawEntry readers { "czyt.dat", QByteArray(637, 'x') };
    QTest::newRow("a text file") << QByteArray("notatki, nie archiwum\n") << QString() << notOurs;
    // Half of a real archive, which cuts the second entry off.
    QTest::newRow("truncated archive")
        << FirstHalf(RawArchive({ readers, { "idx.dat", QByteArray(4000, '\1') } })) << QString()
        << notOurs;
    // An entry that climbs out of the working directory; the check after the restore makes sure
    // nothing landed there.
    QTest::newRow("entry reaching out with ../")
        << RawArchive({ readers, { "../" + EscapeName.toLatin1(), "x" } }) << QString()
        << QStringLiteral("nie jest samą nazwą pliku");
    QTest::newRow("a script beside the data files")
        << RawArchive({ readers, { "x.sh", "#!/bin/sh\n" } }) << QString()
        << QStringLiteral("pozycja „x.sh” nie jest plikiem danych");
    QTest::newRow("the program's lock file")
        << RawArchive({ readers, { "welnarok.lock", "1\n" } }) << QString()
        << QStringLiteral("pozycja „welnarok.lock” nie jest plikiem danych");
    // The line break shows as U+FFFD in the message, so the name stays on one line.
    QTest::newRow("a line break in a name")
        << RawArchive({ { "czyt.dat\nDane przywrócone.dat", "x" } }) << QString()
        << QStringLiteral("„czyt.dat\uFFFDDane przywrócone.dat” ma w nazwie znak sterujący");
    // 3,996 x's plus ".dat" make 4,000 bytes; the message shows only the first 40 characters and
    // an ellipsis.
    QTest::newRow("a name of 4,000 bytes")
        << RawArchive({ { QByteArray(3996, 'x') + ".dat", "x" } }) << QString()
        << QStringLiteral("„%1…” ma za długą nazwę").arg(QString(40, QLatin1Char('x')));
    // An archive with no entries at all.
    QTest::newRow("no data file") << RawArchive({}) << QString()
                                  << QStringLiteral("archiwum nie zawiera żadnego pliku danych");
    // The row also makes a folder named 2013.dat in the working directory, where the archive would
    // put a file.
    QTest::newRow("a folder where the archive has a data file")
        << RawArchive({ readers, { "2013.dat", QByteArray(8, '\0') } })
        << QStringLiteral("2013.dat")
        << QStringLiteral("w katalogu danych „2013.dat” nie jest plikiem");
}

void TestArchiveButtons::refusedArchiveChangesNothing()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, inTheWay);
    QFETCH(QString, reason);

    WindowFixture f;
    MainWindow& form = OpenRegister(f);
    AddUnsavedReader(f);
    // The chosen archive lies in the working directory, so it is part of the tree taken below.
    WorkDir::write(QStringLiteral("wybrane.7z"), archive);
    if (!inTheWay.isEmpty())
        QVERIFY(QDir().mkdir(inTheWay));
    const FileMap before = WorkDir::tree(f.Dir.path());

    f.Services.YesNoAnswers << true << true; // the unsaved reader may go; the register replaced
    f.Services.FileAnswers << f.Dir.file(QStringLiteral("wybrane.7z"));
    Click(f, "Button25");

    QCOMPARE(f.Services.Failures.size(), 1);
    const QString message = f.Services.Failures.first();
    const QString archiveFile = QDir::toNativeSeparators(f.Dir.file(QStringLiteral("wybrane.7z")));
    // The failure names the archive with native separators, contains the row's reason and ends
    // with the fixed closing sentence.
    QVERIFY2(message.startsWith(QStringLiteral("Nie można przywrócić danych z archiwum %1: ").arg(archiveFile))
            && message.contains(reason)
            && message.endsWith(QStringLiteral("Dane nie zostały zmienione.")),
        qPrintable(message));
    // A readable message box, whatever the archive holds.
    QVERIFY2(message.size() < 300, qPrintable(message));
    // The tree is unchanged, the chosen archive and any folder in the way included.
    QCOMPARE(WorkDir::tree(f.Dir.path()), before);
    QVERIFY(!QFileInfo::exists(f.Dir.file(QStringLiteral("../") + EscapeName)));
    // Memory is unchanged too: the unsaved third reader is still there, although the answers let
    // it go.
    QCOMPARE(ReaderNames(f.S),
        QStringList({ QStringLiteral("KOWALSKI JAN"), QStringLiteral("NOWAK ŁUCJA"),
            QStringLiteral("ŻAK JÓZEF") }));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label20")).text(), QStringLiteral("10:00"));
    QVERIFY(form.unsavedMarkUp());
}

void TestArchiveButtons::restoreRunsBehindTheProgressDialog()
{
    WindowFixture f;
    MainWindow& form = OpenRegister(f);
    // Large enough that the unpacking still runs when the window's events come round.
    const QString archiveFile = f.Dir.file(QStringLiteral("duże.7z"));
    QVERIFY(WriteRawArchive(archiveFile,
        { { "czyt.dat", QByteArray(637, 'x'), AE_IFREG, 637 * 50'000 } },
        "7zip:compression=deflate,7zip:compression-level=1"));
    QString shownLabel;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            shownLabel = dialog->labelText();
    });
    // A zero-interval timer fires on every pass of the event loop and keeps the label of any modal
    // progress dialog; it can fire during the restore only if the window's events go on meanwhile.
    watch.start(0);

    f.Services.FileAnswers << archiveFile;
    // Nothing is unsaved, so no question comes before the restore question and one yes is enough.
    f.Services.YesNoAnswers << true; // the register replaced
    Click(f, "Button25");

    QCOMPARE(shownLabel, QStringLiteral("Przywracanie danych z archiwum…"));
    QCOMPARE(f.Services.Messages, QStringList());
    // The large readers file was loaded in full.
    QCOMPARE(f.S.ReaderCount(), 50'001);
    QCOMPARE(form.findChildren<QProgressDialog*>().size(), 0);
}

void TestArchiveButtons::sevenZipListsTheProgramsArchive()
{
    // A separate 7z tool checks the program's archive: it must list every data file, with no
    // warning.
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7za"));
    if (sevenZip.isEmpty())
        QSKIP("7za (p7zip-full) is not on PATH");

    WindowFixture f;
    OpenRegister(f);
    Click(f, "Button10");

    QProcess process;
    // The channels are merged, so warnings written to standard error land in the listing too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(sevenZip, { QStringLiteral("l"), QStringLiteral("-slt"), ArchiveOfTheClock(f) });
    QVERIFY(process.waitForFinished(-1));
    const QString listing = QString::fromUtf8(process.readAll());
    QVERIFY2(process.exitCode() == 0 && !listing.contains(QStringLiteral("Warning")),
        qPrintable(listing));
    // Each data file on disk must show up as a "Path = " line of the technical listing that -slt
    // gives.
    for (const QString& name : DataFilesOnDisk().keys())
        QVERIFY2(listing.contains(QStringLiteral("Path = ") + name), qPrintable(name));
}

void TestArchiveButtons::workRunsOffTheWindowThreadBehindAModalDialog()
{
    QWidget window;
    window.show();
    bool modalProgressShown = false;
    QSemaphore windowEventsRan;
    // Queued on the window's thread: it runs only if that thread handles events while the work
    // runs, and it notes whether a modal progress dialog is up at that moment.
    QTimer::singleShot(0, &window, [&] {
        modalProgressShown = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        windowEventsRan.release();
    });

    QThread* workThread = nullptr;
    bool sawWindowEvents = false;
    // RunWithProgress returns once the work has ended; the work itself runs on a thread of its
    // own.
    RunWithProgress(&window, QStringLiteral("Praca…"), [&](const ProgressReport& report) {
        workThread = QThread::currentThread();
        // One step of two is reported before the work waits.
        report(1, 2);
        // The window's events go on while the work waits; the bound only stops a hang.
        sawWindowEvents = windowEventsRan.tryAcquire(1, 60'000);
    });

    // The work ran on a thread other than the test's.
    QVERIFY(workThread && workThread != QThread::currentThread());
    QVERIFY(sawWindowEvents);
    QVERIFY(modalProgressShown);
    // No modal widget is left once RunWithProgress has returned.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestArchiveButtons)
#include "tst_archivebuttons.moc"

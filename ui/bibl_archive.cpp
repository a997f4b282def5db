#include "ui/bibl.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "archive/DataFileSet.h"
#include "store/Store.h"
#include "ui/DesktopServices.h"
#include "ui/StoreListModel.h"
#include "ui/WorkerProgress.h"
#include "ui_bibl.h"

#include <QDir>
#include <QFileInfo>

// "Archiwum" and "Przywróć z archiwum". Compressing and decompressing run on a worker thread;
// the data files themselves are read and written here on the window's thread, between its
// other events, so an autosave never meets a half-read or half-written file.

namespace {

QString UnwrittenFilesMessage(const QStringList& names)
{
    return QStringLiteral("Nie można zapisać plików: %1.").arg(names.join(QStringLiteral(", ")));
}

} // namespace

void TForm1::Button10Click()
{
    const QDateTime moment = S.clock().now();
    const QString archiveFolder = S.ArchivePath;
    // The files as they are on disk: changes not saved yet are not archived.
    const DataFileSet dataFiles = ReadDataFiles(QDir::currentPath());
    if (!dataFiles.unreadable.isEmpty()) {
        Services.showFailure(this,
            QStringLiteral("Nie można odczytać plików: %1. Archiwum nie zostało zapisane.")
                .arg(dataFiles.unreadable.join(QStringLiteral(", "))));
        return;
    }

    ArchiveResult result;
    RunWithProgress(this, QStringLiteral("Archiwizowanie danych…"),
        [&](const ProgressReport& report) {
            result = MakeArchive(archiveFolder, moment, dataFiles.files, report);
        });
    if (!result.ok()) {
        Services.showFailure(this, result.error);
        return;
    }

    S.LastArchiveDate = S.Today;
    ui->Label19->setText(S.TodayText());
    CheckArchiveReminder();
    if (!S.SaveSettings())
        Services.showFailure(this, UnwrittenFilesMessage({ SettingsFileName }));
    ShowNote(QStringLiteral("Zapisano archiwum %1.").arg(QFileInfo(result.archiveFile).fileName()));
}

void TForm1::Button25Click()
{
    // The data files stay where they are, whatever the file dialog does to the current folder.
    const QString workingDirectory = QDir::currentPath();
    const QString archiveFile = Services.openFileName(
        this, ArchiveDialogFolder, LastArchiveFile, QStringLiteral("7z"));
    if (archiveFile.isEmpty())
        return;
    LastArchiveFile = archiveFile;

    // The whole archive is read and checked before any data file is touched.
    ArchiveContents contents;
    RunWithProgress(this, QStringLiteral("Odczytywanie archiwum…"),
        [&](const ProgressReport&) { contents = ReadArchive(archiveFile); });
    if (!contents.ok()) {
        Services.showFailure(this, contents.error + QStringLiteral(" Dane nie zostały zmienione."));
        return;
    }

    const QStringList unwritten = WriteDataFiles(contents.files, workingDirectory);
    if (!unwritten.isEmpty()) {
        Services.showFailure(this, UnwrittenFilesMessage(unwritten));
        // With no file replaced, what is in memory (unsaved changes included) stays.
        if (unwritten.size() == contents.files.size())
            return;
    }
    ShowRestoredData(workingDirectory);
}

void TForm1::ShowRestoredData(const QString& workingDirectory)
{
    StoreListModel::resetTogether({ ReaderList, YearList, MemberList, LoanList }, [&] {
        S.ClearStore();
        QDir::setCurrent(workingDirectory);
        S.LoadAll();
    });
    // The creation's steps, except that the tab and CheckBox1 stay as they are. The settings
    // in memory stay in force: a restored settings file counts from the next start.
    FillFixedBoxes();
    ResetChoices();
    EmptyLists();
    FillReaderList();
    ShowSettings();
    ui->Edit9->setText(QString::number(S.TodayYear));
    SetTimer1Interval(S.AutosaveMinutes);
    ShowClock();
    ArchiveDialogFolder = S.ArchivePath;
    FillYearList();
    ShowActiveYear();
    LoadActiveYear();
    DropStaleChosenMember();
    SetPickerDates();
    ShowDayAndMonth();
    ShowStatusPanels();
    ReportDamagedFiles();
}

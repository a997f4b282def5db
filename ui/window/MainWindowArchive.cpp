#include "ui/window/MainWindow.h"

#include "archive/ArchiveName.h"
#include "archive/ArchiveRestore.h"
#include "archive/ArchiveWriter.h"
#include "archive/DataFileSet.h"
#include "store/register/ArchiveReminder.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/desktop/WorkerProgress.h"
#include "ui/window/ArchiveReminderBar.h"
#include "ui/window/SettingsTab.h"
#include "ui/window/SharedDesk.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include <optional>

// "Archiwum" and "Przywróć z archiwum". Compressing, and decompressing into temporary files,
// run on a worker thread; the data files themselves are read, and replaced by the restored
// ones, here on the window's thread, between its other events, so an autosave never meets a
// half-read file nor falls between the replaced ones.

namespace {

// "Nie można odczytać plików: czyt.dat, 2012.dat."
QString UnreadableFiles(const DataFileSet& files)
{
    return QStringLiteral("Nie można odczytać plików: %1.").arg(files.unreadable.join(QStringLiteral(", ")));
}

} // namespace

void MainWindow::archiveDataFiles()
{
    ArchiveDataFiles();
}

bool MainWindow::ArchiveDataFiles()
{
    // The archive holds the files as they are on disk: changes not saved yet go into it only
    // when the librarian has them saved first.
    bool withoutChanges = AutosavePending || S.anyDirty();
    if (withoutChanges
        && Services.askYesNo(this,
            QStringLiteral("Nie wszystkie zmiany są zapisane. Zapisać je przed archiwizacją?\n"
                           "„Nie”: archiwum dostanie pliki w stanie ostatniego zapisu."))) {
        if (!SaveAllReporting())
            return false;
        withoutChanges = false;
    }
    const QDateTime moment = S.clock().now();
    const QString archiveFolder = S.ArchivePath;
    const DataFileSet dataFiles = ReadDataFiles(QDir::currentPath());
    if (!dataFiles.unreadable.isEmpty()) {
        Services.showFailure(this, UnreadableFiles(dataFiles) + QStringLiteral(" Archiwum nie zostało zapisane."));
        return false;
    }

    ArchiveResult result;
    RunWithProgress(this, QStringLiteral("Archiwizowanie danych…"),
        [&](const ProgressReport& report) {
            result = MakeArchive(archiveFolder, moment, dataFiles.files, report);
        });
    if (!result.ok()) {
        Services.showFailure(this, result.error);
        return false;
    }

    S.LastArchiveDate = S.Today;
    ui->TabSheet3->showLastArchiveDate();
    CheckArchiveReminder();
    if (!S.SaveSettings())
        Services.showFailure(this, SharedDesk::unwrittenFilesMessage({ SettingsFileName }));
    const QString archiveName = QFileInfo(result.archiveFile).fileName();
    ShowNote(withoutChanges
            ? QStringLiteral("Zapisano archiwum %1, bez zmian niezapisanych.").arg(archiveName)
            : QStringLiteral("Zapisano archiwum %1.").arg(archiveName));
    return true;
}

void MainWindow::restoreFromArchive()
{
    if (!MayDiscardUnsavedChanges())
        return;
    // The data files stay where they are, whatever the file dialog does to the current folder.
    const QString workingDirectory = QDir::currentPath();
    const QString archiveFile = Services.openFileName(this, ArchiveDialogFolder, LastArchiveFile,
        QStringLiteral("7z"), QStringLiteral("Archiwum 7z (*.7z)"));
    if (archiveFile.isEmpty())
        return;
    LastArchiveFile = archiveFile;
    // The whole register is replaced: always asked, saved or not, naming what goes.
    const QString safetyArchive = SafetyArchivePath(S.ArchivePath, S.clock().now());
    if (!Services.askYesNo(this, RestoreQuestion(archiveFile, safetyArchive)))
        return;

    // A switch an earlier restore left unfinished is settled first, so that this one starts
    // from one whole set; the files it changed are shown whatever becomes of this restore.
    const bool settled = ReportInterruptedRestore(FinishInterruptedSwitch(workingDirectory));
    QString kept;
    const bool restored = ReplaceDataFilesFromArchive(archiveFile, workingDirectory, safetyArchive, kept);
    if (restored || settled)
        ShowRestoredData(workingDirectory);
    if (restored) {
        QString note = QStringLiteral("Przywrócono dane z archiwum %1.").arg(QFileInfo(archiveFile).fileName());
        if (!kept.isEmpty())
            note += QStringLiteral(" Poprzednie dane są w archiwum %1.").arg(QFileInfo(kept).fileName());
        ShowNote(note);
    }
}

QString MainWindow::RestoreQuestion(const QString& archiveFile, const QString& safetyArchive) const
{
    const QFileInfo archive(archiveFile);
    const QDateTime named = ArchiveMoment(archive.fileName());
    const QString made = named.isValid()
        ? QStringLiteral("z dnia %1").arg(named.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
        : QStringLiteral("zapisanego %1").arg(archive.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return QStringLiteral("Przywrócić dane z archiwum %1 (%2)?\n"
                          "Zastąpi obecne dane (czytelników: %3, wypożyczeń w roku %4: %5).\n"
                          "Obecne pliki danych zostaną najpierw zachowane w archiwum %6.")
        .arg(archive.fileName(), made)
        .arg(S.ReaderCount())
        .arg(S.ActiveYear)
        .arg(S.LoanCount())
        .arg(QDir::toNativeSeparators(safetyArchive));
}

bool MainWindow::ReplaceDataFilesFromArchive(const QString& archiveFile,
    const QString& workingDirectory, const QString& safetyArchive, QString& kept)
{
    // The files to be replaced, as they are on disk, go into the safety archive: read here,
    // between the window's events, so that no autosave falls in the middle of them.
    const DataFileSet current = ReadDataFiles(workingDirectory);
    if (!current.unreadable.isEmpty()) {
        Services.showFailure(this, UnreadableFiles(current) + QStringLiteral(" Dane nie zostały zmienione."));
        return false;
    }
    // The archive is checked and unpacked beside the data files first, then the current
    // files kept (a folder with none yet has nothing to keep), off this thread.
    std::optional<UnpackedArchive> unpacked;
    ArchiveResult safety;
    RunWithProgress(this, QStringLiteral("Przywracanie danych z archiwum…"),
        [&](const ProgressReport& report) {
            unpacked.emplace(UnpackArchive(archiveFile, workingDirectory, {}, report));
            if (unpacked->ok() && !current.files.isEmpty())
                safety = MakeArchiveFile(safetyArchive, current.files);
        });
    if (!unpacked->ok()) {
        Services.showFailure(
            this, unpacked->error() + QStringLiteral(" Dane nie zostały zmienione."));
        return false;
    }
    if (!safety.ok()) {
        Services.showFailure(this, safety.error + QStringLiteral(" Dane nie zostały zmienione."));
        return false;
    }
    // Here, between the window's events, so that no autosave falls between the files.
    if (const QString failure = unpacked->replaceDataFiles(); !failure.isEmpty()) {
        Services.showFailure(this, failure);
        return false;
    }
    kept = safety.archiveFile;
    return true;
}

bool MainWindow::ReportInterruptedRestore(const InterruptedSwitch& found)
{
    if (found.notice.isEmpty())
        return false;
    if (found.failed)
        Services.showFailure(this, found.notice);
    else
        Services.showMessage(this, found.notice);
    return true;
}

void MainWindow::ShowRestoredData(const QString& workingDirectory)
{
    const ChoicesBeforeLoad before = Desk->choicesNow();
    QDir::setCurrent(workingDirectory);
    LoadEverything();
    // The creation's steps, except that the tab shown stays. The settings in memory stay in
    // force: a restored settings file counts from the next start.
    ui->TabSheet3->showSettings();
    SetAutosaveInterval(S.AutosaveMinutes);
    ArchiveDialogFolder = S.ArchivePath;
    ShowLoadedData(before, Loaded::Everything);
    ShowClock();
    ShowDayAndMonth();
}

// --- The archive reminder -------------------------------------------------------------------

// The reminder to archive: a bar above the tabs while the last archiving is
// ArchiveIntervalDays old or older. It asks nothing, so the librarian may lend the moment
// the window opens.

void MainWindow::SetUpArchiveReminder()
{
    // The bar stands above the client area; the form's controls keep their places in it.
    QWidget* client = takeCentralWidget();
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ArchiveReminder = new ArchiveReminderBar(column);
    layout->addWidget(ArchiveReminder);
    // A larger window gives its extra room to the client area, never to the bar.
    layout->addWidget(client, 1);
    setCentralWidget(column);

    connect(ArchiveReminder, &ArchiveReminderBar::archiveNowClicked, this,
        &MainWindow::archiveDataFiles);
    connect(ArchiveReminder, &ArchiveReminderBar::shownOrHidden, this,
        &MainWindow::FitWindowToContents);
}

void MainWindow::CheckArchiveReminder()
{
    // A register with no archive of its own in the folder was never archived, whatever date
    // is stored: another register's archives there count for nothing.
    const bool archiveInFolder = FolderHoldsArchiveOfDay(S.ArchivePath, DatePart(S.LastArchiveDate));
    ArchiveReminder->showWhenDue(
        ArchiveReminderDue(S, archiveInFolder), ArchiveReminderText(S, archiveInFolder));
}

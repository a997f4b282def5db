#include "ui/window/ArchiveCommands.h"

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
#include "ui/window/SharedDesk.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QVBoxLayout>

#include <optional>

namespace {

// "Nie można odczytać plików: czyt.dat, 2012.dat."
QString UnreadableFiles(const DataFileSet& files)
{
    return QStringLiteral("Nie można odczytać plików: %1.").arg(files.unreadable.join(QStringLiteral(", ")));
}

} // namespace

ArchiveCommands::ArchiveCommands(SharedDesk& desk, QMainWindow& window, Frame frame)
    : QObject(&window)
    , Desk(desk)
    , FrameAsked(std::move(frame))
    , DialogFolder(desk.S.ArchivePath)
{
    // The bar stands above the client area; the form's controls keep their places in it. It
    // asks nothing, so the librarian may lend the moment the window opens.
    QWidget* client = window.takeCentralWidget();
    auto* column = new QWidget(&window);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Reminder = new ArchiveReminderBar(column);
    layout->addWidget(Reminder);
    // A larger window gives its extra room to the client area, never to the bar.
    layout->addWidget(client, 1);
    window.setCentralWidget(column);

    connect(Reminder, &ArchiveReminderBar::archiveNowClicked, this, &ArchiveCommands::archive);
    connect(&Desk, &SharedDesk::archiveFolderSaved, this, [this] { DialogFolder = Desk.S.ArchivePath; });
    connect(&Desk, &SharedDesk::archiveSettingsChanged, this, &ArchiveCommands::checkReminder);
}

void ArchiveCommands::archive()
{
    archiveDataFiles();
}

bool ArchiveCommands::archiveDataFiles()
{
    Store& S = Desk.S;
    // The archive holds the files as they are on disk: changes not saved yet go into it only
    // when the librarian has them saved first.
    bool withoutChanges = FrameAsked.unsavedChanges();
    if (withoutChanges
        && Desk.Services.askYesNo(&Desk.Window,
            QStringLiteral("Nie wszystkie zmiany są zapisane. Zapisać je przed archiwizacją?\n"
                           "„Nie”: archiwum dostanie pliki w stanie ostatniego zapisu."))) {
        if (!FrameAsked.saveAll())
            return false;
        withoutChanges = false;
    }
    const QDateTime moment = S.clock().now();
    const QString archiveFolder = S.ArchivePath;
    const DataFileSet dataFiles = ReadDataFiles(QDir::currentPath());
    if (!dataFiles.unreadable.isEmpty()) {
        Desk.Services.showFailure(&Desk.Window, UnreadableFiles(dataFiles) + QStringLiteral(" Archiwum nie zostało zapisane."));
        return false;
    }

    ArchiveResult result;
    RunWithProgress(&Desk.Window, QStringLiteral("Archiwizowanie danych…"),
        [&](const ProgressReport& report) {
            result = MakeArchive(archiveFolder, moment, dataFiles.files, report);
        });
    if (!result.ok()) {
        Desk.Services.showFailure(&Desk.Window, result.error);
        return false;
    }

    S.LastArchiveDate = S.Today;
    Q_EMIT archived();
    checkReminder();
    if (!S.SaveSettings())
        Desk.Services.showFailure(&Desk.Window, SharedDesk::unwrittenFilesMessage({ SettingsFileName }));
    const QString archiveName = QFileInfo(result.archiveFile).fileName();
    Q_EMIT Desk.noteToShow(withoutChanges
            ? QStringLiteral("Zapisano archiwum %1, bez zmian niezapisanych.").arg(archiveName)
            : QStringLiteral("Zapisano archiwum %1.").arg(archiveName));
    return true;
}

void ArchiveCommands::restoreFromArchive()
{
    if (!FrameAsked.mayDiscardUnsaved())
        return;
    // The data files stay where they are, whatever the file dialog does to the current folder.
    const QString workingDirectory = QDir::currentPath();
    const QString archiveFile = Desk.Services.openFileName(&Desk.Window, DialogFolder, LastArchiveFile,
        QStringLiteral("7z"), QStringLiteral("Archiwum 7z (*.7z)"));
    if (archiveFile.isEmpty())
        return;
    LastArchiveFile = archiveFile;
    // The whole register is replaced: always asked, saved or not, naming what goes.
    const QString safetyArchive = SafetyArchivePath(Desk.S.ArchivePath, Desk.S.clock().now());
    if (!Desk.Services.askYesNo(&Desk.Window, RestoreQuestion(archiveFile, safetyArchive)))
        return;

    // A switch an earlier restore left unfinished is settled first, so that this one starts
    // from one whole set; the files it changed are shown whatever becomes of this restore.
    const bool settled = reportInterruptedRestore(FinishInterruptedSwitch(workingDirectory));
    QString kept;
    const bool restored = ReplaceDataFilesFromArchive(archiveFile, workingDirectory, safetyArchive, kept);
    if (restored || settled) {
        // The settings in memory stay in force: a restored settings file counts from the next
        // start.
        DialogFolder = Desk.S.ArchivePath;
        Q_EMIT dataFilesReplaced(workingDirectory);
    }
    if (restored) {
        QString note = QStringLiteral("Przywrócono dane z archiwum %1.").arg(QFileInfo(archiveFile).fileName());
        if (!kept.isEmpty())
            note += QStringLiteral(" Poprzednie dane są w archiwum %1.").arg(QFileInfo(kept).fileName());
        Q_EMIT Desk.noteToShow(note);
    }
}

QString ArchiveCommands::RestoreQuestion(const QString& archiveFile, const QString& safetyArchive) const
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
        .arg(Desk.S.ReaderCount())
        .arg(Desk.S.ActiveYear)
        .arg(Desk.S.LoanCount())
        .arg(QDir::toNativeSeparators(safetyArchive));
}

bool ArchiveCommands::ReplaceDataFilesFromArchive(const QString& archiveFile,
    const QString& workingDirectory, const QString& safetyArchive, QString& kept)
{
    // The files to be replaced, as they are on disk, go into the safety archive: read here,
    // between the window's events, so that no autosave falls in the middle of them.
    const DataFileSet current = ReadDataFiles(workingDirectory);
    if (!current.unreadable.isEmpty()) {
        Desk.Services.showFailure(&Desk.Window, UnreadableFiles(current) + QStringLiteral(" Dane nie zostały zmienione."));
        return false;
    }
    // The archive is checked and unpacked beside the data files first, then the current
    // files kept (a folder with none yet has nothing to keep), off this thread.
    std::optional<UnpackedArchive> unpacked;
    ArchiveResult safety;
    RunWithProgress(&Desk.Window, QStringLiteral("Przywracanie danych z archiwum…"),
        [&](const ProgressReport& report) {
            unpacked.emplace(UnpackArchive(archiveFile, workingDirectory, {}, report));
            if (unpacked->ok() && !current.files.isEmpty())
                safety = MakeArchiveFile(safetyArchive, current.files);
        });
    if (!unpacked->ok()) {
        Desk.Services.showFailure(&Desk.Window, unpacked->error() + QStringLiteral(" Dane nie zostały zmienione."));
        return false;
    }
    if (!safety.ok()) {
        Desk.Services.showFailure(&Desk.Window, safety.error + QStringLiteral(" Dane nie zostały zmienione."));
        return false;
    }
    // Here, between the window's events, so that no autosave falls between the files.
    if (const QString failure = unpacked->replaceDataFiles(); !failure.isEmpty()) {
        Desk.Services.showFailure(&Desk.Window, failure);
        return false;
    }
    kept = safety.archiveFile;
    return true;
}

bool ArchiveCommands::reportInterruptedRestore(const InterruptedSwitch& found)
{
    if (found.notice.isEmpty())
        return false;
    if (found.failed)
        Desk.Services.showFailure(&Desk.Window, found.notice);
    else
        Desk.Services.showMessage(&Desk.Window, found.notice);
    return true;
}

void ArchiveCommands::checkReminder()
{
    // A register with no archive of its own in the folder was never archived, whatever date
    // is stored: another register's archives there count for nothing.
    const Store& S = Desk.S;
    const bool archiveInFolder = FolderHoldsArchiveOfDay(S.ArchivePath, DatePart(S.LastArchiveDate));
    Reminder->showWhenDue(ArchiveReminderDue(S, archiveInFolder), ArchiveReminderText(S, archiveInFolder));
}

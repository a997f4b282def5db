#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ArchiveReminderBar;
class QMainWindow;
class SharedDesk;
struct InterruptedSwitch;

// "Archiwum" and "Przywróć z archiwum", and the reminder to archive: a bar above the tabs while
// the last archiving is ArchiveIntervalDays old or older. Compressing, and decompressing into
// temporary files, run on a worker thread; the data files themselves are read, and replaced by
// the restored ones, on the window's thread, between its other events, so an autosave never
// meets a half-read file nor falls between the replaced ones.
class ArchiveCommands final : public QObject {
    Q_OBJECT
public:
    // What the commands ask of the window's frame.
    struct Frame {
        std::function<bool()> unsavedChanges; // a change not written yet (the mark is up)
        std::function<bool()> mayDiscardUnsaved; // nothing unsaved is lost, or the librarian says so
        std::function<bool()> saveAll; // every change written; a failure told, and false
    };

    // The reminder bar goes above the client area of `window`.
    ArchiveCommands(SharedDesk& desk, QMainWindow& window, Frame frame);

    ArchiveReminderBar& reminderBar() const { return *Reminder; }
    // What became of a restore found interrupted (at start or before the next restore), told
    // once; false when there was nothing to tell.
    bool reportInterruptedRestore(const InterruptedSwitch& found);
    // Shows the reminder bar while archiving is due (unless the librarian closed it), hides
    // it when not; at start, when the date changes, after archiving and saving the settings.
    void checkReminder();
    // The data files into a new archive, changes saved first when the librarian wants them in
    // it; false, after saying why, when no archive was written.
    bool archiveDataFiles();

public Q_SLOTS:
    void archive(); // "Archiwum", and the reminder's "archive now"
    void restoreFromArchive(); // "Przywróć z archiwum"

Q_SIGNALS:
    // The last archiving's date changed.
    void archived();
    // The data files in `workingDirectory` were replaced, or a switch left unfinished was
    // settled: the window loads them anew and shows them.
    void dataFilesReplaced(const QString& workingDirectory);

private:
    // What a restore asks first: the archive's date, what the register holds now and where it
    // will be kept.
    QString RestoreQuestion(const QString& archiveFile, const QString& safetyArchive) const;
    // Unpacks the archive, keeps the data files as they are on disk in the safety archive
    // (`kept` names it; empty when the folder held none), then puts the archive's files in
    // their place; false, after saying why, when the data files stay as they were.
    bool ReplaceDataFilesFromArchive(const QString& archiveFile, const QString& workingDirectory,
        const QString& safetyArchive, QString& kept);

    SharedDesk& Desk;
    Frame FrameAsked;
    ArchiveReminderBar* Reminder = nullptr;
    QString DialogFolder; // where the restore's file dialog opens: the archive folder in force
    QString LastArchiveFile; // the restore's file dialog keeps the last chosen file
};

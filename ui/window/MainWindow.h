#pragma once

#include <QKeySequence>
#include <QList>
#include <QMainWindow>

#include <cstdint>
#include <memory>

class ArchiveReminderBar;
class ControlTable;
class DesktopServices;
class QDate;
class QLabel;
class QTimer;
class SharedDesk;
class Store;
struct ChoicesBeforeLoad;
struct InterruptedSwitch;
enum class Loaded;

namespace Ui {
class MainWindow;
}

// The main window's frame: the menu, the left column, the status bar and the unsaved mark,
// the timers, the exit, the archive buttons, and the one refresh after loading. Each tab is
// a class of its own (ReaderTab, LoansTab, ArrearsTab, SettingsTab, CatalogueTab), promoted into the
// form's pages; they share the store and one SharedDesk, whose signals carry what one part
// of the window follows in another and what a tab asks of the frame.
// MainWindow.cpp is creation, the status bar, the mark, the timers, the "Plik" menu, the
// exit and the About box; MainWindowSetup.cpp the form's look and wiring and the window's
// keys; MainWindowArchive.cpp the archive buttons and the reminder to archive;
// MainWindowRefresh.cpp the loads and the one refresh.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Store& store, DesktopServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    static constexpr int PanelCount = 6;
    QString panelText(int panel) const;
    // The unsaved-changes mark: up while the autosave is pending.
    bool unsavedMarkUp() const { return AutosavePending; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // === The frame (MainWindow.cpp) =========================================================
private Q_SLOTS:
    void autosave(); // Timer1
    void updateClock(); // Timer2: the clock, and the date at midnight
    void MarkUnsaved();
    void saveChanges(); // "Zapisz"
    void reloadFromFiles(); // "Wczytaj"
    void exitProgram(); // "Zakończ", "Wyjście"
    void showAbout(); // "Informacja"

private:
    void ConnectFrame();
    // What the tabs ask of the frame, through the desk's signals.
    void AnswerTheTabs();

    // Creation, in its steps.
    void ShowClock();
    void ShowActiveYear(); // Label22
    void ShowChosenReader(); // Label1 and Label16, the left column's reader
    void ShowDayAndMonth(); // Label33
    void ShowCounts(); // status panels 1 to 3
    void ShowStatusPanels(); // status panels 0 to 4
    void ShowStatusNotice(); // status panel 4
    void ReportDamagedFiles(); // once after loading, then forgotten

    // The status bar, the mark and the autosave.
    void setPanel(int panel, const QString& text);
    // A short note on a success, in status panel 4 for a while: nothing to click away.
    void ShowNote(const QString& note);
    // The autosave's interval from a number of minutes; 0 or less never fires.
    void SetAutosaveInterval(int32_t minutes);
    void SetAutosavePending(bool pending);
    // The mark up exactly while a change flag is raised.
    void ShowMarkOfFlags();
    // SaveAll with its failures reported; the mark comes down only when all was written.
    bool SaveAllReporting();

    // === The form's look and wiring, the keys (MainWindowSetup.cpp) =========================
    void SetUpForm();
    void SetUpFonts();
    void SetUpStatusBar();
    // The window's fixed size: the menu bar, the reminder bar when shown, the client area.
    void FitWindowToContents();
    // A focused push button takes Enter as a press of itself.
    void LetEnterPressButtons();
    // Ctrl+Z ("&Zapisz") and the keys that move between the tabs work wherever the focus is.
    void LetWindowKeysWin();

    // === The archive buttons and the reminder to archive (MainWindowArchive.cpp) ============
private Q_SLOTS:
    void archiveDataFiles(); // "Archiwum", and the reminder's "archive now"
    void restoreFromArchive(); // "Przywróć z archiwum"

private:
    // The data files into a new archive, changes saved first when the librarian wants them
    // in it; false, after saying why, when no archive was written.
    bool ArchiveDataFiles();
    // What a restore asks first: the archive's date, what the register holds now and where
    // it will be kept.
    QString RestoreQuestion(const QString& archiveFile, const QString& safetyArchive) const;
    // Unpacks the archive, keeps the data files as they are on disk in the safety archive
    // (`kept` names it; empty when the folder held none), then puts the archive's files in
    // their place; false, after saying why, when the data files stay as they were.
    bool ReplaceDataFilesFromArchive(const QString& archiveFile, const QString& workingDirectory,
        const QString& safetyArchive, QString& kept);
    // After a restore: the store reloaded from the working directory and the window refreshed.
    void ShowRestoredData(const QString& workingDirectory);
    // What became of a restore found interrupted (at start or before the next restore), told
    // once; false when there was nothing to tell.
    bool ReportInterruptedRestore(const InterruptedSwitch& found);
    void SetUpArchiveReminder();
    // Shows the reminder bar while archiving is due (unless the librarian closed it), hides
    // it when not; at start, when the date changes, after archiving and saving the settings.
    void CheckArchiveReminder();

    // === The loads and the one refresh (MainWindowRefresh.cpp) ==============================
    // After a reload, a restore or a year switch, one refresh brings the whole window to what
    // is loaded and keeps a choice only while it names the same record; "Nowy rok" and the
    // carry-over leave the working data, and every choice made on them, as they are.
    //
    // The data files read anew, with every change flag cleared first, then the working
    // year taken from the registry and its file read, as at creation.
    void LoadEverything();
    // "Ustaw jako aktywny": the registered year at `registryRow` becomes the working year.
    void SwitchWorkingYear(int registryRow);
    // Brings the whole window to what is loaded: the frame's labels and panels, each tab
    // (SharedDesk::dataLoaded), and the unsaved mark.
    void ShowLoadedData(const ChoicesBeforeLoad& before, Loaded loaded);
    // "Nowy rok" and the carry-over change the registry only: the working data, and every
    // choice and check made on them, stay.
    void ShowRegistryChanged();
    // True when nothing unsaved would be lost (no change in memory, no new entry or
    // correction being typed), or when the librarian says it may be.
    bool MayDiscardUnsavedChanges();

    // === The window's own parts =============================================================
    std::unique_ptr<Ui::MainWindow> ui;
    Store& S;
    DesktopServices& Services;
    SharedDesk* Desk = nullptr;
    ControlTable* Controls = nullptr;
    ArchiveReminderBar* ArchiveReminder = nullptr; // above the tabs while archiving is due

    QTimer* AutosaveTimer = nullptr; // objectName "Timer1"
    QTimer* ClockTimer = nullptr; // objectName "Timer2", every 10 s
    QTimer* NoteTimer = nullptr; // brings back the notice after a note
    bool AutosavePending = false; // the mark
    bool AutosaveFires = true; // false while its interval is 0 or less
    QLabel* StatusPanels[PanelCount] = {};
    QList<QKeySequence> WindowKeys; // LetWindowKeysWin

    QString ArchiveDialogFolder; // where the restore's file dialog opens
    QString LastArchiveFile; // the restore's file dialog keeps the last chosen file
    QString WorkingDirectory; // where the data files live
};

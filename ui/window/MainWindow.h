#pragma once

#include "ui/window/StatusPanels.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>

class ArchiveCommands;
class ControlTable;
class DesktopServices;
class QDate;
class QTimer;
class SharedDesk;
class Store;
class WindowWideKeys;
struct ChoicesBeforeLoad;
enum class Loaded;

namespace Ui {
class MainWindow;
}

// The main window's frame: the menu, the left column, the status bar and the unsaved mark,
// the timers, the exit, the archive buttons, and the one refresh after loading. Each tab is
// a class of its own (ReaderTab, LoansTab, ArrearsTab, SettingsTab, CatalogueTab), promoted into the
// form's pages; they share the store and one SharedDesk, whose signals carry what one part
// of the window follows in another and what a tab asks of the frame.
// The archive buttons and the reminder to archive are ArchiveCommands; the status bar's
// panels StatusPanels.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Store& store, DesktopServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    static constexpr int PanelCount = StatusPanels::Count;
    QString panelText(int panel) const;
    // The unsaved-changes mark: up while the autosave is pending.
    bool unsavedMarkUp() const { return AutosavePending; }

protected:
    void closeEvent(QCloseEvent* event) override;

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
    // A short note on a success, in status panel 4 for a while: nothing to click away.
    void ShowNote(const QString& note);
    // The autosave's interval from a number of minutes; 0 or less never fires.
    void SetAutosaveInterval(int32_t minutes);
    void SetAutosavePending(bool pending);
    // The mark up exactly while a change flag is raised.
    void ShowMarkOfFlags();
    // SaveAll with its failures reported; the mark comes down only when all was written.
    bool SaveAllReporting();

    // The form's look and wiring, the keys.
    void SetUpForm();
    void SetUpFonts();
    // The window's fixed size: the menu bar, the reminder bar when shown, the client area.
    void FitWindowToContents();
    // A focused push button takes Enter as a press of itself.
    void LetEnterPressButtons();
    // Ctrl+Z ("&Zapisz") and the keys that move between the tabs work wherever the focus is.
    void LetWindowKeysWin();

    // "Archiwum", "Przywróć z archiwum" and the reminder above the tabs.
    void SetUpArchiveCommands();
    // After a restore: the store reloaded from the working directory and the window refreshed.
    void ShowRestoredData(const QString& workingDirectory);

    // The loads and the one refresh.
    // After a reload, a restore or a year switch, one refresh brings the whole window to what
    // is loaded and keeps a choice only while it names the same record; "Nowy rok" and the
    // carry-over leave the working data, and every choice made on them, as they are.
    //
    // The data files read anew as at creation (LoadDataFiles), every list reset around it.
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

    // The window's own parts.
    std::unique_ptr<Ui::MainWindow> ui;
    Store& S;
    DesktopServices& Services;
    SharedDesk* Desk = nullptr;
    ControlTable* Controls = nullptr;
    ArchiveCommands* Archive = nullptr; // "Archiwum", "Przywróć z archiwum", the reminder
    StatusPanels* Panels = nullptr;
    WindowWideKeys* Keys = nullptr; // LetWindowKeysWin

    QTimer* AutosaveTimer = nullptr; // objectName "Timer1"
    QTimer* ClockTimer = nullptr; // objectName "Timer2", every 10 s
    QTimer* NoteTimer = nullptr; // brings back the notice after a note
    bool AutosavePending = false; // the mark
    bool AutosaveFires = true; // false while its interval is 0 or less
    QString WorkingDirectory; // where the data files live
};

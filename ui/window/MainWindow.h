#pragma once

#include "store/Records.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QSet>

#include <cstdint>
#include <initializer_list>
#include <memory>

class ArchiveReminderBar;
class DesktopServices;
struct InterruptedSwitch;
class QAbstractItemView;
class QLabel;
class QListView;
class QTimer;
class StoreListModel;
class Store;

namespace Ui {
class MainWindow;
}

// The main window: the left column, the four tabs, the menu, the status bar and the timers.
// Its frame is MainWindow.cpp (creation, the status bar, the unsaved mark, the timers, the
// "Plik" menu, the exit and the About box), MainWindowSetup.cpp (the form's look and wiring,
// the keys), MainWindowArchive.cpp (the archive buttons and the reminder to archive) and
// MainWindowRefresh.cpp (the one refresh after loading). Each tab has one file named after
// it that opens with its connection table, the map from a control to what it does. The
// declarations below are grouped the same way.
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

    // Creation, in its steps.
    void FillFixedBoxes(); // gender, occupation, "Pokaż" and search-field boxes
    void ShowSettings();
    void ShowClock();
    void TakeYearsFromRegistry(); // ActiveYear and NextYear from Years
    void ShowActiveYear(); // Label22
    void LoadActiveYear(); // the active year's file
    void SetPickerDates();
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
    // The words of every failed save of the window, naming the files not written.
    static QString UnwrittenFilesMessage(const QStringList& names);
    // True when nothing failed; otherwise the failure box names the files, and false.
    bool WrittenOrReported(const QStringList& failed);
    // SaveAll with its failures reported; the mark comes down only when all was written.
    bool SaveAllReporting();
    // The reader files not yet written, before the carry-over writes the next year's file
    // (see Store::SaveWorkingYear); false (reported) when they could not be written.
    bool SaveReadersBeforeYearFile();
    // The working year's file, its unsaved readers first; false (reported) on a failure.
    bool WriteWorkingYearReporting();

    // Shown by more than one tab.
    QString ReaderRow(int readerNumber) const; // a reader's name as the lists show it
    void ShowTextViewer(const QString& title); // S.ViewerLines, emptied after

    // === The form's look and wiring, the keys (MainWindowSetup.cpp) =========================
    void SetUpForm();
    void SetUpFontsAndLists();
    void SetUpStatusBar();
    // The window's fixed size: the menu bar, the reminder bar when shown, the client area.
    void FitWindowToContents();
    // A row of a connection table: this event of this control runs this handler.
    enum class On {
        Click, // a button pressed, a menu item chosen, a list row highlighted or clicked
        DoubleClick, // a list row double-clicked
        Toggle, // a tick box's tick changed, by the user or by the program
        Choice, // a drop-down box's entry chosen or its text edited
        Timeout, // a timer ran out
    };
    struct Connection {
        QObject* control;
        On event;
        void (MainWindow::*handler)();
    };
    void ConnectControls(std::initializer_list<Connection> table);
    void InstallEnterKeyHandler();
    // Ctrl+Z ("&Zapisz") and the keys that move between the tabs work wherever the focus is.
    void LetWindowKeysWin();
    // A list box runs its row handler for the row it highlights, however the row got there
    // (a click, a drag, the keys), and again for a click on the row already highlighted.
    void ConnectRowChoice(QAbstractItemView& list, void (MainWindow::*handler)());
    // The program highlights the row of a choice it made (-1: none), without running the
    // list's row handler: the choice is made already.
    void HighlightRow(QAbstractItemView& list, int row);
    // Enter in one of EnterKeyControls: a focused button is pressed, elsewhere the focus
    // moves on as Tab would.
    void moveOnOrPress(QWidget* control);

    // === The archive buttons and the reminder to archive (MainWindowArchive.cpp) ============
private Q_SLOTS:
    void archiveDataFiles(); // "Archiwum", and the reminder's "archive now"
    void restoreFromArchive(); // "Przywróć z archiwum"

private:
    // Unpacks the archive and puts its files in place of the data files; false, after saying
    // why, when the data files stay as they were.
    bool ReplaceDataFilesFromArchive(const QString& archiveFile, const QString& workingDirectory);
    // After a restore: the store reloaded from the working directory and the window refreshed.
    void ShowRestoredData(const QString& workingDirectory);
    // What became of a restore found interrupted (at start or before the next restore), told
    // once; false when there was nothing to tell.
    bool ReportInterruptedRestore(const InterruptedSwitch& found);
    void SetUpArchiveReminder();
    // Shows the reminder bar while archiving is due (unless the librarian closed it), hides
    // it when not; at start, when the date changes, after archiving and saving the settings.
    void CheckArchiveReminder();

    // === What the tabs share, and the one refresh after loading (MainWindowRefresh.cpp) =====
    // The tabs hand work to each other through the store: the reader chosen on "Czytelnik"
    // (S.ChosenReader; its record, or a new entry being typed, in S.CurrentReader) is the
    // one "Wypożyczenia" enrols; the member chosen there (S.ChosenMember,
    // S.ChosenMemberNumber) is the one that lends and returns; one choice byte,
    // S.SearchMode, is set alike by the reader search field, the loan search kind and the
    // year sort direction. The occupation box ComboBox1 belongs to "Wypożyczenia" alone: it
    // shows the chosen member, whatever the reader entry does. After a reload, a restore
    // or a year switch, one refresh brings the whole window to what is loaded and keeps a
    // choice only while it names the same record; "Nowy rok" and the carry-over leave the
    // working data, and every choice made on them, as they are.
    //
    // The chosen reader and member as they stood before the data under them were loaded
    // anew.
    struct ChoicesBeforeLoad {
        int32_t reader = 0;
        TReaderRecord readerRecord {};
        uint16_t year = 0;
        int32_t member = 0;
        TYearMember memberRecord {};
    };
    // What was loaded: the whole register (creation, reload, restore), or the working year
    // and the registry (a year switch).
    enum class Loaded { Everything, WorkingYear };
    ChoicesBeforeLoad TakeChoices() const;
    // The data files read anew, with every change flag cleared first, then the working
    // year taken from the registry and its file read, as at creation.
    void LoadEverything();
    // Brings the whole window to what is loaded: lists, labels, panels, choices, the loan
    // controls in the lending state and the unsaved mark.
    void ShowLoadedData(const ChoicesBeforeLoad& before, Loaded loaded);
    void ShowLoadedReaders(const ChoicesBeforeLoad& before);
    void ShowLoadedYear(const ChoicesBeforeLoad& before);
    // "Nowy rok" and the carry-over change the registry only: the working data, and every
    // choice and check made on them, stay.
    void ShowRegistryChanged();
    // True when nothing unsaved would be lost (no change in memory, no new entry or
    // correction being typed), or when the librarian says it may be.
    bool MayDiscardUnsavedChanges();

    // CurrentReader holds a new entry being typed, not the chosen reader's record.
    bool CurrentReaderIsNewEntry = false;

    // === "Czytelnik" (ReaderTab.cpp) ========================================================
private Q_SLOTS:
    void chooseSelectedReader();
    void startNewReader();
    void addNewReader();
    void correctChosenReader();
    void applyWithdrawnTick();
    void filterReadersByStatus();
    void enableReaderSearch();
    void chooseReaderSearchField();
    void searchReaders();
    void sortReadersByName();
    void listAllReaders();
    void openReaderContact();

private:
    void ConnectReaderTab();
    void ClearReaderEdits();
    // A new entry or a correction is being typed: work not stored yet.
    bool ReaderEntryOpen() const;
    // The chosen reader's record into CurrentReader and every field that shows it.
    void ShowChosenReader();
    // Any new entry or correction ended; the tab browses, the edits empty.
    void ShowReaderTabBrowsing();
    // A new entry over: CurrentReader holds the chosen reader's record again.
    void EndNewEntry();
    void ReadReaderEdits();
    void FillReaderList();
    void FillStatusFilterBox(); // "Pokaż": all, active or withdrawn readers
    void FillSearchFieldBox();
    QString ReaderListRow(int row) const; // row `row` of ListBox1
    // A PESEL that is not 11 digits with a valid check digit, or disagrees with the date of
    // birth or the gender shown, is stored only when the librarian says so; false: back to
    // the PESEL field.
    bool TypedPeselAccepted();

    // === "Wypożyczenia" (LoansTab.cpp) ======================================================
private Q_SLOTS:
    // The year's members.
    void enrolChosenReader();
    void enableChoosingMember();
    void chooseSelectedMember();
    void correctChosenMember();
    void saveYearData();
    void openMemberContact();
    void sortMembersByName();
    // Lending and returns.
    void listAllLoansOfMember();
    void listUnreturnedLoansOfMember();
    void selectLoanForReturn();
    void lendBook();
    void returnSelectedLoan();
    // Searches and listings of the year.
    void pickBookNumberSearch();
    void pickSurnameSearch();
    void pickCardNumberSearch();
    void searchByPickedKind();
    void listBooksLentInYear();
    void listBooksNotReturned();
    void sortLoansByDate();

private:
    void ConnectLoansTab();
    void FillMemberList();
    // The member chosen, shown, and its loan list and controls as a new choice leaves them.
    void ChooseMember(int memberNumber);
    // The chosen member's row highlighted in the member list.
    void HighlightChosenMember();
    void ShowChosenMember(); // the member fields; empty with none chosen
    // No loan selected; from the return state back to lending, with today's loan date.
    void ShowLendingState();
    void ListMemberLoans(bool notReturnedOnly);
    QString LoanRow(int loanNumber) const;
    void SetLoanControlsReturning(bool returning);
    bool ChosenMemberIsEnrolled() const;
    void PickLoanSearch(uint8_t mode);
    void ChooseMemberByCard(int32_t cardNumber);
    void EndLoanSearch();

    // === "Zaległości" (ArrearsTab.cpp) ======================================================
private Q_SLOTS:
    void checkArrears();
    void showArrearReport();
    void writeReminderLetters();
    void exportOverdueCsv();

private:
    void ConnectArrearsTab();

    // === "Ustawienia" (SettingsTab.cpp): settings, year registry, statistics ================
private Q_SLOTS:
    void changeAutosaveInterval();
    void chooseArchiveFolder();
    void saveSettings();
    void saveLibraryAddress();
    void startNewYear();
    void enableActivatingYear();
    void activateSelectedYear();
    void pickAscendingYears();
    void pickDescendingYears();
    void sortYearList();
    void carryReadersOver();
    void showYearStatistics();
    void saveYearStatisticsCsv();

private:
    void ConnectSettingsTab();
    // The working year's file when it changed; false (reported) when it could not be written.
    bool SaveWorkingYearReporting();

    // === The window's own parts =============================================================
    std::unique_ptr<Ui::MainWindow> ui;
    Store& S;
    DesktopServices& Services;

    StoreListModel* ReaderList = nullptr; // ListBox1 over ListedReaders
    int CutReaderRows = 0; // leading rows of ListBox1 cut as a search result shows them
    StoreListModel* YearList = nullptr; // ListBox2 over Years
    StoreListModel* MemberList = nullptr; // ListBox3 over MemberOrder
    StoreListModel* LoanList = nullptr; // ListBox4 over ListedLoans
    ArchiveReminderBar* ArchiveReminder = nullptr; // above the tabs while archiving is due

    QTimer* AutosaveTimer = nullptr; // objectName "Timer1"
    QTimer* ClockTimer = nullptr; // objectName "Timer2", every 10 s
    QTimer* NoteTimer = nullptr; // brings back the notice after a note
    bool AutosavePending = false; // the mark
    bool AutosaveFires = true; // false while its interval is 0 or less
    QLabel* StatusPanels[PanelCount] = {};
    QSet<QObject*> EnterKeyControls; // where Enter moves on (moveOnOrPress)
    // Each list box with its double-click handler, which Enter on a row runs too.
    QHash<QObject*, void (MainWindow::*)()> RowEnterHandlers;
    QList<QKeySequence> WindowKeys; // LetWindowKeysWin
    bool HighlightingByProgram = false; // HighlightRow at work: no row handler runs


    int SelectedLoan = 0; // loan number of the clicked loan row; 0 none
    QString ArchiveDialogFolder; // where the restore's file dialog opens
    QString LastArchiveFile; // the restore's file dialog keeps the last chosen file
    QString WorkingDirectory; // where the data files live
};

#pragma once

#include "store/Records.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>

#include <cstdint>
#include <memory>

class ArchiveReminderBar;
class DesktopServices;
class QLabel;
class QListView;
class QTimer;
class StoreListModel;
class Store;

namespace Ui {
class TForm1;
}

// The main window: the left column, the four tabs, the menu, the status bar and the
// two timers. Its handlers live in one file per tab (bibl_<tab>.cpp); bibl.cpp holds
// creation, the timers, the menu, the exit and the shared routines, bibl_setup.cpp the
// form's wiring and bibl_lists.cpp the list refills.
class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    TForm1(Store& store, DesktopServices& services, QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr int PanelCount = 6;
    QString panelText(int panel) const;
    // The unsaved-changes mark: up while the autosave is pending.
    bool unsavedMarkUp() const { return Timer1Enabled; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    // --- Window, timers, menu ------------------------------------------------------------
    void Timer1Timer();
    void Timer2Timer();
    void MarkUnsaved();
    void Zapisz1Click();
    void Wczytaj1Click();
    void Zakocz1Click();
    void BitBtn1Click();
    void Informacja1Click();

    // --- "Czytelnik" (bibl_reader.cpp) ---------------------------------------------------
    void Button1Click();
    void ListBox1Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void CheckBox1Click();
    void ComboBox2Change();
    void CheckBox2Click();
    void ComboBox3Change();
    void Button2Click();
    void Czytelnikw1Click();
    void Button27Click();

    // --- "Wypożyczenia" (bibl_loans.cpp) -------------------------------------------------
    void Button11Click();
    void ListBox3Click();
    void Button16Click();
    void ListBox3DblClick();
    void Button17Click();
    void Button9Click();
    void Button28Click();
    void Czytelnikwwaktualnymroku1Click();
    void Button12Click();
    void Button13Click();
    void ListBox4Click();
    void Button19Click();
    void Button20Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton5Click();
    void Button18Click();
    void Button22Click();
    void Button23Click();
    void Wypoyczoneksiki1Click();

    // --- "Zaległości" (bibl_arrears.cpp) -------------------------------------------------
    void Button26Click();
    void Button29Click();
    void WriteReminderLetters(); // bibl_reminders.cpp
    void ExportOverdueCsv(); // bibl_reminders.cpp

    // --- "Ustawienia" (bibl_settings.cpp) ------------------------------------------------
    void Button3Click();
    void Button14Click();
    void Button7Click();
    void Button8Click();
    void ListBox2Click();
    void Button15Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Button21Click();
    void Button24Click();
    void SaveLibraryAddress();

    // --- Archive (bibl_archive.cpp) ------------------------------------------------------
    void Button10Click();
    void Button25Click();

    // --- Annual statistics (bibl_statistics.cpp) -------------------------------------------
    void ShowYearStatistics();
    void SaveYearStatisticsCsv();

    // --- Archive reminder (bibl_reminder.cpp) ----------------------------------------------
    // Shows the reminder bar while archiving is due (unless the librarian closed it), hides
    // it when not; at start, when the date changes, after archiving and saving the settings.
    void CheckArchiveReminder();
    // The window's fixed size: the menu bar, the reminder bar when shown, the client area.
    void FitWindowToContents();

private:
    // --- The form's wiring (bibl_setup.cpp) ------------------------------------------------
    void SetUpForm();
    void ConnectEvents();
    void SetUpFontsAndLists();
    void SetUpStatusBar();
    void InstallEnterKeyHandler();
    void LetSaveShortcutWin();
    void SetUpArchiveReminder(); // bibl_reminder.cpp
    // The keys that move a list box's highlight choose the row as a click does, so the row
    // shown and the record the next command acts on never disagree.
    void ChooseRowsHighlightedByKeys();
    void MoveHighlightByKey(QListView& list, QEvent* keyPress);
    void Edit14KeyPress(QWidget* control);

    // --- Creation, in its steps (bibl.cpp) ------------------------------------------------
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

    // --- The one refresh after loading (bibl_refresh.cpp) ------------------------------------
    // The chosen reader and member as they stood before the data under them were loaded
    // anew or the working year changed; only a choice that still names the same record
    // is kept.
    struct ChoicesBeforeLoad {
        int32_t reader = 0;
        TReaderRecord readerRecord {};
        uint16_t year = 0;
        int32_t member = 0;
        TYearMember memberRecord {};
    };
    // What was loaded: the whole register (creation, reload, restore), or the working year
    // and the registry (year switch, "Nowy rok", carry-over).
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
    // True when nothing unsaved would be lost, or when the librarian says it may be.
    bool MayDiscardUnsavedChanges();
    // The mark up exactly while a change flag is raised.
    void ShowMarkOfFlags();

    // --- Shared routines -----------------------------------------------------------------
    void setPanel(int panel, const QString& text);
    // A short note on a success, in status panel 4 for a while: nothing to click away.
    void ShowNote(const QString& note);
    // Timer1's interval from a number of minutes; 0 or less never fires.
    void SetTimer1Interval(int32_t minutes);
    void SetTimer1Enabled(bool enabled);
    // SaveAll with its failures reported; the mark comes down only when all was written.
    bool SaveAllReporting();

    // --- Main lists (bibl_lists.cpp) -----------------------------------------------------
    void FillReaderList();
    void FillMemberList();
    void FillShowBox();
    void FillSearchFieldBox();
    QString ReaderRow(int readerNumber) const;

    // --- Tab routines ----------------------------------------------------------------------
    void ClearReaderEdits(); // bibl_reader.cpp
    // The chosen reader's record into CurrentReader and every field that shows it.
    void ShowChosenReader(); // bibl_reader.cpp
    // Any new entry or correction ended; the tab browses, the edits empty.
    void ShowReaderTabBrowsing(); // bibl_reader.cpp
    // A new entry over: CurrentReader holds the chosen reader's record again.
    void EndNewEntry(); // bibl_reader.cpp
    void ReadReaderEdits(); // bibl_reader.cpp
    QString ReaderListRow(int row) const; // bibl_reader.cpp: row `row` of ListBox1
    // A PESEL that is not 11 digits with a valid check digit, or disagrees with the date of
    // birth or the gender shown, is stored only when the librarian says so; false: back to
    // the PESEL field. bibl_peselcheck.cpp
    bool TypedPeselAccepted();
    void ShowChosenMember(); // bibl_loans.cpp
    void ListMemberLoans(bool notReturnedOnly); // bibl_loans.cpp
    void ShowTextViewer(const QString& title); // bibl_loans.cpp
    QString LoanRow(int loanNumber) const; // bibl_loans.cpp
    void SetLoanControlsReturning(bool returning); // bibl_loans.cpp
    // No loan selected; from the return state back to lending, with today's loan date.
    void ShowLendingState(); // bibl_loans.cpp
    bool ChosenMemberIsEnrolled() const; // bibl_loans.cpp
    void PickLoanSearch(uint8_t mode); // bibl_loans.cpp
    void ChooseMemberByCard(int32_t cardNumber); // bibl_loans.cpp
    // The member chosen, shown, and its loan list and controls as a new choice leaves them.
    void ChooseMember(int memberNumber); // bibl_loans.cpp
    void EndLoanSearch(); // bibl_loans.cpp
    // After a restore: the store reloaded from the working directory and the window refreshed.
    void ShowRestoredData(const QString& workingDirectory); // bibl_archive.cpp
    // The working year's file when it changed; false (reported) when it could not be written.
    bool SaveWorkingYearReporting(); // bibl_settings.cpp

    std::unique_ptr<Ui::TForm1> ui;
    Store& S;
    DesktopServices& Services;

    StoreListModel* ReaderList = nullptr; // ListBox1 over ListedReaders
    int CutReaderRows = 0; // leading rows of ListBox1 cut as a search result shows them
    StoreListModel* YearList = nullptr; // ListBox2 over Years
    StoreListModel* MemberList = nullptr; // ListBox3 over MemberOrder
    StoreListModel* LoanList = nullptr; // ListBox4 over ListedLoans
    ArchiveReminderBar* ArchiveReminder = nullptr; // above the tabs while archiving is due

    QTimer* Timer1 = nullptr; // autosave
    QTimer* Timer2 = nullptr; // clock, every 10 s
    QTimer* NoteTimer = nullptr; // brings back the notice after a note
    bool Timer1Enabled = false; // the mark: the autosave is pending
    bool Timer1Fires = true; // false while its interval is 0 or less
    QLabel* StatusPanels[PanelCount] = {};
    QSet<QObject*> EnterKeyControls; // where Enter moves on (Edit14KeyPress)
    // Each list box with its click handler, which also takes a row the keys highlight.
    QHash<QObject*, void (TForm1::*)()> RowClickHandlers;

    // CurrentReader holds a new entry being typed, not the chosen reader's record.
    bool CurrentReaderIsNewEntry = false;
    int SelectedLoan = 0; // loan number of the clicked loan row; 0 none
    QString ArchiveDialogFolder; // where OpenDialog1 opens
    QString LastArchiveFile; // OpenDialog1 keeps the last chosen file
    QString WorkingDirectory; // where the data files live
};

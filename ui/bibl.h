#pragma once

#include <QMainWindow>
#include <QSet>

#include <cstdint>
#include <memory>

class ArchiveReminderBar;
class DesktopServices;
class QLabel;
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
    void SetUpArchiveReminder(); // bibl_reminder.cpp
    void Edit14KeyPress(QWidget* control);

    // --- Creation, in its steps (bibl.cpp); the restore repeats most of them -------------
    void FillFixedBoxes(); // gender, occupation, "Pokaż" and search-field boxes
    void ResetChoices(); // no reader and no member chosen
    void EmptyLists(); // the four list boxes emptied, Button15 disabled
    void ShowSettings();
    void ShowClock();
    void FillYearList(); // ListBox2 from Years; ActiveYear and NextYear from it
    void ShowActiveYear(); // Label22
    void LoadActiveYear(); // the active year's file, then the member list
    void SetPickerDates();
    void ShowDayAndMonth(); // Label33
    void ShowCounts(); // status panels 1 to 3
    void ShowStatusPanels(); // status panels 0 to 4
    void ReportDamagedFiles(); // once after loading, then forgotten

    // --- Shared routines -----------------------------------------------------------------
    void setPanel(int panel, const QString& text);
    // Timer1's interval from a number of minutes; 0 or less never fires.
    void SetTimer1Interval(int32_t minutes);
    void SetTimer1Enabled(bool enabled);
    // SaveAll with its failures reported; the mark comes down only when all was written.
    bool SaveAllReporting();
    // After a reload: a chosen member that is no longer that member of the loaded year
    // is dropped, and the member fields and the loan list are emptied.
    void DropStaleChosenMember();
    void ClearChosenMember();

    // --- Main lists (bibl_lists.cpp) -----------------------------------------------------
    void FillReaderList();
    void FillMemberList();
    void FillShowBox();
    void FillSearchFieldBox();
    QString ReaderRow(int readerNumber) const;

    // --- Tab routines ----------------------------------------------------------------------
    void ClearReaderEdits(); // bibl_reader.cpp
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
    bool ChosenMemberIsEnrolled() const; // bibl_loans.cpp
    void PickLoanSearch(uint8_t mode); // bibl_loans.cpp
    void ChooseMemberByCard(int32_t cardNumber); // bibl_loans.cpp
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
    bool Timer1Enabled = false; // the mark: the autosave is pending
    bool Timer1Fires = true; // false while its interval is 0 or less
    QLabel* StatusPanels[PanelCount] = {};
    QSet<QObject*> EnterKeyControls; // where Enter moves on (Edit14KeyPress)

    int SelectedLoan = 0; // loan number of the clicked loan row; 0 none
    QString ArchiveDialogFolder; // where OpenDialog1 opens
    QString LastArchiveFile; // OpenDialog1 keeps the last chosen file
    QString WorkingDirectory; // where the data files live
};

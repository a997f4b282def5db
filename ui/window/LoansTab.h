#pragma once

#include "store/register/Records.h"
#include "ui/window/DeskTab.h"

#include <cstdint>
#include <memory>

class QDate;
class SharedDesk;
class StoreListModel;
struct ChoicesBeforeLoad;
enum class Loaded;

namespace Ui {
class LoansTab;
}

// The "Wypożyczenia" tab: enrolling the chosen reader into the working year and choosing
// the member the tab works on, lending and returns, and the searches and listings of the
// year. The occupation box ComboBox1 is this tab's alone: it shows the chosen member,
// whatever the reader entry does.
class LoansTab final : public DeskTab {
    Q_OBJECT
public:
    explicit LoansTab(QWidget* parent = nullptr);
    ~LoansTab() override;

    // The tab starts work with the desk it shares with the other tabs.
    void joinDesk(SharedDesk& desk);

public Q_SLOTS:
    // "Sortuj" > "Czytelników w aktualnym roku"
    void sortMembersByName();
    // "Sortuj" > "Wypożyczone książki"
    void sortLoansByDate();

private Q_SLOTS:
    // The year's members.
    void enrolChosenReader();
    void enableChoosingMember();
    void chooseSelectedMember();
    void correctChosenMember();
    void saveYearData();
    void openMemberContact();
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
    // Scanning, and the year's reader cards.
    void scanCode();
    void printYearCards();

private:
    // The controls that follow a larger window.
    void AnchorControls();
    void SetUpControls();
    // The frame's one refresh: the members, the choice and the loans as loaded, the loan
    // controls in the lending state.
    void ShowLoaded(const ChoicesBeforeLoad& before, Loaded what);
    // Another day: the loan and return dates still showing the day before follow it.
    void FollowTheDate(const QDate& previous, const QDate& today);
    void FillOccupationBox();
    // Beside the book number: the book's author and title as the catalogue has them.
    void ShowBookCaption();
    void FillMemberList();
    // The member chosen (0: none), shown, and its loan list and controls as a new choice
    // leaves them.
    void ChooseMember(int memberNumber);
    // The chosen member's row highlighted in the member list.
    void HighlightChosenMember();
    void ShowChosenMember(); // the member fields; empty with none chosen
    // No loan selected; from the return state back to lending, with today's loan date.
    void ShowLendingState();
    void ListMemberLoans(bool notReturnedOnly);
    QString LoanRow(int loanNumber) const;
    void SetLoanControlsReturning(bool returning);
    // The reader enrolled into the working year and chosen there.
    void EnrolReader(int32_t readerNumber);
    // A loan of the book to the chosen member, and a loan returned: the lists, the counts and
    // the mark follow.
    void RecordLoan(int32_t bookNumber, TDateTime loanDate);
    void RecordReturn(int32_t loanNumber, TDateTime returnDate);
    // The desk's line under the scan field, and the status bar's note.
    void SayAtDesk(const QString& said);
    // The loan search kinds as the choice byte SearchMode holds them; any other value (one
    // another use of the byte gave it) searches nothing.
    enum LoanSearchKind : uint8_t { NoSearch = 0, ByBookNumber = 1, BySurname = 2, ByCardNumber = 3 };
    void PickLoanSearch(LoanSearchKind kind);
    void ChooseMemberByCard(int32_t cardNumber);
    void EndLoanSearch();

    std::unique_ptr<Ui::LoansTab> ui;
    StoreListModel* MemberList = nullptr; // ListBox3 over MemberOrder
    StoreListModel* LoanList = nullptr; // ListBox4 over ListedLoans
    int SelectedLoan = 0; // loan number of the clicked loan row; 0 none
};

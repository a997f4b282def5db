#include "ui/window/MainWindow.h"

#include "store/ContactDetails.h"
#include "store/DateTexts.h"
#include "store/LoanTexts.h"
#include "store/PolishText.h"
#include "store/Store.h"
#include "ui/window/ContactDialog.h"
#include "ui/widgets/ControlChoices.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/widgets/FieldCapacity.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/window/StoreListModel.h"
#include "ui_MainWindow.h"

#include <algorithm>
#include <cstdint>

// The "Wypożyczenia" tab: enrolling readers into the working year and choosing the
// member the tab works on, lending and returns, and the searches and listings of the
// year.

namespace {

const QString NoMemberChosen = QStringLiteral("Nie wybrano czytelnika.");
const QString NoSuchCardNumber = QStringLiteral("  Nie ma tylu czytelników  ");

enum LoanSearch : uint8_t { NoSearch = 0, ByBookNumber = 1, BySurname = 2, ByCardNumber = 3 };

// The selected row of a single-selection list box; -1 when none is.
int SelectedRow(const QListView& list)
{
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

} // namespace

// --- What each control of the tab does ------------------------------------------------------

void MainWindow::ConnectLoansTab()
{
    ConnectControls({
        // The year's members.
        { ui->Button11, On::Click, &MainWindow::enrolChosenReader }, // "Dodaj wybranego czytelnika"
        { ui->ListBox3, On::Click, &MainWindow::enableChoosingMember },
        { ui->ListBox3, On::DoubleClick, &MainWindow::chooseSelectedMember },
        { ui->Button16, On::Click, &MainWindow::chooseSelectedMember }, // "Wybierz czytelnika"
        { ui->Button17, On::Click, &MainWindow::correctChosenMember }, // "Popraw dane czytelnika"
        { ui->Button9, On::Click, &MainWindow::saveYearData }, // "Zapisz dane z roku"
        { ui->Button28, On::Click, &MainWindow::openMemberContact }, // "Kontakt"
        // "Sortuj" > "Czytelników w aktualnym roku"
        { ui->Czytelnikwwaktualnymroku1, On::Click, &MainWindow::sortMembersByName },
        // Lending and returns.
        { ui->Button12, On::Click, &MainWindow::listAllLoansOfMember }, // "Wszystkie wypożyczone"
        { ui->Button13, On::Click, &MainWindow::listUnreturnedLoansOfMember }, // "Nie zdane"
        { ui->ListBox4, On::Click, &MainWindow::selectLoanForReturn },
        { ui->Button19, On::Click, &MainWindow::lendBook }, // "Dodaj"
        { ui->Button20, On::Click, &MainWindow::returnSelectedLoan }, // "Oddaj"
        // Searches and listings of the year.
        { ui->RadioButton1, On::Click, &MainWindow::pickBookNumberSearch }, // "Numer książki"
        { ui->RadioButton2, On::Click, &MainWindow::pickSurnameSearch }, // "Nazwisko czytelnika"
        // "Numer karty czytelnika"
        { ui->RadioButton5, On::Click, &MainWindow::pickCardNumberSearch },
        { ui->Button18, On::Click, &MainWindow::searchByPickedKind }, // "Wyszukaj"
        // "Wyświetl wszystkie książki z roku"
        { ui->Button22, On::Click, &MainWindow::listBooksLentInYear },
        // "Wszystkie nie zdane książki"
        { ui->Button23, On::Click, &MainWindow::listBooksNotReturned },
        // "Sortuj" > "Wypożyczone książki"
        { ui->Wypoyczoneksiki1, On::Click, &MainWindow::sortLoansByDate },
    });
    HoldAtMost(*ui->Edit12, decltype(TYearMember::Workplace)::Capacity);
}

// --- Year enrolment -------------------------------------------------------------------------

void MainWindow::enrolChosenReader()
{
    if (!S.hasReader(S.ChosenReader)) {
        Services.showMessage(this, NoMemberChosen);
        return;
    }
    const bool enrolled = std::any_of(S.Members.begin(), S.Members.end(),
        [this](const TYearMember& m) { return m.ReaderNumber == S.ChosenReader; });
    if (enrolled)
        return;
    if (S.reader(S.ChosenReader).Withdrawn != 0
        && !Services.askYesNo(this,
            QStringLiteral("Czytelnik %1 jest wypisany. Czy mimo to dodać go do roku %2?")
                .arg(ReaderRow(S.ChosenReader))
                .arg(S.ActiveYear)))
        return;

    // Occupation and workplace carry over from the member chosen, found or enrolled last.
    // With none, the occupation is "none given" until the librarian picks one: the first
    // code would count every reader as studying in the yearly return.
    TYearMember& member = S.ChosenMember;
    if (S.ChosenMemberNumber == 0)
        member.Occupation = NoChoice;
    member.ReaderNumber = S.ChosenReader;
    // After a carry-over cards are the members' places in the year before, not 1..n: the
    // new card follows every card held (the same as the count + 1 while cards are 1..n).
    int64_t highestCard = S.MemberCount();
    for (const TYearMember& m : S.Members)
        highestCard = std::max<int64_t>(highestCard, m.CardNumber);
    member.CardNumber = static_cast<int32_t>(std::min<int64_t>(highestCard + 1, INT32_MAX));
    const int birthYear = DatePart(S.reader(S.ChosenReader).BirthDate).year();
    member.Age = static_cast<uint8_t>(S.ActiveYear - birthYear);

    S.Members.push_back(member);
    // The new member stays last until the members are sorted again.
    MemberList->appendRow([this] { S.MemberOrder.push_back(S.MemberCount()); });
    ChooseMember(S.MemberCount());

    setPanel(2, QString::number(S.MemberCount()));
    S.YearDataDirty = true;
    MarkUnsaved();
    // The occupation is picked next, then stored with "Popraw dane czytelnika".
    ui->ComboBox1->setFocus();
}

void MainWindow::enableChoosingMember()
{
    ui->Button16->setEnabled(true);
}

void MainWindow::chooseSelectedMember()
{
    const int row = SelectedRow(*ui->ListBox3);
    const int m = row < 0 ? 0 : S.MemberOrder[static_cast<size_t>(row)];
    if (m < 1 || m > S.MemberCount())
        return;
    ChooseMember(m);
}

void MainWindow::ChooseMember(int memberNumber)
{
    const bool anotherMember = memberNumber != S.ChosenMemberNumber;
    S.ChosenMember = S.member(memberNumber);
    S.ChosenMemberNumber = memberNumber;
    ShowChosenMember();
    HighlightChosenMember();
    // The member's books still out, at once: no loan of the member chosen before stays
    // listed or selected.
    ListMemberLoans(true);
    ShowLendingState();
    // A loan date picked for one member's loans would back-date the next member's.
    if (anotherMember)
        ui->DateTimePicker4->setDate(S.clock().now().date());
}

void MainWindow::HighlightChosenMember()
{
    const auto row = std::find(S.MemberOrder.begin(), S.MemberOrder.end(), S.ChosenMemberNumber);
    HighlightRow(*ui->ListBox3,
        S.ChosenMemberNumber == 0 ? -1 : static_cast<int>(row - S.MemberOrder.begin()));
}

void MainWindow::ShowLendingState()
{
    if (!ui->Edit14->isEnabled()) {
        ui->Edit14->clear();
        ui->DateTimePicker4->setDate(S.clock().now().date());
        SetLoanControlsReturning(false);
    }
    SelectedLoan = 0;
    HighlightRow(*ui->ListBox4, -1);
}

void MainWindow::correctChosenMember()
{
    // Said as its neighbours say it, rather than as a conversion error on the empty Edit11.
    if (S.ChosenMemberNumber < 1 || S.ChosenMemberNumber > S.MemberCount()) {
        Services.showMessage(this, NoMemberChosen);
        return;
    }
    const std::optional<int32_t> cardNumber = ReadInteger(*ui->Edit11, Services, this);
    if (!cardNumber)
        return;

    TYearMember& member = S.ChosenMember;
    member.CardNumber = *cardNumber;
    member.Occupation = StoredChoice(*ui->ComboBox1);
    member.Workplace.fill(' ', decltype(member.Workplace)::Capacity);
    member.Workplace.assign(UpperCp1250(ToCp1250(ui->Edit12->text())));
    S.member(S.ChosenMemberNumber) = member;

    S.YearDataDirty = true;
    MarkUnsaved();
}

void MainWindow::saveYearData()
{
    // With nothing else left to write, memory and files agree again.
    if (WriteWorkingYearReporting())
        ShowMarkOfFlags();
}

void MainWindow::openMemberContact()
{
    if (S.ChosenMemberNumber == 0 || !S.hasReader(S.ChosenMember.ReaderNumber)) {
        Services.showMessage(this, NoMemberChosen);
        return;
    }
    // The dialog offers "Zapisz": what it stores goes into the member's reader record. When
    // that reader is the one chosen on "Czytelnik", the dialog shows and stores the contact
    // details that tab holds for it, so that a correction there keeps them.
    const int32_t readerNumber = S.ChosenMember.ReaderNumber;
    const bool chosenOnReaderTab = !CurrentReaderIsNewEntry && S.ChosenReader == readerNumber;
    const TReaderRecord opened = chosenOnReaderTab ? S.CurrentReader : S.reader(readerNumber);
    TReaderRecord typed = opened;
    bool stored = false;
    ContactDialog contact(typed, Services, this);
    connect(&contact, &ContactDialog::stored, this, [&stored] { stored = true; });
    Services.runModal(contact);
    // A "Zapisz" stopped by a GG number that is no number has stored the telephone already.
    if (!stored && SameContactDetails(typed, opened))
        return;
    CopyContactDetails(S.reader(readerNumber), typed);
    if (chosenOnReaderTab)
        CopyContactDetails(S.CurrentReader, typed);
    S.ReadersDirty = true;
    MarkUnsaved();
    if (stored)
        ShowNote(QStringLiteral("Zapamiętano dane kontaktowe czytelnika."));
}

void MainWindow::sortMembersByName()
{
    S.SortMembers();
    FillMemberList();
}

void MainWindow::FillMemberList()
{
    // MemberOrder has been rebuilt by the caller; the rows follow it.
    MemberList->reset();
}

void MainWindow::ShowChosenMember()
{
    if (S.ChosenMemberNumber == 0) {
        for (QLabel* name : { ui->Label35, ui->Label36 })
            name->clear();
        for (QLineEdit* field : { ui->Edit11, ui->Edit12, ui->Edit17 })
            field->clear();
        ShowChoice(*ui->ComboBox1, -1);
        return;
    }
    const TYearMember& member = S.ChosenMember;
    if (S.hasReader(member.ReaderNumber)) {
        const TReaderRecord& reader = S.reader(member.ReaderNumber);
        ui->Label35->setText(FromCp1250(reader.Surname.bytes()));
        ui->Label36->setText(FromCp1250(reader.FirstName.bytes()));
    } else {
        ui->Label35->setText(FromCp1250(S.ReaderName(member.ReaderNumber)));
        ui->Label36->clear();
    }
    ui->Edit11->setText(QString::number(member.CardNumber));
    ui->Edit12->setText(FromCp1250(member.Workplace.bytes()));
    ShowChoice(*ui->ComboBox1, member.Occupation);
    ui->Edit17->setText(QString::number(member.Age));
}

// --- Lending and returns --------------------------------------------------------------------

void MainWindow::listAllLoansOfMember()
{
    ListMemberLoans(false);
}

void MainWindow::listUnreturnedLoansOfMember()
{
    ListMemberLoans(true);
}

void MainWindow::ListMemberLoans(bool notReturnedOnly)
{
    LoanList->reset([this, notReturnedOnly] {
        S.ListedLoans = S.ChosenMemberNumber == 0
            ? std::vector<int32_t>()
            : ReaderLoanNumbers(S, S.ChosenMember.ReaderNumber, notReturnedOnly);
    });
}

QString MainWindow::LoanRow(int loanNumber) const
{
    return loanNumber >= 1 && loanNumber <= S.LoanCount() ? FormatLoanRow(S.loan(loanNumber))
                                                          : QStringLiteral("?");
}

void MainWindow::selectLoanForReturn()
{
    const int row = SelectedRow(*ui->ListBox4);
    const int l = row < 0 ? 0 : S.ListedLoans[static_cast<size_t>(row)];
    if (l < 1 || l > S.LoanCount())
        return;
    SelectedLoan = l;
    const TLoanRecord& loan = S.loan(l);
    ui->Edit14->setText(QString::number(loan.BookNumber));
    ui->DateTimePicker4->setDate(DatePart(loan.LoanDate));
    ui->DateTimePicker5->setDate(S.clock().now().date());
    SetLoanControlsReturning(true);
}

void MainWindow::SetLoanControlsReturning(bool returning)
{
    ui->Edit14->setEnabled(!returning);
    ui->DateTimePicker4->setEnabled(!returning);
    ui->Button19->setEnabled(!returning);
    ui->DateTimePicker5->setEnabled(returning);
    ui->Button20->setEnabled(returning);
}

bool MainWindow::ChosenMemberIsEnrolled() const
{
    // A loan is recorded only for a reader enrolled in the loaded year.
    return S.ChosenMemberNumber != 0
        && std::any_of(S.Members.begin(), S.Members.end(),
            [this](const TYearMember& m) { return m.ReaderNumber == S.ChosenMember.ReaderNumber; });
}

void MainWindow::lendBook()
{
    if (!ChosenMemberIsEnrolled()) {
        Services.showMessage(this, NoMemberChosen);
        return;
    }
    const std::optional<int32_t> bookNumber = ReadBookNumber(*ui->Edit14, Services, this);
    if (!bookNumber)
        return;

    S.CurrentLoan.ReaderNumber = S.ChosenMember.ReaderNumber;
    S.CurrentLoan.LoanDate = ToDateTime(ui->DateTimePicker4->date());
    S.CurrentLoan.ReturnDate = 0.0;
    S.CurrentLoan.BookNumber = *bookNumber;
    S.AppendLoan();
    // Whatever the list showed, the new loan's row goes at its end.
    LoanList->appendRow([this] { S.ListedLoans.push_back(S.LoanCount()); });
    ui->Edit14->clear();
    S.ClearCurrentLoan();

    setPanel(3, QString::number(S.LoanCount()));
    S.YearDataDirty = true;
    MarkUnsaved();
    // The next book of the same reader is typed at once.
    ui->Edit14->setFocus();
}

void MainWindow::returnSelectedLoan()
{
    ui->Edit14->clear();
    SetLoanControlsReturning(false);
    // Returned, the loan is no longer chosen: its row is no longer highlighted.
    HighlightRow(*ui->ListBox4, -1);
    if (SelectedLoan < 1 || SelectedLoan > S.LoanCount()) {
        SelectedLoan = 0;
        return;
    }

    // The loan keeps its own loan date: the disabled picker shows only its date part.
    S.loan(SelectedLoan).ReturnDate = ToDateTime(ui->DateTimePicker5->date());
    // The row stays where it is, in whichever list shows it, until the next refill.
    const auto shown = std::find(S.ListedLoans.begin(), S.ListedLoans.end(), SelectedLoan);
    if (shown != S.ListedLoans.end())
        LoanList->refreshRow(static_cast<int>(shown - S.ListedLoans.begin()));

    SelectedLoan = 0;
    S.YearDataDirty = true;
    MarkUnsaved();
}

// --- Searches and listings ------------------------------------------------------------------

void MainWindow::PickLoanSearch(uint8_t mode)
{
    S.SearchMode = mode;
    ui->Edit13->setEnabled(true);
}

void MainWindow::pickBookNumberSearch()
{
    PickLoanSearch(ByBookNumber);
}

void MainWindow::pickSurnameSearch()
{
    PickLoanSearch(BySurname);
}

void MainWindow::pickCardNumberSearch()
{
    PickLoanSearch(ByCardNumber);
}

void MainWindow::searchByPickedKind()
{
    // The kind is whatever the shared choice byte holds now; the other tabs set it too.
    // A text that is no number stops the search with its kind and text kept for a retry.
    switch (S.SearchMode) {
    case ByBookNumber: {
        UncheckRadio(*ui->RadioButton1);
        const std::optional<int32_t> bookNumber = ReadBookNumber(*ui->Edit13, Services, this);
        if (!bookNumber)
            return;
        S.ViewerLines = BookSearchLines(S, *bookNumber);
        ShowTextViewer(QStringLiteral("Książka Nr. : ") + QString::number(*bookNumber));
        break;
    }
    case BySurname: {
        UncheckRadio(*ui->RadioButton2);
        const QString text = ui->Edit13->text();
        S.ViewerLines = SurnameSearchLines(S, text);
        ShowTextViewer(QStringLiteral("Czytelnik: ") + text);
        break;
    }
    case ByCardNumber: {
        UncheckRadio(*ui->RadioButton5);
        const std::optional<int32_t> cardNumber = ReadInteger(*ui->Edit13, Services, this);
        if (!cardNumber)
            return;
        ChooseMemberByCard(*cardNumber);
        break;
    }
    default:
        break;
    }
    EndLoanSearch();
}

void MainWindow::ChooseMemberByCard(int32_t cardNumber)
{
    // The last member with that card number wins, chosen as "Wybierz czytelnika" chooses.
    // A card above the member count is found too: after a carry-over cards are the members'
    // places in the year before.
    int found = 0;
    for (int m = 1; m <= S.MemberCount(); ++m) {
        if (S.member(m).CardNumber == cardNumber)
            found = m;
    }
    if (found != 0) {
        ChooseMember(found);
        return;
    }
    // With none the choice stays, shown anew.
    if (cardNumber > S.MemberCount())
        Services.showMessage(this, NoSuchCardNumber);
    else
        ShowChosenMember();
}

void MainWindow::EndLoanSearch()
{
    // Each search needs its kind picked again.
    for (QRadioButton* kind : { ui->RadioButton1, ui->RadioButton2, ui->RadioButton5 })
        UncheckRadio(*kind);
    S.SearchMode = NoSearch;
    ui->Edit13->clear();
    ui->Edit13->setEnabled(false);
}

void MainWindow::listBooksLentInYear()
{
    S.ViewerLines = YearListingLines(S);
    ShowTextViewer(QStringLiteral("Wypożyczone książki w roku ") + QString::number(S.ActiveYear));
}

void MainWindow::listBooksNotReturned()
{
    S.ViewerLines = NotReturnedLines(S);
    ShowTextViewer(QStringLiteral("Nie zadnej książki w roku ") + QString::number(S.ActiveYear));
}

void MainWindow::sortLoansByDate()
{
    SelectedLoan = S.OrderLoansByDate(SelectedLoan);
    // The new order is a change like any other: the autosave and the exit write it.
    S.YearDataDirty = true;
    MarkUnsaved();
    ListMemberLoans(false);
}


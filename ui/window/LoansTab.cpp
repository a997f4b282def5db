#include "ui/window/LoansTab.h"

#include "store/catalogue/Catalogue.h"
#include "store/circulation/Lending.h"
#include "store/circulation/LoanTexts.h"
#include "store/circulation/ScanDesk.h"
#include "store/register/ContactDetails.h"
#include "store/register/Store.h"
#include "store/reports/ReaderCards.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/paper/PaperOutput.h"
#include "ui/paper/ReaderCardPages.h"
#include "ui/widgets/AnchoredControls.h"
#include "ui/widgets/ControlChoices.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/FieldCapacity.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/widgets/TextBeginnings.h"
#include "ui/widgets/TypedDates.h"
#include "ui/window/ContactDialog.h"
#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"
#include "ui/window/StoreListModel.h"
#include "ui_LoansTab.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

using On = ControlTable::On;

const QString NoSuchCardNumber = QStringLiteral("  Nie ma tylu czytelników  ");

// The selected row of a single-selection list box; -1 when none is.
int SelectedRow(const QListView& list)
{
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

} // namespace

// --- What each control of the tab does ------------------------------------------------------

LoansTab::LoansTab(QWidget* parent)
    : DeskTab(parent)
    , ui(std::make_unique<Ui::LoansTab>())
{
    ui->setupUi(this);
}

LoansTab::~LoansTab() = default;

void LoansTab::AnchorControls()
{
    // A larger window gives the lists and the desk's line the room: the member list grows
    // wider, the loan list wider and taller, and the line under it wider and, by a quarter
    // of the extra height, tall enough for a second line.
    AnchoredControls* anchors = &GrowWithTheTabs();
    anchors->anchor(*ui->ListBox3, { .growX = 1 });
    for (QWidget* onTheRight : { static_cast<QWidget*>(ui->ScanLabel), static_cast<QWidget*>(ui->ScanEdit),
             static_cast<QWidget*>(ui->Button13) })
        anchors->anchor(*onTheRight, { .moveX = 1 });
    anchors->anchor(*ui->ListBox4, { .growX = 1, .growY = 0.75 });
    anchors->anchor(*ui->GroupBox1, { .moveY = 0.75 });
    for (QWidget* below : { ui->Button22, ui->Button23 })
        anchors->anchor(*below, { .moveY = 0.75, .growX = 1 });
    anchors->anchor(*ui->ScanFeedbackLabel, { .moveY = 0.75, .growX = 1, .growY = 0.25 });
    ui->ScanFeedbackLabel->setWordWrap(true);
}

void LoansTab::joinDesk(SharedDesk& desk)
{
    TakeDesk(desk);
    AnchorControls();
    SetUpControls();
    connect(Desk, &SharedDesk::dataLoaded, this, &LoansTab::ShowLoaded);
    connect(Desk, &SharedDesk::dayChanged, this, &LoansTab::FollowTheDate);
}

void LoansTab::SetUpControls()
{
    using namespace DeskLook;
    // The list models first: a row choice connects to its view's selection.
    MemberList = new StoreListModel([this] { return S->MemberOrderCount(); },
        [this](int row) {
            const int m = S->MemberOrder[static_cast<size_t>(row)];
            return m >= 1 && m <= S->MemberCount() ? Desk->readerRow(S->member(m).ReaderNumber)
                                                   : QStringLiteral("?");
        },
        this);
    LoanList = new StoreListModel([this] { return S->ListedLoanCount(); },
        [this](int row) { return LoanRow(S->ListedLoans[static_cast<size_t>(row)]); }, this);
    MemberList->showIn(*ui->ListBox3, ProportionalFont(ListPixels));
    // Loan rows are columns that line up: a fixed pitch.
    LoanList->showIn(*ui->ListBox4, FixedPitchFont(ListPixels));
    for (StoreListModel* list : { MemberList, LoanList })
        Desk->listOverLoadedData(*list, Loaded::WorkingYear);
    Controls->connect(*this, {
        // The year's members.
        { ui->Button11, On::Click, &LoansTab::enrolChosenReader }, // "Dodaj wybranego czytelnika"
        { ui->ListBox3, On::Click, &LoansTab::enableChoosingMember },
        { ui->ListBox3, On::DoubleClick, &LoansTab::chooseSelectedMember },
        { ui->Button16, On::Click, &LoansTab::chooseSelectedMember }, // "Wybierz czytelnika"
        { ui->Button17, On::Click, &LoansTab::correctChosenMember }, // "Popraw dane czytelnika"
        { ui->Button9, On::Click, &LoansTab::saveYearData }, // "Zapisz dane z roku"
        { ui->Button28, On::Click, &LoansTab::openMemberContact }, // "Kontakt"
        // Lending and returns.
        { ui->Button12, On::Click, &LoansTab::listAllLoansOfMember }, // "Wszystkie wypożyczone"
        { ui->Button13, On::Click, &LoansTab::listUnreturnedLoansOfMember }, // "Nie zdane"
        { ui->ListBox4, On::Click, &LoansTab::selectLoanForReturn },
        { ui->Button19, On::Click, &LoansTab::lendBook }, // "Dodaj"
        { ui->Button20, On::Click, &LoansTab::returnSelectedLoan }, // "Oddaj"
        // Searches and listings of the year.
        { ui->RadioButton1, On::Click, &LoansTab::pickBookNumberSearch }, // "Numer książki"
        { ui->RadioButton2, On::Click, &LoansTab::pickSurnameSearch }, // "Nazwisko czytelnika"
        // "Numer karty czytelnika"
        { ui->RadioButton5, On::Click, &LoansTab::pickCardNumberSearch },
        { ui->Button18, On::Click, &LoansTab::searchByPickedKind }, // "Wyszukaj"
        // "Wyświetl wszystkie książki z roku"
        { ui->Button22, On::Click, &LoansTab::listBooksLentInYear },
        // "Wszystkie nie zdane książki"
        { ui->Button23, On::Click, &LoansTab::listBooksNotReturned },
        { ui->YearCardsButton, On::Click, &LoansTab::printYearCards }, // "Karty czytelników roku…"
    });
    // Alt+N reaches the field from the keyboard; a scanner ends each code with an Enter.
    ui->ScanLabel->setBuddy(ui->ScanEdit);
    // A scanner ends each code with an Enter.
    connect(ui->ScanEdit, &QLineEdit::returnPressed, this, &LoansTab::scanCode);
    ShowBeginnings(*ui->ScanFeedbackLabel);
    Controls->enterMovesOn({ ui->Edit11, ui->ComboBox1, ui->Edit12, ui->Edit13, ui->Edit14,
        ui->DateTimePicker4, ui->DateTimePicker5, ui->Button19, ui->Button20, ui->Edit17 });
    HoldAtMost(*ui->Edit12, decltype(TYearMember::Workplace)::Capacity);
    for (QDateEdit* picker : { ui->DateTimePicker4, ui->DateTimePicker5 })
        KeepTypedDatesWhole(*picker);
    for (QLabel* name : { ui->Label35, ui->Label36 }) {
        name->setFont(ProportionalFont(ListPixels, true));
        // Names too long for their place show their beginning, the whole in a tooltip.
        ShowBeginnings(*name);
    }
    ShowBeginnings(*ui->Edit12);
    ShowBeginnings(*ui->BookCaptionLabel);
    // The book typed or selected, named by the catalogue.
    connect(ui->Edit14, &QLineEdit::textChanged, this, &LoansTab::ShowBookCaption);
    connect(Desk, &SharedDesk::catalogueChanged, this, &LoansTab::ShowBookCaption);
    // Typed text is no choice; nothing typed is completed or added to the entries.
    ui->ComboBox1->setCompleter(nullptr);
}

// --- The one refresh after loading, and the date ---------------------------------------------

namespace {

// A member is the same while the same year holds it at the same place with the same reader
// and card; its occupation and workplace are shown as loaded.
bool SameMember(const TYearMember& a, const TYearMember& b)
{
    return a.ReaderNumber == b.ReaderNumber && a.CardNumber == b.CardNumber;
}

} // namespace

void LoansTab::ShowLoaded(const ChoicesBeforeLoad& before, Loaded what)
{
    // The last scan's line spoke of data no longer shown.
    ui->ScanFeedbackLabel->clear();
    if (what == Loaded::Everything) {
        // The box as at creation, with nothing chosen until a member is shown in it.
        FillOccupationBox();
        const QDate today = S->clock().now().date();
        for (QDateEdit* picker : { ui->DateTimePicker4, ui->DateTimePicker5 })
            picker->setDate(today);
    }
    FillMemberList();
    const int m = before.member;
    const bool sameMember = m >= 1 && m <= S->MemberCount() && before.year == S->ActiveYear
        && SameMember(S->member(m), before.memberRecord);
    S->ChosenMember = sameMember ? S->member(m) : TYearMember {};
    S->ChosenMemberNumber = sameMember ? m : 0;
    ShowChosenMember();
    HighlightChosenMember();

    LoanList->reset([this] { S->ListedLoans.clear(); });
    ShowLendingState();
    // The catalogue may have been loaded anew too.
    ShowBookCaption();
}

void LoansTab::ShowBookCaption()
{
    // The catalogue only names the book: a number it lacks is lent as before.
    const std::optional<int32_t> number = StrToInt(ui->Edit14->text());
    QString caption;
    if (number && !S->Books.isEmpty()) {
        caption = S->Books.find(*number) ? BookCaption(S->Books, *number)
                                         : QStringLiteral("Tej książki nie ma w katalogu.");
    }
    ui->BookCaptionLabel->setText(caption);
}

void LoansTab::FollowTheDate(const QDate& previous, const QDate& today)
{
    // A date the librarian picked, or a lent loan's own date in the return state, stays.
    if (ui->Edit14->isEnabled() && ui->DateTimePicker4->date() == previous)
        ui->DateTimePicker4->setDate(today);
    if (ui->DateTimePicker5->date() == previous)
        ui->DateTimePicker5->setDate(today);
}

void LoansTab::FillOccupationBox()
{
    ui->ComboBox1->clear();
    // The entries are the bare codes (typed text is matched against them); each tells
    // its meaning in a tooltip, and the box tells all nine.
    QStringList meanings;
    for (size_t code = 0; code < OccupationCodes.size(); ++code) {
        const QString meaning = OccupationCodes[code] + QStringLiteral(" – ") + OccupationMeanings[code];
        ui->ComboBox1->addItem(OccupationCodes[code]);
        ui->ComboBox1->setItemData(static_cast<int>(code), meaning, Qt::ToolTipRole);
        meanings << meaning;
    }
    ui->ComboBox1->setToolTip(meanings.join(QLatin1Char('\n')));
    ShowChoice(*ui->ComboBox1, -1);
}

// --- Year enrolment -------------------------------------------------------------------------

void LoansTab::enrolChosenReader()
{
    if (!S->hasReader(S->ChosenReader)) {
        Desk->Services.showMessage(&Desk->Window, NoReaderChosen);
        return;
    }
    if (MemberOfReader(*S, S->ChosenReader) != 0)
        return;
    if (const QString refusal = LendingRefusal(*S, S->ChosenReader); !refusal.isEmpty()) {
        Desk->Services.showMessage(&Desk->Window, refusal);
        return;
    }
    if (S->reader(S->ChosenReader).Withdrawn != 0
        && !Desk->Services.askYesNo(&Desk->Window,
            QStringLiteral("Czytelnik %1 jest wypisany. Czy mimo to dodać go do roku %2?")
                .arg(Desk->readerRow(S->ChosenReader))
                .arg(S->ActiveYear)))
        return;

    EnrolReader(S->ChosenReader);
    // The occupation is picked next, then stored with "Popraw dane czytelnika".
    ui->ComboBox1->setFocus();
}

void LoansTab::EnrolReader(int32_t readerNumber)
{
    // Occupation and workplace carry over from the member chosen; the new member stays last
    // until the members are sorted again.
    int32_t enrolled = 0;
    MemberList->appendRow([&] { enrolled = EnrolIntoWorkingYear(*S, readerNumber); });
    ChooseMember(enrolled);
    Q_EMIT Desk->countsChanged();
    Q_EMIT Desk->changeMade();
}

void LoansTab::enableChoosingMember()
{
    ui->Button16->setEnabled(true);
}

void LoansTab::chooseSelectedMember()
{
    const int row = SelectedRow(*ui->ListBox3);
    const int m = row < 0 ? 0 : S->MemberOrder[static_cast<size_t>(row)];
    if (m < 1 || m > S->MemberCount())
        return;
    ChooseMember(m);
}

void LoansTab::ChooseMember(int memberNumber)
{
    const bool anotherMember = memberNumber != S->ChosenMemberNumber;
    S->ChosenMember = memberNumber == 0 ? TYearMember {} : S->member(memberNumber);
    S->ChosenMemberNumber = memberNumber;
    ShowChosenMember();
    HighlightChosenMember();
    // The member's books still out, at once: no loan of the member chosen before stays
    // listed or selected.
    ListMemberLoans(true);
    ShowLendingState();
    // A loan date picked for one member's loans would back-date the next member's.
    if (anotherMember)
        ui->DateTimePicker4->setDate(S->clock().now().date());
}

void LoansTab::HighlightChosenMember()
{
    const auto row = std::find(S->MemberOrder.begin(), S->MemberOrder.end(), S->ChosenMemberNumber);
    Controls->highlightRow(*ui->ListBox3,
        S->ChosenMemberNumber == 0 ? -1 : static_cast<int>(row - S->MemberOrder.begin()));
}

void LoansTab::ShowLendingState()
{
    if (!ui->Edit14->isEnabled()) {
        ui->Edit14->clear();
        ui->DateTimePicker4->setDate(S->clock().now().date());
        SetLoanControlsReturning(false);
    }
    SelectedLoan = 0;
    Controls->highlightRow(*ui->ListBox4, -1);
}

void LoansTab::correctChosenMember()
{
    // Said as its neighbours say it, rather than as a conversion error on the empty Edit11.
    if (S->ChosenMemberNumber < 1 || S->ChosenMemberNumber > S->MemberCount()) {
        Desk->Services.showMessage(&Desk->Window, NoReaderChosen);
        return;
    }
    const std::optional<int32_t> cardNumber = ReadInteger(*ui->Edit11, Desk->Services, &Desk->Window);
    if (!cardNumber)
        return;

    TYearMember& member = S->ChosenMember;
    member.CardNumber = *cardNumber;
    member.Occupation = StoredChoice(*ui->ComboBox1);
    member.Workplace.fill(' ', decltype(member.Workplace)::Capacity);
    member.Workplace.assign(UpperCp1250(ToCp1250(ui->Edit12->text())));
    S->member(S->ChosenMemberNumber) = member;

    S->YearDataDirty = true;
    Q_EMIT Desk->changeMade();
}

void LoansTab::saveYearData()
{
    // With nothing else left to write, memory and files agree again.
    if (Desk->writtenOrReported(S->SaveWorkingYear()))
        Q_EMIT Desk->changesWritten();
}

void LoansTab::openMemberContact()
{
    if (S->ChosenMemberNumber == 0 || !S->hasReader(S->ChosenMember.ReaderNumber)) {
        Desk->Services.showMessage(&Desk->Window, NoReaderChosen);
        return;
    }
    // The dialog offers "Zapisz": what it stores goes into the member's reader record. When
    // that reader is the one chosen on "Czytelnik", the dialog shows and stores the contact
    // details that tab holds for it, so that a correction there keeps them.
    const int32_t readerNumber = S->ChosenMember.ReaderNumber;
    const bool chosenOnReaderTab
        = Desk->readerEntry() != ReaderEntry::NewReader && S->ChosenReader == readerNumber;
    const TReaderRecord opened = chosenOnReaderTab ? S->CurrentReader : S->reader(readerNumber);
    TReaderRecord typed = opened;
    bool stored = false;
    ContactDialog contact(typed, Desk->Services, &Desk->Window);
    connect(&contact, &ContactDialog::stored, this, [&stored] { stored = true; });
    Desk->Services.runModal(contact);
    // A "Zapisz" stopped by a GG number that is no number has stored the telephone already.
    if (!stored && SameContactDetails(typed, opened))
        return;
    CopyContactDetails(S->reader(readerNumber), typed);
    if (chosenOnReaderTab)
        CopyContactDetails(S->CurrentReader, typed);
    S->ReadersDirty = true;
    Q_EMIT Desk->changeMade();
    if (stored)
        Q_EMIT Desk->noteToShow(QStringLiteral("Zapamiętano dane kontaktowe czytelnika."));
}

void LoansTab::sortMembersByName()
{
    S->SortMembers();
    FillMemberList();
}

void LoansTab::FillMemberList()
{
    // MemberOrder has been rebuilt by the caller; the rows follow it.
    MemberList->reset();
}

void LoansTab::ShowChosenMember()
{
    if (S->ChosenMemberNumber == 0) {
        for (QLabel* name : { ui->Label35, ui->Label36 })
            name->clear();
        for (QLineEdit* field : { ui->Edit11, ui->Edit12, ui->Edit17 })
            field->clear();
        ShowChoice(*ui->ComboBox1, -1);
        return;
    }
    const TYearMember& member = S->ChosenMember;
    if (S->hasReader(member.ReaderNumber)) {
        const TReaderRecord& reader = S->reader(member.ReaderNumber);
        ui->Label35->setText(FromCp1250(reader.Surname.bytes()));
        ui->Label36->setText(FromCp1250(reader.FirstName.bytes()));
    } else {
        ui->Label35->setText(FromCp1250(S->ReaderName(member.ReaderNumber)));
        ui->Label36->clear();
    }
    ui->Edit11->setText(QString::number(member.CardNumber));
    ui->Edit12->setText(FromCp1250(member.Workplace.bytes()));
    ShowChoice(*ui->ComboBox1, member.Occupation);
    ui->Edit17->setText(QString::number(member.Age));
}

// --- Lending and returns --------------------------------------------------------------------

void LoansTab::listAllLoansOfMember()
{
    ListMemberLoans(false);
}

void LoansTab::listUnreturnedLoansOfMember()
{
    ListMemberLoans(true);
}

void LoansTab::ListMemberLoans(bool notReturnedOnly)
{
    LoanList->reset([this, notReturnedOnly] {
        S->ListedLoans = S->ChosenMemberNumber == 0
            ? std::vector<int32_t>()
            : ReaderLoanNumbers(*S, S->ChosenMember.ReaderNumber, notReturnedOnly);
    });
}

QString LoansTab::LoanRow(int loanNumber) const
{
    return loanNumber >= 1 && loanNumber <= S->LoanCount() ? FormatLoanRow(S->loan(loanNumber))
                                                          : QStringLiteral("?");
}

void LoansTab::selectLoanForReturn()
{
    const int row = SelectedRow(*ui->ListBox4);
    const int l = row < 0 ? 0 : S->ListedLoans[static_cast<size_t>(row)];
    if (l < 1 || l > S->LoanCount())
        return;
    SelectedLoan = l;
    const TLoanRecord& loan = S->loan(l);
    ui->Edit14->setText(QString::number(loan.BookNumber));
    ui->DateTimePicker4->setDate(DatePart(loan.LoanDate));
    ui->DateTimePicker5->setDate(S->clock().now().date());
    SetLoanControlsReturning(true);
}

void LoansTab::SetLoanControlsReturning(bool returning)
{
    ui->Edit14->setEnabled(!returning);
    ui->DateTimePicker4->setEnabled(!returning);
    ui->Button19->setEnabled(!returning);
    ui->DateTimePicker5->setEnabled(returning);
    ui->Button20->setEnabled(returning);
}

void LoansTab::lendBook()
{
    if (!ChosenMemberIsEnrolled(*S)) {
        Desk->Services.showMessage(&Desk->Window, NoReaderChosen);
        return;
    }
    const std::optional<int32_t> bookNumber = ReadBookNumber(*ui->Edit14, Desk->Services, &Desk->Window);
    if (!bookNumber)
        return;

    const int32_t reader = S->ChosenMember.ReaderNumber;
    if (const QString refusal = LendingRefusal(*S, reader); !refusal.isEmpty()) {
        Desk->Services.showMessage(&Desk->Window, refusal);
        return;
    }
    // A book is never out twice: one still out is lent again only when found on the shelf,
    // its open loan returned today first.
    const OpenLoansOfBook open = FindOpenLoans(*S, *bookNumber, reader);
    const int32_t stillOut = open.ofReader != 0 ? open.ofReader : open.ofAnother;
    if (stillOut != 0 && !Desk->Services.askYesNo(&Desk->Window, BookStillOutQuestion(*S, stillOut)))
        return;
    const QString beforeLending = LendingQuestion(*S, reader, S->LoanLimit);
    if (!beforeLending.isEmpty() && !Desk->Services.askYesNo(&Desk->Window, beforeLending))
        return;
    QString said;
    if (stillOut != 0) {
        const int32_t formerReader = S->loan(stillOut).ReaderNumber;
        RecordReturn(stillOut, ToDateTime(S->clock().now().date()));
        said = QStringLiteral("Zwrócono książkę %1 (%2) i wypożyczono ją: %3.")
                   .arg(*bookNumber)
                   .arg(ReaderAtDesk(*S, formerReader), ReaderAtDesk(*S, reader));
    } else {
        said = QStringLiteral("Wypożyczono książkę %1: %2.").arg(*bookNumber).arg(ReaderAtDesk(*S, reader));
    }
    RecordLoan(*bookNumber, ToDateTime(ui->DateTimePicker4->date()));
    SayAtDesk(said);
    ui->Edit14->clear();
    // The next book of the same reader is typed at once.
    ui->Edit14->setFocus();
}

void LoansTab::RecordLoan(int32_t bookNumber, TDateTime loanDate)
{
    LendToChosenMember(*S, bookNumber, loanDate);
    // Whatever the list showed, the new loan's row goes at its end.
    LoanList->appendRow([this] { S->ListedLoans.push_back(S->LoanCount()); });
    Q_EMIT Desk->countsChanged();
    Q_EMIT Desk->changeMade();
}

void LoansTab::RecordReturn(int32_t loanNumber, TDateTime returnDate)
{
    ReturnLoan(*S, loanNumber, returnDate);
    // The row stays where it is, in whichever list shows it, until the next refill.
    const auto shown = std::find(S->ListedLoans.begin(), S->ListedLoans.end(), loanNumber);
    if (shown != S->ListedLoans.end())
        LoanList->refreshRow(static_cast<int>(shown - S->ListedLoans.begin()));
    Q_EMIT Desk->changeMade();
}

void LoansTab::returnSelectedLoan()
{
    ui->Edit14->clear();
    SetLoanControlsReturning(false);
    // Returned, the loan is no longer chosen: its row is no longer highlighted.
    Controls->highlightRow(*ui->ListBox4, -1);
    if (SelectedLoan < 1 || SelectedLoan > S->LoanCount()) {
        SelectedLoan = 0;
        return;
    }

    // The loan keeps its own loan date: the disabled picker shows only its date part.
    const int32_t returned = std::exchange(SelectedLoan, 0);
    RecordReturn(returned, ToDateTime(ui->DateTimePicker5->date()));
    const TLoanRecord& loan = S->loan(returned);
    SayAtDesk(QStringLiteral("Zwrócono książkę %1: %2.")
                  .arg(loan.BookNumber)
                  .arg(ReaderAtDesk(*S, loan.ReaderNumber)));
}

void LoansTab::SayAtDesk(const QString& said)
{
    // One line tells the desk's last change, whether a scan or a button made it: a scan's
    // line about the same book must not contradict what a button did after it.
    ui->ScanFeedbackLabel->setText(said);
    Q_EMIT Desk->noteToShow(said);
}

// --- Searches and listings ------------------------------------------------------------------

void LoansTab::PickLoanSearch(LoanSearchKind kind)
{
    S->SearchMode = kind;
    ui->Edit13->setEnabled(true);
}

void LoansTab::pickBookNumberSearch()
{
    PickLoanSearch(ByBookNumber);
}

void LoansTab::pickSurnameSearch()
{
    PickLoanSearch(BySurname);
}

void LoansTab::pickCardNumberSearch()
{
    PickLoanSearch(ByCardNumber);
}

void LoansTab::searchByPickedKind()
{
    // The kind is whatever the shared choice byte holds now; the other tabs set it too.
    // A text that is no number stops the search with its kind and text kept for a retry.
    switch (S->SearchMode) {
    case ByBookNumber: {
        UncheckRadio(*ui->RadioButton1);
        const std::optional<int32_t> bookNumber = ReadBookNumber(*ui->Edit13, Desk->Services, &Desk->Window);
        if (!bookNumber)
            return;
        Desk->showListing(QStringLiteral("Książka Nr. : ") + QString::number(*bookNumber),
            BookSearchListing(*S, *bookNumber));
        break;
    }
    case BySurname: {
        UncheckRadio(*ui->RadioButton2);
        const QString text = ui->Edit13->text();
        Desk->showListing(QStringLiteral("Czytelnik: ") + text, SurnameSearchListing(*S, text));
        break;
    }
    case ByCardNumber: {
        UncheckRadio(*ui->RadioButton5);
        const std::optional<int32_t> cardNumber = ReadInteger(*ui->Edit13, Desk->Services, &Desk->Window);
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

void LoansTab::ChooseMemberByCard(int32_t cardNumber)
{
    // The last member with that card number wins, chosen as "Wybierz czytelnika" chooses.
    // A card above the member count is found too: after a carry-over cards are the members'
    // places in the year before.
    int found = 0;
    for (int m = 1; m <= S->MemberCount(); ++m) {
        if (S->member(m).CardNumber == cardNumber)
            found = m;
    }
    if (found != 0) {
        ChooseMember(found);
        return;
    }
    // With none the choice stays, shown anew.
    if (cardNumber > S->MemberCount())
        Desk->Services.showMessage(&Desk->Window, NoSuchCardNumber);
    else
        ShowChosenMember();
}

void LoansTab::EndLoanSearch()
{
    // Each search needs its kind picked again.
    for (QRadioButton* kind : { ui->RadioButton1, ui->RadioButton2, ui->RadioButton5 })
        UncheckRadio(*kind);
    S->SearchMode = NoSearch;
    ui->Edit13->clear();
    ui->Edit13->setEnabled(false);
}

void LoansTab::listBooksLentInYear()
{
    Desk->showListing(QStringLiteral("Wypożyczone książki w roku ") + QString::number(S->ActiveYear),
        YearListing(*S));
}

void LoansTab::listBooksNotReturned()
{
    Desk->showListing(QStringLiteral("Nie zadnej książki w roku ") + QString::number(S->ActiveYear),
        NotReturnedListing(*S));
}

void LoansTab::sortLoansByDate()
{
    SelectedLoan = S->OrderLoansByDate(SelectedLoan);
    // The new order is a change like any other: the autosave and the exit write it.
    S->YearDataDirty = true;
    Q_EMIT Desk->changeMade();
    ListMemberLoans(false);
}


// --- Scanning --------------------------------------------------------------------------------

// "Skanuj": a scanner types a code and an Enter, as the keyboard does. A reader's card
// chooses its member, a book is lent or taken back today; the field keeps the focus.
void LoansTab::scanCode()
{
    const ScanDecision decision = DecideScan(*S, ui->ScanEdit->text(), S->LoanLimit);
    ui->ScanEdit->clear();
    const TDateTime today = ToDateTime(S->clock().now().date());
    QString said = decision.feedback;
    switch (decision.step) {
    case ScanStep::Nothing:
        return;
    case ScanStep::Refuse:
        QApplication::beep();
        if (decision.clearsChoice)
            ChooseMember(0);
        break;
    case ScanStep::ChooseMember:
        ChooseMember(decision.memberNumber);
        break;
    case ScanStep::AskToEnrol:
        if (Desk->Services.askYesNo(&Desk->Window, decision.question)) {
            EnrolReader(decision.readerNumber);
        } else {
            said = decision.declined;
            ChooseMember(0);
        }
        break;
    case ScanStep::ReturnBook:
        if (SelectedLoan == decision.loanNumber)
            ShowLendingState();
        RecordReturn(decision.loanNumber, today);
        break;
    case ScanStep::AskBeforeLending:
        if (!Desk->Services.askYesNo(&Desk->Window, decision.question)) {
            said = decision.declined;
            break;
        }
        RecordLoan(decision.bookNumber, today);
        break;
    case ScanStep::LendBook:
        RecordLoan(decision.bookNumber, today);
        break;
    }
    ui->ScanFeedbackLabel->setText(said);
    ui->ScanEdit->setFocus();
}

// --- Cards --------------------------------------------------------------------------------

void LoansTab::printYearCards()
{
    std::vector<ReaderCard> cards = CardsOfWorkingYear(*S);
    if (cards.empty()) {
        Desk->Services.showMessage(&Desk->Window,
            QStringLiteral("W roku %1 nie ma zapisanych czytelników.").arg(S->ActiveYear));
        return;
    }
    const int count = static_cast<int>(cards.size());
    ReaderCardPages pages(S->LibraryName, std::move(cards));
    OfferOnPaper(&Desk->Window, Desk->Services,
        QStringLiteral("Karty czytelników roku %1: %2.").arg(S->ActiveYear).arg(count),
        QStringLiteral("Zapisz karty czytelników"), QStringLiteral("Karty czytelników %1").arg(S->ActiveYear),
        pages);
}

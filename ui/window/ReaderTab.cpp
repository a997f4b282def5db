#include "ui/window/ReaderTab.h"

#include "store/register/ContactDetails.h"
#include "store/register/ReaderSearch.h"
#include "store/register/Store.h"
#include "store/reports/ReaderCards.h"
#include "store/reports/ReaderListing.h"
#include "store/rights/DuplicateReaders.h"
#include "store/rights/PeselCheck.h"
#include "store/rights/ReaderDataSheet.h"
#include "store/rights/ReaderDossier.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"
#include "store/text/TypedText.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/desktop/WorkerProgress.h"
#include "ui/paper/PaperOutput.h"
#include "ui/paper/ReaderCardPages.h"
#include "ui/paper/ReaderDataPages.h"
#include "ui/widgets/AnchoredControls.h"
#include "ui/widgets/ControlChoices.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/FieldCapacity.h"
#include "ui/widgets/TextBeginnings.h"
#include "ui/widgets/TypedDates.h"
#include "ui/window/ContactDialog.h"
#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"
#include "ui/window/StoreListModel.h"
#include "ui_ReaderTab.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

using On = ControlTable::On;

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

template <int N> void AssignTyped(ShortText<N>& field, const QLineEdit& edit)
{
    field.assign(TypedField(edit.text(), N));
}

template <int N> void AssignTypedUpper(ShortText<N>& field, const QLineEdit& edit)
{
    field.assign(TypedUpperField(edit.text(), N));
}

template <int N> void ShowField(QLineEdit& edit, const ShortText<N>& field)
{
    // Shown again unchanged (a click chooses the row its press highlighted once more), the
    // edit keeps showing the text's beginning.
    const QString text = FromCp1250(field.bytes());
    if (edit.text() != text)
        edit.setText(text);
}

} // namespace

// --- What each control of the tab does ------------------------------------------------------

ReaderTab::ReaderTab(QWidget* parent)
    : DeskTab(parent)
    , ui(std::make_unique<Ui::ReaderTab>())
{
    ui->setupUi(this);
}

ReaderTab::~ReaderTab() = default;

void ReaderTab::joinDesk(SharedDesk& desk, QPushButton& chooseReader)
{
    TakeDesk(desk);
    desk.readerEntry = [this] { return Entry; };
    ChooseReader = &chooseReader;
    // A larger window gives the reader list the room.
    GrowWithTheTabs().anchor(*ui->ListBox1, { .growX = 1, .growY = 1 });
    SetUpControls();
    connect(Desk, &SharedDesk::dataLoaded, this, &ReaderTab::ShowLoaded);
}

void ReaderTab::SetUpControls()
{
    // The list models first: a row choice connects to its view's selection.
    ReaderList = new StoreListModel([this] { return S->ListedCount(); },
        [this](int row) { return ReaderListRow(row); }, this);
    // Every refill of the reader list shows whole rows until a search cuts them again.
    connect(ReaderList, &QAbstractItemModel::modelAboutToBeReset, this, [this] { CutReaderRows = 0; });
    // Reader rows keep a fixed pitch, as the search result's columns need.
    ReaderList->showIn(*ui->ListBox1, DeskLook::FixedPitchFont(DeskLook::ListPixels));
    Desk->listOverLoadedData(*ReaderList, Loaded::Everything);
    Controls->connect(*this, {
        { ChooseReader, On::Click, &ReaderTab::chooseSelectedReader }, // "Wybierz czytelnika"
        // A row highlighted (a click, a drag, the keys) chooses as well, even while "Wybierz
        // czytelnika" is disabled.
        { ui->ListBox1, On::Click, &ReaderTab::chooseSelectedReader },
        { ui->ListBox1, On::DoubleClick, &ReaderTab::chooseSelectedReader },
        { ui->Button4, On::Click, &ReaderTab::startNewReader }, // "Nowy czytelnik"
        { ui->Button5, On::Click, &ReaderTab::addNewReader }, // "Dodaj czytelnika"
        { ui->Button6, On::Click, &ReaderTab::correctChosenReader }, // "Popraw dane"
        { ui->CheckBox1, On::Toggle, &ReaderTab::applyWithdrawnTick }, // "Wypisany"
        { ui->ComboBox2, On::Choice, &ReaderTab::filterReadersByStatus }, // "Pokaż"
        { ui->CheckBox2, On::Toggle, &ReaderTab::enableReaderSearch }, // "Wyszukaj"
        { ui->ComboBox3, On::Choice, &ReaderTab::chooseReaderSearchField },
        { ui->Button2, On::Click, &ReaderTab::searchReaders }, // "Wyszukaj"
        { ui->Button27, On::Click, &ReaderTab::openReaderContact }, // "Kontakt"
        { ui->ReaderDataButton, On::Click, &ReaderTab::printReaderData }, // "Dane czytelnika (RODO)…"
        { ui->ReaderCardButton, On::Click, &ReaderTab::printReaderCard }, // "Karta czytelnika…"
    });
    Controls->enterMovesOn({ ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6,
        ui->DateTimePicker1, ui->ComboBox4 });
    HoldAtMost(*ui->Edit1, decltype(TReaderRecord::Surname)::Capacity);
    HoldAtMost(*ui->Edit2, decltype(TReaderRecord::FirstName)::Capacity);
    HoldAtMost(*ui->Edit3, decltype(TReaderRecord::Pesel)::Capacity);
    HoldAtMost(*ui->Edit4, decltype(TReaderRecord::City)::Capacity);
    HoldAtMost(*ui->Edit5, decltype(TReaderRecord::PostalCode)::Capacity);
    HoldAtMost(*ui->Edit6, decltype(TReaderRecord::Street)::Capacity);
    for (QDateEdit* picker : { ui->DateTimePicker1, ui->DateTimePicker2, ui->DateTimePicker3 })
        KeepTypedDatesWhole(*picker);
    // Names too long for their place show their beginning, the whole in a tooltip.
    for (QLineEdit* text : { ui->Edit1, ui->Edit2, ui->Edit4, ui->Edit6 })
        ShowBeginnings(*text);
    // Typed text is no choice; nothing typed is completed or added to the entries.
    for (QComboBox* box : { ui->ComboBox2, ui->ComboBox3, ui->ComboBox4 })
        box->setCompleter(nullptr);
}

// --- The one refresh after loading -----------------------------------------------------------

void ReaderTab::ShowLoaded(const ChoicesBeforeLoad& before, Loaded what)
{
    // A year switch leaves the register as it is.
    if (what != Loaded::Everything)
        return;
    FillReaderList();
    const QDate today = S->clock().now().date();
    ui->DateTimePicker1->setDate(DatePart(S->YearStart));
    for (QDateEdit* picker : { ui->DateTimePicker2, ui->DateTimePicker3 })
        picker->setDate(today);
    const bool sameReader = before.reader != 0 && S->hasReader(before.reader)
        && std::memcmp(&S->reader(before.reader), &before.readerRecord, sizeof before.readerRecord) == 0;
    S->ChosenReader = sameReader ? before.reader : 0;
    // The withdrawn box stays enabled as it was: ending an entry is no reason to disable it.
    const bool withdrawnBoxEnabled = ui->CheckBox1->isEnabled();
    ShowReaderTabBrowsing();
    // The boxes as at creation, with nothing chosen until a record is shown in them.
    FillFixedBoxes();
    if (sameReader) {
        ShowChosenReader();
        const auto row = std::find(S->ListedReaders.begin(), S->ListedReaders.end(), S->ChosenReader);
        Controls->highlightRow(*ui->ListBox1, static_cast<int>(row - S->ListedReaders.begin()));
        return;
    }
    S->BlankReader();
    Q_EMIT Desk->readerChosen();
    ui->CheckBox1->setEnabled(withdrawnBoxEnabled);
}

void ReaderTab::FillFixedBoxes()
{
    ui->ComboBox4->clear();
    for (const QString& gender : GenderNames)
        ui->ComboBox4->addItem(gender);
    ShowChoice(*ui->ComboBox4, -1);
    FillStatusFilterBox();
    FillSearchFieldBox();
}

// --- Choosing a reader -----------------------------------------------------------------------

void ReaderTab::chooseSelectedReader()
{
    const QModelIndexList selected = ui->ListBox1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (row >= S->ListedCount() || !S->hasReader(S->ListedReaders[static_cast<size_t>(row)]))
        return;
    S->ChosenReader = S->ListedReaders[static_cast<size_t>(row)];
    ShowChosenReader();
}

void ReaderTab::ShowChosenReader()
{
    S->CurrentReader = S->reader(S->ChosenReader);
    // The edits show the chosen reader now: a new reader being typed goes on as its
    // correction.
    if (Entry == ReaderEntry::NewReader)
        Entry = ReaderEntry::Correction;
    const TReaderRecord& r = S->CurrentReader;

    ShowField(*ui->Edit1, r.Surname);
    ShowField(*ui->Edit2, r.FirstName);
    ShowChoice(*ui->ComboBox4, r.Gender);
    ShowField(*ui->Edit3, r.Pesel);
    ShowField(*ui->Edit4, r.City);
    ShowField(*ui->Edit5, r.PostalCode);
    ShowField(*ui->Edit6, r.Street);

    // Setting the tick runs the withdrawn box's rule.
    const bool withdrawn = r.Withdrawn != 0;
    const TDateTime withdrawDate = r.WithdrawDate;
    ui->CheckBox1->setEnabled(true);
    ui->CheckBox1->setChecked(withdrawn);
    if (withdrawn) {
        ui->DateTimePicker3->setDate(DatePart(withdrawDate));
    } else {
        ui->DateTimePicker3->setDate(S->clock().now().date());
        ui->DateTimePicker3->setEnabled(false);
    }
    ui->Button6->setEnabled(true);
    ui->DateTimePicker1->setDate(DatePart(r.BirthDate));
    ui->DateTimePicker2->setDate(DatePart(r.EnrolDate));
    Q_EMIT Desk->readerChosen();
}

// --- New reader, adding, correcting ---------------------------------------------------------

void ReaderTab::startNewReader()
{
    ClearReaderEdits();
    // The contact dialog opened during the new entry starts empty, not with the
    // contact details of the reader chosen before.
    S->BlankReader();
    Entry = ReaderEntry::NewReader;
    SetEnabled({ ui->Edit1, ui->Edit2, ui->Edit3, ui->ComboBox4, ui->Edit4, ui->Edit5, ui->Edit6,
                   ui->Button5 },
        true);
    SetEnabled({ ChooseReader, ui->Button4, ui->Button6 }, false);
    ui->CheckBox1->setEnabled(true);
    // The chosen reader's name leaves the left column, and the choice with it: no command
    // may act on a reader the window no longer shows.
    S->ChosenReader = 0;
    Q_EMIT Desk->readerChosen();
    Controls->highlightRow(*ui->ListBox1, -1);
    SetEnabled({ ui->DateTimePicker1, ui->DateTimePicker2 }, true);
    // The entry starts in its first field, also when the button that started it (pressed
    // with the mouse or Alt+N) has just been disabled.
    ui->Edit1->setFocus();
}

void ReaderTab::addNewReader()
{
    if (!TypedReaderAccepted(0))
        return;
    // The contact details the dialog stored for this new entry are kept, never those of a
    // reader chosen meanwhile.
    const TReaderRecord entered = S->CurrentReader;
    S->BlankReader();
    if (Entry == ReaderEntry::NewReader)
        CopyContactDetails(S->CurrentReader, entered);

    ReadReaderEdits(S->CurrentReader);
    S->AppendReader();
    // The new reader is not chosen; only a reader chosen during the entry is.
    TakeChosenReaderRecord();
    Entry = ReaderEntry::None;
    ClearReaderEdits();
    Q_EMIT Desk->changeMade();
    SetEnabled({ ui->Button4, ui->Button6, ChooseReader }, true);
    ui->Button5->setEnabled(false);
    Q_EMIT Desk->countsChanged();
    // Whatever the list shows, filtered or found, the new reader becomes its last row.
    ReaderList->appendRow([this] { S->ListedReaders.push_back(S->ReaderCount()); });
    S->ReadersDirty = true;
    // The order grew by the new reader: written with it, so that the list reads back as it
    // stands instead of falling back to the order of entry.
    S->ReaderOrderDirty = true;
}

void ReaderTab::correctChosenReader()
{
    if (Entry == ReaderEntry::None) {
        // Start a correction, always from the chosen reader's stored record shown in the
        // edits, with the contact details stored for that reader since it was chosen. A
        // mistyped birth date or gender is corrected too; the PESEL checks run on storing.
        if (!S->hasReader(S->ChosenReader)) {
            Desk->Services.showMessage(&Desk->Window, NoReaderChosen);
            return;
        }
        const TReaderRecord contacts = S->CurrentReader;
        FillReaderList();
        ShowChosenReader();
        CopyContactDetails(S->CurrentReader, contacts);
        SetEnabled({ ui->Edit1, ui->Edit2, ui->Edit3, ui->ComboBox4, ui->CheckBox1, ui->Edit4,
                       ui->Edit5, ui->Edit6, ui->DateTimePicker1, ui->DateTimePicker2,
                       ui->DateTimePicker3 },
            true);
        ui->Button4->setEnabled(false);
        Entry = ReaderEntry::Correction;
        return;
    }
    // Store the correction; with no reader chosen there is nothing to store into.
    if (!S->hasReader(S->ChosenReader) || !TypedReaderAccepted(S->ChosenReader))
        return;
    ReadReaderEdits(S->CurrentReader);
    TReaderRecord& stored = S->reader(S->ChosenReader);
    // Memory differs from the file only when a byte of the record changed.
    const bool changed = std::memcmp(&stored, &S->CurrentReader, sizeof stored) != 0;
    stored = S->CurrentReader;
    ui->Button4->setEnabled(true);
    Entry = ReaderEntry::None;
    ClearReaderEdits();
    FillReaderList();
    if (!changed)
        return;
    S->ReadersDirty = true;
    Q_EMIT Desk->changeMade();
    // The left column names the reader as corrected.
    Q_EMIT Desk->readerChosen();
}

void ReaderTab::ShowReaderTabBrowsing()
{
    ClearReaderEdits();
    SetEnabled({ ChooseReader, ui->Button4 }, true);
    ui->Button5->setEnabled(false);
    ui->Button6->setEnabled(S->hasReader(S->ChosenReader));
    EndEntry();
}

void ReaderTab::EndEntry()
{
    // A correction leaves CurrentReader the chosen reader's, with the contact details stored
    // for that reader meanwhile.
    if (Entry == ReaderEntry::NewReader)
        TakeChosenReaderRecord();
    Entry = ReaderEntry::None;
}

void ReaderTab::TakeChosenReaderRecord()
{
    if (S->hasReader(S->ChosenReader))
        S->CurrentReader = S->reader(S->ChosenReader);
    else
        S->BlankReader();
}

void ReaderTab::applyWithdrawnTick()
{
    if (ui->CheckBox1->isChecked()) {
        ui->DateTimePicker3->setEnabled(true);
        return;
    }
    ui->DateTimePicker3->setEnabled(false);
    ui->DateTimePicker3->setDate(S->clock().now().date());
    S->CurrentReader.Withdrawn = 0;
    S->CurrentReader.WithdrawDate = 0.0;
}

void ReaderTab::ClearReaderEdits()
{
    for (QLineEdit* edit : { ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6 })
        edit->clear();
    ui->CheckBox1->setChecked(false);
    ShowChoice(*ui->ComboBox4, 0);
    // The occupation box belongs to the loans tab: it keeps showing the chosen member.
    SetEnabled({ ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6,
                   ui->DateTimePicker1, ui->DateTimePicker2, ui->DateTimePicker3, ui->CheckBox1,
                   ui->ComboBox4 },
        false);
}

void ReaderTab::ReadReaderEdits(TReaderRecord& r) const
{
    // Read whether enabled or not; the contact fields and the reserved bytes stay.
    AssignTypedUpper(r.Surname, *ui->Edit1);
    AssignTypedUpper(r.FirstName, *ui->Edit2);
    r.Gender = StoredChoice(*ui->ComboBox4);
    AssignTyped(r.Pesel, *ui->Edit3);
    AssignTypedUpper(r.City, *ui->Edit4);
    AssignTyped(r.PostalCode, *ui->Edit5);
    AssignTypedUpper(r.Street, *ui->Edit6);
    r.BirthDate = ToDateTime(ui->DateTimePicker1->date());
    r.EnrolDate = ToDateTime(ui->DateTimePicker2->date());
    const bool withdrawn = ui->CheckBox1->isChecked();
    r.Withdrawn = withdrawn ? 1 : 0;
    r.WithdrawDate = withdrawn ? ToDateTime(ui->DateTimePicker3->date()) : 0.0;
}

// --- List views and search ------------------------------------------------------------------

void ReaderTab::FillReaderList()
{
    // Any filter or search result shown before is dropped; no row stays selected.
    ReaderList->reset([this] { S->ListedReaders = S->ReaderOrder; });
}

void ReaderTab::FillStatusFilterBox()
{
    ui->ComboBox2->clear();
    ui->ComboBox2->addItems({ QStringLiteral("Wszystkich"), QStringLiteral("Aktywnych"),
        QStringLiteral("Wypisanych") });
    ShowChoice(*ui->ComboBox2, -1);
}

void ReaderTab::FillSearchFieldBox()
{
    ui->ComboBox3->clear();
    ui->ComboBox3->addItems(
        { QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("PESEL") });
    ShowChoice(*ui->ComboBox3, -1);
}

QString ReaderTab::ReaderListRow(int row) const
{
    const int32_t n = S->ListedReaders[static_cast<size_t>(row)];
    return row < CutReaderRows ? FromCp1250(SearchResultRow(*S, n)) : Desk->readerRow(n);
}

void ReaderTab::filterReadersByStatus()
{
    const int choice = ChosenIndex(*ui->ComboBox2);
    ReaderList->reset([&] { S->ListedReaders = ShownReaders(*S, choice); });
    S->SearchMode = NoSearchField;
    // The box shows no choice again, so choosing the same entry filters again.
    FillStatusFilterBox();
}

void ReaderTab::enableReaderSearch()
{
    if (ui->CheckBox2->isChecked())
        SetEnabled({ ui->ComboBox3, ui->Button2 }, true);
}

void ReaderTab::chooseReaderSearchField()
{
    S->SearchMode = ReaderSearchFieldAt(ChosenIndex(*ui->ComboBox3));
    // It ends a new entry or a correction: the emptied edits are never stored.
    ShowReaderTabBrowsing();
    if (S->SearchMode == SearchBySurname)
        ui->Edit1->setEnabled(true);
}

void ReaderTab::searchReaders()
{
    ui->CheckBox2->setChecked(false);
    SetEnabled({ ui->ComboBox3, ui->Button2 }, false);

    const uint8_t mode = S->SearchMode;
    std::vector<int32_t> found;
    const QString caption = SearchCaption(mode);
    if (!caption.isEmpty()) {
        const QString answer = Desk->Services.inputText(&Desk->Window, caption, QString(), QString());
        QLineEdit* searched = mode == SearchBySurname ? ui->Edit1
            : mode == SearchByFirstName              ? ui->Edit2
                                                     : ui->Edit3;
        searched->clear();
        found = FindReaders(*S, mode, ToCp1250(answer));
        searched->setEnabled(false);
    }

    // The rows of a search result are cut; a reader added afterwards gets a whole row.
    ReaderList->reset([&] {
        S->ListedReaders = std::move(found);
        CutReaderRows = S->ListedCount();
    });
    if (S->ListedReaders.empty())
        Desk->Services.showMessage(&Desk->Window, QStringLiteral("  Brak wyników!!!  "));
    S->SearchMode = NoSearchField;
    FillSearchFieldBox();
}

void ReaderTab::sortReadersByName()
{
    S->SortReaders();
    FillReaderList();
    if (!S->SaveSortedReaderOrder())
        Desk->Services.showFailure(&Desk->Window, SharedDesk::unwrittenFilesMessage({ ReaderOrderFileName }));
    Q_EMIT Desk->changesWritten();
}

void ReaderTab::listAllReaders()
{
    S->ViewerLines = AllReadersLines(*S);
    Desk->showListing(QStringLiteral("Wszyscy czytelnicy"));
}

// --- Contact details -------------------------------------------------------------------------

void ReaderTab::openReaderContact()
{
    ContactDialog contact(S->CurrentReader, Desk->Services, &Desk->Window);
    // Held with the reader being entered or corrected, and written with it.
    connect(&contact, &ContactDialog::stored, this,
        [this] { Q_EMIT Desk->noteToShow(QStringLiteral("Zapamiętano dane kontaktowe czytelnika.")); });
    Desk->Services.runModal(contact);
}

// --- The checks before storing ----------------------------------------------------------------

// "&Dodaj czytelnika" and a stored correction ask first when the PESEL looks wrong or the
// reader seems to be in the register already. They only ask: what is stored is what was
// typed, whatever the answer.

bool ReaderTab::TypedReaderAccepted(int32_t ownNumber)
{
    // The PESEL as it will be kept, trimmed, but not yet cut to its 11 characters.
    const QString pesel = FromCp1250(TrimCp1250(ToCp1250(ui->Edit3->text())));
    const QDate birthDate = ui->DateTimePicker1->date();
    const uint8_t gender = StoredChoice(*ui->ComboBox4);
    QStringList doubts;
    if (const QList<PeselFinding> findings = CheckPesel(pesel, birthDate, gender); !findings.isEmpty())
        doubts << PeselDoubts(pesel, birthDate, gender, findings);
    TReaderRecord typed = S->CurrentReader;
    ReadReaderEdits(typed);
    if (const auto duplicates = FindDuplicateReaders(*S, typed, ownNumber); !duplicates.empty())
        doubts << DuplicateReadersDoubts(*S, duplicates);
    if (doubts.isEmpty())
        return true;
    if (Desk->Services.confirm(&Desk->Window, StoreAnywayQuestion(doubts),
            QStringLiteral("Zapisz mimo to"), QStringLiteral("Wróć do poprawiania")))
        return true;
    if (ui->Edit3->isEnabled()) {
        ui->Edit3->setFocus();
        ui->Edit3->selectAll();
    }
    return false;
}

// --- On paper: what the register holds about the reader, the reader's card -------------------

bool ReaderTab::ReaderChosenOrSaid()
{
    if (S->hasReader(S->ChosenReader))
        return true;
    Desk->Services.showMessage(&Desk->Window, NoReaderChosen);
    return false;
}

void ReaderTab::printReaderData()
{
    if (!ReaderChosenOrSaid())
        return;
    // Every year file is read: off the window's thread, the catalogue unchanged meanwhile.
    const ReaderDossierSource source = TakeReaderDossierSource(*S, S->ChosenReader);
    ReaderDossier dossier;
    RunWithProgress(&Desk->Window, QStringLiteral("Zbieranie danych czytelnika…"),
        [&](const ProgressReport&) { dossier = CollectReaderDossier(source, &S->Books); });
    ReaderDataPages pages(ReaderDataSheetOf(dossier));
    OfferOnPaper(&Desk->Window, Desk->Services,
        QStringLiteral("Dane czytelnika %1: wszystko, co rejestr o nim przechowuje.")
            .arg(Desk->readerRow(S->ChosenReader)),
        QStringLiteral("Zapisz dane czytelnika"),
        QStringLiteral("Dane czytelnika %1").arg(Desk->readerRow(S->ChosenReader)), pages);
}

void ReaderTab::printReaderCard()
{
    if (!ReaderChosenOrSaid())
        return;
    ReaderCardPages pages(S->LibraryName, { CardOfReader(*S, S->ChosenReader) });
    OfferOnPaper(&Desk->Window, Desk->Services,
        QStringLiteral("Karta czytelnika %1.").arg(Desk->readerRow(S->ChosenReader)),
        QStringLiteral("Zapisz kartę czytelnika"),
        QStringLiteral("Karta czytelnika %1").arg(Desk->readerRow(S->ChosenReader)), pages);
}

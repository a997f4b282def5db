#include "ui/window/MainWindow.h"

#include "store/ContactDetails.h"
#include "store/DateTexts.h"
#include "store/PeselCheck.h"
#include "store/PolishText.h"
#include "store/ReaderListing.h"
#include "store/ReaderSearch.h"
#include "store/Store.h"
#include "store/TypedText.h"
#include "ui/window/ContactDialog.h"
#include "ui/widgets/ControlChoices.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/widgets/FieldCapacity.h"
#include "ui/window/StoreListModel.h"
#include "ui_MainWindow.h"

#include <initializer_list>

// The "Czytelnik" tab: choosing, adding, correcting and withdrawing readers, the list
// views and the search, and the contact dialog. The tab's state is which of its
// controls are enabled; "&Popraw dane" reads it from "&Nowy czytelnik".

namespace {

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

void MainWindow::ConnectReaderTab()
{
    ConnectControls({
        { ui->Button1, On::Click, &MainWindow::chooseSelectedReader }, // "Wybierz czytelnika"
        // A row highlighted (a click, a drag, the keys) chooses as well, even while "Wybierz
        // czytelnika" is disabled.
        { ui->ListBox1, On::Click, &MainWindow::chooseSelectedReader },
        { ui->ListBox1, On::DoubleClick, &MainWindow::chooseSelectedReader },
        { ui->Button4, On::Click, &MainWindow::startNewReader }, // "Nowy czytelnik"
        { ui->Button5, On::Click, &MainWindow::addNewReader }, // "Dodaj czytelnika"
        { ui->Button6, On::Click, &MainWindow::correctChosenReader }, // "Popraw dane"
        { ui->CheckBox1, On::Toggle, &MainWindow::applyWithdrawnTick }, // "Wypisany"
        { ui->ComboBox2, On::Choice, &MainWindow::filterReadersByStatus }, // "Pokaż"
        { ui->CheckBox2, On::Toggle, &MainWindow::enableReaderSearch }, // "Wyszukaj"
        { ui->ComboBox3, On::Choice, &MainWindow::chooseReaderSearchField },
        { ui->Button2, On::Click, &MainWindow::searchReaders }, // "Wyszukaj"
        { ui->Czytelnikw1, On::Click, &MainWindow::sortReadersByName }, // "Sortuj" > "Czytelników"
        // "Sortuj" > "Wyświetl wszystkich czytelników"
        { ui->Wywietlwszystkichczytelnikw1, On::Click, &MainWindow::listAllReaders },
        { ui->Button27, On::Click, &MainWindow::openReaderContact }, // "Kontakt"
    });
    HoldAtMost(*ui->Edit1, decltype(TReaderRecord::Surname)::Capacity);
    HoldAtMost(*ui->Edit2, decltype(TReaderRecord::FirstName)::Capacity);
    HoldAtMost(*ui->Edit3, decltype(TReaderRecord::Pesel)::Capacity);
    HoldAtMost(*ui->Edit4, decltype(TReaderRecord::City)::Capacity);
    HoldAtMost(*ui->Edit5, decltype(TReaderRecord::PostalCode)::Capacity);
    HoldAtMost(*ui->Edit6, decltype(TReaderRecord::Street)::Capacity);
}

// --- Choosing a reader -----------------------------------------------------------------------

void MainWindow::chooseSelectedReader()
{
    const QModelIndexList selected = ui->ListBox1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (row >= S.ListedCount() || !S.hasReader(S.ListedReaders[static_cast<size_t>(row)]))
        return;
    S.ChosenReader = S.ListedReaders[static_cast<size_t>(row)];
    ShowChosenReader();
}

void MainWindow::ShowChosenReader()
{
    S.CurrentReader = S.reader(S.ChosenReader);
    CurrentReaderIsNewEntry = false;
    const TReaderRecord& r = S.CurrentReader;

    ui->Label1->setText(FromCp1250(r.Surname.bytes()) + QLatin1Char('\n')
        + FromCp1250(r.FirstName.bytes()));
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
        ui->DateTimePicker3->setDate(S.clock().now().date());
        ui->DateTimePicker3->setEnabled(false);
    }
    ui->Button6->setEnabled(true);
    ui->DateTimePicker1->setDate(DatePart(r.BirthDate));
    ui->DateTimePicker2->setDate(DatePart(r.EnrolDate));
    // The age by the year alone: a birthday still to come does not count.
    ui->Label16->setText(QString::number(S.TodayYear - DatePart(r.BirthDate).year()));
}

// --- New reader, adding, correcting ---------------------------------------------------------

void MainWindow::startNewReader()
{
    ClearReaderEdits();
    // The contact dialog opened during the new entry starts empty, not with the
    // contact details of the reader chosen before.
    S.BlankReader();
    CurrentReaderIsNewEntry = true;
    SetEnabled({ ui->Edit1, ui->Edit2, ui->Edit3, ui->ComboBox4, ui->Edit4, ui->Edit5, ui->Edit6,
                   ui->Button5 },
        true);
    SetEnabled({ ui->Button1, ui->Button4, ui->Button6 }, false);
    ui->CheckBox1->setEnabled(true);
    // The chosen reader's name leaves the left column, and the choice with it: no command
    // may act on a reader the window no longer shows.
    ui->Label1->clear();
    ui->Label16->clear();
    S.ChosenReader = 0;
    HighlightRow(*ui->ListBox1, -1);
    SetEnabled({ ui->DateTimePicker1, ui->DateTimePicker2 }, true);
    // The entry starts in its first field, also when the button that started it (pressed
    // with the mouse or Alt+N) has just been disabled.
    ui->Edit1->setFocus();
}

void MainWindow::addNewReader()
{
    if (!TypedPeselAccepted())
        return;
    // The contact details the dialog stored for this new entry are kept, never those of a
    // reader chosen meanwhile.
    const TReaderRecord entered = S.CurrentReader;
    S.BlankReader();
    if (CurrentReaderIsNewEntry)
        CopyContactDetails(S.CurrentReader, entered);

    ReadReaderEdits();
    S.AppendReader();
    // The new reader is not chosen; only a reader chosen during the entry is.
    CurrentReaderIsNewEntry = true;
    EndNewEntry();
    ClearReaderEdits();
    MarkUnsaved();
    SetEnabled({ ui->Button4, ui->Button6, ui->Button1 }, true);
    ui->Button5->setEnabled(false);
    setPanel(1, QString::number(S.ReaderCount()));
    // Whatever the list shows, filtered or found, the new reader becomes its last row.
    ReaderList->appendRow([this] { S.ListedReaders.push_back(S.ReaderCount()); });
    S.ReadersDirty = true;
    // The order grew by the new reader: written with it, so that the list reads back as it
    // stands instead of falling back to the order of entry.
    S.ReaderOrderDirty = true;
}

void MainWindow::correctChosenReader()
{
    if (ui->Button4->isEnabled()) {
        // Start a correction, always from the chosen reader's stored record shown in the
        // edits, with the contact details stored for that reader since it was chosen.
        // Gender and birth date stay disabled, so they are stored back as shown.
        if (!S.hasReader(S.ChosenReader)) {
            Services.showMessage(this, QStringLiteral("Nie wybrano czytelnika."));
            return;
        }
        const TReaderRecord contacts = S.CurrentReader;
        const bool contactsOfChosen = !CurrentReaderIsNewEntry;
        FillReaderList();
        ShowChosenReader();
        if (contactsOfChosen)
            CopyContactDetails(S.CurrentReader, contacts);
        SetEnabled({ ui->Edit1, ui->Edit2, ui->Edit3, ui->CheckBox1, ui->Edit4, ui->Edit5,
                       ui->Edit6, ui->DateTimePicker2, ui->DateTimePicker3 },
            true);
        ui->Button4->setEnabled(false);
        return;
    }
    // Store the correction; with no reader chosen there is nothing to store into.
    if (!S.hasReader(S.ChosenReader) || !TypedPeselAccepted())
        return;
    ReadReaderEdits();
    S.reader(S.ChosenReader) = S.CurrentReader;
    ui->Button4->setEnabled(true);
    ClearReaderEdits();
    FillReaderList();
    S.ReadersDirty = true;
    MarkUnsaved();
}

bool MainWindow::ReaderEntryOpen() const
{
    // "&Nowy czytelnik" is disabled exactly while a new entry or a correction is open.
    return !ui->Button4->isEnabled();
}

void MainWindow::ShowReaderTabBrowsing()
{
    ClearReaderEdits();
    SetEnabled({ ui->Button1, ui->Button4 }, true);
    ui->Button5->setEnabled(false);
    ui->Button6->setEnabled(S.hasReader(S.ChosenReader));
    EndNewEntry();
}

void MainWindow::EndNewEntry()
{
    if (!CurrentReaderIsNewEntry)
        return;
    if (S.hasReader(S.ChosenReader))
        S.CurrentReader = S.reader(S.ChosenReader);
    else
        S.BlankReader();
    CurrentReaderIsNewEntry = false;
}

void MainWindow::applyWithdrawnTick()
{
    if (ui->CheckBox1->isChecked()) {
        ui->DateTimePicker3->setEnabled(true);
        return;
    }
    ui->DateTimePicker3->setEnabled(false);
    ui->DateTimePicker3->setDate(S.clock().now().date());
    S.CurrentReader.Withdrawn = 0;
    S.CurrentReader.WithdrawDate = 0.0;
}

void MainWindow::ClearReaderEdits()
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

void MainWindow::ReadReaderEdits()
{
    // Read whether enabled or not; the contact fields and the reserved bytes stay.
    TReaderRecord& r = S.CurrentReader;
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

void MainWindow::FillReaderList()
{
    // Any filter or search result shown before is dropped; no row stays selected.
    ReaderList->reset([this] { S.ListedReaders = S.ReaderOrder; });
}

void MainWindow::FillStatusFilterBox()
{
    ui->ComboBox2->clear();
    ui->ComboBox2->addItems({ QStringLiteral("Wszystkich"), QStringLiteral("Aktywnych"),
        QStringLiteral("Wypisanych") });
    ShowChoice(*ui->ComboBox2, -1);
}

void MainWindow::FillSearchFieldBox()
{
    ui->ComboBox3->clear();
    ui->ComboBox3->addItems(
        { QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("PESEL") });
    ShowChoice(*ui->ComboBox3, -1);
}

QString MainWindow::ReaderListRow(int row) const
{
    const int32_t n = S.ListedReaders[static_cast<size_t>(row)];
    return row < CutReaderRows ? FromCp1250(SearchResultRow(S, n)) : ReaderRow(n);
}

void MainWindow::filterReadersByStatus()
{
    const int choice = ChosenIndex(*ui->ComboBox2);
    ReaderList->reset([&] { S.ListedReaders = ShownReaders(S, choice); });
    S.SearchMode = 0;
    // The box shows no choice again, so choosing the same entry filters again.
    FillStatusFilterBox();
}

void MainWindow::enableReaderSearch()
{
    if (ui->CheckBox2->isChecked())
        SetEnabled({ ui->ComboBox3, ui->Button2 }, true);
}

void MainWindow::chooseReaderSearchField()
{
    const int field = ChosenIndex(*ui->ComboBox3);
    S.SearchMode = static_cast<uint8_t>(field + 1);
    // It ends a new entry or a correction: the emptied edits are never stored.
    ShowReaderTabBrowsing();
    if (S.SearchMode == SearchBySurname)
        ui->Edit1->setEnabled(true);
}

void MainWindow::searchReaders()
{
    ui->CheckBox2->setChecked(false);
    SetEnabled({ ui->ComboBox3, ui->Button2 }, false);

    const uint8_t mode = S.SearchMode;
    std::vector<int32_t> found;
    const QString caption = SearchCaption(mode);
    if (!caption.isEmpty()) {
        const QString answer = Services.inputText(this, caption, QString(), QString());
        QLineEdit* searched = mode == SearchBySurname ? ui->Edit1
            : mode == SearchByFirstName              ? ui->Edit2
                                                     : ui->Edit3;
        searched->clear();
        found = FindReaders(S, mode, ToCp1250(answer));
        searched->setEnabled(false);
    }

    // The rows of a search result are cut; a reader added afterwards gets a whole row.
    ReaderList->reset([&] {
        S.ListedReaders = std::move(found);
        CutReaderRows = S.ListedCount();
    });
    if (S.ListedReaders.empty())
        Services.showMessage(this, QStringLiteral("  Brak wyników!!!  "));
    S.SearchMode = 0;
    FillSearchFieldBox();
}

void MainWindow::sortReadersByName()
{
    S.SortReaders();
    FillReaderList();
    if (!S.SaveSortedReaderOrder())
        Services.showFailure(this, UnwrittenFilesMessage({ ReaderOrderFileName }));
    ShowMarkOfFlags();
}

void MainWindow::listAllReaders()
{
    S.ViewerLines = AllReadersLines(S);
    ShowTextViewer(QStringLiteral("Wszyscy czytelnicy"));
}

// --- Contact details -------------------------------------------------------------------------

void MainWindow::openReaderContact()
{
    ContactDialog contact(S.CurrentReader, Services, this);
    // Held with the reader being entered or corrected, and written with it.
    connect(&contact, &ContactDialog::stored, this,
        [this] { ShowNote(QStringLiteral("Zapamiętano dane kontaktowe czytelnika.")); });
    Services.runModal(contact);
}

// --- The PESEL check ------------------------------------------------------------------------

// The PESEL check of "&Dodaj czytelnika" and of a stored correction. It only asks: what is
// stored is what was typed, whatever the answer.

bool MainWindow::TypedPeselAccepted()
{
    // The PESEL as it will be kept, trimmed, but not yet cut to its 11 characters.
    const QString pesel = FromCp1250(TrimCp1250(ToCp1250(ui->Edit3->text())));
    const QDate birthDate = ui->DateTimePicker1->date();
    const uint8_t gender = StoredChoice(*ui->ComboBox4);
    const QList<PeselFinding> findings = CheckPesel(pesel, birthDate, gender);
    if (findings.isEmpty())
        return true;
    if (Services.confirm(this, PeselWarning(pesel, birthDate, gender, findings),
            QStringLiteral("Zapisz mimo to"), QStringLiteral("Wróć do poprawiania")))
        return true;
    if (ui->Edit3->isEnabled()) {
        ui->Edit3->setFocus();
        ui->Edit3->selectAll();
    }
    return false;
}

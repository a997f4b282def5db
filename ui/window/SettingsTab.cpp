#include "ui/window/SettingsTab.h"

#include "archive/ArchiveName.h"
#include "store/register/FileIo.h"
#include "store/register/RegisterYears.h"
#include "store/register/RegistryCheck.h"
#include "store/register/Store.h"
#include "store/register/YearRegistry.h"
#include "store/reports/MostLentBooks.h"
#include "store/reports/YearStatistics.h"
#include "store/rights/Anonymisation.h"
#include "store/rights/InactiveReaders.h"
#include "store/text/CsvText.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/desktop/WorkerProgress.h"
#include "ui/paper/PaperOutput.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/FieldCapacity.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/widgets/TextBeginnings.h"
#include "ui/window/ControlTable.h"
#include "ui/window/InactiveReadersDialog.h"
#include "ui/window/SharedDesk.h"
#include "ui/window/StoreListModel.h"
#include "ui_SettingsTab.h"

#include <QDir>

#include <algorithm>

namespace {

using On = ControlTable::On;

constexpr int ArchivePathCapacity = 150;
constexpr int GusCodeCapacity = 7;

// Word-sized settings keep their value modulo 65536, as the settings file does.
uint16_t KeptIn16Bits(int32_t value)
{
    return static_cast<uint16_t>(value);
}

// The settings file holds its texts in Windows-1250: a text is kept as the file holds it,
// so that memory and the file agree.
QString AsSettingsFileHoldsIt(const QString& text, int capacity)
{
    return FromCp1250(ToCp1250(text.left(capacity)));
}

// A folder whose name the settings file cannot hold would be another folder at the next
// start: it is not taken.
bool RefusedArchivePath(const QString& path, DesktopServices& services, QWidget* parent)
{
    if (AsSettingsFileHoldsIt(path, ArchivePathCapacity) == path.left(ArchivePathCapacity))
        return false;
    services.showFailure(parent,
        QStringLiteral("Ścieżki „%1” nie można zapisać w ustawieniach: zawiera znaki spoza "
                       "kodowania Windows-1250. Wybierz katalog o innej nazwie.")
            .arg(path));
    return true;
}

// The archives anonymising leaves holding the readers: those made since the first of them
// entered the register, said as the librarian reads it.
QString ArchivesHoldingReaders(const Store& store, const std::vector<int32_t>& readers)
{
    if (readers.empty())
        return {};
    QDate earliest = DatePart(store.reader(readers.front()).EnrolDate);
    for (const int32_t reader : readers)
        earliest = std::min(earliest, DatePart(store.reader(reader).EnrolDate));
    return ArchivesHoldingThemText(store.ArchivePath, ArchivesMadeSince(store.ArchivePath, earliest));
}

bool IsRegistered(const std::vector<TYearEntry>& years, uint16_t year)
{
    return std::any_of(
        years.begin(), years.end(), [year](const TYearEntry& entry) { return entry.Year == year; });
}

} // namespace

// --- What each control of the tab does ------------------------------------------------------

SettingsTab::SettingsTab(QWidget* parent)
    : DeskTab(parent)
    , ui(std::make_unique<Ui::SettingsTab>())
{
    ui->setupUi(this);
}

SettingsTab::~SettingsTab() = default;

void SettingsTab::joinDesk(SharedDesk& desk)
{
    TakeDesk(desk);
    SetUpControls();
    connect(Desk, &SharedDesk::dataLoaded, this, &SettingsTab::ShowLoaded);
    connect(Desk, &SharedDesk::registryChanged, this, &SettingsTab::ShowRegistryChanged);
}

void SettingsTab::SetUpControls()
{
    // The list models first: a row choice connects to its view's selection.
    YearList = new StoreListModel([this] { return S->YearCount(); },
        [this](int row) { return QString::number(S->Years[static_cast<size_t>(row)].Year); }, this);
    YearList->showIn(*ui->ListBox2, DeskLook::ProportionalFont(DeskLook::ListPixels));
    Desk->listOverLoadedData(*YearList, Loaded::WorkingYear);
    Controls->connect(*this, {
        // The settings.
        { ui->Button3, On::Click, &SettingsTab::changeAutosaveInterval }, // "Zmień"
        { ui->Button14, On::Click, &SettingsTab::chooseArchiveFolder }, // "Wybierz katalog"
        { ui->Button7, On::Click, &SettingsTab::saveSettings }, // "Zapisz ustawienia"
        // "Zapisz dane biblioteki"
        { ui->SaveLibraryAddressButton, On::Click, &SettingsTab::saveLibraryAddress },
        // The year registry.
        { ui->Button8, On::Click, &SettingsTab::startNewYear }, // "Nowy rok"
        { ui->ListBox2, On::Click, &SettingsTab::enableActivatingYear },
        { ui->Button15, On::Click, &SettingsTab::activateSelectedYear }, // "Ustaw jako aktywny"
        { ui->RadioButton3, On::Click, &SettingsTab::pickAscendingYears }, // "Rosnąco"
        { ui->RadioButton4, On::Click, &SettingsTab::pickDescendingYears }, // "Malejąco"
        { ui->Button21, On::Click, &SettingsTab::sortYearList }, // "Sortuj"
        { ui->Button24, On::Click, &SettingsTab::carryReadersOver }, // "Przepisz czytelników"
        // The year's statistics.
        { ui->ShowYearStatisticsButton, On::Click, &SettingsTab::showYearStatistics },
        { ui->SaveYearStatisticsCsvButton, On::Click, &SettingsTab::saveYearStatisticsCsv },
        // The year's most-lent books.
        { ui->ShowMostLentButton, On::Click, &SettingsTab::showMostLentBooks },
        { ui->SaveMostLentCsvButton, On::Click, &SettingsTab::saveMostLentCsv },
        // The readers: the loan limit, the years their data are kept, the inactive ones.
        { ui->SaveReaderRulesButton, On::Click, &SettingsTab::saveReaderRules }, // "Zapisz"
        { ui->InactiveReadersButton, On::Click, &SettingsTab::listInactiveReaders },
    });
    Controls->enterMovesOn({ ui->ListBox2, ui->Edit7, ui->Button3, ui->Edit8, ui->Edit9,
        ui->Button8, ui->Edit10, ui->Button14, ui->Edit15, ui->Edit16, ui->Edit18, ui->Edit19,
        ui->CheckBox3, ui->LibraryNameEdit, ui->LibraryStreetEdit, ui->LibraryPostalCodeEdit,
        ui->LibraryTownEdit, ui->LoanLimitEdit, ui->RetentionYearsEdit });
    HoldAtMost(*ui->Edit18, GusCodeCapacity);
    // A folder too long for its place shows its beginning, the whole in a tooltip.
    ShowBeginnings(*ui->Edit8);
}

void SettingsTab::showSettings()
{
    ui->Edit7->setText(QString::number(S->AutosaveMinutes));
    ui->Edit8->setText(S->ArchivePath);
    ui->Edit9->setText(QString::number(S->NextYear));
    ui->Edit10->setText(QString::number(S->ArchiveIntervalDays));
    ui->Label19->setText(DateText(S->LastArchiveDate));
    ui->Edit15->setText(AmountText(S->FinePerDay, DecimalSeparator()));
    ui->Edit16->setText(QString::number(S->LoanPeriodDays));
    ui->Edit18->setText(S->GusCode);
    ui->Edit19->setText(QString::number(S->UnitNumber));
    ui->CheckBox3->setChecked(S->AutoCarryOver);
    ui->LibraryNameEdit->setText(S->LibraryName);
    ui->LibraryStreetEdit->setText(S->LibraryStreet);
    ui->LibraryPostalCodeEdit->setText(S->LibraryPostalCode);
    ui->LibraryTownEdit->setText(S->LibraryTown);
    ui->LoanLimitEdit->setText(QString::number(S->LoanLimit));
    ui->RetentionYearsEdit->setText(QString::number(S->RetentionYears));
    ui->Button15->setEnabled(false);
}

void SettingsTab::showLastArchiveDate()
{
    ui->Label19->setText(DateText(S->LastArchiveDate));
}

void SettingsTab::ShowLoaded(const ChoicesBeforeLoad&, Loaded)
{
    YearList->reset();
    ui->Edit9->setText(QString::number(S->NextYear));
}

void SettingsTab::ShowRegistryChanged()
{
    ui->Edit9->setText(QString::number(S->NextYear));
}

// --- Settings ---------------------------------------------------------------------------

void SettingsTab::changeAutosaveInterval()
{
    const std::optional<int32_t> minutes = ReadInteger(*ui->Edit7, Desk->Services, &Desk->Window);
    if (minutes)
        Q_EMIT Desk->autosaveIntervalChosen(*minutes);
}

void SettingsTab::chooseArchiveFolder()
{
    // A cancelled chooser answers with no folder; the folder there stays.
    const QString folder = Desk->Services.chooseFolder(&Desk->Window, QStringLiteral("Wybór katalogu"));
    if (folder.isEmpty() || RefusedArchivePath(folder, Desk->Services, &Desk->Window))
        return;
    ui->Edit8->setText(folder);
    S->ArchivePath = folder.left(ArchivePathCapacity);
}

void SettingsTab::saveSettings()
{
    // Each box is taken in turn; a box that does not convert stops here, and what was
    // taken before it stays taken.
    const std::optional<int32_t> minutes = ReadInteger(*ui->Edit7, Desk->Services, &Desk->Window);
    if (!minutes)
        return;
    S->AutosaveMinutes = *minutes;
    Q_EMIT Desk->autosaveIntervalChosen(S->AutosaveMinutes);

    if (RefusedArchivePath(ui->Edit8->text(), Desk->Services, &Desk->Window))
        return;
    S->ArchivePath = ui->Edit8->text().left(ArchivePathCapacity);
    Q_EMIT Desk->archiveFolderSaved();

    // The interval the archive reminder keeps; 0 switches the reminder off.
    const std::optional<int32_t> interval = ReadInteger(*ui->Edit10, Desk->Services, &Desk->Window);
    if (!interval)
        return;
    S->ArchiveIntervalDays = KeptIn16Bits(*interval);

    const QString fineText = ui->Edit15->text();
    const std::optional<Currency> fine = ParseAmount(fineText, DecimalSeparator());
    if (!fine) {
        Desk->Services.showError(&Desk->Window, InvalidNumberMessage(fineText));
        return;
    }
    S->FinePerDay = *fine;

    const std::optional<int32_t> loanPeriod = ReadInteger(*ui->Edit16, Desk->Services, &Desk->Window);
    if (!loanPeriod)
        return;
    S->LoanPeriodDays = KeptIn16Bits(*loanPeriod);

    S->GusCode = AsSettingsFileHoldsIt(ui->Edit18->text(), GusCodeCapacity);
    ui->Edit18->setText(S->GusCode);

    const std::optional<int32_t> unit = ReadInteger(*ui->Edit19, Desk->Services, &Desk->Window);
    if (!unit)
        return;
    S->UnitNumber = KeptIn16Bits(*unit);

    S->AutoCarryOver = ui->CheckBox3->isChecked();

    Q_EMIT Desk->archiveSettingsChanged();
    if (!S->SaveSettings()) {
        Desk->Services.showFailure(&Desk->Window, SharedDesk::unwrittenFilesMessage({ SettingsFileName }));
        return;
    }
    Q_EMIT Desk->noteToShow(QStringLiteral("Zapisano ustawienia."));
}

// The library's address for the reminder letters: a file of its own, written at once.
void SettingsTab::saveLibraryAddress()
{
    S->LibraryName = ui->LibraryNameEdit->text().trimmed();
    S->LibraryStreet = ui->LibraryStreetEdit->text().trimmed();
    S->LibraryPostalCode = ui->LibraryPostalCodeEdit->text().trimmed();
    S->LibraryTown = ui->LibraryTownEdit->text().trimmed();
    if (!S->SaveLibraryAddress())
        Desk->Services.showMessage(&Desk->Window, SharedDesk::unwrittenFilesMessage({ LibraryAddressFileName }));
    else
        Q_EMIT Desk->noteToShow(QStringLiteral("Zapisano dane biblioteki."));
}

// --- Year registry ------------------------------------------------------------------------

bool SettingsTab::SaveWorkingYearReporting()
{
    return !S->YearDataDirty || Desk->writtenOrReported(S->SaveWorkingYear());
}

void SettingsTab::startNewYear()
{
    const std::optional<int32_t> typed = ReadInteger(*ui->Edit9, Desk->Services, &Desk->Window);
    if (!typed)
        return;
    // Years are 16-bit: a number beyond them names the year it is kept as, so the
    // registry never holds one year twice.
    const uint16_t year = KeptIn16Bits(*typed);
    if (IsRegistered(S->Years, year))
        return;
    // The next start would take a registry holding it for a damaged file.
    if (!IsRegistrableYear(year)) {
        Desk->Services.showError(&Desk->Window,
            QStringLiteral("Rok musi być liczbą od %1 do %2.").arg(FirstRegisteredYear).arg(LastRegisteredYear));
        return;
    }
    // An unregistered year file with records of its own would be replaced by the working
    // data at the next save: only when the librarian says so.
    if (year != S->ActiveYear && YearFileHoldsRecords(year)
        && !Desk->Services.askYesNo(&Desk->Window,
            QStringLiteral("Plik %1 zawiera już dane. Zastąpić je danymi roku %2?")
                .arg(YearFileName(QString::number(year)))
                .arg(S->ActiveYear)))
        return;
    // The working year's changes stay in its own file before its data become the new year's.
    if (!SaveWorkingYearReporting())
        return;

    // The typed year is the one registered, so the list, the registry and ActiveYear agree.
    // It is the working year now: the registry marks it active, so the next start opens the
    // year the librarian was working in.
    YearList->appendRow([this, year] {
        S->NextYear = year;
        S->AppendYear();
        for (TYearEntry& entry : S->Years)
            entry.Active = 0;
        S->Years.back().Active = 1;
    });
    S->ActiveYear = year;
    S->YearDataDirty = true;
    Q_EMIT Desk->registryChanged();
}

void SettingsTab::enableActivatingYear()
{
    ui->Button15->setEnabled(true);
}

void SettingsTab::activateSelectedYear()
{
    const QModelIndexList selected = ui->ListBox2->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (row < 0 || row >= S->YearCount())
        return;
    if (!SaveWorkingYearReporting())
        return;

    ui->Button15->setEnabled(false);
    Q_EMIT Desk->workingYearChosen(row);
}

void SettingsTab::pickAscendingYears()
{
    S->SearchMode = YearsAscending;
}

void SettingsTab::pickDescendingYears()
{
    S->SearchMode = YearsDescending;
}

void SettingsTab::sortYearList()
{
    // Both choices are taken back without a click; SearchMode keeps the direction.
    for (QRadioButton* direction : { ui->RadioButton3, ui->RadioButton4 }) {
        direction->setAutoExclusive(false);
        direction->setChecked(false);
        direction->setAutoExclusive(true);
    }
    YearList->reset([this] { S->SortYears(); });
    Q_EMIT Desk->changeMade();
}

void SettingsTab::carryReadersOver()
{
    // The reader files not yet written go first: the next year's file names its readers by
    // number (see Store::SaveWorkingYear).
    if (!Desk->writtenOrReported(S->SaveReaderFiles()))
        return;
    // The carry-over gathers its readers where the arrears check keeps its own: the check
    // shown stays the one "Pokaż raport" reports.
    const std::vector<int32_t> checkedReaders = S->ArrearReaders;
    bool carried = false;
    YearList->reset([this, &carried] { carried = S->CarryReadersOver(); });
    const size_t carriedReaders = S->ArrearReaders.size();
    S->ArrearReaders = checkedReaders;
    if (!carried) {
        // NextYear names the year whose file was tried.
        Desk->Services.showFailure(
            this, SharedDesk::unwrittenFilesMessage({ YearFileName(QString::number(S->NextYear)) }));
        return;
    }
    Q_EMIT Desk->registryChanged();
    Q_EMIT Desk->noteToShow(QStringLiteral("Przepisano czytelników: %1, do pliku %2.")
                 .arg(carriedReaders)
                 .arg(YearFileName(QString::number(S->Years.back().Year))));
}

// --- Year statistics ------------------------------------------------------------------------

// "Statystyka roku": the working year's figures for the annual return, in the text viewer
// like every listing, and as a CSV file for a spreadsheet.

void SettingsTab::showYearStatistics()
{
    S->ViewerLines = YearStatisticsLines(ComputeYearStatistics(*S));
    Desk->showListing(QStringLiteral("Statystyka roku ") + QString::number(S->ActiveYear));
}

void SettingsTab::saveYearStatisticsCsv()
{
    SaveCsv(QStringLiteral("Zapisz statystykę roku"), QStringLiteral("statystyka-%1.csv").arg(S->ActiveYear),
        [this] { return CsvFileBytes(YearStatisticsRows(ComputeYearStatistics(*S))); });
}

// "Najczęściej wypożyczane": the working year's books by their number of loans, what a library
// reports for the public lending right.

void SettingsTab::showMostLentBooks()
{
    S->ViewerLines = MostLentLines(*S);
    Desk->showListing(QStringLiteral("Najczęściej wypożyczane ") + QString::number(S->ActiveYear));
}

void SettingsTab::saveMostLentCsv()
{
    SaveCsv(QStringLiteral("Zapisz najczęściej wypożyczane"),
        QStringLiteral("najczesciej-wypozyczane-%1.csv").arg(S->ActiveYear), [this] { return MostLentCsv(*S); });
}

void SettingsTab::SaveCsv(const QString& caption, const QString& proposedName,
    const std::function<QByteArray()>& bytes)
{
    const QString proposed = QDir(DocumentsFolder()).filePath(proposedName);
    const QString fileName = Desk->Services.saveFileName(&Desk->Window, caption, proposed,
        QStringLiteral("Pliki CSV (*.csv)"), QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    if (!WriteWholeFile(fileName, bytes()))
        Desk->Services.showFailure(&Desk->Window,
            QStringLiteral("Nie można zapisać pliku: %1.").arg(QDir::toNativeSeparators(fileName)));
}

// --- The readers: loan limit, how long their data are kept, the inactive ones -----------------

// In the program's own settings file (welnarok.dat), written at once.
void SettingsTab::saveReaderRules()
{
    const std::optional<int32_t> limit = ReadInteger(*ui->LoanLimitEdit, Desk->Services, &Desk->Window);
    if (!limit)
        return;
    const std::optional<int32_t> years = ReadInteger(*ui->RetentionYearsEdit, Desk->Services, &Desk->Window);
    if (!years)
        return;
    if (*limit < 0 || *limit > MaxLoanLimit || *years < 1 || *years > MaxRetentionYears) {
        Desk->Services.showMessage(&Desk->Window,
            QStringLiteral("Limit wypożyczeń to liczba od 0 (bez limitu) do %1, lata przechowywania "
                           "danych od 1 do %2.")
                .arg(MaxLoanLimit)
                .arg(MaxRetentionYears));
        return;
    }
    S->LoanLimit = *limit;
    S->RetentionYears = *years;
    if (!S->SaveProgramSettings()) {
        Desk->Services.showFailure(
            &Desk->Window, SharedDesk::unwrittenFilesMessage({ ProgramSettingsFileName }));
        return;
    }
    Q_EMIT Desk->noteToShow(QStringLiteral("Zapisano ustawienia czytelników."));
}

void SettingsTab::listInactiveReaders()
{
    // Every year file is read: off the window's thread.
    const RegisterYears years = TakeRegisterYears(*S);
    RegisterActivity activity;
    RunWithProgress(&Desk->Window, QStringLiteral("Przeglądanie plików lat…"),
        [&](const ProgressReport&) { activity = ScanRegisterActivity(years); });
    const InactiveReaders found = FindInactiveReaders(*S, activity);
    std::vector<int32_t> listed;
    for (const InactiveReader& reader : found.Inactive)
        listed.push_back(reader.ReaderNumber);
    InactiveReadersDialog dialog(found, ArchivesHoldingReaders(*S, listed), &Desk->Window);
    Desk->Services.runModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    const std::vector<int32_t> chosen = dialog.chosenReaders();
    if (chosen.empty()) {
        Desk->Services.showMessage(&Desk->Window, QStringLiteral("Nie zaznaczono żadnego czytelnika."));
        return;
    }
    if (!Desk->Services.askYesNo(&Desk->Window,
            QStringLiteral("Usunąć na zawsze dane osobowe zaznaczonych czytelników (%1)? Zostaną "
                           "numer, płeć i rok urodzenia; ich miejsca pracy znikną ze wszystkich plików "
                           "lat. Zmiany zostaną od razu zapisane.")
                .arg(chosen.size())))
        return;
    // An archive asked for and not made leaves the data as they are: anonymising cannot be
    // undone but from an archive.
    if (Desk->Services.askYesNo(&Desk->Window, QStringLiteral("Zarchiwizować dane przed anonimizacją?"))
        && !Desk->archiveNow())
        return;
    const ChoicesBeforeLoad before = Desk->choicesNow();
    AnonymisationRun run = AnonymiseReaders(*S, chosen, found.ReadersWithOpenLoans);
    if (!run.CopiesHoldingThem.isEmpty() && Desk->Services.askYesNo(&Desk->Window, RemoveCopiesQuestion(run)))
        RemoveCopiesHoldingThem(run);
    // The names shown, the orders and the flags changed under every tab (also when a write
    // failed part-way): the one refresh shows them.
    if (!run.Anonymised.empty() || !run.UnwrittenFiles.isEmpty())
        Q_EMIT Desk->readersRewritten(before);
    QString text = AnonymisationRunText(run);
    if (const QString archives = ArchivesHoldingReaders(*S, run.Anonymised); !archives.isEmpty())
        text += u'\n' + archives;
    if (run.UnwrittenFiles.isEmpty() && !run.LogLineUnwritten)
        Desk->Services.showMessage(&Desk->Window, text);
    else
        Desk->Services.showFailure(&Desk->Window, text);
}

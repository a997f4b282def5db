#include "ui/window/MainWindow.h"

#include "store/CsvText.h"
#include "store/FileIo.h"
#include "store/NumberTexts.h"
#include "store/PolishText.h"
#include "store/Store.h"
#include "store/YearRegistry.h"
#include "store/YearStatistics.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/widgets/FieldCapacity.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/paper/PaperOutput.h"
#include "ui/window/StoreListModel.h"
#include "ui_MainWindow.h"

#include <QDir>

#include <algorithm>

// The "Ustawienia" tab: the settings kept in the settings file; the year registry (a
// new year, the working year, the year order, the carry-over); the year's statistics.

namespace {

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

bool IsRegistered(const std::vector<TYearEntry>& years, uint16_t year)
{
    return std::any_of(
        years.begin(), years.end(), [year](const TYearEntry& entry) { return entry.Year == year; });
}

} // namespace

// --- What each control of the tab does ------------------------------------------------------

void MainWindow::ConnectSettingsTab()
{
    ConnectControls({
        // The settings.
        { ui->Button3, On::Click, &MainWindow::changeAutosaveInterval }, // "Zmień"
        { ui->Button14, On::Click, &MainWindow::chooseArchiveFolder }, // "Wybierz katalog"
        { ui->Button7, On::Click, &MainWindow::saveSettings }, // "Zapisz ustawienia"
        // "Zapisz dane biblioteki"
        { ui->SaveLibraryAddressButton, On::Click, &MainWindow::saveLibraryAddress },
        // The year registry.
        { ui->Button8, On::Click, &MainWindow::startNewYear }, // "Nowy rok"
        { ui->ListBox2, On::Click, &MainWindow::enableActivatingYear },
        { ui->Button15, On::Click, &MainWindow::activateSelectedYear }, // "Ustaw jako aktywny"
        { ui->RadioButton3, On::Click, &MainWindow::pickAscendingYears }, // "Rosnąco"
        { ui->RadioButton4, On::Click, &MainWindow::pickDescendingYears }, // "Malejąco"
        { ui->Button21, On::Click, &MainWindow::sortYearList }, // "Sortuj"
        { ui->Button24, On::Click, &MainWindow::carryReadersOver }, // "Przepisz czytelników"
        // The year's statistics.
        { ui->ShowYearStatisticsButton, On::Click, &MainWindow::showYearStatistics },
        { ui->SaveYearStatisticsCsvButton, On::Click, &MainWindow::saveYearStatisticsCsv },
    });
    HoldAtMost(*ui->Edit18, GusCodeCapacity);
}

// --- Settings ---------------------------------------------------------------------------

void MainWindow::changeAutosaveInterval()
{
    const std::optional<int32_t> minutes = ReadInteger(*ui->Edit7, Services, this);
    if (minutes)
        SetAutosaveInterval(*minutes);
}

void MainWindow::chooseArchiveFolder()
{
    // A cancelled chooser answers with no folder; the folder there stays.
    const QString folder = Services.chooseFolder(this, QStringLiteral("Wybór katalogu"));
    if (folder.isEmpty() || RefusedArchivePath(folder, Services, this))
        return;
    ui->Edit8->setText(folder);
    S.ArchivePath = folder.left(ArchivePathCapacity);
}

void MainWindow::saveSettings()
{
    // Each box is taken in turn; a box that does not convert stops here, and what was
    // taken before it stays taken.
    const std::optional<int32_t> minutes = ReadInteger(*ui->Edit7, Services, this);
    if (!minutes)
        return;
    S.AutosaveMinutes = *minutes;
    SetAutosaveInterval(S.AutosaveMinutes);

    if (RefusedArchivePath(ui->Edit8->text(), Services, this))
        return;
    S.ArchivePath = ui->Edit8->text().left(ArchivePathCapacity);
    ArchiveDialogFolder = S.ArchivePath;

    // The interval the archive reminder keeps; 0 switches the reminder off.
    const std::optional<int32_t> interval = ReadInteger(*ui->Edit10, Services, this);
    if (!interval)
        return;
    S.ArchiveIntervalDays = KeptIn16Bits(*interval);

    const QString fineText = ui->Edit15->text();
    const std::optional<Currency> fine = ParseAmount(fineText, DecimalSeparator());
    if (!fine) {
        Services.showError(this, InvalidNumberMessage(fineText));
        return;
    }
    S.FinePerDay = *fine;

    const std::optional<int32_t> loanPeriod = ReadInteger(*ui->Edit16, Services, this);
    if (!loanPeriod)
        return;
    S.LoanPeriodDays = KeptIn16Bits(*loanPeriod);

    S.GusCode = AsSettingsFileHoldsIt(ui->Edit18->text(), GusCodeCapacity);
    ui->Edit18->setText(S.GusCode);

    const std::optional<int32_t> unit = ReadInteger(*ui->Edit19, Services, this);
    if (!unit)
        return;
    S.UnitNumber = KeptIn16Bits(*unit);

    S.AutoCarryOver = ui->CheckBox3->isChecked();

    CheckArchiveReminder();
    if (!S.SaveSettings()) {
        Services.showFailure(this, UnwrittenFilesMessage({ SettingsFileName }));
        return;
    }
    ShowNote(QStringLiteral("Zapisano ustawienia."));
}

// The library's address for the reminder letters: a file of its own, written at once.
void MainWindow::saveLibraryAddress()
{
    S.LibraryName = ui->LibraryNameEdit->text().trimmed();
    S.LibraryStreet = ui->LibraryStreetEdit->text().trimmed();
    S.LibraryPostalCode = ui->LibraryPostalCodeEdit->text().trimmed();
    S.LibraryTown = ui->LibraryTownEdit->text().trimmed();
    if (!S.SaveLibraryAddress())
        Services.showMessage(this, UnwrittenFilesMessage({ LibraryAddressFileName }));
    else
        ShowNote(QStringLiteral("Zapisano dane biblioteki."));
}

// --- Year registry ------------------------------------------------------------------------

bool MainWindow::SaveWorkingYearReporting()
{
    return !S.YearDataDirty || WriteWorkingYearReporting();
}

void MainWindow::startNewYear()
{
    const std::optional<int32_t> typed = ReadInteger(*ui->Edit9, Services, this);
    if (!typed)
        return;
    // Years are 16-bit: a number beyond them names the year it is kept as, so the
    // registry never holds one year twice.
    const uint16_t year = KeptIn16Bits(*typed);
    if (IsRegistered(S.Years, year))
        return;
    // An unregistered year file with records of its own would be replaced by the working
    // data at the next save: only when the librarian says so.
    if (year != S.ActiveYear && YearFileHoldsRecords(year)
        && !Services.askYesNo(this,
            QStringLiteral("Plik %1 zawiera już dane. Zastąpić je danymi roku %2?")
                .arg(YearFileName(QString::number(year)))
                .arg(S.ActiveYear)))
        return;
    // The working year's changes stay in its own file before its data become the new year's.
    if (!SaveWorkingYearReporting())
        return;

    // The typed year is the one registered, so the list, the registry and ActiveYear agree.
    // It is the working year now: the registry marks it active, so the next start opens the
    // year the librarian was working in.
    YearList->appendRow([this, year] {
        S.NextYear = year;
        S.AppendYear();
        for (TYearEntry& entry : S.Years)
            entry.Active = 0;
        S.Years.back().Active = 1;
    });
    S.ActiveYear = year;
    S.YearDataDirty = true;
    ShowRegistryChanged();
}

void MainWindow::enableActivatingYear()
{
    ui->Button15->setEnabled(true);
}

void MainWindow::activateSelectedYear()
{
    const QModelIndexList selected = ui->ListBox2->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (row < 0 || row >= S.YearCount())
        return;
    if (!SaveWorkingYearReporting())
        return;

    const ChoicesBeforeLoad before = TakeChoices();
    for (TYearEntry& entry : S.Years)
        entry.Active = 0;
    TYearEntry& chosen = S.Years[static_cast<size_t>(row)];
    chosen.Active = 1;
    S.ActiveYear = chosen.Year;
    MemberList->reset([this] { LoadActiveYear(); });
    // Raised after the load, which lowers it.
    S.YearsDirty = true;
    ui->Button15->setEnabled(false);
    ShowLoadedData(before, Loaded::WorkingYear);
}

void MainWindow::pickAscendingYears()
{
    S.SearchMode = 1;
}

void MainWindow::pickDescendingYears()
{
    S.SearchMode = 2;
}

void MainWindow::sortYearList()
{
    // Both choices are taken back without a click; SearchMode keeps the direction.
    for (QRadioButton* direction : { ui->RadioButton3, ui->RadioButton4 }) {
        direction->setAutoExclusive(false);
        direction->setChecked(false);
        direction->setAutoExclusive(true);
    }
    YearList->reset([this] { S.SortYears(); });
    MarkUnsaved();
}

void MainWindow::carryReadersOver()
{
    if (!SaveReadersBeforeYearFile())
        return;
    // The carry-over gathers its readers where the arrears check keeps its own: the check
    // shown stays the one "Pokaż raport" reports.
    const std::vector<int32_t> checkedReaders = S.ArrearReaders;
    bool carried = false;
    YearList->reset([this, &carried] { carried = S.CarryReadersOver(); });
    const size_t carriedReaders = S.ArrearReaders.size();
    S.ArrearReaders = checkedReaders;
    if (!carried) {
        // NextYear names the year whose file was tried.
        Services.showFailure(
            this, UnwrittenFilesMessage({ YearFileName(QString::number(S.NextYear)) }));
        return;
    }
    ShowRegistryChanged();
    ShowNote(QStringLiteral("Przepisano czytelników: %1, do pliku %2.")
                 .arg(carriedReaders)
                 .arg(YearFileName(QString::number(S.Years.back().Year))));
}

// --- Year statistics ------------------------------------------------------------------------

// "Statystyka roku": the working year's figures for the annual return, in the text viewer
// like every listing, and as a CSV file for a spreadsheet.

void MainWindow::showYearStatistics()
{
    S.ViewerLines = YearStatisticsLines(ComputeYearStatistics(S));
    ShowTextViewer(QStringLiteral("Statystyka roku ") + QString::number(S.ActiveYear));
}

void MainWindow::saveYearStatisticsCsv()
{
    const QString proposed = QDir(DocumentsFolder())
                                 .filePath(QStringLiteral("statystyka-%1.csv").arg(S.ActiveYear));
    const QString fileName = Services.saveFileName(this, QStringLiteral("Zapisz statystykę roku"),
        proposed, QStringLiteral("Pliki CSV (*.csv)"), QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    if (!WriteWholeFile(fileName, CsvFileBytes(YearStatisticsRows(ComputeYearStatistics(S)))))
        Services.showFailure(this,
            QStringLiteral("Nie można zapisać pliku: %1.").arg(QDir::toNativeSeparators(fileName)));
}

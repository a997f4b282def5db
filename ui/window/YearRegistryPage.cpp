#include "ui/window/YearRegistryPage.h"

#include "store/register/RegistryCheck.h"
#include "store/register/Store.h"
#include "store/register/YearRegistry.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"
#include "ui/window/StoreListModel.h"
#include "ui_YearRegistryPage.h"

#include <algorithm>

namespace {

using On = ControlTable::On;

bool IsRegistered(const std::vector<TYearEntry>& years, uint16_t year)
{
    return std::any_of(
        years.begin(), years.end(), [year](const TYearEntry& entry) { return entry.Year == year; });
}

} // namespace

YearRegistryPage::YearRegistryPage(QWidget* parent)
    : SettingsPage(parent)
    , ui(std::make_unique<Ui::YearRegistryPage>())
{
    ui->setupUi(this);
}

YearRegistryPage::~YearRegistryPage() = default;

void YearRegistryPage::SetUpControls()
{
    // The list model first: a row choice connects to its view's selection.
    YearList = new StoreListModel([this] { return S->YearCount(); },
        [this](int row) { return QString::number(S->Years[static_cast<size_t>(row)].Year); }, this);
    YearList->showIn(*ui->ListBox2, DeskLook::ProportionalFont(DeskLook::ListPixels));
    Desk->listOverLoadedData(*YearList, Loaded::WorkingYear);
    Controls->connect(*this, {
        { ui->Button8, On::Click, &YearRegistryPage::startNewYear }, // "Nowy rok"
        { ui->ListBox2, On::Click, &YearRegistryPage::enableActivatingYear },
        { ui->Button15, On::Click, &YearRegistryPage::activateSelectedYear }, // "Ustaw jako aktywny"
        { ui->RadioButton3, On::Click, &YearRegistryPage::pickAscendingYears }, // "Rosnąco"
        { ui->RadioButton4, On::Click, &YearRegistryPage::pickDescendingYears }, // "Malejąco"
        { ui->Button21, On::Click, &YearRegistryPage::sortYearList }, // "Sortuj"
        { ui->Button24, On::Click, &YearRegistryPage::carryReadersOver }, // "Przepisz czytelników"
    });
    Controls->enterMovesOn({ ui->ListBox2, ui->Edit9, ui->Button8 });
    connect(Desk, &SharedDesk::dataLoaded, this, &YearRegistryPage::ShowLoaded);
    connect(Desk, &SharedDesk::registryChanged, this, &YearRegistryPage::ShowRegistryChanged);
}

void YearRegistryPage::showSettings()
{
    ui->Edit9->setText(QString::number(S->NextYear));
    ui->Button15->setEnabled(false);
}

void YearRegistryPage::ShowLoaded(const ChoicesBeforeLoad&, Loaded)
{
    YearList->reset();
    ui->Edit9->setText(QString::number(S->NextYear));
}

void YearRegistryPage::ShowRegistryChanged()
{
    ui->Edit9->setText(QString::number(S->NextYear));
}

bool YearRegistryPage::SaveWorkingYearReporting()
{
    return !S->YearDataDirty || Desk->writtenOrReported(S->SaveWorkingYear());
}

void YearRegistryPage::startNewYear()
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

void YearRegistryPage::enableActivatingYear()
{
    ui->Button15->setEnabled(true);
}

void YearRegistryPage::activateSelectedYear()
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

void YearRegistryPage::pickAscendingYears()
{
    S->SearchMode = YearsAscending;
}

void YearRegistryPage::pickDescendingYears()
{
    S->SearchMode = YearsDescending;
}

void YearRegistryPage::sortYearList()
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

void YearRegistryPage::carryReadersOver()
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

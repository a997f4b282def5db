#include "ui/window/GeneralSettingsPage.h"

#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/widgets/FieldCapacity.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/widgets/TextBeginnings.h"
#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"
#include "ui_GeneralSettingsPage.h"

namespace {

using On = ControlTable::On;

constexpr int ArchivePathCapacity = 150;
constexpr int GusCodeCapacity = 7;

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

} // namespace

GeneralSettingsPage::GeneralSettingsPage(QWidget* parent)
    : SettingsPage(parent)
    , ui(std::make_unique<Ui::GeneralSettingsPage>())
{
    ui->setupUi(this);
}

GeneralSettingsPage::~GeneralSettingsPage() = default;

void GeneralSettingsPage::SetUpControls()
{
    Controls->connect(*this, {
        { ui->Button3, On::Click, &GeneralSettingsPage::changeAutosaveInterval }, // "Zmień"
        { ui->Button14, On::Click, &GeneralSettingsPage::chooseArchiveFolder }, // "Wybierz katalog"
        { ui->Button7, On::Click, &GeneralSettingsPage::saveSettings }, // "Zapisz ustawienia"
    });
    Controls->enterMovesOn({ ui->Edit7, ui->Button3, ui->Edit8, ui->Edit10, ui->Button14, ui->Edit15,
        ui->Edit16, ui->Edit18, ui->Edit19, ui->CheckBox3 });
    HoldAtMost(*ui->Edit18, GusCodeCapacity);
    // A folder too long for its place shows its beginning, the whole in a tooltip.
    ShowBeginnings(*ui->Edit8);
}

void GeneralSettingsPage::showSettings()
{
    ui->Edit7->setText(QString::number(S->AutosaveMinutes));
    ui->Edit8->setText(S->ArchivePath);
    ui->Edit10->setText(QString::number(S->ArchiveIntervalDays));
    ui->Label19->setText(DateText(S->LastArchiveDate));
    ui->Edit15->setText(AmountText(S->FinePerDay, DecimalSeparator()));
    ui->Edit16->setText(QString::number(S->LoanPeriodDays));
    ui->Edit18->setText(S->GusCode);
    ui->Edit19->setText(QString::number(S->UnitNumber));
    ui->CheckBox3->setChecked(S->AutoCarryOver);
}

void GeneralSettingsPage::showLastArchiveDate()
{
    ui->Label19->setText(DateText(S->LastArchiveDate));
}

void GeneralSettingsPage::changeAutosaveInterval()
{
    const std::optional<int32_t> minutes = ReadInteger(*ui->Edit7, Desk->Services, &Desk->Window);
    if (minutes)
        Q_EMIT Desk->autosaveIntervalChosen(*minutes);
}

void GeneralSettingsPage::chooseArchiveFolder()
{
    // A cancelled chooser answers with no folder; the folder there stays.
    const QString folder = Desk->Services.chooseFolder(&Desk->Window, QStringLiteral("Wybór katalogu"));
    if (folder.isEmpty() || RefusedArchivePath(folder, Desk->Services, &Desk->Window))
        return;
    ui->Edit8->setText(folder);
    S->ArchivePath = folder.left(ArchivePathCapacity);
}

void GeneralSettingsPage::saveSettings()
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

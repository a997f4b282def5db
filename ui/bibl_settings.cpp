#include "ui/bibl.h"

#include "store/NumberTexts.h"
#include "store/PolishText.h"
#include "store/Store.h"
#include "ui/DesktopServices.h"
#include "ui/IntegerInput.h"
#include "ui/StoreListModel.h"
#include "ui_bibl.h"

#include <algorithm>

namespace {

constexpr int ArchivePathCapacity = 150;
constexpr int GusCodeCapacity = 7;

// The same words as every other failed save of the window.
QString UnwrittenFileMessage(const QString& fileName)
{
    return QStringLiteral("Nie można zapisać plików: %1.").arg(fileName);
}

// Word-sized settings keep their value modulo 65536, as the settings file does.
uint16_t KeptIn16Bits(int32_t value)
{
    return static_cast<uint16_t>(value);
}

bool IsRegistered(const std::vector<TYearEntry>& years, uint16_t year)
{
    return std::any_of(
        years.begin(), years.end(), [year](const TYearEntry& entry) { return entry.Year == year; });
}

} // namespace

// --- Settings ---------------------------------------------------------------------------

void TForm1::Button3Click()
{
    const std::optional<int32_t> minutes = ReadInteger(*ui->Edit7, Services, this);
    if (minutes)
        SetTimer1Interval(*minutes);
}

void TForm1::Button14Click()
{
    // A cancelled chooser answers with no folder; the folder there stays.
    const QString folder = Services.chooseFolder(this, QStringLiteral("Wybór katalogu"));
    if (folder.isEmpty())
        return;
    ui->Edit8->setText(folder);
    S.ArchivePath = folder.left(ArchivePathCapacity);
}

void TForm1::Button7Click()
{
    // Each box is taken in turn; a box that does not convert stops here, and what was
    // taken before it stays taken.
    const std::optional<int32_t> minutes = ReadInteger(*ui->Edit7, Services, this);
    if (!minutes)
        return;
    S.AutosaveMinutes = *minutes;
    SetTimer1Interval(S.AutosaveMinutes);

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

    S.GusCode = ui->Edit18->text().left(GusCodeCapacity);

    const std::optional<int32_t> unit = ReadInteger(*ui->Edit19, Services, this);
    if (!unit)
        return;
    S.UnitNumber = KeptIn16Bits(*unit);

    S.AutoCarryOver = ui->CheckBox3->isChecked();

    CheckArchiveReminder();
    if (!S.SaveSettings())
        Services.showMessage(this, UnwrittenFileMessage(SettingsFileName));
}

// --- Year registry ------------------------------------------------------------------------

bool TForm1::SaveWorkingYearReporting()
{
    if (!S.YearDataDirty)
        return true;
    const QString year = QString::number(S.ActiveYear);
    if (S.SaveYearFile(year))
        return true;
    Services.showMessage(this, UnwrittenFileMessage(YearFileName(year)));
    return false;
}

void TForm1::Button8Click()
{
    const std::optional<int32_t> typed = ReadInteger(*ui->Edit9, Services, this);
    if (!typed)
        return;
    // Years are 16-bit: a number beyond them names the year it is kept as, so the
    // registry never holds one year twice.
    const uint16_t year = KeptIn16Bits(*typed);
    if (IsRegistered(S.Years, year))
        return;
    // The working year's changes stay in its own file before its data become the new year's.
    if (!SaveWorkingYearReporting())
        return;

    // The typed year is the one registered, so the list, the registry and ActiveYear agree.
    YearList->appendRow([this, year] {
        S.NextYear = year;
        S.AppendYear();
    });
    S.ActiveYear = year;
    ui->Edit9->setText(QString::number(S.NextYear));
    S.YearDataDirty = true;
    MarkUnsaved();
}

void TForm1::ListBox2Click()
{
    ui->Button15->setEnabled(true);
}

void TForm1::Button15Click()
{
    const QModelIndexList selected = ui->ListBox2->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (row < 0 || row >= S.YearCount())
        return;
    if (!SaveWorkingYearReporting())
        return;

    for (TYearEntry& entry : S.Years)
        entry.Active = 0;
    TYearEntry& chosen = S.Years[static_cast<size_t>(row)];
    chosen.Active = 1;
    const bool yearChanges = chosen.Year != S.ActiveYear;
    S.ActiveYear = chosen.Year;
    ShowActiveYear();
    LoadActiveYear();
    // The loan numbers of the list and of a chosen member's loans belong to the year
    // that was loaded before; no loan may be recorded for a member of another year.
    if (yearChanges)
        ClearChosenMember();
    else
        DropStaleChosenMember();
    ui->Button15->setEnabled(false);
    S.YearsDirty = true;
    MarkUnsaved();
    setPanel(2, QString::number(S.MemberCount()));
    setPanel(3, QString::number(S.LoanCount()));
    ReportDamagedFiles();
}

void TForm1::RadioButton3Click()
{
    S.SearchMode = 1;
}

void TForm1::RadioButton4Click()
{
    S.SearchMode = 2;
}

void TForm1::Button21Click()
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

void TForm1::Button24Click()
{
    const QString fileName = YearFileName(QString::number(S.NextYear));
    if (!S.CarryReadersOver()) {
        Services.showMessage(this, UnwrittenFileMessage(fileName));
        return;
    }
    YearList->reset();
    ui->Edit9->setText(QString::number(S.NextYear));
    MarkUnsaved();
}

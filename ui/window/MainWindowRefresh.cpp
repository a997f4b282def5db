#include "ui/window/MainWindow.h"

#include "store/Store.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/window/StoreListModel.h"
#include "ui_MainWindow.h"

#include <algorithm>
#include <cstring>

// The one refresh path. After creation, "&Wczytaj", a restore and "Ustaw jako aktywny" the
// whole window is brought to what is loaded: lists, labels and panels show the loaded data, a
// chosen reader or member stays chosen only while it names the same record (and is shown anew
// from it, its row highlighted), no loan stays selected, no arrears check of loans read anew
// is shown, and the unsaved mark is up exactly while a change flag is. "Nowy rok" and the
// carry-over change only the registry: the working data stay, and with them every choice and
// check. Beyond ending an entry and the return state, which controls are enabled is left to
// the commands.

namespace {

bool SameRecord(const TReaderRecord& a, const TReaderRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A member is the same while the same year holds it at the same place with the same reader
// and card; its occupation and workplace are shown as loaded.
bool SameMember(const TYearMember& a, const TYearMember& b)
{
    return a.ReaderNumber == b.ReaderNumber && a.CardNumber == b.CardNumber;
}

} // namespace

MainWindow::ChoicesBeforeLoad MainWindow::TakeChoices() const
{
    ChoicesBeforeLoad choices;
    if (S.hasReader(S.ChosenReader)) {
        choices.reader = S.ChosenReader;
        choices.readerRecord = S.reader(S.ChosenReader);
    }
    choices.year = S.ActiveYear;
    choices.member = S.ChosenMemberNumber;
    choices.memberRecord = S.ChosenMember;
    return choices;
}

void MainWindow::LoadEverything()
{
    StoreListModel::resetTogether({ ReaderList, YearList, MemberList, LoanList }, [this] {
        S.ClearStore();
        // Loading discards the changes in memory, so no flag may survive it: a flag left up
        // would later write the freshly loaded (or emptier) tables over a file.
        S.ClearChangeFlags();
        S.LoadAll();
        // As at creation: the working year from the registry, then its file, also when the
        // registry names no active year and the load above read none.
        TakeYearsFromRegistry();
        // LoadAll has just read the active year's file in most cases: read it only once.
        S.LoadActiveYearAtStart();
    });
}

void MainWindow::ShowLoadedData(const ChoicesBeforeLoad& before, Loaded loaded)
{
    if (loaded == Loaded::Everything)
        ShowLoadedReaders(before);
    ShowLoadedYear(before);
    ShowStatusPanels();
    ShowMarkOfFlags();
    ReportDamagedFiles();
}

void MainWindow::ShowLoadedReaders(const ChoicesBeforeLoad& before)
{
    FillReaderList();
    SetPickerDates();
    const bool sameReader = before.reader != 0 && S.hasReader(before.reader)
        && SameRecord(S.reader(before.reader), before.readerRecord);
    S.ChosenReader = sameReader ? before.reader : 0;
    // The withdrawn box stays enabled as it was: ending an entry is no reason to disable it.
    const bool withdrawnBoxEnabled = ui->CheckBox1->isEnabled();
    ShowReaderTabBrowsing();
    // The boxes as at creation, with nothing chosen until a record is shown in them.
    FillFixedBoxes();
    if (sameReader) {
        ShowChosenReader();
        const auto row = std::find(S.ListedReaders.begin(), S.ListedReaders.end(), S.ChosenReader);
        HighlightRow(*ui->ListBox1, static_cast<int>(row - S.ListedReaders.begin()));
        return;
    }
    S.BlankReader();
    ui->Label1->clear();
    ui->Label16->clear();
    ui->CheckBox1->setEnabled(withdrawnBoxEnabled);
}

void MainWindow::ShowLoadedYear(const ChoicesBeforeLoad& before)
{
    YearList->reset();
    ShowActiveYear();
    ui->Edit9->setText(QString::number(S.NextYear));

    FillMemberList();
    const int m = before.member;
    const bool sameMember = m >= 1 && m <= S.MemberCount() && before.year == S.ActiveYear
        && SameMember(S.member(m), before.memberRecord);
    S.ChosenMember = sameMember ? S.member(m) : TYearMember {};
    S.ChosenMemberNumber = sameMember ? m : 0;
    ShowChosenMember();
    HighlightChosenMember();

    LoanList->reset([this] { S.ListedLoans.clear(); });
    ShowLendingState();

    // An arrears check belongs to the loans it was made on; these were read anew.
    S.Arrears.clear();
    S.ArrearReaders.clear();
    S.ArrearTotal = 0;
    ui->Label38->clear();
    ui->Label40->clear();
}

void MainWindow::ShowRegistryChanged()
{
    ShowActiveYear();
    ui->Edit9->setText(QString::number(S.NextYear));
    ShowMarkOfFlags();
}

bool MainWindow::MayDiscardUnsavedChanges()
{
    if (!AutosavePending && !S.anyDirty() && !ReaderEntryOpen())
        return true;
    return Services.askYesNo(
        this, QStringLiteral("Niezapisane zmiany zostaną utracone. Kontynuować?"));
}

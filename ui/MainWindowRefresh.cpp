#include "ui/MainWindow.h"

#include "store/Store.h"
#include "ui/DesktopServices.h"
#include "ui/StoreListModel.h"
#include "ui_MainWindow.h"

#include <cstring>

// The one refresh path. After creation, "&Wczytaj", a restore, "Ustaw jako aktywny", "Nowy
// rok" and the carry-over the whole window is brought to what is loaded: lists, labels and
// panels show the loaded data, a chosen reader or member stays chosen only while it names the
// same record (and is shown anew from it), no loan stays selected, no arrears check of other
// loans is shown, and the unsaved mark is up exactly while a change flag is.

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
    ShowReaderTabBrowsing();
    // The boxes as at creation, with nothing chosen until a record is shown in them.
    FillFixedBoxes();
    if (sameReader) {
        ShowChosenReader();
        return;
    }
    S.BlankReader();
    ui->Label1->clear();
    ui->Label16->clear();
    ui->CheckBox1->setEnabled(false);
}

void MainWindow::ShowLoadedYear(const ChoicesBeforeLoad& before)
{
    YearList->reset();
    ui->Button15->setEnabled(false);
    ShowActiveYear();
    ui->Edit9->setText(QString::number(S.NextYear));

    FillMemberList();
    ui->Button16->setEnabled(false);
    const int m = before.member;
    const bool sameMember = m >= 1 && m <= S.MemberCount() && before.year == S.ActiveYear
        && SameMember(S.member(m), before.memberRecord);
    S.ChosenMember = sameMember ? S.member(m) : TYearMember {};
    S.ChosenMemberNumber = sameMember ? m : 0;
    ShowChosenMember();

    LoanList->reset([this] { S.ListedLoans.clear(); });
    ShowLendingState();

    // An arrears check belongs to the loans it was made on; the next one is made on these.
    S.Arrears.clear();
    S.ArrearReaders.clear();
    S.ArrearTotal = 0;
    ui->Label38->clear();
    ui->Label40->clear();
}

bool MainWindow::MayDiscardUnsavedChanges()
{
    if (!AutosavePending && !S.anyDirty())
        return true;
    return Services.askYesNo(
        this, QStringLiteral("Niezapisane zmiany zostaną utracone. Kontynuować?"));
}

#include "ui/window/MainWindow.h"

#include "store/register/FolderStart.h"
#include "store/register/Store.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/window/SharedDesk.h"
#include "ui_MainWindow.h"

// The loads and the one refresh path. After creation, "&Wczytaj", a restore and "Ustaw jako
// aktywny" the whole window is brought to what is loaded: lists, labels and panels show the
// loaded data, a chosen reader or member stays chosen only while it names the same record
// (and is shown anew from it, its row highlighted), no loan stays selected, no arrears check
// of loans read anew is shown, and the unsaved mark is up exactly while a change flag is.
// Each tab shows its part when the desk says the data were loaded. "Nowy rok" and the
// carry-over change only the registry: the working data stay, and with them every choice and
// check. Beyond ending an entry and the return state, which controls are enabled is left to
// the commands.

void MainWindow::LoadEverything()
{
    Desk->loadAnew(Loaded::Everything, [this] { LoadDataFiles(S); });
}

void MainWindow::SwitchWorkingYear(int registryRow)
{
    const ChoicesBeforeLoad before = Desk->choicesNow();
    for (TYearEntry& entry : S.Years)
        entry.Active = 0;
    TYearEntry& chosen = S.Years[static_cast<size_t>(registryRow)];
    chosen.Active = 1;
    S.ActiveYear = chosen.Year;
    Desk->loadAnew(Loaded::WorkingYear, [this] { S.LoadYearFile(QString::number(S.ActiveYear)); });
    // Raised after the load, which lowers it.
    S.YearsDirty = true;
    ShowLoadedData(before, Loaded::WorkingYear);
}

void MainWindow::ShowLoadedData(const ChoicesBeforeLoad& before, Loaded loaded)
{
    ShowActiveYear();
    Q_EMIT Desk->dataLoaded(before, loaded);
    ShowStatusPanels();
    ShowMarkOfFlags();
    ReportDamagedFiles();
}

void MainWindow::ShowRegistryChanged()
{
    ShowActiveYear();
    ShowMarkOfFlags();
}

bool MainWindow::MayDiscardUnsavedChanges()
{
    if (!AutosavePending && !S.anyDirty() && Desk->readerEntry() == ReaderEntry::None)
        return true;
    return Services.askYesNo(
        this, QStringLiteral("Niezapisane zmiany zostaną utracone. Kontynuować?"));
}

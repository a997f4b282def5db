#pragma once

#include "store/register/Records.h"
#include "ui/window/DeskTab.h"
#include "ui/window/ReaderEntry.h"

#include <cstdint>

#include <memory>

class QPushButton;
class SharedDesk;
class StoreListModel;
struct ChoicesBeforeLoad;
enum class Loaded;

namespace Ui {
class ReaderTab;
}

// The "Czytelnik" tab: choosing, adding, correcting and withdrawing readers, the list of
// readers and its search, and the contact dialog. What it is typing is held in Entry, and
// answered to the desk; "&Nowy czytelnik" is enabled exactly while nothing is.
class ReaderTab final : public DeskTab {
    Q_OBJECT
public:
    explicit ReaderTab(QWidget* parent = nullptr);
    ~ReaderTab() override;

    // The tab starts work: the desk it shares with the other tabs, and "&Wybierz
    // czytelnika", which stands in the window's left column but chooses from this tab's list.
    void joinDesk(SharedDesk& desk, QPushButton& chooseReader);

public Q_SLOTS:
    // "Sortuj" > "Czytelników"
    void sortReadersByName();
    // "Sortuj" > "Wyświetl wszystkich czytelników"
    void listAllReaders();

private Q_SLOTS:
    void chooseSelectedReader();
    void startNewReader();
    void addNewReader();
    void correctChosenReader();
    void applyWithdrawnTick();
    void filterReadersByStatus();
    void enableReaderSearch();
    void chooseReaderSearchField();
    void searchReaders();
    void openReaderContact();
    void printReaderData(); // "Dane czytelnika (RODO)…"
    void printReaderCard(); // "Karta czytelnika…"

private:
    void SetUpControls();
    // The frame's one refresh: the list, the boxes and the choice as loaded.
    void ShowLoaded(const ChoicesBeforeLoad& before, Loaded what);
    void ClearReaderEdits();
    // The chosen reader's record into CurrentReader and every field that shows it.
    void ShowChosenReader();
    // Any new entry or correction ended; the tab browses, the edits empty.
    void ShowReaderTabBrowsing();
    // Nothing typed any more; after a new reader CurrentReader holds the chosen reader's
    // record again.
    void EndEntry();
    // CurrentReader: the chosen reader's stored record, blank with none chosen.
    void TakeChosenReaderRecord();
    void ReadReaderEdits(TReaderRecord& r) const;
    void FillReaderList();
    void FillFixedBoxes(); // gender, "Pokaż" and the search field
    void FillStatusFilterBox(); // "Pokaż": all, active or withdrawn readers
    void FillSearchFieldBox();
    QString ReaderListRow(int row) const; // row `row` of ListBox1
    // A PESEL that is not 11 digits with a valid check digit, or disagrees with the date of
    // birth or the gender shown, and a reader who seems to be in the register already
    // (another than `ownNumber`) are stored only when the librarian says so; false: back to
    // the PESEL field.
    bool TypedReaderAccepted(int32_t ownNumber);
    // True with a reader chosen; otherwise the librarian is told so, and false.
    bool ReaderChosenOrSaid();

    std::unique_ptr<Ui::ReaderTab> ui;
    QPushButton* ChooseReader = nullptr; // Button1, in the left column
    StoreListModel* ReaderList = nullptr; // ListBox1 over ListedReaders
    int CutReaderRows = 0; // leading rows of ListBox1 cut as a search result shows them
    ReaderEntry Entry = ReaderEntry::None;
};

#pragma once

#include "store/catalogue/CatalogueSearch.h"
#include "ui/window/DeskTab.h"

#include <cstdint>
#include <memory>
#include <optional>

class CatalogueListModel;
struct CatalogueBook;
struct ChoicesBeforeLoad;
enum class Loaded;

namespace Ui {
class CatalogueTab;
}

// The "Katalog" tab: the catalogue's books in alphabetical order, the search by number,
// author or title, adding, correcting and removing a book, and the chosen book's loans in
// the working year.
class CatalogueTab final : public DeskTab {
    Q_OBJECT
public:
    explicit CatalogueTab(QWidget* parent = nullptr);
    ~CatalogueTab() override;

    // The tab starts work with the desk it shares with the other tabs.
    void joinDesk(SharedDesk& desk);

protected:
    bool event(QEvent* event) override;

private Q_SLOTS:
    void searchBooks();
    void showAllBooks();
    void chooseSelectedBook();
    void addBook();
    void correctChosenBook();
    void removeChosenBook();
    void printBookLabels(); // "Etykiety książek…"
    void importCatalogue(); // "Importuj katalog…"

private:
    // The controls that follow a larger window.
    void AnchorControls();
    void SetUpControls();
    // The frame's one refresh: the books as loaded, none chosen; after a year switch the
    // chosen book's loans of the new working year.
    void ShowLoaded(const ChoicesBeforeLoad& before, Loaded what);
    // The alphabetical order and the search, built once per state of the catalogue.
    const CatalogueIndex& Index();
    // The catalogue changed: the index goes, the mark goes up, every book shown with
    // `chosen` chosen.
    void ShowChangedCatalogue(int32_t chosen);
    void ShowBooks(std::vector<int32_t> numbers);
    void ChooseBook(int32_t number);
    void ShowChosenBook();
    void ShowBookLoans();
    // The book as typed in the fields; nullopt (said why) when the number or the title is
    // missing or wrong.
    std::optional<CatalogueBook> TypedBook();

    std::unique_ptr<Ui::CatalogueTab> ui;
    CatalogueListModel* BookList = nullptr;
    std::optional<CatalogueIndex> BookIndex;
    bool IndexStale = false;   // the catalogue changed since: ordered anew, its kept keys reused
    int32_t ChosenBook = 0; // 0: none
    bool BooksToShow = false; // loaded while hidden: listed when the tab is shown
    QString ImportFolder; // where the last imported file was
};

/*
 * Runs the "Katalog" tab: the book table, the search, the chosen book's fields and loans, adding,
 * correcting and removing books, label printing and import. joinDesk must come first, since every
 * handler reads S and Desk. The list is fed from Index(), which builds the CatalogueIndex lazily
 * and rebuilds it only when IndexStale is set. ShowBooks pushes the numbers into
 * CatalogueListModel and highlights ChosenBook again. Each edit goes through TypedBook and
 * S->Books, then ShowChangedCatalogue marks the catalogue dirty, tells the other tabs and lists
 * everything again.
 */
#include "ui/window/CatalogueTab.h"

#include "store/catalogue/Catalogue.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/paper/BookLabelPages.h"
#include "ui/paper/PaperOutput.h"
#include "ui/widgets/AnchoredControls.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/window/CatalogueImport.h"
#include "ui/window/CatalogueListModel.h"
#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"
#include "ui_CatalogueTab.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>

#include <algorithm>
#include <span>
#include <utility>

namespace {

using On = ControlTable::On;

// Counts every loan in S->Loans that names the book, returned or not: one open and one returned
// loan of book 12 give 2.
int LoansOfBook(const Store& s, int32_t number)
{
    return static_cast<int>(std::count_if(s.Loans.begin(), s.Loans.end(),
        [number](const TLoanRecord& loan) { return loan.BookNumber == number; }));
}

} // namespace

// The first import dialog opens in the home folder; after that it opens where the last file was.
CatalogueTab::CatalogueTab(QWidget* parent)
    : DeskTab(parent)
    , ui(std::make_unique<Ui::CatalogueTab>())
    , ImportFolder(QDir::homePath())
{
    // Only the widgets are built here; the model, anchors and connections wait for joinDesk,
    // because they need the desk.
    ui->setupUi(this);
}

CatalogueTab::~CatalogueTab() = default;

void CatalogueTab::AnchorControls()
{
    // A larger window gives the book list the room; what stands below and beside it follows.
    AnchoredControls* anchors = &GrowWithTheTabs();
    anchors->anchor(*ui->CatalogueCountLabel, { .moveX = 1 });
    anchors->anchor(*ui->CatalogueList, { .growX = 1, .growY = 1 });
    anchors->anchor(*ui->CatalogueBookBox, { .moveY = 1 });
    // The casts give the braced list one element type; a label and a list widget alone would not
    // deduce one.
    for (QWidget* loans : { static_cast<QWidget*>(ui->CatalogueLoansLabel), static_cast<QWidget*>(ui->CatalogueLoansList) })
        anchors->anchor(*loans, { .moveY = 1, .growX = 1 });
    for (QWidget* button : { ui->BookLabelsButton, ui->ImportCatalogueButton })
        anchors->anchor(*button, { .moveX = 1, .moveY = 1 });
}

void CatalogueTab::joinDesk(SharedDesk& desk)
{
    TakeDesk(desk);
    // Anchors and controls are set up only after the desk is taken, and dataLoaded then drives
    // every later refresh.
    AnchorControls();
    SetUpControls();
    connect(Desk, &SharedDesk::dataLoaded, this, &CatalogueTab::ShowLoaded);
}

void CatalogueTab::SetUpControls()
{
    using namespace DeskLook;
    // The model reads S->Books by reference on every paint, so it shows the catalogue as it is
    // now; the tab owns it as its parent.
    BookList = new CatalogueListModel(S->Books, this);
    QTableView& view = *ui->CatalogueList;
    view.setModel(BookList);
    view.setFont(ProportionalFont(ListPixels));
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setWordWrap(false);
    view.verticalHeader()->hide();
    // Rows of one fixed height: 100,000 books open and scroll at once.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(RowHeight(view.font()));
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setColumnWidth(CatalogueListModel::Number, 80);
    view.setColumnWidth(CatalogueListModel::Author, 220);
    view.setColumnWidth(CatalogueListModel::Year, 60);
    // Number, Author and Year keep fixed widths, and Title takes whatever width is left.
    view.horizontalHeader()->setSectionResizeMode(CatalogueListModel::Title, QHeaderView::Stretch);

    // The order of these entries must match Fields in searchBooks: 0 anywhere, 1 number, 2 author,
    // 3 title.
    ui->CatalogueSearchField->addItems({ QStringLiteral("Wszędzie"), QStringLiteral("Numer"),
        QStringLiteral("Autor"), QStringLiteral("Tytuł") });

    Controls->connect(*this, {
        { ui->CatalogueSearchButton, On::Click, &CatalogueTab::searchBooks }, // "Szukaj"
        { ui->CatalogueShowAllButton, On::Click, &CatalogueTab::showAllBooks }, // "Wszystkie"
        { ui->CatalogueList, On::Click, &CatalogueTab::chooseSelectedBook },
        { ui->CatalogueAddButton, On::Click, &CatalogueTab::addBook }, // "Dodaj książkę"
        { ui->CatalogueCorrectButton, On::Click, &CatalogueTab::correctChosenBook }, // "Popraw"
        { ui->CatalogueRemoveButton, On::Click, &CatalogueTab::removeChosenBook }, // "Usuń"
        { ui->BookLabelsButton, On::Click, &CatalogueTab::printBookLabels }, // "Etykiety książek…"
        { ui->ImportCatalogueButton, On::Click, &CatalogueTab::importCatalogue }, // "Importuj katalog…"
    });
    // Enter in the search field searches; in a book's field it moves on.
    connect(ui->CatalogueSearchEdit, &QLineEdit::returnPressed, this, &CatalogueTab::searchBooks);
    Controls->enterMovesOn({ ui->CatalogueNumberEdit, ui->CatalogueAuthorEdit,
        ui->CatalogueTitleEdit, ui->CatalogueYearEdit, ui->CatalogueIsbnEdit,
        ui->CatalogueNoteEdit, ui->CatalogueAddButton, ui->CatalogueCorrectButton,
        ui->CatalogueRemoveButton });
}

// --- The one refresh after loading -----------------------------------------------------------

void CatalogueTab::ShowLoaded(const ChoicesBeforeLoad&, Loaded what)
{
    // A year switch leaves the catalogue as it was, so only the chosen book's loans for the new
    // year are listed.
    if (what == Loaded::WorkingYear) {
        ShowBookLoans();
        return;
    }
    // Any other load may have replaced the catalogue, so the index is marked for rebuilding and
    // the choice is cleared, which also empties the book fields.
    IndexStale = true;
    ChosenBook = 0;
    ShowChosenBook();
    // Ordering 100,000 books takes a noticeable part of a second: not at start or after a
    // reload, but when the tab is shown.
    if (isHidden()) {
        // The table stays empty until the tab is shown, and event() then lists the books.
        BookList->show({});
        BooksToShow = true;
    } else {
        showAllBooks();
    }
}

bool CatalogueTab::event(QEvent* event)
{
    // ShowToParent arrives each time the tab becomes visible inside its parent.
    if (event->type() == QEvent::ShowToParent) {
        if (BooksToShow)
            showAllBooks();
        // Books lent and returned on the other tabs meanwhile: the chosen book's loans anew.
        ShowBookLoans();
    }
    return DeskTab::event(event);
}

const CatalogueIndex& CatalogueTab::Index()
{
    // The first call builds the index from S->Books. Later calls update it only when a load or an
    // edit set IndexStale, and otherwise return it unchanged.
    if (!BookIndex)
        BookIndex.emplace(S->Books);
    else if (IndexStale)
        BookIndex->update(S->Books);
    IndexStale = false;
    return *BookIndex;
}

// --- Listing and search ----------------------------------------------------------------------

void CatalogueTab::ShowBooks(std::vector<int32_t> numbers)
{
    // The count is taken before the vector is moved into the model.
    const int shown = static_cast<int>(numbers.size());
    BooksToShow = false;
    BookList->show(std::move(numbers));
    // The label reads "Książek: 250" when all books are shown and "Znaleziono: 3 z 250" for a
    // search. A search that matches every book reads like the full list.
    ui->CatalogueCountLabel->setText(shown == S->Books.size()
            ? QStringLiteral("Książek: %1").arg(shown)
            : QStringLiteral("Znaleziono: %1 z %2").arg(shown).arg(S->Books.size()));
    // The highlight follows ChosenBook without choosing it again. rowOf gives -1 when the book is
    // not among the results, and that clears the highlight.
    Controls->highlightRow(*ui->CatalogueList, BookList->rowOf(ChosenBook));
}

void CatalogueTab::showAllBooks()
{
    ShowBooks(Index().ordered());
}

void CatalogueTab::searchBooks()
{
    const QString query = ui->CatalogueSearchEdit->text().trimmed();
    // A query that is empty or only blanks lists every book.
    if (query.isEmpty()) {
        showAllBooks();
        return;
    }
    static constexpr BookSearchField Fields[] = { BookSearchField::Any, BookSearchField::Number,
        BookSearchField::Author, BookSearchField::Title };
    // The clamp keeps the index inside Fields, so -1 (no entry) searches everywhere.
    const int field = std::clamp(ui->CatalogueSearchField->currentIndex(), 0, 3);
    ShowBooks(Index().find(query, Fields[field]));
}

// --- The chosen book -------------------------------------------------------------------------

void CatalogueTab::chooseSelectedBook()
{
    const QModelIndexList selected = ui->CatalogueList->selectionModel()->selectedRows();
    // With single selection there is at most one row, and with none nothing changes.
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // The row is checked against the model's own list before it is used to look up a number.
    if (row < 0 || row >= static_cast<int>(BookList->shown().size()))
        return;
    ChooseBook(BookList->shown()[static_cast<size_t>(row)]);
}

void CatalogueTab::ChooseBook(int32_t number)
{
    // A number that is not in the catalogue leaves nothing chosen (0).
    ChosenBook = S->Books.find(number) ? number : 0;
    ShowChosenBook();
}

void CatalogueTab::ShowChosenBook()
{
    // With no book, every field is emptied and Correct and Remove are disabled.
    const CatalogueBook* book = S->Books.find(ChosenBook);
    ui->CatalogueNumberEdit->setText(book ? QString::number(book->Number) : QString());
    ui->CatalogueAuthorEdit->setText(book ? book->Author : QString());
    ui->CatalogueTitleEdit->setText(book ? book->Title : QString());
    ui->CatalogueYearEdit->setText(book ? book->Year : QString());
    ui->CatalogueIsbnEdit->setText(book ? book->Isbn : QString());
    ui->CatalogueNoteEdit->setText(book ? book->Note : QString());
    ui->CatalogueCorrectButton->setEnabled(book != nullptr);
    ui->CatalogueRemoveButton->setEnabled(book != nullptr);
    ShowBookLoans();
}

void CatalogueTab::ShowBookLoans()
{
    ui->CatalogueLoansList->clear();
    // The label is set first without counts, so it still names the working year when no book is
    // chosen.
    ui->CatalogueLoansLabel->setText(QStringLiteral("Wypożyczenia w roku %1").arg(S->ActiveYear));
    if (ChosenBook == 0)
        return;
    int open = 0;
    // Loans are read from S->Loans on every call. A loan with ReturnDate 0 is open: one open and
    // two returned give "…: 3, nie zwrócone: 1".
    for (const TLoanRecord& loan : S->Loans) {
        if (loan.BookNumber != ChosenBook)
            continue;
        const QString reader = Desk->readerRow(loan.ReaderNumber);
        if (loan.ReturnDate == 0) {
            ++open;
            ui->CatalogueLoansList->addItem(
                QStringLiteral("od %1: %2").arg(DateText(loan.LoanDate), reader));
        } else {
            ui->CatalogueLoansList->addItem(QStringLiteral("%1 – %2: %3")
                    .arg(DateText(loan.LoanDate), DateText(loan.ReturnDate), reader));
        }
    }
    ui->CatalogueLoansLabel->setText(
        QStringLiteral("Wypożyczenia w roku %1: %2, nie zwrócone: %3")
            .arg(S->ActiveYear)
            .arg(ui->CatalogueLoansList->count())
            .arg(open));
}

// --- Adding, correcting, removing -----------------------------------------------------------

std::optional<CatalogueBook> CatalogueTab::TypedBook()
{
    const std::optional<int32_t> number
        = ReadBookNumber(*ui->CatalogueNumberEdit, Desk->Services, &Desk->Window);
    // ReadBookNumber gives nullopt when the text is not a number, and nothing is stored.
    if (!number)
        return std::nullopt;
    // Numbers below 1 are refused because 0 means that no book is chosen.
    if (*number < 1) {
        Desk->Services.showMessage(&Desk->Window, QStringLiteral("Numer książki musi być większy od zera."));
        ui->CatalogueNumberEdit->setFocus();
        return std::nullopt;
    }
    CatalogueBook book;
    book.Number = *number;
    book.Author = ui->CatalogueAuthorEdit->text();
    book.Title = ui->CatalogueTitleEdit->text();
    book.Year = ui->CatalogueYearEdit->text();
    book.Isbn = ui->CatalogueIsbnEdit->text();
    book.Note = ui->CatalogueNoteEdit->text();
    // The title is judged by what CatalogueText makes of it, not by the text as typed.
    if (CatalogueText(book.Title).isEmpty()) {
        Desk->Services.showMessage(&Desk->Window, QStringLiteral("Podaj tytuł książki."));
        ui->CatalogueTitleEdit->setFocus();
        return std::nullopt;
    }
    return book;
}

void CatalogueTab::addBook()
{
    const std::optional<CatalogueBook> book = TypedBook();
    if (!book)
        return;
    // add refuses a number that is already used, and the message names the book that holds it.
    if (!S->Books.add(*book)) {
        Desk->Services.showMessage(&Desk->Window,
            QStringLiteral("Książka nr %1 jest już w katalogu: %2.")
                .arg(book->Number)
                .arg(BookCaption(S->Books, book->Number)));
        return;
    }
    ShowChangedCatalogue(book->Number);
    Q_EMIT Desk->noteToShow(QStringLiteral("Dodano do katalogu książkę nr %1.").arg(book->Number));
}

void CatalogueTab::correctChosenBook()
{
    // The disabled button already guards this, but the check runs again in case the book is gone.
    if (!S->Books.find(ChosenBook))
        return;
    const std::optional<CatalogueBook> book = TypedBook();
    if (!book)
        return;
    // correct may renumber the book. It fails when the new number belongs to another book.
    if (!S->Books.correct(ChosenBook, *book)) {
        Desk->Services.showMessage(&Desk->Window,
            QStringLiteral("Pod numerem %1 jest już w katalogu inna książka: %2.")
                .arg(book->Number)
                .arg(BookCaption(S->Books, book->Number)));
        return;
    }
    // The choice follows the book to its new number.
    ShowChangedCatalogue(book->Number);
}

void CatalogueTab::removeChosenBook()
{
    const CatalogueBook* book = S->Books.find(ChosenBook);
    if (!book)
        return;
    // The loans keep their book number whatever becomes of the catalogue.
    const int loans = LoansOfBook(*S, ChosenBook);
    const QString question = loans == 0
        ? QStringLiteral("Usunąć z katalogu książkę nr %1: %2?")
              .arg(ChosenBook)
              .arg(BookCaption(S->Books, ChosenBook))
        : QStringLiteral("Książkę nr %1 (%2) wymieniają wypożyczenia roku %3: %4. Usunąć ją z "
                         "katalogu? Wypożyczenia zostaną, z samym numerem książki.")
              .arg(ChosenBook)
              .arg(BookCaption(S->Books, ChosenBook))
              .arg(S->ActiveYear)
              .arg(loans);
    if (!Desk->Services.askYesNo(&Desk->Window, question))
        return;
    // After removal nothing is chosen, which ShowChangedCatalogue(0) sets.
    S->Books.remove(ChosenBook);
    ShowChangedCatalogue(0);
}

void CatalogueTab::ShowChangedCatalogue(int32_t chosen)
{
    // ChosenBook and IndexStale are set before showAllBooks, so Index() rebuilds the order and the
    // highlight lands on the chosen book.
    S->CatalogueDirty = true;
    Q_EMIT Desk->changeMade();
    Q_EMIT Desk->catalogueChanged();
    IndexStale = true;
    ChosenBook = chosen;
    showAllBooks();
    ShowChosenBook();
}

// --- Labels ----------------------------------------------------------------------------------

namespace {

// The most labels one print takes: a range typed with a digit too many would otherwise
// send thousands of sheets to the printer.
constexpr int64_t MostLabels = 100'000;

// "first-last" (a dash or an en dash, blanks allowed) as two book numbers; nullopt otherwise.
std::optional<std::pair<int32_t, int32_t>> TypedRange(const QString& typed)
{
    // The en dash becomes a hyphen before the split: "1–240" gives ["1", "240"], while "5" or
    // "1-2-3" give the wrong count of parts.
    const QStringList ends = QString(typed).replace(QChar(0x2013), QLatin1Char('-')).split(QLatin1Char('-'));
    if (ends.size() != 2)
        return std::nullopt;
    const std::optional<int32_t> first = StrToInt(ends[0].trimmed());
    const std::optional<int32_t> last = StrToInt(ends[1].trimmed());
    // The difference is computed in 64 bits so it cannot overflow. "1-100000" gives 99,999 and
    // passes, allowing 100,000 labels, while "0-100000" gives 100,000 and is refused.
    if (!first || !last || *first < 0 || *last < *first || int64_t { *last } - *first >= MostLabels)
        return std::nullopt;
    return std::pair { *first, *last };
}

} // namespace

void CatalogueTab::printBookLabels()
{
    const std::span<const LabelSheet> sheets = LabelSheets();
    QStringList sheetNames;
    for (const LabelSheet& sheet : sheets)
        sheetNames << sheet.Name;
    const int sheet = Desk->Services.askChoice(
        &Desk->Window, QStringLiteral("Etykiety książek: na jakim arkuszu etykiet?"), sheetNames);
    // Any answer outside the list of sheets ends the command.
    if (sheet < 0 || sheet >= static_cast<int>(sheets.size()))
        return;
    const int which = Desk->Services.askChoice(&Desk->Window,
        QStringLiteral("Etykiety dla których książek?"),
        { QStringLiteral("Wszystkie książki katalogu (%1)").arg(S->Books.size()),
            QStringLiteral("Numery od–do…") });
    std::vector<int32_t> numbers;
    // Answer 0 means every catalogued book, answer 1 means a typed range, and any other answer
    // ends the command.
    if (which == 0) {
        numbers = CataloguedBookNumbers(S->Books);
    } else if (which == 1) {
        const QString typed = Desk->Services.inputText(&Desk->Window,
            QStringLiteral("Etykiety książek"), QStringLiteral("Numery książek od–do, np. 1-240:"), QString());
        // An empty answer ends the command without a message.
        if (typed.isEmpty())
            return;
        const auto range = TypedRange(typed);
        if (!range) {
            Desk->Services.showMessage(&Desk->Window,
                QStringLiteral("„%1” to nie zakres numerów książek. Wpisz np. 1-240 (najwyżej %2 "
                               "etykiet naraz).")
                    .arg(typed)
                    .arg(MostLabels));
            return;
        }
        numbers = BookNumbersFromTo(range->first, range->second);
    } else {
        return;
    }
    // Reached when "every book" is asked for and the catalogue is empty.
    if (numbers.empty()) {
        Desk->Services.showMessage(&Desk->Window, QStringLiteral("Katalog nie ma książek."));
        return;
    }
    // The count and sheet name are kept for the caption, because the numbers move into the pages.
    const int count = static_cast<int>(numbers.size());
    BookLabelPages pages(sheets[static_cast<size_t>(sheet)], std::move(numbers), &S->Books);
    OfferOnPaper(&Desk->Window, Desk->Services,
        QStringLiteral("Etykiety książek: %1 na arkuszach %2.").arg(count).arg(sheetNames[sheet]),
        QStringLiteral("Zapisz etykiety książek"), QStringLiteral("Etykiety książek"), pages);
}

// --- Import ----------------------------------------------------------------------------------

void CatalogueTab::importCatalogue()
{
    const QString file = Desk->Services.openFileName(&Desk->Window, ImportFolder, QString(), QString(),
        QStringLiteral("Katalog MARC (*.mrc *.xml);;CSV (*.csv *.txt)"));
    if (file.isEmpty())
        return;
    // The folder is remembered so the next import opens there.
    ImportFolder = QFileInfo(file).absolutePath();
    // After an import the tab refreshes as after any edit, with no book chosen.
    ImportCatalogue(*Desk, file, [this] { ShowChangedCatalogue(0); });
}

/*
 * Drives the real main window as a user would and times each action until its result is painted.
 * Controls are found by object name and clicked, filled or signalled directly, while the
 * BenchDesktopServices object answers the input box and reports the text viewer's showings and
 * last paint. The figures run in a fixed order on one store: list refills, the reader search, four
 * listings each timed without and with a catalogue swapped into the store, card and book scans,
 * and last the Katalog tab, which takes over the catalogue for good.
 */
#include "bench/WindowFigures.h"

#include "bench/BenchRandom.h"
#include "bench/BenchWindow.h"
#include "bench/FigureTable.h"
#include "bench/Measure.h"
#include "bench/RandomBooks.h"
#include "store/circulation/LoanTexts.h"
#include "store/circulation/ScanCodes.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "ui/window/StoreListModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <chrono>
#include <functional>
#include <unordered_set>
#include <utility>

namespace {

template <typename T>
T& Control(QWidget& window, const char* name)
{
    // Searches all descendants by object name; a missing name stops a debug build at the assert.
    T* control = window.findChild<T*>(QLatin1StringView(name));
    Q_ASSERT_X(control, "Control", name);
    return *control;
}

StoreListModel& ListModel(QListView& view)
{
    auto* model = qobject_cast<StoreListModel*>(view.model());
    Q_ASSERT(model);
    return *model;
}

// Until the change is on screen: the posted layout done and the widget painted.
void Repaint(QWidget& widget)
{
    // processEvents first runs posted events such as layout; repaint then paints at once instead
    // of scheduling, so the timing ends with the widget drawn.
    QApplication::processEvents();
    widget.repaint();
}

// A listing shown in the text viewer: how it is asked for, and how its lines are made.
struct Listing {
    // Used in the figure names. prepare runs before each timed click and is not itself timed,
    // click triggers the listing through the window, and makeLines makes the same lines directly,
    // so that their making can be timed on its own.
    QString name;
    std::function<void()> prepare = [] {};
    std::function<void()> click;
    std::function<CaptionedLines()> makeLines;
};

// A listing with the books' captions is compared with the same listing without them.
constexpr double MostForTitles = 1.3;

// One listing without and with each loan's author and title (the catalogue in the store
// for the latter only), the two measured in turn, so that the machine's changing load
// falls on both alike: from the click until the viewer is painted, and the making of its
// lines alone.
void AddListingFigures(const BenchContext& context, BenchDesktopServices& services, Store& store,
                       Catalogue& catalogue, const Listing& listing, FigureTable& table)
{
    // Index 0 of each pair holds the runs without titles, index 1 those with the catalogue swapped
    // in.
    std::vector<double> untilPainted[2];
    std::vector<double> making[2];
    CaptionedLines lines[2];
    int shown[2] = { 0, 0 };
    for (int run = 0; run < context.runs; ++run) {
        for (const int titles : { 0, 1 }) {
            // The catalogue is in the store only for the with-titles half; swapping back returns
            // the store's own books, so the next listing and the Katalog tab start from the same
            // state.
            if (titles)
                std::swap(store.Books, catalogue);
            services.forgetShown();
            listing.prepare();
            const auto start = std::chrono::steady_clock::now();
            listing.click();
            // The time runs from just before the click to the last paint the services recorded;
            // forgetShown cleared the previous records, so an earlier paint is not counted.
            untilPainted[titles].push_back(std::chrono::duration<double>(services.lastPainted() - start).count());
            shown[titles] += int(services.shown().size());
            lines[titles] = {};
            making[titles].push_back(SecondsOf([&] { lines[titles] = listing.makeLines(); }));
            if (titles)
                std::swap(store.Books, catalogue);
        }
    }
    const double paintedWithout = Median(untilPainted[0]);
    const double makingWithout = Median(making[0]);
    // The counts are summed over the runs, so each case must total exactly runs showings.
    const bool bothShown = shown[0] == context.runs && shown[1] == context.runs;
    // Without the catalogue the lines must be non-empty with no captions; with it, the same lines
    // plus some captions, which ties both timings to the same work. Only the last run's lines are
    // checked.
    table.add({ .name = listing.name + QStringLiteral(", click until the viewer is painted"),
                .value = paintedWithout, .maxValue = 0.5,
                .note = QStringLiteral("%1 lines").arg(lines[0].Lines.size()),
                .correct = bothShown && !lines[0].Lines.isEmpty() && lines[0].Captions.isEmpty() });
    table.add({ .name = QStringLiteral("  of which making its lines"), .value = makingWithout, .maxValue = 0.3 });
    const QString without = QStringLiteral("without titles");
    table.add({ .name = QStringLiteral("  the same with titles (%1-book catalogue), until painted").arg(catalogue.size()),
                .value = Median(untilPainted[1]), .reference = without, .referenceValue = paintedWithout,
                .maxValue = 0.5, .maxRatio = MostForTitles,
                .correct = lines[1].Lines == lines[0].Lines && !lines[1].Captions.isEmpty() });
    table.add({ .name = QStringLiteral("  of which making its lines and captions"), .value = Median(making[1]),
                .reference = without, .referenceValue = makingWithout, .maxValue = 0.3, .maxRatio = MostForTitles });
}

constexpr int CatalogueBooks = 100000;

// A catalogue of 100,000 books naming the books the year's loans hold first, so the
// listings name as many loans as such a catalogue can.
Catalogue CatalogueOfLentBooks(const Store& store)
{
    // A fixed seed makes the same catalogue on every run.
    BenchRandom random(29);
    Catalogue books;
    books.reserve(CatalogueBooks);
    std::unordered_set<int32_t> taken;
    // First come the distinct book numbers of the year's loans, in loan order, until the catalogue
    // is full; then untaken numbers from 1 upward fill what is left, so no number is added twice.
    for (const TLoanRecord& loan : store.Loans) {
        if (books.size() < CatalogueBooks && taken.insert(loan.BookNumber).second)
            books.add(RandomBook(random, loan.BookNumber));
    }
    for (int32_t number = 1; books.size() < CatalogueBooks; ++number) {
        if (taken.insert(number).second)
            books.add(RandomBook(random, number));
    }
    return books;
}

// The Katalog tab over the catalogue: its first showing and a search.
void MeasureCatalogueWindowFigures(const BenchContext& context, BenchWindow& window, Catalogue catalogue,
                                   FigureTable& table)
{
    Store& store = window.store();
    MainWindow& form = window.form();
    auto& tabs = Control<QTabWidget>(form, "PageControl1");
    // The tab orders its books when first shown, so the catalogue is put in before.
    store.Books = std::move(catalogue);

    auto& bookList = Control<QTableView>(form, "CatalogueList");
    // Measured once, not as a median: only the first showing puts the books in order.
    const auto shownStart = std::chrono::steady_clock::now();
    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet5"));
    Repaint(form);
    const double firstShown = std::chrono::duration<double>(std::chrono::steady_clock::now() - shownStart).count();
    table.add({ .name = QStringLiteral("Katalog tab first shown (%1 books put in order), until painted").arg(store.Books.size()),
                .value = firstShown, .correct = bookList.model()->rowCount() == store.Books.size() });

    // The text is set once, so every run repeats the same search.
    Control<QLineEdit>(form, "CatalogueSearchEdit").setText(QStringLiteral("zolw"));
    const double search = MedianSeconds(context.runs, [&] {
        Control<QPushButton>(form, "CatalogueSearchButton").click();
        Repaint(*bookList.viewport());
    });
    const int found = bookList.model()->rowCount();
    // Correct only when the search narrows the list without emptying it.
    table.add({ .name = QStringLiteral("Katalog search \"zolw\" (%1 found), until painted").arg(found),
                .value = search, .maxValue = 0.05, .correct = found > 0 && found < store.Books.size() });

}

} // namespace

void MeasureWindowFigures(const BenchContext& context, FigureTable& table)
{
    BenchWindow window;
    Store& store = window.store();
    MainWindow& form = window.form();
    BenchDesktopServices& services = window.services();

    auto& tabs = Control<QTabWidget>(form, "PageControl1");
    auto& readerList = Control<QListView>(form, "ListBox1");
    auto& memberList = Control<QListView>(form, "ListBox3");

    // What FillReaderList does: the rows become the alphabetical order, in one reset.
    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet1"));
    Repaint(form);
    const double readerRefill = MedianSeconds(context.runs, [&] {
        // Each run assigns the whole reader order anew, so every run does the full refill.
        ListModel(readerList).reset([&] { store.ListedReaders = store.ReaderOrder; });
        Repaint(*readerList.viewport());
    });
    table.add({ .name = QStringLiteral("FillReaderList (%1 rows), until painted").arg(readerList.model()->rowCount()),
                .value = readerRefill, .maxValue = 0.005 });

    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet2"));
    Repaint(form);
    const double memberRefill = MedianSeconds(context.runs, [&] {
        ListModel(memberList).reset();
        Repaint(*memberList.viewport());
    });
    table.add({ .name = QStringLiteral("FillMemberList (%1 rows), until painted").arg(memberList.model()->rowCount()),
                .value = memberRefill, .maxValue = 0.005 });

    // Tick "Wyszukaj", choose "Nazwisko", press "Wyszukaj" and answer the input box.
    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet1"));
    Repaint(form);
    const QString searched = QStringLiteral("Kowal");
    // The input box that the search button opens is answered with "Kowal" through the services.
    services.answerInput(searched);
    auto& searchField = Control<QComboBox>(form, "ComboBox3");
    const double search = MedianSeconds(
        context.runs,
        [&] {
            Control<QPushButton>(form, "Button2").click();
            Repaint(*readerList.viewport());
        },
        [&] {
            Control<QCheckBox>(form, "CheckBox2").setChecked(true);
            searchField.setCurrentIndex(0);
            Q_EMIT searchField.activated(0);
        });
    table.add({ .name = QStringLiteral("reader surname search, until painted"), .value = search,
                .note = QStringLiteral("\"%1\" found %2 of %3 readers").arg(searched).arg(store.ListedCount()).arg(store.ReaderCount()),
                .correct = store.ListedCount() > 0 });

    const QString surname = QStringLiteral("SKI");
    // The arrears on the last day of the register's year: a realistic share is overdue.
    store.Today = ToDateTime(QDate(store.ActiveYear, 12, 31));
    store.CheckArrears();
    Catalogue catalogue = CatalogueOfLentBooks(store);
    // Each listing from the button of its tab.
    struct ListingOnTab {
        const char* tab;
        Listing listing;
    };
    const ListingOnTab listings[] {
        { "TabSheet2",
          { .name = QStringLiteral("year listing (\"Wyświetl wszystkie książki z roku\")"),
            .click = [&] { Control<QPushButton>(form, "Button22").click(); },
            .makeLines = [&] { return YearListing(store); } } },
        { "TabSheet2",
          { .name = QStringLiteral("not-returned listing (\"Wszystkie nie zdane książki\")"),
            .click = [&] { Control<QPushButton>(form, "Button23").click(); },
            .makeLines = [&] { return NotReturnedListing(store); } } },
        { "TabSheet2",
          { .name = QStringLiteral("surname search listing (\"%1\")").arg(surname),
            .prepare = [&] {
                Control<QRadioButton>(form, "RadioButton2").click();
                Control<QLineEdit>(form, "Edit13").setText(surname);
            },
            .click = [&] { Control<QPushButton>(form, "Button18").click(); },
            .makeLines = [&] { return SurnameSearchListing(store, surname); } } },
        { "TabSheet4",
          { .name = QStringLiteral("arrears report (\"Pokaż raport\", %1 overdue)").arg(store.ArrearCount()),
            .click = [&] { Control<QPushButton>(form, "Button29").click(); },
            .makeLines = [&] {
                // std::exchange moves the lines and captions out, leaving the store's viewer
                // buffers empty for the next run.
                store.BuildArrearListing();
                return CaptionedLines { std::exchange(store.ViewerLines, {}), std::exchange(store.ViewerCaptions, {}) };
            } } },
    };
    // Each listing's tab is shown and painted first, which keeps that cost out of its figures.
    for (const ListingOnTab& listing : listings) {
        tabs.setCurrentWidget(&Control<QWidget>(form, listing.tab));
        Repaint(form);
        AddListingFigures(context, services, store, catalogue, listing.listing, table);
    }

    // "Skanuj": a member's card, then a book, each from the Enter until the lists are painted.
    tabs.setCurrentWidget(&Control<QWidget>(form, "TabSheet2"));
    Repaint(form);
    auto& scanField = Control<QLineEdit>(form, "ScanEdit");
    auto& loanList = Control<QListView>(form, "ListBox4");
    const auto scan = [&](const QString& code) {
        scanField.setText(code);
        // Emitting returnPressed acts as pressing Enter in the field.
        Q_EMIT scanField.returnPressed();
        Repaint(*memberList.viewport());
        Repaint(*loanList.viewport());
    };
    // The last member's reader number, or 0 when there are no members.
    const int32_t reader = store.Members.empty() ? 0 : store.Members.back().ReaderNumber;
    const double cardScan = MedianSeconds(context.runs, [&] { scan(ReaderCode(reader)); });
    table.add({ .name = QStringLiteral("scan a member's card, until the lists are painted"),
                .value = cardScan, .maxValue = 0.03,
                .correct = store.ChosenMemberNumber != 0 && store.ChosenMember.ReaderNumber == reader });
    // The same book lent, then back, in turn.
    const int loansBefore = store.LoanCount();
    // The same book code every run, so the runs alternate between lending the book and taking it
    // back.
    const double bookScan = MedianSeconds(context.runs, [&] { scan(QStringLiteral("99999999")); });
    // Correct when the loan count has grown and the loan at number LoanCount() holds book
    // 99999999.
    table.add({ .name = QStringLiteral("scan a book (lent, then back), until the lists are painted"),
                .value = bookScan, .maxValue = 0.03,
                .note = QStringLiteral("%1 loans in the year").arg(loansBefore),
                .correct = store.LoanCount() > loansBefore && store.loan(store.LoanCount()).BookNumber == 99999999 });

    // Last, because the catalogue is moved into the store and is no longer available here.
    MeasureCatalogueWindowFigures(context, window, std::move(catalogue), table);
}

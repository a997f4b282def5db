/*
 * Tests the Katalog tab of the main window against a register written before it opens: catalogued
 * books 2, 5 and 9, and 2012 loans of which two are book 2, lent to Kowalski, and one is book 7,
 * which the catalogue lacks. The list is reached by switching PageControl1 to index 4 and read
 * through its model. Search, row choice, adding, removing and the loans-tab caption are checked
 * through the widgets, the store f.S and f.Services, which records messages and questions and
 * answers yes or no from a queue.
 */
#include "ui/FixtureFiles.h"
#include "ui/WindowFixture.h"

#include "CatalogueFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Author and title are UTF-8 literals, so fromUtf8 keeps their Polish letters.
CatalogueBook Book(int32_t number, const char* author, const char* title)
{
    CatalogueBook book;
    book.Number = number;
    book.Author = QString::fromUtf8(author);
    book.Title = QString::fromUtf8(title);
    return book;
}

// Today is 2012-03-01. Kowalski holds book 2 since 1 February and returned it once before;
// Nowak holds book 7, which the catalogue lacks.
void WriteRegister(bool withCatalogue)
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
        ReaderRecord(QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA")) });
    WriteYears({ { 2012, 1 } });
    TLoanRecord returned = LoanRecord(1, QDate(2012, 1, 5), 2);
    // LoanDate + 10 makes the earlier loan run 2012-01-05 to 2012-01-15, as the tab's first loan
    // line expects.
    returned.ReturnDate = returned.LoanDate + 10;
    WriteYearFile(2012, { MemberRecord(1, 1), MemberRecord(2, 2) },
        { returned, LoanRecord(1, QDate(2012, 2, 1), 2), LoanRecord(2, QDate(2012, 2, 3), 7) });
    if (!withCatalogue)
        return;
    Catalogue books;
    books.add(Book(2, "Tuwim, Julian", "Lokomotywa"));
    books.add(Book(5, "Brzechwa, Jan", "Żółw i zając"));
    books.add(Book(9, "Andersen, Hans Christian", "Baśnie"));
    QVERIFY(SaveCatalogue(books, CatalogueFileName));
}

// Reads the display text of every model row in one column, top to bottom.
QStringList Column(QTableView& view, int column)
{
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts << view.model()->index(row, column).data().toString();
    return texts;
}

// The books are listed when the tab is shown.
QTableView& ShownList(WindowFixture& f)
{
    // Index 4 holds CatalogueList; the other tests switch back to it after visiting the loans tab
    // at index 1.
    f.control<QTabWidget>(QStringLiteral("PageControl1")).setCurrentIndex(4);
    return f.control<QTableView>(QStringLiteral("CatalogueList"));
}

void ChooseRow(QTableView& view, int row)
{
    // ClearAndSelect with Rows makes the row current and selected, as a click would, so the tab
    // fills its fields from it.
    view.selectionModel()->setCurrentIndex(
        view.model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

class TestCatalogueTab final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsAlphabeticallyAndSearchesWithoutDiacritics_data();
    void listsAlphabeticallyAndSearchesWithoutDiacritics();
    void chosenBookShowsItsLoansOfTheWorkingYear();
    void chosenBooksLoansFollowTheLoansTab();
    void addingTakesAFreeNumberOnly_data();
    void addingTakesAFreeNumberOnly();
    void removingABookLoansNameAsksAndKeepsTheLoans_data();
    void removingABookLoansNameAsksAndKeepsTheLoans();
    void loansTabNamesTheTypedBook_data();
    void loansTabNamesTheTypedBook();
};

void TestCatalogueTab::listsAlphabeticallyAndSearchesWithoutDiacritics_data()
{
    QTest::addColumn<QString>("query");
    // Order of entries in CatalogueSearchField.
    QTest::addColumn<int>("field"); // 0 anywhere, 1 number, 2 author, 3 title
    QTest::addColumn<QStringList>("titles");

    const QStringList all { QStringLiteral("Baśnie"), QStringLiteral("Żółw i zając"),
        QStringLiteral("Lokomotywa") };
    QTest::newRow("nothing typed: every book, by author") << QString() << 0 << all;
    // "zolw" finds "Żółw" because diacritics are ignored.
    QTest::newRow("a title without its diacritics") << QStringLiteral("zolw") << 3
                                                    << QStringList { QStringLiteral("Żółw i zając") };
    QTest::newRow("an author in any case") << QStringLiteral("TUWIM") << 2
                                           << QStringList { QStringLiteral("Lokomotywa") };
    // The number search gives only book 9.
    QTest::newRow("a number") << QStringLiteral("9") << 1 << QStringList { QStringLiteral("Baśnie") };
    QTest::newRow("no such book") << QStringLiteral("Pan Tadeusz") << 0 << QStringList();
}

void TestCatalogueTab::listsAlphabeticallyAndSearchesWithoutDiacritics()
{
    QFETCH(QString, query);
    QFETCH(int, field);
    QFETCH(QStringList, titles);
    WindowFixture f;
    WriteRegister(true);
    f.open();

    f.control<QLineEdit>(QStringLiteral("CatalogueSearchEdit")).setText(query);
    f.control<QComboBox>(QStringLiteral("CatalogueSearchField")).setCurrentIndex(field);
    f.control<QPushButton>(QStringLiteral("CatalogueSearchButton")).click();

    // Column 2 of the list holds the titles.
    QCOMPARE(Column(f.control<QTableView>(QStringLiteral("CatalogueList")), 2), titles);
}

void TestCatalogueTab::chosenBookShowsItsLoansOfTheWorkingYear()
{
    WindowFixture f;
    WriteRegister(true);
    f.open();
    QTableView& list = ShownList(f);

    // Row 2 in author order is Tuwim's book 2.
    ChooseRow(list, 2); // Tuwim, "Lokomotywa", book 2

    QCOMPARE(f.control<QLineEdit>(QStringLiteral("CatalogueNumberEdit")).text(), QStringLiteral("2"));
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("CatalogueTitleEdit")).text(), QStringLiteral("Lokomotywa"));
    QListWidget& loans = f.control<QListWidget>(QStringLiteral("CatalogueLoansList"));
    // Both 2012 loans of book 2: the returned one as a date range, the open one as "od" and its
    // start.
    QCOMPARE(loans.count(), 2);
    QCOMPARE(loans.item(0)->text(), QStringLiteral("2012-01-05 – 2012-01-15: KOWALSKI JAN"));
    QCOMPARE(loans.item(1)->text(), QStringLiteral("od 2012-02-01: KOWALSKI JAN"));
    QVERIFY(f.control<QPushButton>(QStringLiteral("CatalogueRemoveButton")).isEnabled());
}

// Kowalski brings book 2 back at the scanner on "Wypożyczenia"; back on "Katalog" the
// chosen book's loans say so.
void TestCatalogueTab::chosenBooksLoansFollowTheLoansTab()
{
    WindowFixture f;
    WriteRegister(true);
    f.open();
    ChooseRow(ShownList(f), 2); // book 2
    QTabWidget& tabs = f.control<QTabWidget>(QStringLiteral("PageControl1"));
    tabs.setCurrentIndex(1);
    QLineEdit& scan = f.control<QLineEdit>(QStringLiteral("ScanEdit"));
    // A reader code, then book 2, each ended with Return, bring the book back.
    for (const QString& code : { QStringLiteral("C000001"), QStringLiteral("2") }) {
        QTest::keyClicks(&scan, code);
        QTest::keyClick(&scan, Qt::Key_Return);
    }
    QVERIFY(f.S.loan(2).ReturnDate != 0);

    // Switching back to Katalog refreshes the chosen book's loans.
    tabs.setCurrentIndex(4);

    // Two loans, none open; the return is dated today, 2012-03-01.
    QCOMPARE(f.control<QLabel>(QStringLiteral("CatalogueLoansLabel")).text(),
        QStringLiteral("Wypożyczenia w roku 2012: 2, nie zwrócone: 0"));
    QCOMPARE(f.control<QListWidget>(QStringLiteral("CatalogueLoansList")).item(1)->text(),
        QStringLiteral("2012-02-01 – 2012-03-01: KOWALSKI JAN"));
}

void TestCatalogueTab::addingTakesAFreeNumberOnly_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("said");

    QTest::newRow("a free number") << QStringLiteral("12") << QStringLiteral("Akademia pana Kleksa")
                                   << true << QString();
    // 5 belongs to Brzechwa's book, so the message names it and nothing is added.
    QTest::newRow("a taken number") << QStringLiteral("5") << QStringLiteral("Inna książka") << false
                                    << QStringLiteral("Książka nr 5 jest już w katalogu: Brzechwa, Jan — Żółw i zając.");
    // A title of spaces counts as none.
    QTest::newRow("no title") << QStringLiteral("12") << QStringLiteral("  ") << false
                              << QStringLiteral("Podaj tytuł książki.");
}

void TestCatalogueTab::addingTakesAFreeNumberOnly()
{
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(bool, added);
    QFETCH(QString, said);
    WindowFixture f;
    WriteRegister(true);
    MainWindow& form = f.open();

    f.control<QLineEdit>(QStringLiteral("CatalogueNumberEdit")).setText(number);
    f.control<QLineEdit>(QStringLiteral("CatalogueTitleEdit")).setText(title);
    f.control<QPushButton>(QStringLiteral("CatalogueAddButton")).click();

    // The three catalogued books plus one when the add goes through.
    QCOMPARE(f.S.Books.size(), added ? 4 : 3);
    QCOMPARE(form.unsavedMarkUp(), added);
    QCOMPARE(f.Services.Messages, said.isEmpty() ? QStringList() : QStringList { said });
    if (!added)
        return;
    // The list shows the new book at once, four rows.
    QCOMPARE(Column(f.control<QTableView>(QStringLiteral("CatalogueList")), 0).size(), 4);
    // The save writes the catalogue with the register.
    f.control<QPushButton>(QStringLiteral("BitBtn1")).click();
    // Saving the register also saves the catalogue, where book 12 now has the typed title.
    QCOMPARE(LoadCatalogue(CatalogueFileName).Books.find(12)->Title, title);
}

void TestCatalogueTab::removingABookLoansNameAsksAndKeepsTheLoans_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes: removed") << true;
    QTest::newRow("no: kept") << false;
}

void TestCatalogueTab::removingABookLoansNameAsksAndKeepsTheLoans()
{
    QFETCH(bool, answer);
    WindowFixture f;
    WriteRegister(true);
    f.open();
    ChooseRow(ShownList(f), 2); // book 2
    // The one yes/no answer for the removal question.
    f.Services.YesNoAnswers.enqueue(answer);

    f.control<QPushButton>(QStringLiteral("CatalogueRemoveButton")).click();

    QCOMPARE(f.Services.Questions.size(), 1);
    // The question names the working-year loans of the book: 2.
    QVERIFY(f.Services.Questions.first().contains(QStringLiteral("wymieniają wypożyczenia roku 2012: 2")));
    QCOMPARE(f.S.Books.find(2) == nullptr, answer);
    // Either answer leaves all three loans, and the loan at index 2 still names book 2.
    QCOMPARE(f.S.LoanCount(), 3);
    QCOMPARE(f.S.loan(2).BookNumber, 2);
}

void TestCatalogueTab::loansTabNamesTheTypedBook_data()
{
    QTest::addColumn<bool>("withCatalogue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");

    QTest::newRow("a catalogued book") << true << QStringLiteral("5")
                                       << QStringLiteral("Brzechwa, Jan — Żółw i zając");
    QTest::newRow("a number the catalogue lacks")
        << true << QStringLiteral("7") << QStringLiteral("Tej książki nie ma w katalogu.");
    // "7a" is no number, so the caption stays empty.
    QTest::newRow("no number yet") << true << QStringLiteral("7a") << QString();
    // With no catalogue file the caption stays empty even for a number.
    QTest::newRow("no catalogue: nothing said") << false << QStringLiteral("7") << QString();
}

void TestCatalogueTab::loansTabNamesTheTypedBook()
{
    QFETCH(bool, withCatalogue);
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    WindowFixture f;
    WriteRegister(withCatalogue);
    f.open();

    f.control<QLineEdit>(QStringLiteral("Edit14")).setText(typed);

    QCOMPARE(f.control<QLabel>(QStringLiteral("BookCaptionLabel")).text(), caption);
}

QTEST_MAIN(TestCatalogueTab)
#include "tst_cataloguetab.moc"

/*
 * Checks the most-lent-books report built from a Store's loans: the ranking MostLentBooks returns,
 * the text listing MostLentLines renders, and the CSV MostLentCsv writes. Each test fills the same
 * register through FillYear. It then adds a catalogued book or clears the loans to change what the
 * renderers show.
 */
#include "store/register/Store.h"
#include "store/reports/MostLentBooks.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include "TestClock.h"

#include <QTest>

namespace {

TLoanRecord Loan(int32_t book, QDate lent)
{
    // Every loan goes to reader 1 with 0.0 in the third field; only the book number and the date
    // vary, because the report counts by those.
    return TLoanRecord { 1, ToDateTime(lent), 0.0, book };
}

// The working year 2012, today 1 March 2012. Books 3 and 5 lent three times each this
// year, 8 and 42 once; 42 and 9 also in 2011 (loans carried over), which do not count.
void FillYear(Store& s)
{
    s.ActiveYear = 2012;
    s.Today = ToDateTime(QDate(2012, 3, 1));
    const QDate jan(2012, 1, 10);
    // Tally for 2012: books 3 and 5 three loans each, 8 and 42 one each, 8 loans in all. Book 42's
    // loan of 31 December counts although it falls after Today, so the working year bounds the
    // count, not today's date.
    s.Loans = { Loan(5, jan), Loan(42, QDate(2011, 12, 20)), Loan(3, jan), Loan(5, jan.addDays(3)),
        Loan(8, jan), Loan(9, QDate(2011, 11, 2)), Loan(3, jan.addDays(1)), Loan(42, QDate(2012, 12, 31)),
        Loan(5, jan.addDays(40)), Loan(3, QDate(2012, 1, 1)) };
}

} // namespace

class TestMostLentBooks final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    void booksOfTheYearByLoansThenByNumber()
    {
        TestClock clock;
        Store s(clock);
        FillYear(s);

        const std::vector<LentBook> books = MostLentBooks(s);

        // Ordered by loan count from the most, with ties by ascending book number: 3 before 5, and
        // 8 before 42.
        const QList<LentBook> expected { { 3, 3 }, { 5, 3 }, { 8, 1 }, { 42, 1 } };
        QCOMPARE(QList<LentBook>(books.begin(), books.end()), expected);
    }

    void listingNamesCataloguedBooks()
    {
        TestClock clock;
        Store s(clock);
        FillYear(s);
        const QStringList head { QStringLiteral("Najczęściej wypożyczane książki roku 2012"),
            QStringLiteral("Stan na dzień : 2012-03-01"), QString() };
        const QStringList foot { QString(), QStringLiteral("Książek : 4, wypożyczeń : 8") };

        // Counts are right-aligned under the 10-character first heading, and book numbers two
        // spaces on under the 10-character second heading. The footer reports 4 books and 8 loans.
        const QStringList uncatalogued = head
            + QStringList { QStringLiteral("Wypożyczeń  Nr książki"), QStringLiteral("         3           3"),
                  QStringLiteral("         3           5"), QStringLiteral("         1           8"),
                  QStringLiteral("         1          42") }
            + foot;
        QCOMPARE(MostLentLines(s), uncatalogued);

        QVERIFY(s.Books.add({ 5, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), {}, {}, {} }));
        // Cataloguing one book adds the author and title heading for the whole table, while the
        // other rows carry no text in that column.
        const QStringList catalogued = head
            + QStringList { QStringLiteral("Wypożyczeń  Nr książki  Autor i tytuł"), QStringLiteral("         3           3"),
                  QStringLiteral("         3           5  Prus, Bolesław — Lalka"),
                  QStringLiteral("         1           8"), QStringLiteral("         1          42") }
            + foot;
        QCOMPARE(MostLentLines(s), catalogued);

        s.Loans.clear();
        // With no loans in the year, the heading lines are followed by one sentence, with no table
        // and no footer.
        const QStringList noLoans = head + QStringList { QStringLiteral("W roku 2012 nie wypożyczono żadnej książki.") };
        QCOMPARE(MostLentLines(s), noLoans);
    }

    void csvHasAuthorAndTitleColumns()
    {
        TestClock clock;
        Store s(clock);
        FillYear(s);
        QVERIFY(s.Books.add({ 5, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), {}, {}, {} }));

        // Uncatalogued books get two empty fields. The comma in the author needs no quotes because
        // fields are separated by semicolons.
        QCOMPARE(MostLentCsv(s),
            QByteArrayLiteral("\xEF\xBB\xBF")
                + QStringLiteral("Wypożyczenia;Numer książki;Autor;Tytuł\r\n3;3;;\r\n3;5;Prus, Bolesław;Lalka\r\n"
                                 "1;8;;\r\n1;42;;\r\n")
                      .toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestMostLentBooks)
#include "tst_mostlentbooks.moc"

/*
 * Tests the reminder letters built from the overdue report. One letter goes to each listed reader
 * with an overdue loan, in the report's order. Each letter holds the library as sender, the place
 * and date, the reader's address, the overdue books with their fines, and a total. Each slot
 * starts from a new Store filled by FillOverdueRegister, so edits one slot makes to the library
 * fields or the book catalogue do not reach the next. Money and dates are checked as they appear
 * under pl_PL, which initTestCase sets once.
 */
#include "store/reports/ReminderLetters.h"

#include "OverdueRegister.h"
#include "TestClock.h"

#include <QTest>

namespace {

// Money as the letters print it: the amount, a no-break space and zł, so an ordinary space would
// not match.
QString Money(const char* amount)
{
    return QString::fromUtf8(amount) + QStringLiteral("\u00A0zł");
}

// Takes the first addressee line of each letter, the reader's name; QStringList::value gives an
// empty string for a letter with no lines instead of failing.
QStringList Addressees(const std::vector<ReminderLetter>& letters)
{
    QStringList names;
    for (const ReminderLetter& letter : letters)
        names.append(letter.Addressee.value(0));
    return names;
}

} // namespace

class TestReminderLetters final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    void init()
    {
        // A fresh Store per slot, built on the same member clock.
        Data = std::make_unique<Store>(Clock);
        FillOverdueRegister(*Data);
    }

    void oneLetterPerOverdueReaderInTheReportsOrder();
    void letterCarriesBothAddressesTheBooksAndTheTotal();
    void addressOfTheRegisterWithoutBlankLines();
    void wordsFollowTheReaderAndTheNumberOfBooks();
    void libraryWithoutAddressGivesBareDate();
    void readerOfTheListWithoutOverdueLoanGetsNoLetter();
    void noCheckNoLetters();
    void cataloguedBooksCarryAuthorAndTitle();

private:
    // Declared before Data, so it is built before, and destroyed after, the Store it is given to.
    TestClock Clock;
    std::unique_ptr<Store> Data;
};

void TestReminderLetters::oneLetterPerOverdueReaderInTheReportsOrder()
{
    // The report's order, which is not alphabetical.
    QCOMPARE(Addressees(ReminderLetters(*Data)),
        QStringList({ QStringLiteral("JAN KOWALSKI"), QStringLiteral("JÓZEF ŻAK"),
            QStringLiteral("ŁUCJA NOWAK") }));
}

void TestReminderLetters::letterCarriesBothAddressesTheBooksAndTheTotal()
{
    const ReminderLetter letter = ReminderLetters(*Data).front();

    QCOMPARE(letter.Sender,
        QStringList({ QStringLiteral("Gminna Biblioteka Publiczna w Płużnicy"),
            QStringLiteral("ul. Szkolna 1"), QStringLiteral("87-214 Płużnica") }));
    // The town leads, and the date is written out in Polish words.
    QCOMPARE(letter.PlaceAndDate, QStringLiteral("Płużnica, 1 marca 2012 r."));
    QCOMPARE(letter.Addressee,
        QStringList({ QStringLiteral("JAN KOWALSKI"), QStringLiteral("UL. DŁUGA 5"),
            QStringLiteral("87-200 WĄBRZEŹNO") }));
    QCOMPARE(letter.Books.size(), size_t(2));
    // The fines exact to the ten-thousandth, shown as the report shows money: 15 × 0,125 =
    // 1,875 and 46 × 0,125 = 5,75; their sum 7,625 rounds to the even cent.
    const ReminderBook& first = letter.Books[0];
    QCOMPARE(QStringList({ first.BookNumber, first.LoanDate, first.OverdueDays, first.Fine }),
        QStringList({ QStringLiteral("7"), QStringLiteral("2012-02-01"), QStringLiteral("15"),
            Money("1,88") }));
    const ReminderBook& second = letter.Books[1];
    QCOMPARE(QStringList({ second.BookNumber, second.LoanDate, second.OverdueDays, second.Fine }),
        QStringList({ QStringLiteral("9"), QStringLiteral("2012-01-01"), QStringLiteral("46"),
            Money("5,75") }));
    // The total is rounded from the exact fines, not summed from the shown ones: 1,88 + 5,75 would
    // give 7,63, while 7,625 gives 7,62.
    QCOMPARE(letter.Total, QStringLiteral("Łączna kwota kary: ") + Money("7,62"));
    QCOMPARE(letter.Signature, QStringLiteral("Gminna Biblioteka Publiczna w Płużnicy"));
}

void TestReminderLetters::addressOfTheRegisterWithoutBlankLines()
{
    const std::vector<ReminderLetter> letters = ReminderLetters(*Data);
    // A quoted street stays as typed; a reader with blank address fields gets the name only.
    QCOMPARE(letters[1].Addressee,
        QStringList({ QStringLiteral("JÓZEF ŻAK"), QStringLiteral("OS. \"ŚWIERKOWE\" 3/7"),
            QStringLiteral("87-214 PŁUŻNICA") }));
    QCOMPARE(letters[2].Addressee, QStringList({ QStringLiteral("ŁUCJA NOWAK") }));
}

void TestReminderLetters::wordsFollowTheReaderAndTheNumberOfBooks()
{
    const std::vector<ReminderLetter> letters = ReminderLetters(*Data);
    // Three forms are expected: masculine for the first reader, both forms for the second and
    // feminine for the third.
    QCOMPARE(letters[0].Salutation, QStringLiteral("Szanowny Panie,"));
    QCOMPARE(letters[1].Salutation, QStringLiteral("Szanowna Pani / Szanowny Panie,"));
    QCOMPARE(letters[2].Salutation, QStringLiteral("Szanowna Pani,"));

    // Two books take the plural wording; the second letter, with one book, takes the singular.
    QVERIFY(letters[0].Opening.contains(QStringLiteral("zwrotu książek wypożyczonych")));
    QVERIFY(letters[0].Closing.contains(QStringLiteral("książki zostały już zwrócone")));
    QVERIFY(letters[1].Opening.contains(QStringLiteral("zwrotu książki wypożyczonej")));
    QVERIFY(letters[1].Closing.contains(QStringLiteral("książka została już zwrócona")));
    // A book lent exactly a lending period ago is listed with 0 days and no fine.
    QCOMPARE(letters[1].Books.front().OverdueDays, QStringLiteral("0"));
    QCOMPARE(letters[1].Total, QStringLiteral("Łączna kwota kary: ") + Money("0,00"));
}

void TestReminderLetters::libraryWithoutAddressGivesBareDate()
{
    // The padded name checks that the sender line is trimmed. With street, postal code and town
    // empty, no address lines remain and no town comes before the date.
    Data->LibraryName = QStringLiteral("  Biblioteka  ");
    Data->LibraryStreet.clear();
    Data->LibraryPostalCode.clear();
    Data->LibraryTown.clear();

    const ReminderLetter letter = ReminderLetters(*Data).front();

    QCOMPARE(letter.Sender, QStringList({ QStringLiteral("Biblioteka") }));
    QCOMPARE(letter.PlaceAndDate, QStringLiteral("1 marca 2012 r."));
}

void TestReminderLetters::readerOfTheListWithoutOverdueLoanGetsNoLetter()
{
    // After a carry-over the report's list holds every reader with a book out.
    Data->ArrearReaders.insert(Data->ArrearReaders.begin(), 4);
    QCOMPARE(Addressees(ReminderLetters(*Data)),
        QStringList({ QStringLiteral("JAN KOWALSKI"), QStringLiteral("JÓZEF ŻAK"),
            QStringLiteral("ŁUCJA NOWAK") }));
}

void TestReminderLetters::noCheckNoLetters()
{
    // After ClearStore the list of letters must be empty.
    Data->ClearStore();
    QVERIFY(ReminderLetters(*Data).empty());
}

void TestReminderLetters::cataloguedBooksCarryAuthorAndTitle()
{
    // Book 9 gets an author and a title. Book 12 gets a title only and is captioned by the title
    // alone, with no dash.
    QVERIFY(Data->Books.add({ 9, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), {}, {}, {} }));
    QVERIFY(Data->Books.add({ 12, QString(), QStringLiteral("Śpiewnik kościelny"), {}, {}, {} }));

    QStringList captions;
    for (const ReminderLetter& letter : ReminderLetters(*Data)) {
        for (const ReminderBook& book : letter.Books)
            captions << book.BookNumber + u'=' + book.Caption;
    }

    // In the report's order: Kowalski's 7 and 9, Żak's 123456789, Nowak's 12.
    QCOMPARE(captions,
        QStringList({ QStringLiteral("7="), QStringLiteral("9=Prus, Bolesław — Lalka"), QStringLiteral("123456789="),
            QStringLiteral("12=Śpiewnik kościelny") }));
}

QTEST_GUILESS_MAIN(TestReminderLetters)
#include "tst_reminderletters.moc"

/*
 * Tests OverdueLoansCsv, which writes a Store's overdue loans as UTF-8 semicolon-separated text.
 * FillOverdueRegister supplies the same small register to most tests. The expected bytes fix the
 * columns, quoting, number format and line ends, and the last test shows the extra columns a
 * catalogued book brings.
 */
#include "store/reports/OverdueCsv.h"

#include "OverdueRegister.h"
#include "TestClock.h"

#include <QTest>

class TestOverdueCsv final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }
    void bytesOfASmallRegister();
    void decimalCommaWhateverTheRegionalSettings();
    void emptyListIsTheHeaderAlone();
    void cataloguedBooksGetAuthorAndTitleColumnsLast();
};

void TestOverdueCsv::bytesOfASmallRegister()
{
    TestClock clock;
    Store s(clock);
    FillOverdueRegister(s);

    // The byte order mark, the Polish header, a row per overdue loan in the report's order;
    // a field holding quotes goes in quotes; blank fields are empty; amounts to the even
    // cent with a decimal comma; CR LF after every row.
    const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF")
        + QStringLiteral(
            "Czytelnik;Numer czytelnika;Adres;Telefon;E-mail;Numer książki;Data wypożyczenia;"
            "Dni po terminie;Kara (zł)\r\n"
            "KOWALSKI JAN;3;UL. DŁUGA 5, 87-200 WĄBRZEŹNO;600 100 200;jan@example.pl;7;2012-02-01;15;1,88\r\n"
            "KOWALSKI JAN;3;UL. DŁUGA 5, 87-200 WĄBRZEŹNO;600 100 200;jan@example.pl;9;2012-01-01;46;5,75\r\n"
            "ŻAK JÓZEF;2;\"OS. \"\"ŚWIERKOWE\"\" 3/7, 87-214 PŁUŻNICA\";;;123456789;2012-02-16;0;0,00\r\n"
            "NOWAK ŁUCJA;1;;;;12;2012-02-10;6;0,75\r\n")
              .toUtf8();
    QCOMPARE(OverdueLoansCsv(s), expected);
}

void TestOverdueCsv::decimalCommaWhateverTheRegionalSettings()
{
    SetRegionalLocale(QStringLiteral("en_US"));
    TestClock clock;
    Store s(clock);
    FillOverdueRegister(s);
    const QByteArray csv = OverdueLoansCsv(s);
    // The locale is restored before the check, so a failure cannot leave en_US in force for later
    // tests.
    SetRegionalLocale(QStringLiteral("pl_PL"));

    // The fine 1,88 keeps its comma, although en_US would write a dot.
    QVERIFY(csv.contains(";15;1,88\r\n"));
}

void TestOverdueCsv::emptyListIsTheHeaderAlone()
{
    TestClock clock;
    Store s(clock);
    // Splitting on LF yields the header row and the empty text after its final line end, so
    // exactly two parts means the header alone.
    const QList<QByteArray> rows = OverdueLoansCsv(s).split('\n');
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows.first().startsWith("\xEF\xBB\xBF" "Czytelnik;"));
    QCOMPARE(rows.last(), QByteArray());
}

void TestOverdueCsv::cataloguedBooksGetAuthorAndTitleColumnsLast()
{
    TestClock clock;
    Store s(clock);
    FillOverdueRegister(s);
    // The title holds a semicolon, so its field has to be quoted.
    QVERIFY(s.Books.add({ 9, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka; tom 1"), {}, {}, {} }));

    // Because the split is on LF, each row keeps its trailing CR.
    const QList<QByteArray> rows = OverdueLoansCsv(s).split('\n');

    QVERIFY(rows[0].endsWith(";Kara (zł);Autor;Tytuł\r"));
    // The loan of an uncatalogued book ends with two empty fields.
    QVERIFY(rows[1].endsWith(";7;2012-02-01;15;1,88;;\r"));
    QCOMPARE(rows[2], QStringLiteral("KOWALSKI JAN;3;UL. DŁUGA 5, 87-200 WĄBRZEŹNO;600 100 200;jan@example.pl;9;"
                                     "2012-01-01;46;5,75;Prus, Bolesław;\"Lalka; tom 1\"\r").toUtf8());
}

QTEST_GUILESS_MAIN(TestOverdueCsv)
#include "tst_overduecsv.moc"

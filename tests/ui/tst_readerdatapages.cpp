/*
 * Checks that the data sheet for one reader, painted through ReaderDataPages into an A4 PDF, shows
 * that reader's register fields, enrolments per year, loans and fines in order, and that a long
 * loan table goes on across pages. WriteRegister builds the register files for the scenario.
 * DocumentPages loads them, sets the library's address, adds a one-book catalogue and paints
 * reader 2's sheet. It then reads each PDF page back as a list of simplified, non-empty lines,
 * which both tests compare against expected text.
 */
#include "store/catalogue/Catalogue.h"
#include "store/rights/ReaderDataSheet.h"
#include "store/rights/ReaderDossier.h"
#include "ui/PdfText.h"
#include "ui/paper/ReaderDataPages.h"

#include "RegisterFiles.h"

#include <QPdfWriter>
#include <QTest>

namespace {

// JAN NOWAK (reader 2) enrolled in 2011 and in the working year 2012, with loans in both;
// book 9, lent 2011-12-01, is 31 days overdue on 2012-03-01.
void WriteRegister(int loansOf2011)
{
    // Every contact field is filled so each one must show up on the sheet; Gender 1 is expected to
    // print as "Mężczyzna".
    TReaderRecord jan = Reader(QStringLiteral("NOWAK"), QStringLiteral("JAN"), Day(1980, 5, 17));
    jan.Pesel.assign("80051712345");
    jan.Gender = 1;
    // City and street go in as Cp1250 bytes, and the sheet must turn them back into "ŻNIN" and
    // "UL. ŚLĄSKA 2".
    jan.City.assign(ToCp1250(QStringLiteral("ŻNIN")));
    jan.Street.assign(ToCp1250(QStringLiteral("UL. ŚLĄSKA 2")));
    jan.PostalCode.assign("88-400");
    jan.EnrolDate = Day(2011, 1, 4);
    jan.Phone.assign("523020001");
    jan.GgNumber = 1234567;
    jan.SkypeName.assign("jan.nowak");
    jan.Email.assign("jan@example.pl");
    // Kowalska becomes reader 1 and stays in the register only so the sheet for reader 2 can be
    // checked to leave her out.
    WriteReaders({ Reader(QStringLiteral("KOWALSKA"), QStringLiteral("EWA")), jan });
    WriteRegistry({ 2011, 2012 });
    std::vector<TLoanRecord> loans;
    // Reader 2 gets loansOf2011 returned loans of books 100, 101, …; with 80 of them the loan
    // table no longer fits on one page.
    for (int i = 0; i < loansOf2011; ++i)
        loans.push_back(Loan(2, 100 + i, Day(2011, 6, 6), Day(2011, 7, 1)));
    // This loan belongs to reader 1, so it must not appear on reader 2's sheet.
    loans.push_back(Loan(1, 8, Day(2011, 6, 6)));
    // Expected row "2011 4 U (pracownicy umysłowi) Urząd Gminy 30" shows card 4, occupation 3, the
    // workplace and age 30.
    WriteYear(2011, { Member(2, 4, 3, QStringLiteral("Urząd Gminy"), 30), Member(1, 5) }, loans);
    // In 2012 NoChoice prints as "nie podano" and the empty workplace as "—"; the unreturned book
    // 9 is listed under 2012 with a fine of 31,00 zł for its 31 overdue days.
    WriteYear(2012, { Member(1, 1), Member(2, 2, NoChoice, QString(), 31) }, { Loan(2, 9, Day(2011, 12, 1)) });
}

// The document of reader 2 as a PDF file; the simplified lines of each page.
QList<QStringList> DocumentPages(int loansOf2011)
{
    // The lambda writes the files before the register is loaded into Data, inside the directory
    // Dir.
    LoadedRegister loaded([loansOf2011] { WriteRegister(loansOf2011); });
    Store& store = loaded.Data;
    // The name and address form the letterhead, and the town opens the date line "Żnin, 1 marca
    // 2012 r.".
    store.LibraryName = QStringLiteral("Gminna Biblioteka Publiczna w Żninie");
    store.LibraryStreet = QStringLiteral("ul. Szpitalna 10");
    store.LibraryPostalCode = QStringLiteral("88-400");
    store.LibraryTown = QStringLiteral("Żnin");
    Catalogue catalogue;
    // Only book 9 is catalogued, so book 100 shows "—" for author and title while book 9 shows
    // "Prus, Bolesław — Lalka".
    catalogue.add({ 9, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), {}, {}, {} });
    // Reader 2's dossier is taken from the store, completed with catalogue titles and turned into
    // the sheet that the pages lay out.
    ReaderDataPages pages(ReaderDataSheetOf(CollectReaderDossier(TakeReaderDossierSource(store, 2), &catalogue)));

    const QString file = loaded.Dir.file(QStringLiteral("dane.pdf"));
    {
        // The writer lives only inside this block, so the PDF is finished and closed before
        // PdfPageTexts reads it.
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The progress callback ignores its values and the cancel callback never cancels; any
        // result but Done yields no pages, so the page-count checks fail.
        if (PaintPages(writer, pages, {}, [](qint64, qint64) {}, [] { return false; }) != PaintResult::Done)
            return {};
    }
    QList<QStringList> texts;
    for (const QString& page : PdfPageTexts(file)) {
        QStringList lines = SimplifiedLines(page);
        // Blank lines are dropped so that first(), last() and the ordered search see only text.
        lines.removeAll(QString());
        texts.append(lines);
    }
    return texts;
}

} // namespace

class TestReaderDataPages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The Polish locale gives the long date "1 marca 2012 r." and amounts such as "31,00 zł".
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    void everythingHeldAboutTheReader()
    {
        // A single 2011 loan keeps the whole sheet on one page.
        const QList<QStringList> pages = DocumentPages(1);

        QCOMPARE(pages.size(), 1);
        const QStringList& lines = pages.first();
        const QStringList expected = {
            QStringLiteral("Gminna Biblioteka Publiczna w Żninie Żnin, 1 marca 2012 r."),
            QStringLiteral("ul. Szpitalna 10"),
            QStringLiteral("88-400 Żnin"),
            QStringLiteral("Dane czytelnika"),
            QStringLiteral("Dane w rejestrze czytelników"),
            QStringLiteral("Numer czytelnika 2"),
            QStringLiteral("Nazwisko NOWAK"),
            QStringLiteral("Imię JAN"),
            QStringLiteral("PESEL 80051712345"),
            QStringLiteral("Płeć Mężczyzna"),
            QStringLiteral("Data urodzenia 1980-05-17"),
            QStringLiteral("Ulica i numer UL. ŚLĄSKA 2"),
            QStringLiteral("Kod pocztowy 88-400"),
            QStringLiteral("Miejscowość ŻNIN"),
            QStringLiteral("Data zapisu do biblioteki 2011-01-04"),
            QStringLiteral("Wypisany nie"),
            QStringLiteral("Telefon 523020001"),
            QStringLiteral("Numer GG 1234567"),
            QStringLiteral("Skype jan.nowak"),
            QStringLiteral("E-mail jan@example.pl"),
            QStringLiteral("Zapisy w kolejnych latach"),
            QStringLiteral("Rok Nr karty Zajęcie Miejsce pracy lub nauki Wiek"),
            QStringLiteral("2011 4 U (pracownicy umysłowi) Urząd Gminy 30"),
            QStringLiteral("2012 2 nie podano — 31"),
            QStringLiteral("Wypożyczenia"),
            QStringLiteral("Rok Nr książki Autor i tytuł Wypożyczona Zwrócona Kara na dziś"),
            QStringLiteral("2011 100 — 2011-06-06 2011-07-01 —"),
            QStringLiteral("2012 9 Prus, Bolesław — Lalka 2011-12-01 nie zwrócona 31,00 zł"),
            QStringLiteral("Kary do zapłaty na dzień 2012-03-01: 31,00 zł."),
            QStringLiteral("strona 1 z 1"),
        };
        // Expected lines must come in this order, but other lines may lie between them; each
        // search starts just after the previous match.
        qsizetype from = 0;
        for (const QString& line : expected) {
            const qsizetype at = lines.indexOf(line, from);
            // On failure the message shows the line not found and then every line of the page.
            QVERIFY2(at >= 0, qPrintable(line + QStringLiteral("\n--- in order among ---\n") + lines.join(u'\n')));
            from = at + 1;
        }
        // Reader 1's surname must appear nowhere on reader 2's sheet.
        QVERIFY2(!lines.join(u'\n').contains(QStringLiteral("KOWALSKA")), qPrintable(lines.join(u'\n')));
    }

    // A table going on over pages repeats its heading; every loan is there once.
    void longTableGoesOnOverPages()
    {
        const QList<QStringList> pages = DocumentPages(80);

        QVERIFY(pages.size() >= 2);
        int loans = 0;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList& lines = pages[p];
            // Every page ends with "strona p z n", where n is the total page count.
            QCOMPARE(lines.last(), QStringLiteral("strona %1 z %2").arg(p + 1).arg(pages.size()));
            // Each page after the first opens with the repeated loan table heading.
            if (p > 0)
                QCOMPARE(lines.first(), QStringLiteral("Rok Nr książki Autor i tytuł Wypożyczona Zwrócona Kara na dziś"));
            // A returned 2011 loan row starts "2011 1" (books 100–179) and ends with its return
            // date and "—" for no fine; exactly 80 means none is lost or repeated.
            for (const QString& line : lines)
                loans += line.startsWith(QStringLiteral("2011 1")) && line.endsWith(QStringLiteral("2011-07-01 —"));
        }
        QCOMPARE(loans, 80);
    }
};

QTEST_MAIN(TestReaderDataPages)
#include "tst_readerdatapages.moc"

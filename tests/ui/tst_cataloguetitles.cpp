#include "store/catalogue/CatalogueFile.h"
#include "store/reports/OverdueCsv.h"
#include "ui/FixtureFiles.h"
#include "ui/PdfText.h"
#include "ui/WindowFixture.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// The books' authors and titles from katalog.dat in the reminder letters and the overdue CSV.

namespace {

// Kowalski holds the catalogued book 13394 and the uncatalogued 7, both lent on 1 December
// 2011: overdue on 1 March 2012 with a lending period of 14 days; `more` books after them,
// catalogued as "Tytuł <number>".
void WriteRegister(int more = 0)
{
    WriteReaders({ ReaderRecord(QStringLiteral("KOWALSKI"), QStringLiteral("JAN")) });
    WriteReaderOrder({ 1 });
    WriteYears({ { 2012, 1 } });
    std::vector<TLoanRecord> loans { LoanRecord(1, QDate(2011, 12, 1), 13394), LoanRecord(1, QDate(2011, 12, 1), 7) };
    QByteArray catalogue = "Numer\tAutor\tTytuł\tRok wydania\tISBN\tUwagi\n13394\tPrus, Bolesław\tLalka\t1890\t\t\n";
    for (int book = 1001; book < 1001 + more; ++book) {
        loans.push_back(LoanRecord(1, QDate(2011, 12, 1), book));
        catalogue += QStringLiteral("%1\tNowak, Anna\tTytuł %1\n").arg(book).toUtf8();
    }
    WriteYearFile(2012, { MemberRecord(1, 1) }, loans);
    WorkDir::write(CatalogueFileName, catalogue);
    WriteSettings([](Store& s) {
        s.LoanPeriodDays = 14;
        s.LibraryName = QStringLiteral("Gminna Biblioteka Publiczna w Płużnicy");
        s.LibraryTown = QStringLiteral("Płużnica");
        if (!s.SaveLibraryAddress())
            qFatal("cannot write biblioteka.dat");
    });
}

void Click(WindowFixture& f, const char* button)
{
    f.control<QPushButton>(QString::fromLatin1(button)).click();
}

// The letters' pages as pdftotext reads them, each line simplified, the empty ones left out.
QStringList LetterLines(WindowFixture& f)
{
    const QString pdf = f.Dir.file(QStringLiteral("upomnienia.pdf"));
    f.Services.ChoiceAnswers.enqueue(0);
    f.Services.SaveFileAnswers.enqueue(pdf);
    Click(f, "RemindersButton");
    QStringList lines;
    for (const QString& page : PdfPageTexts(pdf))
        lines << SimplifiedLines(page);
    lines.removeAll(QString());
    return lines;
}

} // namespace

class TestCatalogueTitles final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void letterAndCsvNameTheCataloguedBook()
    {
        WindowFixture f;
        WriteRegister();
        f.open();
        Click(f, "Button26");

        // The catalogued book's author and title under its row; the other book's row alone.
        const QStringList lines = LetterLines(f);
        const qsizetype lalka = lines.indexOf(QRegularExpression(QStringLiteral("13394 2011-12-01 77 .*")));
        QVERIFY2(lalka >= 0, qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.value(lalka + 1), QStringLiteral("Prus, Bolesław — Lalka"));
        QVERIFY(lines.value(lalka + 2).startsWith(QStringLiteral("7 2011-12-01 77 ")));
        QVERIFY(lines.value(lalka + 3).startsWith(QStringLiteral("Łączna kwota kary:")));

        const QString csv = f.Dir.file(QStringLiteral("zaległości.csv"));
        f.Services.SaveFileAnswers.enqueue(csv);
        Click(f, "ExportCsvButton");
        const QList<QByteArray> rows = WorkDir::read(csv).split('\n');
        QVERIFY(rows.value(0).endsWith(QStringLiteral(";Autor;Tytuł\r").toUtf8()));
        QVERIFY(rows.value(1).endsWith(QStringLiteral(";13394;2011-12-01;77;77,00;Prus, Bolesław;Lalka\r").toUtf8()));
        QVERIFY(rows.value(2).endsWith(";7;2011-12-01;77;77,00;;\r"));
        QCOMPARE(f.Services.Messages, QStringList());
    }

    void longLetterWithTitlesGoesOnOverTheNextPages()
    {
        WindowFixture f;
        WriteRegister(60);
        f.open();
        Click(f, "Button26");

        const QStringList lines = LetterLines(f);

        // Every book once, its title right under it, the total once at the very end.
        for (int book = 1001; book <= 1060; ++book) {
            const qsizetype row = lines.indexOf(QRegularExpression(QStringLiteral("%1 2011-12-01 .*").arg(book)));
            QVERIFY2(row >= 0, qPrintable(QString::number(book)));
            QCOMPARE(lines.value(row + 1), QStringLiteral("Nowak, Anna — Tytuł %1").arg(book));
        }
        QVERIFY(lines.contains(QStringLiteral("Upomnienie (ciąg dalszy): JAN KOWALSKI")));
        QCOMPARE(lines.filter(QStringLiteral("Łączna kwota kary:")).size(), 1);
        QVERIFY(lines.indexOf(QRegularExpression(QStringLiteral("Łączna kwota kary:.*")))
            > lines.indexOf(QStringLiteral("Nowak, Anna — Tytuł 1060")));
    }
};

QTEST_MAIN(TestCatalogueTitles)
#include "tst_cataloguetitles.moc"

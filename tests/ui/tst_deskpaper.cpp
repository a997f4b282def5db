/*
 * Renders reader cards and book labels to PDF, then reads each file back. PdfPageBarcodes decodes
 * the codes on every page, and PdfWords gives each word's text and box. Expected positions are
 * worked out in millimetres, from ReaderCardPages constants or a LabelSheet, and converted to PDF
 * points. Each code, name or title must lie inside the rectangle of its place, with places filled
 * row by row.
 */
#include "store/catalogue/Catalogue.h"
#include "store/reports/ReaderCards.h"
#include "ui/PdfBarcodes.h"
#include "ui/PdfText.h"
#include "ui/ScriptedServices.h"
#include "ui/paper/BookLabelPages.h"
#include "ui/paper/PaperOutput.h"
#include "ui/paper/ReaderCardPages.h"

#include "RegisterRecords.h"
#include "TestClock.h"
#include "WorkDir.h"

#include <QTest>

namespace {

// 72 points per inch over 25.4 mm per inch; for example, the 210 mm width is about 595.3 points.
constexpr double PointsPerMm = 72 / 25.4;
constexpr double A4WidthMm = 210;
constexpr double A4HeightMm = 297;

QRectF PointsOf(double leftMm, double topMm, double widthMm, double heightMm)
{
    return { leftMm * PointsPerMm, topMm * PointsPerMm, widthMm * PointsPerMm, heightMm * PointsPerMm };
}

// Where the card at `place` of a sheet lies on A4, in points: the grid is centred.
QRectF CardOnSheet(int place)
{
    // The grid's leftover width and height are split equally on both sides. Place p sits at column
    // p % Columns and row p / Columns; with two columns, place 3 is column 1 of row 1.
    const double left = (A4WidthMm - ReaderCardPages::Columns * ReaderCardPages::CardWidthMm) / 2;
    const double top = (A4HeightMm - ReaderCardPages::Rows * ReaderCardPages::CardHeightMm) / 2;
    return PointsOf(left + (place % ReaderCardPages::Columns) * ReaderCardPages::CardWidthMm,
        top + (place / ReaderCardPages::Columns) * ReaderCardPages::CardHeightMm, ReaderCardPages::CardWidthMm,
        ReaderCardPages::CardHeightMm);
}

QRectF LabelOnSheet(const LabelSheet& sheet, int place)
{
    // Steps by the sheet's pitch from its left and top offsets, while the box itself is only
    // WidthMm by HeightMm, so the gaps between labels fall outside it.
    return PointsOf(sheet.LeftMm + (place % sheet.Columns) * sheet.PitchXMm,
        sheet.TopMm + (place / sheet.Columns) * sheet.PitchYMm, sheet.WidthMm, sheet.HeightMm);
}

// The words of a page that read `text` exactly.
QList<QRectF> Boxes(const QList<PdfWord>& words, int page, const QString& text)
{
    // Collects every match on the page; tests expect exactly one, so a duplicate word also fails.
    QList<QRectF> boxes;
    for (const PdfWord& word : words) {
        if (word.page == page && word.text == text)
            boxes.append(word.box);
    }
    return boxes;
}

QStringList WordsOfPage(const QList<PdfWord>& words, int page)
{
    QStringList texts;
    for (const PdfWord& word : words) {
        if (word.page == page)
            texts.append(word.text);
    }
    return texts;
}

// The expected codes of consecutive places, cut into pages of `perPage` and sorted as
// PdfPageBarcodes gives them.
QList<QStringList> Paged(const QStringList& codes, int perPage)
{
    QList<QStringList> pages;
    // For example, 12 codes at 10 per page give pages of 10 and 2, each sorted on its own.
    for (qsizetype from = 0; from < codes.size(); from += perPage) {
        QStringList page = codes.mid(from, perPage);
        page.sort();
        pages.append(page);
    }
    return pages;
}

// Lalka (998) and Źdźbło (1000) among the books of a catalogue.
Catalogue Titles()
{
    Catalogue catalogue;
    // Also holds -2 and 5, so the catalogue-order row can check that negative numbers are dropped
    // and the rest come out ascending.
    for (const auto& [number, title] : { std::pair { 1000, QStringLiteral("Źdźbło") },
             std::pair { 998, QStringLiteral("Lalka") }, std::pair { -2, QStringLiteral("Ujemna") },
             std::pair { 5, QStringLiteral("Piąta") } }) {
        CatalogueBook book;
        book.Number = number;
        book.Title = title;
        catalogue.add(book);
    }
    return catalogue;
}

} // namespace

class TestDeskPaper final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cardsOfTheYearScanBackAsTheMembersCodes();
    void oneReadersCardPrintedOnTheWholeSheet();
    void bookLabelsScanBackAsTheirNumbers_data();
    void bookLabelsScanBackAsTheirNumbers();
};

void TestDeskPaper::initTestCase()
{
    // Sets the regional locale to pl_PL before any test runs.
    SetRegionalLocale(QStringLiteral("pl_PL"));
}

void TestDeskPaper::cardsOfTheYearScanBackAsTheMembersCodes()
{
    WorkDir dir;
    TestClock clock;
    Store store(clock);
    for (int r = 1; r <= 13; ++r)
        AddReader(store, QStringLiteral("ŻÓŁTOWSKI") + QString(QChar(u'A' + r - 1)), QStringLiteral("JAN"));
    // The member list's order; reader 13 is no member; reader 2 is a member twice, and one
    // member names a reader the register lacks.
    store.Members = { MemberRecord(3, 1), MemberRecord(1, 2), MemberRecord(99, 3), MemberRecord(2, 4) };
    // Readers 4 to 12 become members 5 to 13 in order.
    for (int r = 4; r <= 12; ++r)
        store.Members.push_back(MemberRecord(r, r + 1));
    store.Members.push_back(MemberRecord(2, 14));
    for (int m = 1; m <= store.MemberCount(); ++m)
        store.MemberOrder.push_back(m);
    // Follows the member order. Member 99 is skipped, and reader 2 appears once although he is
    // listed twice. Reader 13 is missing, so there are 12 codes.
    const QStringList expected { QStringLiteral("C000003"), QStringLiteral("C000001"), QStringLiteral("C000002"),
        QStringLiteral("C000004"), QStringLiteral("C000005"), QStringLiteral("C000006"), QStringLiteral("C000007"),
        QStringLiteral("C000008"), QStringLiteral("C000009"), QStringLiteral("C000010"), QStringLiteral("C000011"),
        QStringLiteral("C000012") };

    const QString library = QStringLiteral("Gminna Biblioteka Publiczna w Łące");
    ReaderCardPages pages(library, CardsOfWorkingYear(store));
    ScriptedServices services;
    const QString pdf = dir.file(QStringLiteral("karty.pdf"));
    QVERIFY(WritePdfFile(nullptr, services, pdf, QStringLiteral("Karty czytelników"), pages));
    QCOMPARE(services.Messages, QStringList());

    // Twelve cards at ten per sheet give two pages.
    QCOMPARE(PdfPageBarcodes(pdf), Paged(expected, 10));

    // Each code's letters on its own card, with the reader's name and the library's.
    const QList<PdfWord> words = PdfWords(pdf);
    for (int c = 0; c < expected.size(); ++c) {
        const int page = c / 10;
        const QList<QRectF> boxes = Boxes(words, page, expected[c]);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(CardOnSheet(c % 10).contains(boxes.first()), qPrintable(expected[c]));
        // Recovers the surname from the code's last two digits: C000012 gives 12, and 'A' + 11 is
        // 'L'.
        const QString surname = QStringLiteral("ŻÓŁTOWSKI") + QChar(u'A' + expected[c].right(2).toInt() - 1);
        const QList<QRectF> names = Boxes(words, page, surname);
        QCOMPARE(names.size(), 1);
        QVERIFY2(CardOnSheet(c % 10).contains(names.first()), qPrintable(surname));
    }
    // The library name's last word is printed once per card: ten on the full first page, two on
    // the second.
    QCOMPARE(WordsOfPage(words, 0).count(QStringLiteral("Łące")), 10);
    QCOMPARE(WordsOfPage(words, 1).count(QStringLiteral("Łące")), 2);
    QCOMPARE(WordsOfPage(words, 1).count(QStringLiteral("czytelnika")), 2);
}

void TestDeskPaper::oneReadersCardPrintedOnTheWholeSheet()
{
    WorkDir dir;
    TestClock clock;
    Store store(clock);
    for (int r = 1; r <= 7; ++r)
        AddReader(store, QStringLiteral("NOWAK"), QStringLiteral("ŁUCJA"));

    ReaderCardPages pages(QStringLiteral("Biblioteka"), { CardOfReader(store, 7) });
    ScriptedServices services;
    const QString pdf = dir.file(QStringLiteral("drukarka.pdf"));
    // The queued answer is the file the scripted printer writes, read back below.
    services.PrinterAnswers.enqueue(pdf);
    QVERIFY(PrintOnPrinter(nullptr, services, QStringLiteral("Karta czytelnika"), pages));

    // A single card always takes place 0 of the sheet, whichever reader it belongs to.
    QCOMPARE(PdfPageBarcodes(pdf), QList<QStringList>({ { QStringLiteral("C000007") } }));
    const QList<PdfWord> words = PdfWords(pdf);
    for (const QString& text : { QStringLiteral("C000007"), QStringLiteral("ŁUCJA"), QStringLiteral("NOWAK") }) {
        const QList<QRectF> boxes = Boxes(words, 0, text);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(CardOnSheet(0).contains(boxes.first()), qPrintable(text));
    }
}

void TestDeskPaper::bookLabelsScanBackAsTheirNumbers_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<std::vector<int32_t>>("numbers");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("withCatalogue");

    // A full sheet and one label of the next.
    for (int s = 0; s < static_cast<int>(LabelSheets().size()); ++s) {
        const LabelSheet& sheet = LabelSheets()[static_cast<size_t>(s)];
        // One number more than the sheet holds: with 30 places, 998 to 1028 is 31 labels, the last
        // on a second page.
        const int last = 998 + sheet.Columns * sheet.Rows;
        QStringList expected;
        for (int n = 998; n <= last; ++n)
            expected.append(QString::number(n));
        QTest::newRow((sheet.Name.toUtf8() + ", catalogued titles").constData())
            << s << BookNumbersFromTo(998, last) << expected << true;
    }
    QTest::newRow("no catalogue: no titles")
        << 0 << BookNumbersFromTo(998, 1000) << QStringList { "998", "999", "1000" } << false;
    // Negative numbers are dropped, so -3 to 2 leaves 0, 1 and 2.
    QTest::newRow("numbers below zero left out")
        << 0 << BookNumbersFromTo(-3, 2) << QStringList { "0", "1", "2" } << false;
    QTest::newRow("a reversed range: nothing") << 0 << BookNumbersFromTo(5, 4) << QStringList() << false;
    QTest::newRow("the catalogue's books in ascending order, none below zero")
        << 2 << CataloguedBookNumbers(Titles()) << QStringList { "5", "998", "1000" } << true;
}

void TestDeskPaper::bookLabelsScanBackAsTheirNumbers()
{
    QFETCH(int, sheet);
    QFETCH(std::vector<int32_t>, numbers);
    QFETCH(QStringList, expected);
    QFETCH(bool, withCatalogue);
    const LabelSheet& layout = LabelSheets()[static_cast<size_t>(sheet)];
    const int perSheet = layout.Columns * layout.Rows;

    WorkDir dir;
    const Catalogue catalogue = Titles();
    // The catalogue is passed only when the row asks for titles; a null pointer prints labels
    // without them.
    BookLabelPages pages(layout, numbers, withCatalogue ? &catalogue : nullptr);
    ScriptedServices services;
    const QString pdf = dir.file(QStringLiteral("etykiety.pdf"));
    QVERIFY(WritePdfFile(nullptr, services, pdf, QStringLiteral("Etykiety książek"), pages));

    // A document with no labels is one empty sheet.
    QCOMPARE(PdfPageBarcodes(pdf), expected.isEmpty() ? QList<QStringList> { {} } : Paged(expected, perSheet));

    // Each number's letters on its own label of the sheet, and the title on the label of a
    // catalogued book.
    const QList<PdfWord> words = PdfWords(pdf);
    for (int l = 0; l < expected.size(); ++l) {
        const QList<QRectF> boxes = Boxes(words, l / perSheet, expected[l]);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(LabelOnSheet(layout, l % perSheet).contains(boxes.first()), qPrintable(expected[l]));
    }
    // Titles are looked for on page 0 only, where 998 and 1000 fall in every row that prints them.
    // indexOf gives -1 for a number the row leaves out, and such a number must have no title.
    for (const auto& [number, title] : { std::pair { QStringLiteral("998"), QStringLiteral("Lalka") },
             std::pair { QStringLiteral("1000"), QStringLiteral("Źdźbło") } }) {
        const qsizetype place = expected.indexOf(number);
        const QList<QRectF> boxes = Boxes(words, 0, title);
        QCOMPARE(boxes.size(), withCatalogue && place >= 0 ? 1 : 0);
        if (!boxes.isEmpty())
            QVERIFY2(LabelOnSheet(layout, static_cast<int>(place)).contains(boxes.first()), qPrintable(title));
    }
}

QTEST_MAIN(TestDeskPaper)
#include "tst_deskpaper.moc"

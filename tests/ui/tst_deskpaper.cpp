#include "store/Catalogue.h"
#include "store/PolishText.h"
#include "store/ReaderCards.h"
#include "store/Store.h"
#include "ui/PdfBarcodes.h"
#include "ui/PdfText.h"
#include "ui/ScriptedServices.h"
#include "ui/paper/BookLabelPages.h"
#include "ui/paper/PaperOutput.h"
#include "ui/paper/ReaderCardPages.h"

#include "TestClock.h"
#include "WorkDir.h"

#include <QTest>

namespace {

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
    const double left = (A4WidthMm - ReaderCardPages::Columns * ReaderCardPages::CardWidthMm) / 2;
    const double top = (A4HeightMm - ReaderCardPages::Rows * ReaderCardPages::CardHeightMm) / 2;
    return PointsOf(left + (place % ReaderCardPages::Columns) * ReaderCardPages::CardWidthMm,
        top + (place / ReaderCardPages::Columns) * ReaderCardPages::CardHeightMm, ReaderCardPages::CardWidthMm,
        ReaderCardPages::CardHeightMm);
}

QRectF LabelOnSheet(const LabelSheet& sheet, int place)
{
    return PointsOf(sheet.LeftMm + (place % sheet.Columns) * sheet.PitchXMm,
        sheet.TopMm + (place / sheet.Columns) * sheet.PitchYMm, sheet.WidthMm, sheet.HeightMm);
}

// The words of a page that read `text` exactly.
QList<QRectF> Boxes(const QList<PdfWord>& words, int page, const QString& text)
{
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
    for (qsizetype from = 0; from < codes.size(); from += perPage) {
        QStringList page = codes.mid(from, perPage);
        page.sort();
        pages.append(page);
    }
    return pages;
}

void AddReader(Store& store, const QString& firstName, const QString& surname)
{
    TReaderRecord reader {};
    reader.FirstName.assign(ToCp1250(firstName));
    reader.Surname.assign(ToCp1250(surname));
    store.Readers.push_back(reader);
    store.ReaderOrder.push_back(store.ReaderCount());
}

TYearMember Member(int32_t readerNumber, int32_t cardNumber)
{
    TYearMember member {};
    member.ReaderNumber = readerNumber;
    member.CardNumber = cardNumber;
    return member;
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
    SetRegionalLocale(QStringLiteral("pl_PL"));
}

void TestDeskPaper::cardsOfTheYearScanBackAsTheMembersCodes()
{
    WorkDir dir;
    TestClock clock;
    Store store(clock);
    for (int r = 1; r <= 13; ++r)
        AddReader(store, QStringLiteral("JAN"), QStringLiteral("ŻÓŁTOWSKI") + QString(QChar(u'A' + r - 1)));
    // The member list's order; reader 13 is no member; reader 2 is a member twice, and one
    // member names a reader the register lacks.
    store.Members = { Member(3, 1), Member(1, 2), Member(99, 3), Member(2, 4) };
    for (int r = 4; r <= 12; ++r)
        store.Members.push_back(Member(r, r + 1));
    store.Members.push_back(Member(2, 14));
    for (int m = 1; m <= store.MemberCount(); ++m)
        store.MemberOrder.push_back(m);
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

    QCOMPARE(PdfPageBarcodes(pdf), Paged(expected, 10));

    // Each code's letters on its own card, with the reader's name and the library's.
    const QList<PdfWord> words = PdfWords(pdf);
    for (int c = 0; c < expected.size(); ++c) {
        const int page = c / 10;
        const QList<QRectF> boxes = Boxes(words, page, expected[c]);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(CardOnSheet(c % 10).contains(boxes.first()), qPrintable(expected[c]));
        const QString surname = QStringLiteral("ŻÓŁTOWSKI") + QChar(u'A' + expected[c].right(2).toInt() - 1);
        const QList<QRectF> names = Boxes(words, page, surname);
        QCOMPARE(names.size(), 1);
        QVERIFY2(CardOnSheet(c % 10).contains(names.first()), qPrintable(surname));
    }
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
        AddReader(store, QStringLiteral("ŁUCJA"), QStringLiteral("NOWAK"));

    ReaderCardPages pages(QStringLiteral("Biblioteka"), { CardOfReader(store, 7) });
    ScriptedServices services;
    const QString pdf = dir.file(QStringLiteral("drukarka.pdf"));
    services.PrinterAnswers.enqueue(pdf);
    QVERIFY(PrintOnPrinter(nullptr, services, QStringLiteral("Karta czytelnika"), pages));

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
    QTest::addColumn<bool>("withCatalogue");

    for (int s = 0; s < static_cast<int>(LabelSheets().size()); ++s) {
        const QByteArray name = LabelSheets()[static_cast<size_t>(s)].Name.toUtf8();
        QTest::newRow((name + ", catalogued titles").constData()) << s << true;
    }
    QTest::newRow("no catalogue") << 0 << false;
}

void TestDeskPaper::bookLabelsScanBackAsTheirNumbers()
{
    QFETCH(int, sheet);
    QFETCH(bool, withCatalogue);
    const LabelSheet& layout = LabelSheets()[static_cast<size_t>(sheet)];
    const int perSheet = layout.Columns * layout.Rows;

    // A full sheet and one label of the next; titles for the first and the third book.
    const int32_t first = 998;
    const int32_t last = first + perSheet;
    Catalogue catalogue;
    CatalogueBook prus;
    prus.Number = 998;
    prus.Author = QStringLiteral("Prus");
    prus.Title = QStringLiteral("Lalka");
    catalogue.add(prus);
    CatalogueBook grass;
    grass.Number = 1000;
    grass.Title = QStringLiteral("Źdźbło");
    catalogue.add(grass);
    QStringList expected;
    for (int32_t n = first; n <= last; ++n)
        expected.append(QString::number(n));

    WorkDir dir;
    BookLabelPages pages(layout, first, last, withCatalogue ? &catalogue : nullptr);
    ScriptedServices services;
    const QString pdf = dir.file(QStringLiteral("etykiety.pdf"));
    QVERIFY(WritePdfFile(nullptr, services, pdf, QStringLiteral("Etykiety książek"), pages));

    QCOMPARE(PdfPageBarcodes(pdf), Paged(expected, perSheet));

    // Each number's letters on its own label of the sheet.
    const QList<PdfWord> words = PdfWords(pdf);
    for (int l = 0; l < expected.size(); ++l) {
        const QList<QRectF> boxes = Boxes(words, l / perSheet, expected[l]);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(LabelOnSheet(layout, l % perSheet).contains(boxes.first()), qPrintable(expected[l]));
    }
    const QList<QRectF> lalka = Boxes(words, 0, QStringLiteral("Lalka"));
    const QList<QRectF> zdzblo = Boxes(words, 0, QStringLiteral("Źdźbło"));
    QCOMPARE(lalka.size(), withCatalogue ? 1 : 0);
    QCOMPARE(zdzblo.size(), withCatalogue ? 1 : 0);
    if (withCatalogue) {
        QVERIFY(LabelOnSheet(layout, 0).contains(lalka.first()));
        QVERIFY(LabelOnSheet(layout, 2).contains(zdzblo.first()));
    }
}

QTEST_MAIN(TestDeskPaper)
#include "tst_deskpaper.moc"

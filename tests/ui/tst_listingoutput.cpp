/*
 * Tests how a text listing leaves the program: the viewer's print and save buttons, ListingPages'
 * choice of font size, and stopping through the progress dialog. ScriptedServices takes queued
 * answers for the file and printer dialogs and records what was asked and said. Printed and saved
 * PDFs are read back page by page with PdfPageTexts. Each page's header, page number and body rows
 * are then compared with the lines shown. CancellingPages lets a test press "Anuluj" in the middle
 * of painting a page.
 */
#include "ui/FixtureFiles.h"
#include "ui/viewer/LineTextBox.h"
#include "ui/paper/ListingPages.h"
#include "ui/paper/PaperOutput.h"
#include "ui/PdfText.h"
#include "ui/ScriptedServices.h"
#include "ui/viewer/TextViewer.h"
#include "ui/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// Used as the viewer's title, each page's header and the proposed file name.
const QString Title = QStringLiteral("Nie zadnej książki w roku 2012");

// qFatal ends the run at once, naming the button, instead of going on with no button to click.
QPushButton& Button(TextViewer& viewer, const char* name)
{
    auto* button = viewer.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button)
        qFatal("no button %s in the viewer", name);
    return *button;
}

// A listing as the viewer shows it: names padded to 40, book numbers in 10, dates; Polish
// capitals in every name.
QStringList Listing(int lineCount)
{
    // Every name has a Polish capital, so any lost letter shows up in the PDF comparison.
    static const QString names[] = { QStringLiteral("ŻÓŁKIEWSKA ŚWIĘTOSŁAWA"),
        QStringLiteral("ĆWIKŁA ŁUKASZ"), QStringLiteral("ŹDZIEBŁO JĘDRZEJ"),
        QStringLiteral("NOWAK ĄNNA") };
    // Row i is name i % 4 padded to 40, number 1000 + i padded to 10, then " W 2012-02-" and day
    // 10 + i % 19. Row 0 ends "1000" padded, then " W 2012-02-10"; row 19 starts the days again at
    // 10.
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines.append(names[i % 4].leftJustified(40) + QString::number(1000 + i).leftJustified(10)
            + QStringLiteral(" W 2012-02-") + QString::number(10 + i % 19));
    return lines;
}

QFont ViewerFont()
{
    // The TypeWriter hint lets a fixed-pitch family be matched if Courier New is not installed.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Every non-empty line of every page but its header (the first line) and its page number
// (the last): the listing's rows, in order.
QStringList BodyLines(const QStringList& pages)
{
    // Empty lines are dropped first. mid(1, size - 2) then cuts the header and the page number, so
    // a page of header, three rows and "strona 1 z 1" gives the three rows.
    QStringList body;
    for (const QString& page : pages) {
        QStringList lines = SimplifiedLines(page);
        lines.removeAll(QString());
        body += lines.mid(1, lines.size() - 2);
    }
    return body;
}

// Collapses the padding runs so the rows can be compared with the simplified lines taken from the
// PDF.
QStringList Simplified(const QStringList& lines)
{
    QStringList simplified;
    for (const QString& line : lines)
        simplified.append(line.simplified());
    return simplified;
}

// Pages that leave the program the way a listing does, so that a test decides when the
// person presses "Anuluj": the first page presses it and waits until it was pressed.
class CancellingPages final : public PageSource {
public:
    // Claims three pages whatever the device.
    int layOut(const QPagedPaintDevice&) override { return 3; }
    // After drawing page 1, it queues a call to the application object. The call clicks every
    // button of every top-level progress dialog and records whether the dialog is still visible
    // right after. It then sets Pressed. The loop that follows waits in 1 ms sleeps, at most
    // 10,000 times. It ends early only if the event loop runs the queued call while this page is
    // still being painted.
    void paintPage(QPainter& painter, int page) const override
    {
        painter.drawText(QPointF(100, 100), QStringLiteral("strona %1").arg(page));
        if (page != 1)
            return;
        QMetaObject::invokeMethod(qApp, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QProgressDialog*>(widget)) {
                    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                        button->click();
                    StillShown = dialog->isVisible();
                }
            }
            Pressed = true;
        }, Qt::QueuedConnection);
        for (int waited = 0; !Pressed && waited < 10'000; ++waited)
            QThread::msleep(1);
    }

    // Mutable because paintPage is const, and atomic because the queued call sets the flags while
    // the painting loop reads Pressed.
    mutable std::atomic<bool> Pressed = false;
    mutable std::atomic<bool> StillShown = false;
};

} // namespace

class TestListingOutput final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buttonsBesideTheOthers();
    void savedPdfHasEveryLineUnderAHeaderOnEveryPage();
    void widestLineFitsThePageWidth_data();
    void widestLineFitsThePageWidth();
    void savedTextIsTheViewersTextInUtf8();
    void printsThroughThePrintDialog();
    void cancelledDialogsWriteNothing();
    void unwritableFileIsReported();
    void cancelStopsAndKeepsTheFileThatWasThere();
    void cancelledPrintSaysWhatMayHaveGoneToThePrinter();
    void arrearsReportPrintsWithTheDayOfTheReport();
};

void TestListingOutput::buttonsBesideTheOthers()
{
    ScriptedServices services;
    // Shown and exposed, so the buttons have their laid-out geometry.
    TextViewer viewer(Title, Listing(3), services);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QCOMPARE(Button(viewer, "PrintButton").text(), QStringLiteral("Drukuj…"));
    QCOMPARE(Button(viewer, "SaveButton").text(), QStringLiteral("Zapisz…"));
    // One row, left to right: Drukuj…, Zapisz…, Do pamięci, Zamknij; none over another.
    const QList<QRect> row = { Button(viewer, "PrintButton").geometry(),
        Button(viewer, "SaveButton").geometry(), Button(viewer, "Button2").geometry(),
        Button(viewer, "Button1").geometry() };
    // Each button lies inside the viewer and shares the first one's top. Each starts to the right
    // of the one before, so none overlaps another.
    for (qsizetype i = 0; i < row.size(); ++i) {
        QVERIFY(viewer.rect().contains(row[i]));
        QCOMPARE(row[i].top(), row.first().top());
        if (i > 0)
            QVERIFY(row[i - 1].right() < row[i].left());
    }
}

void TestListingOutput::savedPdfHasEveryLineUnderAHeaderOnEveryPage()
{
    WorkDir dir;
    ScriptedServices services;
    // 150 rows are enough to span at least two pages.
    const QStringList lines = Listing(150);
    TextViewer viewer(Title, lines, services);
    // A fixed print date makes each page's header predictable.
    viewer.setPrintDate(QDate(2012, 3, 1));
    services.SaveFileAnswers.enqueue(dir.file(QStringLiteral("lista.pdf")));

    Button(viewer, "SaveButton").click();

    QCOMPARE(services.SaveFileProposals.size(), 1);
    // The file name proposed in the save dialog is the title plus ".pdf".
    QCOMPARE(QFileInfo(services.SaveFileProposals.first()).fileName(), Title + QStringLiteral(".pdf"));
    QCOMPARE(services.Messages, QStringList());
    const QStringList pages = PdfPageTexts(dir.file(QStringLiteral("lista.pdf")));
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    // Each page starts with "title date" and ends with "strona p z n", with p counted from 1.
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QStringList pageLines = SimplifiedLines(pages[p]);
        pageLines.removeAll(QString());
        QCOMPARE(pageLines.first(), Title + QStringLiteral(" 2012-03-01"));
        QCOMPARE(pageLines.last(), QStringLiteral("strona %1 z %2").arg(p + 1).arg(pages.size()));
    }
    // Every line whole, in order, the Polish letters as they were.
    QCOMPARE(BodyLines(pages), Simplified(lines));
}

void TestListingOutput::widestLineFitsThePageWidth_data()
{
    // The width of the long line in characters, the point size expected (0.0 means only strictly
    // between the two limits), and how many body lines the long line takes.
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<int>("rows");

    // An A4 page with 15 mm margins takes 85 characters of the fixed-pitch font at 10 points,
    // 170 at 5.
    QTest::newRow("narrow listing: the largest size") << 60 << ListingPages::LargestPointSize << 1;
    QTest::newRow("wide listing: smaller, still one row") << 120 << 0.0 << 1;
    QTest::newRow("too wide even at the smallest size: goes on below")
        << 300 << ListingPages::SmallestPointSize << 2;
}

void TestListingOutput::widestLineFitsThePageWidth()
{
    QFETCH(int, width);
    QFETCH(double, pointSize);
    QFETCH(int, rows);
    WorkDir dir;
    QString line;
    // Each piece is six characters, such as "Ł0000 ", so a width of 60 takes exactly ten pieces.
    // truncate then cuts the line to exactly width.
    for (int i = 0; line.size() < width; ++i)
        line += QStringLiteral("Ł%1 ").arg(i, 4, 10, QLatin1Char('0'));
    line.truncate(width);
    const QString text = QStringLiteral("krótki wiersz\n") + line + QStringLiteral("\nkoniec");

    // Laid out for an A4 PDF with 15 mm margins, so the size chosen depends only on the widest
    // line.
    ListingPages pages(Title, QStringLiteral("2012-03-01"), text, ViewerFont());
    QPdfWriter writer(dir.file(QStringLiteral("szeroki.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // The progress callback ignores its counts, and the stop check always answers no, so painting
    // must finish.
    QCOMPARE(PaintPages(writer, pages, {}, [](qint64, qint64) {}, [] { return false; }),
        PaintResult::Done);

    if (pointSize > 0)
        QCOMPARE(pages.pointSize(), pointSize);
    else
        QVERIFY(pages.pointSize() > ListingPages::SmallestPointSize
            && pages.pointSize() < ListingPages::LargestPointSize);
    const QStringList body = BodyLines(PdfPageTexts(dir.file(QStringLiteral("szeroki.pdf"))));
    // The body is the short line, the long line's rows, then "koniec".
    QCOMPARE(body.size(), 2 + rows);
    QCOMPARE(body.first(), QStringLiteral("krótki wiersz"));
    // Spaces are removed before comparing, so it does not matter whether a row break falls at a
    // space.
    QCOMPARE(body.mid(1, rows).join(QString()).remove(QLatin1Char(' ')),
        QString(line).remove(QLatin1Char(' ')));
    QCOMPARE(body.last(), QStringLiteral("koniec"));
}

void TestListingOutput::savedTextIsTheViewersTextInUtf8()
{
    WorkDir dir;
    ScriptedServices services;
    TextViewer viewer(
        Title, { QStringLiteral("ŻÓŁW  7"), QString(), QStringLiteral("ĆMA") }, services);
    // The viewer's own box is edited before saving, to show that the saved text follows the edits.
    auto* memo = viewer.findChild<LineTextBox*>(QStringLiteral("Memo1"));
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral(" – dopisane"));
    services.SaveFileAnswers.enqueue(dir.file(QStringLiteral("lista.txt")));

    Button(viewer, "SaveButton").click();

    // The text as it now stands, the librarian's own edits included.
    QCOMPARE(WorkDir::read(dir.file(QStringLiteral("lista.txt"))),
        QStringLiteral("ŻÓŁW  7\n\nĆMA – dopisane\n").toUtf8());
    // One filter string offers PDF first, then UTF-8 text.
    QCOMPARE(services.SaveFileFilters,
        QStringList({ QStringLiteral("Dokument PDF (*.pdf);;Tekst UTF-8 (*.txt)") }));

    // An empty viewer, an empty file.
    TextViewer empty(Title, {}, services);
    services.SaveFileAnswers.enqueue(dir.file(QStringLiteral("pusta.txt")));
    Button(empty, "SaveButton").click();
    QVERIFY(QFileInfo::exists(dir.file(QStringLiteral("pusta.txt"))));
    QCOMPARE(WorkDir::read(dir.file(QStringLiteral("pusta.txt"))), QByteArray());
}

void TestListingOutput::printsThroughThePrintDialog()
{
    WorkDir dir;
    ScriptedServices services;
    TextViewer viewer(Title, Listing(10), services);
    viewer.setPrintDate(QDate(2012, 3, 1));
    // A file path answers the print dialog, so the printed pages can be read back from that PDF.
    services.PrinterAnswers.enqueue(dir.file(QStringLiteral("drukarka.pdf")));

    Button(viewer, "PrintButton").click();

    QCOMPARE(services.PrintedDocuments, QStringList({ Title }));
    const QStringList pages = PdfPageTexts(dir.file(QStringLiteral("drukarka.pdf")));
    // Ten rows fit on one page.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(BodyLines(pages), Simplified(Listing(10)));
    QVERIFY(SimplifiedLines(pages.first()).contains(QStringLiteral("strona 1 z 1")));
}

void TestListingOutput::cancelledDialogsWriteNothing()
{
    WorkDir dir;
    ScriptedServices services;
    TextViewer viewer(Title, Listing(3), services);

    Button(viewer, "SaveButton").click(); // both dialogs answer as a cancel does
    Button(viewer, "PrintButton").click();

    // Each dialog was asked once, yet no file, no message and no progress dialog is left.
    QCOMPARE(services.SaveFileProposals.size(), 1);
    QCOMPARE(services.PrintedDocuments.size(), 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(services.Messages, QStringList());
    QVERIFY(viewer.findChildren<QProgressDialog*>().isEmpty());
}

void TestListingOutput::unwritableFileIsReported()
{
    WorkDir dir;
    ScriptedServices services;
    TextViewer viewer(Title, Listing(3), services);
    // The "brak" folder does not exist, so both saves fail.
    const QString pdf = dir.file(QStringLiteral("brak/lista.pdf"));
    const QString text = dir.file(QStringLiteral("brak/lista.txt"));
    services.SaveFileAnswers << pdf << text;

    Button(viewer, "SaveButton").click();
    Button(viewer, "SaveButton").click();

    QCOMPARE(services.Messages,
        QStringList({ QStringLiteral("Nie można zapisać pliku: %1.").arg(pdf),
            QStringLiteral("Nie można zapisać pliku: %1.").arg(text) }));
    // Failing does not create the missing folder.
    QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("brak"))));
}

void TestListingOutput::cancelStopsAndKeepsTheFileThatWasThere()
{
    WorkDir dir;
    ScriptedServices services;
    QWidget window;
    const QString file = dir.file(QStringLiteral("lista.pdf"));
    // An older file already sits where the PDF will go.
    WorkDir::write(file, "poprzedni plik");
    CancellingPages pages;

    QVERIFY(!WritePdfFile(&window, services, file, Title, pages));

    QVERIFY(pages.Pressed);
    // "Anuluj" asks the work to stop; the dialog stays until it has.
    QVERIFY(pages.StillShown);
    // The file keeps its old bytes, and the folder holds no other file.
    QCOMPARE(WorkDir::read(file), QByteArray("poprzedni plik"));
    QCOMPARE(services.Messages, QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({ QStringLiteral("lista.pdf") }));
}

void TestListingOutput::cancelledPrintSaysWhatMayHaveGoneToThePrinter()
{
    WorkDir dir;
    ScriptedServices services;
    QWidget window;
    services.PrinterAnswers.enqueue(dir.file(QStringLiteral("drukarka.pdf")));
    CancellingPages pages;

    QVERIFY(!PrintOnPrinter(&window, services, Title, pages));

    // A PDF printer, as CUPS, takes the job whole and cannot drop it: the person is told.
    QVERIFY(pages.Pressed);
    QCOMPARE(services.Messages,
        QStringList({ QStringLiteral("Drukowanie przerwane. Strony przygotowane przed "
                                     "przerwaniem mogły trafić do drukarki.") }));
    // The PDF the printer received holds a single page.
    QCOMPARE(PdfPageTexts(dir.file(QStringLiteral("drukarka.pdf"))).size(), 1);
}

void TestListingOutput::arrearsReportPrintsWithTheDayOfTheReport()
{
    WindowFixture f;
    // One reader, member of 2012, with book 7 lent on 2011-12-01 and not returned.
    WriteReaders({ ReaderRecord(QStringLiteral("ŻAK"), QStringLiteral("JÓZEF")) });
    WriteYears({ { 2012, 1 } });
    WriteYearFile(2012, { MemberRecord(1, 1) }, { LoanRecord(1, QDate(2011, 12, 1), 7) });
    f.open();
    const QString pdf = f.Dir.file(QStringLiteral("raport.pdf"));
    // The report opens in a viewer; this action saves it to a PDF from inside that dialog.
    f.Services.ModalActions.enqueue([&](QDialog& viewer) {
        f.Services.SaveFileAnswers.enqueue(pdf);
        viewer.findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
    });

    // Button26 then Button29 lead to the arrears report.
    f.control<QPushButton>(QStringLiteral("Button26")).click();
    f.control<QPushButton>(QStringLiteral("Button29")).click();

    // The clock of the program stands on 1 March 2012, whatever the system's date.
    const QStringList pages = PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = SimplifiedLines(pages.first());
    // The day shows twice: in the report's title line and as the page's print date.
    QCOMPARE(lines.first(), QStringLiteral("Raport zaległości na dzień : 2012-03-01 2012-03-01"));
    QVERIFY(lines.contains(QStringLiteral("1/1 ŻAK JÓZEF")));
    QVERIFY(lines.contains(QStringLiteral("Łączna kwota zobowiązań : 31,00 zł")));
}

QTEST_MAIN(TestListingOutput)
#include "tst_listingoutput.moc"

/*
 * Qt Test cases drive a TextViewer built from a title, a list of lines and a ScriptedServices
 * object. They check what its "Memo1" box shows, how the window lays out and resizes, what its
 * "Button2" leaves in services.ClipboardText, how the box edits, selects and scrolls, and that
 * "Button1" hides the window. Helpers in the anonymous namespace find child widgets by object
 * name, replay keyboard steps and turn a line and column into a pixel position. Each test builds
 * its own services and viewer. The caption test runs the same steps on a viewer given a
 * CaptionColumn and on one given the already joined lines, and compares the two results, including
 * their pixels.
 */
#include "store/reports/CaptionColumn.h"
#include "ui/ScriptedServices.h"
#include "ui/viewer/LineTextBox.h"
#include "ui/viewer/TextViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// findChild returns null when the viewer has no LineTextBox named "Memo1", and the dereference
// assumes one exists.
LineTextBox& Memo(TextViewer& viewer)
{
    return *viewer.findChild<LineTextBox*>(QStringLiteral("Memo1"));
}

// Steps for the keyboard: "key:<sequence>" presses a key sequence, anything else is typed.
void Play(LineTextBox& box, const QStringList& steps)
{
    for (const QString& step : steps) {
        // The "key:" prefix is 4 characters, so mid(4) turns "key:Ctrl+Z" into "Ctrl+Z" for
        // QKeySequence to parse.
        if (step.startsWith(QStringLiteral("key:")))
            QTest::keySequence(&box, QKeySequence(step.mid(4)));
        else {
            // Each character goes as its own event with Qt::Key_unknown and the character as text,
            // so letters such as "ą" arrive as typed text without a key code; " ą" makes two
            // events.
            for (const QChar character : step)
                QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
}

// The middle of a character cell: line and column of a box showing its first line on top.
QPoint CellCentre(const LineTextBox& box, int line, int column)
{
    const QFontMetrics metrics(box.font());
    // With a fixed pitch, x is 4 px plus whole cells plus 2, which lands inside the cell, and y is
    // the vertical middle of the row. Example: an 'M' advance of 8 and column 9 give x = 4 + 72 +
    // 2 = 78.
    return QPoint(4 + column * metrics.horizontalAdvance(u'M') + 2,
        4 + line * metrics.height() + metrics.height() / 2);
}

QPushButton& Button(TextViewer& viewer, const char* name)
{
    // As with Memo, a missing button of that name would be a null dereference.
    return *viewer.findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

class TestTextViewer final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsEachEntryAsALine_data();
    void showsEachEntryAsALine();
    void lookAndSize();
    void copiesTheWholeTextAsItNowStands();
    void copiesEveryCharacterAsShown();
    void editsAsATextBox_data();
    void editsAsATextBox();
    void captionsBesideTheLinesAreTheirText_data();
    void captionsBesideTheLinesAreTheirText();
    void selectsWithTheMouse();
    void wrapsLongLinesAndScrollsTheWholeText();
    void closes();
};

void TestTextViewer::showsEachEntryAsALine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    // No entries give an empty string, not one empty line.
    QTest::newRow("no entries: an empty box") << QStringList() << QString();
    QTest::newRow("empty entries are empty lines") << QStringList(
        { QString(), QStringLiteral("KOWALSKI JAN"), QString(),
            QStringLiteral("NOWAK ŁUCJA") }) << QStringLiteral("\nKOWALSKI JAN\n\nNOWAK ŁUCJA");
    // Leading and trailing blanks both survive the join with '\n'.
    QTest::newRow("trailing blanks are kept")
        << QStringList({ QStringLiteral("ŻAK   "), QStringLiteral("  7") })
        << QStringLiteral("ŻAK   \n  7");
}

void TestTextViewer::showsEachEntryAsALine()
{
    QFETCH(QStringList, lines);
    ScriptedServices services;
    TextViewer viewer(QStringLiteral("Książka Nr. : 7"), lines, services);

    QTEST(Memo(viewer).toPlainText(), "text");
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Książka Nr. : 7"));
    // The object name stays "Form2" whatever title is passed.
    QCOMPARE(viewer.objectName(), QStringLiteral("Form2"));

    // "Do pamięci" copies the empty lines too.
    Button(viewer, "Button2").click();
    // The copy is the plain text itself, so the leading empty entry of the second row still gives
    // a leading '\n'.
    QTEST(services.ClipboardText, "text");
}

void TestTextViewer::lookAndSize()
{
    ScriptedServices services;
    TextViewer viewer(QString(), { QStringLiteral("x") }, services);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    LineTextBox& memo = Memo(viewer);

    // The box is 656x280, and the buttons sit at y 289, 25 high, ending at 314, 9 px above the
    // bottom at 323. Button1 ends at x 644 and Button2 at 532, each leaving a 12 px gap to its
    // right.
    QCOMPARE(viewer.size(), QSize(656, 323));
    // A fixed pitch, for the columns of the listings, in a font the project installs.
    const QFontInfo shown(memo.font());
    // QFontInfo reports the font actually resolved; on failure the message prints that family.
    QVERIFY2(shown.family() == QStringLiteral("DejaVu Sans Mono"), qPrintable(shown.family()));
    QVERIFY(shown.fixedPitch());
    QCOMPARE(memo.font().pixelSize(), 13);
    QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(Button(viewer, "Button1").text(), QStringLiteral("Zamknij"));
    QCOMPARE(Button(viewer, "Button2").text(), QStringLiteral("Do pamięci"));

    QCOMPARE(memo.geometry(), QRect(0, 0, 656, 280));
    QCOMPARE(Button(viewer, "Button1").geometry(), QRect(544, 289, 100, 25));
    QCOMPARE(Button(viewer, "Button2").geometry(), QRect(432, 289, 100, 25));

    // Resizable (maximised too): the box grows with the window, the buttons keep their size
    // and stay in its lower right corner.
    QVERIFY(viewer.minimumSize() != viewer.maximumSize());
    viewer.resize(900, 600);
    // The window grew by 244 x 277, so the box becomes 900 x (600 - 43) and each button moves by
    // the same amounts: 544 + 244 = 788 and 289 + 277 = 566. QTRY_COMPARE processes events until
    // the layout has applied the new size.
    QTRY_COMPARE(memo.geometry(), QRect(0, 0, 900, 557));
    QCOMPARE(Button(viewer, "Button1").geometry(), QRect(788, 566, 100, 25));
    QCOMPARE(Button(viewer, "Button2").geometry(), QRect(676, 566, 100, 25));
}

void TestTextViewer::copiesTheWholeTextAsItNowStands()
{
    ScriptedServices services;
    // Money amounts hold no-break spaces: they reach the clipboard as they are.
    const QString fine = QStringLiteral("kara 1\u00A0234,50\u00A0zł");
    TextViewer viewer(QString(), { QStringLiteral("jeden"), fine }, services);
    viewer.show();
    LineTextBox& memo = Memo(viewer);
    memo.moveCursor(QTextCursor::End);
    // The text is edited before copying, so the copy must reflect the box's current text, not the
    // lines it was built from.
    memo.insertPlainText(QStringLiteral("\ntrzy"));

    Button(viewer, "Button2").click();

    QCOMPARE(services.ClipboardText, QStringLiteral("jeden\n") + fine + QStringLiteral("\ntrzy"));
    // Copying also selects the whole text, and the window stays open.
    QCOMPARE(memo.selectedText(), memo.toPlainText());
    QVERIFY(viewer.isVisible());
}

void TestTextViewer::copiesEveryCharacterAsShown()
{
    // The report's money carries non-breaking spaces; blanks and tabs stay where they are.
    const QStringList lines { QStringLiteral("Kwota należności :(2) 1\u00a0234,50\u00a0zł"),
        QStringLiteral("\tŻÓŁW  "), QString() };
    ScriptedServices services;
    TextViewer viewer(QString(), lines, services);

    Button(viewer, "Button2").click();

    // The trailing empty entry makes the expected text end in '\n'.
    const QString whole = lines.join(u'\n');
    QCOMPARE(services.ClipboardText, whole);
    QCOMPARE(viewer.text(), whole);
    // Splitting gives back three entries, including the empty last one.
    QCOMPARE(viewer.lines(), lines);
    QCOMPARE(Memo(viewer).selectedText(), whole);
}

void TestTextViewer::editsAsATextBox_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lines");

    // The caret starts at the start of "jeden"; Down then End puts it after "dwa".
    QTest::newRow("typing goes in at the caret")
        << QStringList { QStringLiteral("key:Down"), QStringLiteral("key:End"), QStringLiteral(" ą") }
        << QStringList { QStringLiteral("jeden"), QStringLiteral("dwa ą"), QStringLiteral("trzy") };
    QTest::newRow("Enter splits a line")
        << QStringList { QStringLiteral("key:Right"), QStringLiteral("key:Right"), QStringLiteral("key:Return") }
        << QStringList { QStringLiteral("je"), QStringLiteral("den"), QStringLiteral("dwa"), QStringLiteral("trzy") };
    QTest::newRow("Backspace at a line's start joins it to the one before")
        << QStringList { QStringLiteral("key:Down"), QStringLiteral("key:Backspace") }
        << QStringList { QStringLiteral("jedendwa"), QStringLiteral("trzy") };
    QTest::newRow("Delete at a line's end joins the next")
        << QStringList { QStringLiteral("key:End"), QStringLiteral("key:Delete") }
        << QStringList { QStringLiteral("jedendwa"), QStringLiteral("trzy") };
    // The caret after "j", then Shift+Down to after the "d" of "dwa", selects "eden\nd"; typing X
    // gives "jXwa".
    QTest::newRow("typing replaces a selection over lines")
        << QStringList { QStringLiteral("key:Right"), QStringLiteral("key:Shift+Down"), QStringLiteral("X") }
        << QStringList { QStringLiteral("jXwa"), QStringLiteral("trzy") };
    // Deleting everything leaves a list of one empty line, not an empty list.
    QTest::newRow("select all and delete leaves one empty line")
        << QStringList { QStringLiteral("key:Ctrl+A"), QStringLiteral("key:Delete") }
        << QStringList { QString() };
    // The first Ctrl+Z removes the line break and the second removes all of "abc" as one step;
    // redo puts "abc" back, giving "trzyabc".
    QTest::newRow("undo takes back the typing, redo puts it again")
        << QStringList { QStringLiteral("key:Ctrl+End"), QStringLiteral("abc"), QStringLiteral("key:Return"),
               QStringLiteral("key:Ctrl+Z"), QStringLiteral("key:Ctrl+Z"), QStringLiteral("key:Ctrl+Shift+Z") }
        << QStringList { QStringLiteral("jeden"), QStringLiteral("dwa"), QStringLiteral("trzyabc") };
    // Shift+Down selects "jeden\n" and Ctrl+X cuts it. Down and End reach the end of "trzy",
    // Return opens a new line, and pasting "jeden\n" there leaves an extra line break that
    // Backspace removes.
    QTest::newRow("cut and paste move a line")
        << QStringList { QStringLiteral("key:Shift+Down"), QStringLiteral("key:Ctrl+X"),
               QStringLiteral("key:Down"), QStringLiteral("key:End"), QStringLiteral("key:Return"),
               QStringLiteral("key:Ctrl+V"), QStringLiteral("key:Backspace") }
        << QStringList { QStringLiteral("dwa"), QStringLiteral("trzy"), QStringLiteral("jeden") };
}

void TestTextViewer::editsAsATextBox()
{
    QFETCH(QStringList, steps);
    ScriptedServices services;
    TextViewer viewer(QString(),
        { QStringLiteral("jeden"), QStringLiteral("dwa"), QStringLiteral("trzy") }, services);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    LineTextBox& memo = Memo(viewer);
    memo.setFocus();

    Play(memo, steps);

    QTEST(viewer.lines(), "lines");
    Button(viewer, "Button2").click();
    // After any edit, the copy matches lines() joined by '\n'.
    QCOMPARE(services.ClipboardText, viewer.lines().join(u'\n'));
}

void TestTextViewer::captionsBesideTheLinesAreTheirText_data()
{
    QTest::addColumn<QStringList>("steps");

    // With no steps, only the display, text and copy are compared.
    QTest::newRow("shown") << QStringList();
    QTest::newRow("typing after a caption")
        << QStringList { QStringLiteral("key:End"), QStringLiteral(" ą") };
    // Two Downs reach "NOWAK ŁUCJA 7"; End and Left put the caret inside its caption before the
    // split.
    QTest::newRow("Enter inside a caption, then undone and done again")
        << QStringList { QStringLiteral("key:Down"), QStringLiteral("key:Down"), QStringLiteral("key:End"),
               QStringLiteral("key:Left"), QStringLiteral("key:Return"), QStringLiteral("key:Ctrl+Z"),
               QStringLiteral("key:Ctrl+Shift+Z") };
    // The selection starts inside the first line's caption and runs into the empty second line.
    QTest::newRow("a selection from a caption into the next line, cut")
        << QStringList { QStringLiteral("key:End"), QStringLiteral("key:Left"),
               QStringLiteral("key:Shift+Down"), QStringLiteral("key:Ctrl+X") };
}

// A listing given as lines with their books' captions beside them shows, copies, edits and
// gives back exactly the text of the same lines with the captions in them.
void TestTextViewer::captionsBesideTheLinesAreTheirText()
{
    QFETCH(QStringList, steps);
    Catalogue books;
    QVERIFY(books.add({ 42, QStringLiteral("Prus, Bolesław"), QStringLiteral("Lalka"), {}, {}, {} }));
    QVERIFY(books.add({ 7, QString(), QStringLiteral("Śpiewnik kościelny"), {}, {}, {} }));
    CaptionedLines listing { { QStringLiteral("KOWALSKI JAN 42"), QString(), QStringLiteral("NOWAK ŁUCJA 7"),
                                 QStringLiteral("ŻAK EWA, a line longer than the column 5") },
        CaptionColumn(books, 16) };
    // -1 gives the empty line no caption; book 5 was never added to books.
    for (const int32_t book : { 42, -1, 7, 5 })
        book < 0 ? listing.Captions.addNone() : listing.Captions.add(book);
    const QStringList joined = CaptionedLines(listing).joined();
    QCOMPARE(joined[0], QStringLiteral("KOWALSKI JAN 42   Prus, Bolesław — Lalka"));

    // What the viewer shows and gives back after the steps, one viewer at a time.
    struct Seen {
        QStringList lines;
        QString text;
        QImage shown;
        QString copied;
    };
    // Both viewers get the same size and the same steps, so their pictures can be compared. An
    // unexposed window yields an empty Seen whose null image fails the checks below.
    const auto seen = [&steps](TextViewer& viewer, ScriptedServices& services) {
        viewer.resize(900, 300);
        viewer.show();
        if (!QTest::qWaitForWindowExposed(&viewer))
            return Seen {};
        Memo(viewer).setFocus();
        Play(Memo(viewer), steps);
        // The picture is taken before Button2, because copying selects all text and would change
        // what is drawn.
        const QImage shown = Memo(viewer).viewport()->grab().toImage();
        Button(viewer, "Button2").click();
        return Seen { viewer.lines(), viewer.text(), shown, services.ClipboardText };
    };
    // A caret that does not blink is in both pictures.
    const int flashTime = QApplication::cursorFlashTime();
    // A flash time of 0 stops the caret blinking, so both grabs draw it the same way; the old
    // value is restored afterwards.
    QApplication::setCursorFlashTime(0);
    ScriptedServices captionedServices;
    TextViewer captioned(QString(), listing.Lines, listing.Captions, captionedServices);
    const Seen withColumn = seen(captioned, captionedServices);
    // The captioned viewer is closed before the plain one is shown, so only one window is on
    // screen at a time.
    captioned.close();
    ScriptedServices plainServices;
    TextViewer plain(QString(), joined, plainServices);
    const Seen inLines = seen(plain, plainServices);
    QApplication::setCursorFlashTime(flashTime);

    QVERIFY(!inLines.shown.isNull());
    QCOMPARE(withColumn.lines, inLines.lines);
    QCOMPARE(withColumn.text, inLines.text);
    QCOMPARE(withColumn.copied, inLines.copied);
    QVERIFY(withColumn.shown == inLines.shown);
}

void TestTextViewer::selectsWithTheMouse()
{
    ScriptedServices services;
    TextViewer viewer(QString(),
        { QStringLiteral("KOWALSKI JAN"), QStringLiteral("NOWAK ŁUCJA"), QStringLiteral("ŻAK EWA") },
        services);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    LineTextBox& memo = Memo(viewer);
    QWidget* area = memo.viewport();

    // From the "J" of the first line to just before the "E" of the third.
    QTest::mousePress(area, Qt::LeftButton, {}, CellCentre(memo, 0, 9) - QPoint(3, 0));
    QTest::mouseMove(area, CellCentre(memo, 1, 3));
    QTest::mouseMove(area, CellCentre(memo, 2, 4) - QPoint(3, 0));
    // Column 4 of "ŻAK EWA" is "E", so the selection ends after "ŻAK ".
    QTest::mouseRelease(area, Qt::LeftButton, {}, CellCentre(memo, 2, 4) - QPoint(3, 0));
    QCOMPARE(memo.selectedText(), QStringLiteral("JAN\nNOWAK ŁUCJA\nŻAK "));

    // Shift and a click stretch the selection; Ctrl+C copies it.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, CellCentre(memo, 1, 2) - QPoint(3, 0));
    QCOMPARE(memo.selectedText(), QStringLiteral("JAN\nNO"));
    // The key copy goes to the system clipboard, not to services.ClipboardText.
    QTest::keySequence(&memo, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("JAN\nNO"));

    // A double click takes the word.
    QTest::mouseDClick(area, Qt::LeftButton, {}, CellCentre(memo, 1, 8));
    QCOMPARE(memo.selectedText(), QStringLiteral("ŁUCJA"));
}

void TestTextViewer::wrapsLongLinesAndScrollsTheWholeText()
{
    QStringList lines;
    for (int i = 0; i < 100'000; ++i)
        lines << QStringLiteral("wiersz %1").arg(i);
    const QString longLine = QStringLiteral("ABC ").repeated(60);
    lines[1] = longLine;
    ScriptedServices services;
    TextViewer viewer(QString(), lines, services);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    LineTextBox& memo = Memo(viewer);
    memo.setFocus();

    // The long line wraps within the box: nothing to scroll sideways, and Down moves
    // through its rows before reaching the next line.
    QCOMPARE(memo.horizontalScrollBar()->maximum(), 0);
    QTest::keySequence(&memo, QKeySequence(QStringLiteral("Down")));
    QTest::keySequence(&memo, QKeySequence(QStringLiteral("Down")));
    QCOMPARE(memo.caret().line, 1);
    QVERIFY(memo.caret().column > 0);

    // The end of the text is reached by the keyboard and by the scroll bar.
    QTest::keySequence(&memo, QKeySequence::MoveToEndOfDocument);
    // The last line "wiersz 99999" has 12 characters, so column 12 is its end.
    QCOMPARE(memo.caret(), (TextPosition { 99'999, 12 }));
    QScrollBar* bar = memo.verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    // These bounds hold only if the bar counts lines rather than pixels: the line count less one
    // page of rows.
    QVERIFY(bar->maximum() > 99'900 && bar->maximum() < 99'999);
    bar->setValue(0);
    // With the bar back at the top, moving the caret up one line must scroll the view back down to
    // it.
    QTest::keySequence(&memo, QKeySequence::MoveToPreviousLine);
    QCOMPARE(memo.caret().line, 99'998);
    // The view follows the caret down to the bottom rows.
    QVERIFY(bar->value() > 99'900 && bar->value() <= 99'998);

    // Navigation leaves the text unchanged.
    QCOMPARE(viewer.lines(), lines);
}

void TestTextViewer::closes()
{
    ScriptedServices services;
    TextViewer viewer(QString(), {}, services);
    viewer.show();
    QVERIFY(viewer.isVisible());

    Button(viewer, "Button1").click();

    QVERIFY(!viewer.isVisible());
    // Closing copies nothing.
    QCOMPARE(services.ClipboardText, QString());
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTextViewer)
#include "tst_textviewer.moc"

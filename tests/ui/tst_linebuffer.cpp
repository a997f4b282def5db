/*
 * Tests a line-based edit buffer with no widget attached. Each table row is a list of short text
 * steps, and Play turns each step into one buffer call. The row then checks the lines, caret,
 * selection and whether undo and redo are available. Every row starts from the same three lines.
 * newTextForgetsTheEdits checks that setting new lines resets the caret and clears the history.
 */
#include "ui/viewer/LineBuffer.h"

#include <QTest>

namespace {

// "line:column", as the rows write places.
TextPosition Place(const QString& text)
{
    const QStringList parts = text.split(u':');
    return { parts.at(0).toInt(), parts.at(1).toInt() };
}

QString Written(TextPosition place)
{
    // The reverse of Place, so QTEST can compare the caret as text such as "1:5".
    return QStringLiteral("%1:%2").arg(place.line).arg(place.column);
}

// One step of a row: "caret L:C", "select L:C" (from the anchor), "type TEXT", "remove L:C"
// (towards the place), "undo", "redo", "all". Returns what the edit returned (true for a move).
bool Play(LineBuffer& buffer, const QString& step)
{
    // section(' ', 0, 0) takes the word before the first space, and section(' ', 1) takes all
    // after it, spaces included. So "type  ą" types " ą" and "type " types nothing at all.
    const QString verb = step.section(u' ', 0, 0);
    const QString argument = step.section(u' ', 1);
    if (verb == QStringLiteral("caret"))
        buffer.placeCaret(Place(argument), QTextCursor::MoveAnchor);
    else if (verb == QStringLiteral("select"))
        buffer.placeCaret(Place(argument), QTextCursor::KeepAnchor);
    else if (verb == QStringLiteral("type"))
        return buffer.insertPlainText(argument);
    else if (verb == QStringLiteral("remove"))
        return buffer.removeTowards(Place(argument));
    else if (verb == QStringLiteral("undo"))
        return buffer.undo();
    else if (verb == QStringLiteral("redo"))
        return buffer.redo();
    else if (verb == QStringLiteral("all"))
        buffer.selectAll();
    else
        qFatal("unknown step %s", qPrintable(step));
    // Caret moves, selections and select-all return nothing of their own, so they count as
    // changed.
    return true;
}

// The text every row and test begins from; rows that expect no change compare against a copy of
// it.
const QStringList StartLines { QStringLiteral("jeden"), QStringLiteral("dwa"), QStringLiteral("trzy") };

} // namespace

class TestLineBuffer final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editsAndUndo_data();
    void editsAndUndo();
    void newTextForgetsTheEdits();
};

void TestLineBuffer::editsAndUndo_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("lastChanged");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");

    const QStringList start = StartLines;
    QTest::newRow("typing goes in at the caret")
        << QStringList { "caret 1:3", "type  ą" } << true
        << QStringList { "jeden", "dwa ą", "trzy" } << "1:5" << "" << true << false;
    // Three letters typed at 0:5 undo together: one undo restores "jeden" with the caret at 0:5
    // and leaves a redo.
    QTest::newRow("a run of typing on a line goes back in one step")
        << QStringList { "caret 0:5", "type a", "type b", "type c", "undo" } << true
        << start << "0:5" << "" << false << true;
    // Moving the caret between two pieces of typing splits them. Undo removes only "b" and leaves
    // the caret where "b" went, at 2:0.
    QTest::newRow("typing elsewhere is a step of its own")
        << QStringList { "caret 0:5", "type a", "caret 2:0", "type b", "undo" } << true
        << QStringList { "jedena", "dwa", "trzy" } << "2:0" << "" << true << true;
    // "a" at 0:2 gives "jeaden". The break and "b" are then separate steps, so two undos remove
    // just them, leaving the caret after "jea" at 0:3.
    QTest::newRow("a line break ends the run")
        << QStringList { "caret 0:2", "type a", "type \n", "type b", "undo", "undo" } << true
        << QStringList { "jeaden", "dwa", "trzy" } << "0:3" << "" << true << true;
    // "\r\n" counts as one break, like a lone "\r". Typed at 0:0 this gives "a", "b", "cjeden",
    // with the caret after "c" at 2:1.
    QTest::newRow("\\r\\n and \\r start lines as \\n does")
        << QStringList { "caret 0:0", "type a\r\nb\rc" } << true
        << QStringList { "a", "b", "cjeden", "dwa", "trzy" } << "2:1" << "" << true << false;
    // The selection from 0:2 to 2:1 covers "den\ndwa\nt". X replaces it, leaving the single line
    // "jeXrzy", caret 0:3.
    QTest::newRow("typing replaces a selection over lines")
        << QStringList { "caret 0:2", "select 2:1", "type X" } << true
        << QStringList { "jeXrzy" } << "0:3" << "" << true << false;
    // The same selection made backwards from 2:1. Undo restores the lines and puts the caret at
    // 2:1 with no selection.
    QTest::newRow("undone, the replaced lines come back, the caret after them")
        << QStringList { "caret 2:1", "select 0:2", "type X", "undo" } << true
        << start << "2:1" << "" << false << true;
    QTest::newRow("redo puts the replacement back")
        << QStringList { "caret 0:2", "select 2:1", "type X", "undo", "redo" } << true
        << QStringList { "jeXrzy" } << "0:3" << "" << true << false;
    // Any new edit after an undo clears the redo.
    QTest::newRow("a new edit after undo leaves nothing to redo")
        << QStringList { "caret 0:5", "type a", "undo", "type b" } << true
        << QStringList { "jedenb", "dwa", "trzy" } << "0:6" << "" << true << false;
    // Removing from 1:0 back to 0:5 deletes only the line break.
    QTest::newRow("removing towards a place joins lines")
        << QStringList { "caret 1:0", "remove 0:5" } << true
        << QStringList { "jedendwa", "trzy" } << "0:5" << "" << true << false;
    // The selected "dw" goes, whatever place is given, and the caret stays at 1:0.
    QTest::newRow("with a selection, removing takes the selection")
        << QStringList { "caret 1:0", "select 1:2", "remove 2:4" } << true
        << QStringList { "jeden", "a", "trzy" } << "1:0" << "" << true << false;
    // Edits that change nothing return false and add no undo step.
    QTest::newRow("removing towards the caret changes nothing and is no step")
        << QStringList { "caret 2:4", "remove 2:4" } << false << start << "2:4" << "" << false << false;
    QTest::newRow("nothing typed over nothing selected is no step")
        << QStringList { "caret 1:1", "type " } << false << start << "1:1" << "" << false << false;
    QTest::newRow("nothing to undo")
        << QStringList { "undo" } << false << start << "0:0" << "" << false << false;
    // Select-all puts the caret at the end of "trzy" (2:4); selectedText joins the lines with
    // '\n'.
    QTest::newRow("select all reaches the last line's end")
        << QStringList { "caret 1:1", "all" } << true << start << "2:4" << "jeden\ndwa\ntrzy" << false
        << false;
    // Empty text over a full selection empties the buffer. One undo restores all three lines, with
    // the caret at the end.
    QTest::newRow("everything removed comes back whole with undo")
        << QStringList { "all", "type ", "undo" } << true << start << "2:4" << "" << false << true;
}

// The buffer edits, selects and undoes as the box's keys and menu ask, without a box.
void TestLineBuffer::editsAndUndo()
{
    QFETCH(QStringList, steps);
    LineBuffer buffer;
    buffer.setLines(StartLines);

    // Holds only the last step's result; earlier results are overwritten.
    bool changed = true;
    for (const QString& step : steps)
        changed = Play(buffer, step);

    QTEST(changed, "lastChanged");
    QTEST(buffer.lines(), "lines");
    QTEST(Written(buffer.caret()), "caret");
    QTEST(buffer.selectedText(), "selected");
    QTEST(buffer.canUndo(), "canUndo");
    QTEST(buffer.canRedo(), "canRedo");
    // Whatever the steps did, the flat text must equal the lines joined by '\n'.
    QCOMPARE(buffer.toPlainText(), buffer.lines().join(u'\n'));
}

// New text starts with the caret at its start and nothing to undo or redo; no lines is one
// empty line.
void TestLineBuffer::newTextForgetsTheEdits()
{
    LineBuffer buffer;
    buffer.setLines(StartLines);
    // The break ends the run of "x", so undo removes only the break. That leaves both an undo (the
    // "x") and a redo (the break) for setLines to forget.
    for (const char* step : { "caret 1:3", "type x", "type \n", "undo" })
        Play(buffer, QString::fromUtf8(step));
    QVERIFY(buffer.canUndo() && buffer.canRedo());

    // An empty list still gives one empty line.
    buffer.setLines({});

    QCOMPARE(buffer.lines(), QStringList { QString() });
    QCOMPARE(buffer.lineCount(), 1);
    QCOMPARE(Written(buffer.caret()), QStringLiteral("0:0"));
    QVERIFY(!buffer.hasSelection());
    QVERIFY(!buffer.canUndo());
    QVERIFY(!buffer.canRedo());
    QVERIFY(!buffer.undo());
}

QTEST_MAIN(TestLineBuffer)
#include "tst_linebuffer.moc"

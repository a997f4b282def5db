/*
 * A scrolling, word-wrapping plain-text editor widget drawn over a LineBuffer, which holds the
 * text, caret, selection and undo. Each buffer line gets a QTextLayout wrapped to the viewport
 * width, built lazily by layoutOf and cached by line index. The cache is dropped after each edit,
 * resize or font change, and in paintEvent when it holds more than KeptLayouts. The vertical
 * scroll bar counts whole buffer lines, its value being the top line shown, not pixels. Keys,
 * mouse and input-method events become either caret moves, computed by moved, rowMoved and
 * wordEdge and applied by placeCaret, or buffer edits passed to showEdited. Both paths end in
 * showCaretMoved, which scrolls the caret into view, restarts the blink and repaints. WantedX
 * keeps the pixel column for successive Up/Down moves.
 */
#include "ui/viewer/LineTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace {

// Room between the frame and the text, as a text box leaves it.
constexpr qreal Margin = 4;
// Layouts kept between paints; beyond it they are made anew as needed.
constexpr size_t KeptLayouts = 2000;
// Each tick of the drag timer scrolls one line.
constexpr int AutoScrollMs = 50;

// One standard key, the caret move it makes, and whether it extends the selection.
struct KeyMove {
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation operation;
    QTextCursor::MoveMode mode;
};

// keyPressEvent looks here before any other key, and IsEditingKey claims the same keys.
constexpr KeyMove KeyMoves[] = {
    { QKeySequence::MoveToNextChar, QTextCursor::NextCharacter, QTextCursor::MoveAnchor },
    { QKeySequence::SelectNextChar, QTextCursor::NextCharacter, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToPreviousChar, QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor },
    { QKeySequence::SelectPreviousChar, QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToNextWord, QTextCursor::NextWord, QTextCursor::MoveAnchor },
    { QKeySequence::SelectNextWord, QTextCursor::NextWord, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToPreviousWord, QTextCursor::PreviousWord, QTextCursor::MoveAnchor },
    { QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor },
    { QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor },
    { QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor },
    { QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor },
    { QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor },
    { QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor },
    { QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor },
    { QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor },
    { QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor },
    { QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor },
};

// The keys the box takes for itself even where a shortcut would want them.
bool IsEditingKey(const QKeyEvent& event)
{
    // These keys are claimed during ShortcutOverride (see event), so a window shortcut on the same
    // key does not take them from the box.
    for (const KeyMove& move : KeyMoves) {
        if (event.matches(move.key))
            return true;
    }
    for (const auto key : { QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
             QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Delete,
             QKeySequence::MoveToNextPage, QKeySequence::MoveToPreviousPage,
             QKeySequence::SelectNextPage, QKeySequence::SelectPreviousPage }) {
        if (event.matches(key))
            return true;
    }
    // Printable text without Ctrl or Alt counts as typing and is claimed too.
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint()
        && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

LineTextBox::LineTextBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // StrongFocus lets both a click and Tab give the box focus.
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute no inputMethodEvent arrives and composed text cannot be typed.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    // Sets the ranges for the one empty line the buffer starts with.
    updateScrollBars();
}

LineTextBox::~LineTextBox() = default;

void LineTextBox::setLines(QStringList lines, CaptionColumn captions)
{
    Buffer.setLines(std::move(lines), std::move(captions));
    // -1 means no pixel column is remembered for Up/Down.
    WantedX = -1;
    // The cached layouts hold the old lines' text.
    forgetLayouts();
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

QStringList LineTextBox::lines() const
{
    return Buffer.lines();
}

QString LineTextBox::toPlainText() const
{
    return Buffer.toPlainText();
}

TextPosition LineTextBox::caret() const
{
    return Buffer.caret();
}

bool LineTextBox::hasSelection() const
{
    return Buffer.hasSelection();
}

QString LineTextBox::selectedText() const
{
    return Buffer.selectedText();
}

void LineTextBox::selectAll()
{
    // The view stays where the reader is.
    Buffer.selectAll();
    WantedX = -1;
    viewport()->update();
}

// placeCaret clears WantedX through showCaretMoved, so it is saved before and put back after.
// Example: caret at x 120 on a long line; Down lands at the end of a short line, x 40; the next
// Down still aims at x 120.
void LineTextBox::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode)
{
    const TextPosition caret = Buffer.caret();
    const bool vertical = operation == QTextCursor::Up || operation == QTextCursor::Down;
    // The pixel column is taken once, at the first Up/Down of a run, from where the caret stands.
    if (vertical && WantedX < 0) {
        const QTextLine row = layoutOf(caret.line).lineForTextPosition(caret.column);
        WantedX = int(row.cursorToX(caret.column));
    }
    // Any other move ends the run, so the next vertical move takes a new column.
    const int wantedX = vertical ? WantedX : -1;
    placeCaret(moved(caret, operation), mode);
    WantedX = wantedX;
}

void LineTextBox::insertPlainText(const QString& text)
{
    showEdited(Buffer.insertPlainText(text));
}

void LineTextBox::copy() const
{
    // Without a selection the clipboard is left as it was, not emptied.
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LineTextBox::cut()
{
    if (!hasSelection())
        return;
    copy();
    // The removal goes through the buffer as one insertion, so it is one undo step.
    insertPlainText(QString());
}

void LineTextBox::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard would be a no-op edit anyway; this also skips the refresh.
    if (!text.isEmpty())
        insertPlainText(text);
}

void LineTextBox::undo()
{
    showEdited(Buffer.undo());
}

void LineTextBox::redo()
{
    showEdited(Buffer.redo());
}

// All layouts go, since an edit may add or remove lines and shift every index after them.
void LineTextBox::showEdited(bool edited)
{
    if (!edited)
        return;
    forgetLayouts();
    updateScrollBars();
    showCaretMoved();
}

QTextLayout& LineTextBox::layoutOf(int line) const
{
    // The index operator makes an empty slot on first use, which is then filled. The cache is
    // changed from const methods such as paint queries.
    std::unique_ptr<QTextLayout>& layout = Layouts[line];
    if (layout)
        return *layout;
    layout = std::make_unique<QTextLayout>(Buffer.lineText(line), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    // At least 1 pixel, so a box narrower than its margins still lays out. Rows wrap at word
    // boundaries, or anywhere when a word is wider than the box.
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * Margin);
    qreal y = 0;
    layout->beginLayout();
    // Rows are stacked from y 0, so a row's y is relative to the top of its own buffer line.
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    return *layout;
}

void LineTextBox::forgetLayouts()
{
    Layouts.clear();
}

qreal LineTextBox::lineHeight(int line) const
{
    // The line's height is the bottom of its last wrapped row.
    const QTextLayout& layout = layoutOf(line);
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

int LineTextBox::topLine() const
{
    // The scroll value is the top line's index, kept within the buffer's lines.
    return std::min(verticalScrollBar()->value(), Buffer.lineCount() - 1);
}

// Counts only whole lines; one cut off at the bottom is not counted. Example: viewport 100 px, 96
// after the margin, lines of 20 px: four fit (80), a fifth would make 100.
int LineTextBox::linesFittingFrom(int first) const
{
    const qreal height = viewport()->height() - Margin;
    qreal used = 0;
    int count = 0;
    for (int line = first; line < Buffer.lineCount(); ++line) {
        used += lineHeight(line);
        if (used > height)
            break;
        ++count;
    }
    return count;
}

void LineTextBox::updateScrollBars()
{
    // The last line may scroll up to the bottom of the box, no further.
    const qreal height = viewport()->height() - Margin;
    qreal used = 0;
    int fittingAtEnd = 0;
    // Counts back from the last line how many fit whole. Example: 10 lines with 4 fitting at the
    // end gives a range of 0..6, so at most the last page shows the last line at the bottom.
    for (int line = Buffer.lineCount() - 1; line >= 0; --line) {
        used += lineHeight(line);
        if (used > height)
            break;
        ++fittingAtEnd;
    }
    QScrollBar* bar = verticalScrollBar();
    // If not even the last line fits, the range is 0..lineCount-1, so each line can still be
    // brought to the top.
    bar->setRange(0, Buffer.lineCount() - std::max(1, fittingAtEnd));
    bar->setSingleStep(1);
    // Page step is the number of lines that fit from the current top, at least one.
    bar->setPageStep(std::max(1, linesFittingFrom(bar->value())));
    // Lines wrap at the box's width: nothing lies to the right.
    horizontalScrollBar()->setRange(0, 0);
}

void LineTextBox::ensureCaretVisible()
{
    const TextPosition caret = Buffer.caret();
    QScrollBar* bar = verticalScrollBar();
    if (caret.line < topLine()) {
        // A caret above the view makes its line the top line.
        bar->setValue(caret.line);
        return;
    }
    // The highest top line that still shows the caret's row whole.
    const QTextLine row = layoutOf(caret.line).lineForTextPosition(caret.column);
    const qreal height = viewport()->height() - Margin;
    qreal needed = row.y() + row.height();
    int first = caret.line;
    // Walks up from the caret's line, adding the heights of lines above while the caret's row
    // still fits. Reaching topLine means the caret is already fully visible; otherwise the view
    // scrolls just enough. A row taller than the view leaves the caret's line at the top.
    while (first > topLine()) {
        const qreal above = lineHeight(first - 1);
        if (needed + above > height)
            break;
        needed += above;
        --first;
    }
    if (first > topLine())
        bar->setValue(first);
}

TextPosition LineTextBox::moved(TextPosition from, QTextCursor::MoveOperation operation) const
{
    // Columns are counted in the shown text, captions included, the same text the layout holds.
    const QString text = Buffer.lineText(from.line);
    const QTextLayout& layout = layoutOf(from.line);
    switch (operation) {
    case QTextCursor::Start:
        return {};
    case QTextCursor::End:
        return Buffer.textEnd();
    case QTextCursor::StartOfBlock:
        return { from.line, 0 };
    case QTextCursor::EndOfBlock:
        return { from.line, int(text.size()) };
    case QTextCursor::StartOfLine:
        // Start of the wrapped row the caret is on; StartOfBlock is the start of the whole buffer
        // line.
        return { from.line, layout.lineForTextPosition(from.column).textStart() };
    case QTextCursor::EndOfLine: {
        // A wrapped row ends before the blank it broke at.
        const QTextLine row = layout.lineForTextPosition(from.column);
        int end = row.textStart() + row.textLength();
        // Only for rows that are not the last, and only when the row is not empty. Example: "one
        // two" wrapped after "one " gives a row of 4 characters; the end becomes 3. Column 4 would
        // instead belong to the start of the next row.
        if (row.lineNumber() < layout.lineCount() - 1 && end > row.textStart()
            && text.at(end - 1).isSpace())
            --end;
        return { from.line, end };
    }
    case QTextCursor::PreviousCharacter:
    case QTextCursor::Left:
        if (from.column > 0)
            return { from.line, layout.previousCursorPosition(from.column) };
        // At column 0 the move goes to the end of the previous line; at the very start of the text
        // it stays.
        return from.line > 0 ? TextPosition { from.line - 1, int(Buffer.lineText(from.line - 1).size()) }
                             : from;
    case QTextCursor::NextCharacter:
    case QTextCursor::Right:
        if (from.column < text.size())
            return { from.line, layout.nextCursorPosition(from.column) };
        return from.line + 1 < Buffer.lineCount() ? TextPosition { from.line + 1, 0 } : from;
    case QTextCursor::PreviousWord:
    case QTextCursor::WordLeft:
        return wordEdge(from, false);
    case QTextCursor::NextWord:
    case QTextCursor::WordRight:
        return wordEdge(from, true);
    case QTextCursor::Up:
        return rowMoved(from, -1);
    case QTextCursor::Down:
        return rowMoved(from, 1);
    default:
        return from;
    }
}

TextPosition LineTextBox::rowMoved(TextPosition from, int rows) const
{
    const QTextLayout& layout = layoutOf(from.line);
    const QTextLine row = layout.lineForTextPosition(from.column);
    // Without a remembered column, the caret's own x is used.
    const qreal x = WantedX >= 0 ? WantedX : row.cursorToX(from.column);
    int line = from.line;
    int target = row.lineNumber() + rows;
    // Above the first row goes to the last row of the previous line; past the last row goes to the
    // first row of the next; at the first or last line of the text the caret stays.
    if (target < 0) {
        if (line == 0)
            return from;
        --line;
        target = layoutOf(line).lineCount() - 1;
    } else if (target >= layout.lineCount()) {
        if (line + 1 >= Buffer.lineCount())
            return from;
        ++line;
        target = 0;
    }
    // xToCursor picks the position in the target row nearest to that x.
    return { line, layoutOf(line).lineAt(target).xToCursor(x) };
}

TextPosition LineTextBox::wordEdge(TextPosition from, bool forward) const
{
    const QTextLayout& layout = layoutOf(from.line);
    if (forward) {
        // At the end of a line, a word move crosses to the next line as a character move does.
        if (from.column >= Buffer.lineText(from.line).size())
            return moved(from, QTextCursor::NextCharacter);
        return { from.line, layout.nextCursorPosition(from.column, QTextLayout::SkipWords) };
    }
    // At column 0, a word move back goes to the end of the previous line as a character move does.
    if (from.column == 0)
        return moved(from, QTextCursor::PreviousCharacter);
    return { from.line, layout.previousCursorPosition(from.column, QTextLayout::SkipWords) };
}

void LineTextBox::placeCaret(TextPosition position, QTextCursor::MoveMode mode)
{
    Buffer.placeCaret(position, mode);
    showCaretMoved();
}

void LineTextBox::showCaretMoved()
{
    WantedX = -1;
    ensureCaretVisible();
    restartCaretBlink();
    viewport()->update();
}

void LineTextBox::movePage(int direction, QTextCursor::MoveMode mode)
{
    const TextPosition caret = Buffer.caret();
    // One line less than a page, so the last line seen stays on screen. Example: 20 lines fit, so
    // a page is 19.
    const int page = std::max(1, linesFittingFrom(topLine()) - 1);
    // The caret line is clamped to the text. The scroll bar clamps its own value to its range, and
    // the column is cut to the target line's length.
    const int line = std::clamp(caret.line + direction * page, 0, Buffer.lineCount() - 1);
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + direction * page);
    placeCaret({ line, std::min(caret.column, int(Buffer.lineText(line).size())) }, mode);
}

TextPosition LineTextBox::positionAt(QPoint point) const
{
    // Points above or below the box map to its top or bottom row, which a drag outside the box
    // relies on. The margin is taken off to get layout coordinates.
    const qreal y = std::clamp(point.y(), 0, std::max(0, viewport()->height() - 1)) - Margin;
    const qreal x = point.x() - Margin;
    qreal top = 0;
    for (int line = topLine(); line < Buffer.lineCount(); ++line) {
        const QTextLayout& layout = layoutOf(line);
        for (int r = 0; r < layout.lineCount(); ++r) {
            const QTextLine row = layout.lineAt(r);
            // top is the y of this buffer line; row.y() is relative to it.
            if (y < top + row.y() + row.height())
                return { line, row.xToCursor(x) };
        }
        top += lineHeight(line);
    }
    // A point below all the text puts the caret at its end.
    return Buffer.textEnd();
}

QRect LineTextBox::caretRect() const
{
    const TextPosition caret = Buffer.caret();
    qreal top = Margin;
    // A caret line above the top, or below the bottom edge, gives an empty rect.
    for (int line = topLine(); line <= caret.line && top < viewport()->height(); ++line) {
        if (line == caret.line) {
            const QTextLine row = layoutOf(line).lineForTextPosition(caret.column);
            // Three pixels wide, starting one pixel left of the caret's x.
            return QRectF(Margin + row.cursorToX(caret.column) - 1, top + row.y(), 3, row.height())
                .toAlignedRect();
        }
        top += lineHeight(line);
    }
    return {};
}

void LineTextBox::restartCaretBlink()
{
    CaretShown = true;
    // Toggled every half flash time; a flash time of 0 means no blinking, and the caret is left
    // shown.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        CaretBlink.start(flash / 2, this);
    else
        CaretBlink.stop();
}

void LineTextBox::paintEvent(QPaintEvent*)
{
    // Scrolling through many lines builds layouts that nothing drops until an edit or resize; the
    // cache is cut back here.
    if (Layouts.size() > KeptLayouts)
        forgetLayouts();
    QPainter painter(viewport());
    painter.setPen(palette().text().color());
    QTextCharFormat selected;
    selected.setBackground(palette().highlight());
    selected.setForeground(palette().highlightedText());
    const auto [from, to] = Buffer.selection();
    const TextPosition caret = Buffer.caret();
    // A selected line break is marked by a space-wide block after the line's text.
    const qreal breakWidth = fontMetrics().horizontalAdvance(u' ');

    qreal y = Margin;
    for (int line = topLine(); line < Buffer.lineCount() && y < viewport()->height(); ++line) {
        QTextLayout& layout = layoutOf(line);
        QList<QTextLayout::FormatRange> selections;
        // The selected columns on this line: from the selection start on its first line, up to its
        // end on its last, and the whole line between.
        if (from.line <= line && line <= to.line && from != to) {
            const int start = line == from.line ? from.column : 0;
            const int end = line == to.line ? to.column : int(Buffer.lineText(line).size());
            if (end > start)
                selections.append({ start, end - start, selected });
            if (line < to.line) {
                // The line break is part of the selection: marked after the text.
                const QTextLine last = layout.lineAt(layout.lineCount() - 1);
                painter.fillRect(QRectF(Margin + last.naturalTextWidth(), y + last.y(),
                                     breakWidth, last.height()),
                    palette().highlight());
            }
        }
        layout.draw(&painter, QPointF(Margin, y), selections);
        // The caret is drawn only with focus and in the shown half of the blink.
        if (line == caret.line && CaretShown && hasFocus())
            layout.drawCursor(&painter, QPointF(Margin, y), caret.column);
        y += lineHeight(line);
    }
}

void LineTextBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes where lines wrap, and with it every line's height and the scroll range.
    forgetLayouts();
    updateScrollBars();
}

void LineTextBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        forgetLayouts();
        updateScrollBars();
        viewport()->update();
    }
}

// Painting reads the top line from the scroll bar value, so a repaint is all that scrolling needs;
// the pixel deltas mean nothing here.
void LineTextBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

bool LineTextBox::event(QEvent* event)
{
    // Accepting ShortcutOverride makes Qt send the key to this widget as a key press instead of
    // firing a shortcut.
    if (event->type() == QEvent::ShortcutOverride && IsEditingKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

bool LineTextBox::focusNextPrevChild(bool next)
{
    // Tab is a character here, as in any text box; Shift+Tab still leaves.
    return next ? false : QAbstractScrollArea::focusNextPrevChild(next);
}

// Table moves come first, then paging, clipboard and undo keys, deletions, Enter, and typed text.
// Any other key is ignored so the parent can handle it.
void LineTextBox::keyPressEvent(QKeyEvent* event)
{
    for (const KeyMove& move : KeyMoves) {
        if (event->matches(move.key)) {
            moveCursor(move.operation, move.mode);
            return;
        }
    }
    if (event->matches(QKeySequence::MoveToNextPage))
        movePage(1, QTextCursor::MoveAnchor);
    else if (event->matches(QKeySequence::SelectNextPage))
        movePage(1, QTextCursor::KeepAnchor);
    else if (event->matches(QKeySequence::MoveToPreviousPage))
        movePage(-1, QTextCursor::MoveAnchor);
    else if (event->matches(QKeySequence::SelectPreviousPage))
        movePage(-1, QTextCursor::KeepAnchor);
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::Undo))
        undo();
    else if (event->matches(QKeySequence::Redo))
        redo();
    else if (event->matches(QKeySequence::Delete))
        showEdited(Buffer.removeTowards(moved(Buffer.caret(), QTextCursor::NextCharacter)));
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        showEdited(Buffer.removeTowards(wordEdge(Buffer.caret(), true)));
    else if (event->matches(QKeySequence::DeleteStartOfWord))
        showEdited(Buffer.removeTowards(wordEdge(Buffer.caret(), false)));
    else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        showEdited(Buffer.removeTowards(moved(Buffer.caret(), QTextCursor::PreviousCharacter)));
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        insertPlainText(QStringLiteral("\n"));
    else if (const QString text = event->text(); !text.isEmpty()
             && (text.front().isPrint() || text.front() == u'\t')
             && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        insertPlainText(text);
    else
        event->ignore();
}

// Only committed text is inserted; text still being composed is not shown in the box.
void LineTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        insertPlainText(event->commitString());
    event->accept();
}

QVariant LineTextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return caretRect();
    case Qt::ImSurroundingText:
        // Surrounding text is only the caret's line, matching the columns given below.
        return Buffer.lineText(Buffer.caret().line);
    case Qt::ImCursorPosition:
        return Buffer.caret().column;
    case Qt::ImAnchorPosition:
        // An anchor on another line cannot be given as a column of this line, so the caret's
        // column is reported, as if nothing were selected.
        return Buffer.anchor().line == Buffer.caret().line ? Buffer.anchor().column : Buffer.caret().column;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void LineTextBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Selecting marks a drag begun by a left press in the box; moves without it are ignored.
    LastMousePoint = event->position().toPoint();
    Selecting = true;
    placeCaret(positionAt(LastMousePoint),
        event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
}

void LineTextBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!Selecting || !(event->buttons() & Qt::LeftButton))
        return;
    LastMousePoint = event->position().toPoint();
    // Dragged above or below the box: the text scrolls on by itself meanwhile.
    if (viewport()->rect().contains(0, LastMousePoint.y()))
        AutoScroll.stop();
    else if (!AutoScroll.isActive())
        AutoScroll.start(AutoScrollMs, this);
    placeCaret(positionAt(LastMousePoint), QTextCursor::KeepAnchor);
}

void LineTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Selecting = false;
    // Releasing ends both the drag and any scrolling it started.
    AutoScroll.stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms with a primary selection get the selected text there when a drag ends.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LineTextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the pointer, or the one character there.
    const TextPosition at = positionAt(event->position().toPoint());
    const QString text = Buffer.lineText(at.line);
    int start = at.column;
    int end = at.column;
    // Extends over letters and digits on both sides. On a blank or punctuation it selects that one
    // character; at a line's end it selects nothing.
    while (start > 0 && text.at(start - 1).isLetterOrNumber())
        --start;
    while (end < text.size() && text.at(end).isLetterOrNumber())
        ++end;
    if (start == end && end < text.size())
        ++end;
    // The first call sets the anchor at the word start; the second extends the selection to its
    // end.
    placeCaret({ at.line, start }, QTextCursor::MoveAnchor);
    placeCaret({ at.line, end }, QTextCursor::KeepAnchor);
}

void LineTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // Enabled states are taken once, when the menu opens.
    menu.addAction(QStringLiteral("&Cofnij"), this, &LineTextBox::undo)->setEnabled(Buffer.canUndo());
    menu.addAction(QStringLiteral("&Ponów"), this, &LineTextBox::redo)->setEnabled(Buffer.canRedo());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Wy&tnij"), this, &LineTextBox::cut)->setEnabled(hasSelection());
    menu.addAction(QStringLiteral("&Kopiuj"), this, &LineTextBox::copy)->setEnabled(hasSelection());
    menu.addAction(QStringLiteral("&Wklej"), this, &LineTextBox::paste)
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Zaznacz &wszystko"), this, &LineTextBox::selectAll);
    // exec blocks until an action is chosen or the menu closes; the menu lives on the stack
    // meanwhile.
    menu.exec(event->globalPos());
}

void LineTextBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartCaretBlink();
    viewport()->update();
}

void LineTextBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Stopping the blink with focus gone is enough; paint draws no caret without focus.
    CaretBlink.stop();
    viewport()->update();
}

void LineTextBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == CaretBlink.timerId()) {
        // A blink repaints only the caret's rect, not the whole viewport.
        CaretShown = !CaretShown;
        viewport()->update(caretRect());
    } else if (event->timerId() == AutoScroll.timerId()) {
        QScrollBar* bar = verticalScrollBar();
        // While the pointer is outside, the text scrolls one line per tick towards it, and the
        // caret follows the pointer so the selection grows.
        bar->setValue(bar->value() + (LastMousePoint.y() < 0 ? -1 : 1));
        placeCaret(positionAt(LastMousePoint), QTextCursor::KeepAnchor);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

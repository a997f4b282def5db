/*
 * Keeps the text of a line-based editor as a list of lines, with an optional caption column shown
 * beside them, a caret and an anchor, and undo and redo stacks. Every change goes through
 * insertPlainText, which records an Edit and then calls replace. undo and redo replay a recorded
 * Edit through applyEdit, which calls the same replace with the two strings swapped. Positions
 * count characters of the shown text, captions included, so they stay valid when the first replace
 * moves the captions into Lines.
 */
#include "ui/viewer/LineBuffer.h"

#include <algorithm>
#include <iterator>

namespace {

// Where a text put in at `from` ends.
TextPosition EndOf(TextPosition from, const QString& text)
{
    // Example: from {2,5} with "ab" ends at {2,7}; with "ab\ncde" there is one break, the last
    // '\n' is at index 2 of 6 characters, so it ends at {3,3}.
    const qsizetype breaks = text.count(u'\n');
    if (breaks == 0)
        return { from.line, from.column + int(text.size()) };
    return { from.line + int(breaks), int(text.size() - text.lastIndexOf(u'\n') - 1) };
}

} // namespace

void LineBuffer::setLines(QStringList lines, CaptionColumn captions)
{
    Lines = std::move(lines);
    Captions = std::move(captions);
    if (Lines.isEmpty())
        Lines.append(QString());
    Caret = Anchor = {};
    // The old edits hold positions in the old text, so replaying them on the new one would be
    // meaningless.
    Done.clear();
    Undone.clear();
}

QStringList LineBuffer::lines() const
{
    return CaptionedLines { Lines, Captions }.joined();
}

QString LineBuffer::toPlainText() const
{
    // Without captions the shown text is exactly Lines, so a plain join is enough.
    if (Captions.isEmpty())
        return Lines.join(u'\n');
    QString text;
    for (int line = 0; line < Lines.size(); ++line) {
        if (line > 0)
            text += u'\n';
        text += lineText(line);
    }
    return text;
}

int LineBuffer::lineCount() const
{
    return int(Lines.size());
}

QString LineBuffer::lineText(int line) const
{
    return Captions.joined(Lines.at(line), line);
}

TextPosition LineBuffer::textEnd() const
{
    return { lineCount() - 1, int(lineText(lineCount() - 1).size()) };
}

TextPosition LineBuffer::caret() const
{
    return Caret;
}

TextPosition LineBuffer::anchor() const
{
    return Anchor;
}

bool LineBuffer::hasSelection() const
{
    return Anchor != Caret;
}

std::pair<TextPosition, TextPosition> LineBuffer::selection() const
{
    // The defaulted <=> compares line first, then column, so a caret before the anchor still gives
    // the earlier place first.
    return std::minmax(Anchor, Caret);
}

QString LineBuffer::selectedText() const
{
    const auto [from, to] = selection();
    return textBetween(from, to);
}

void LineBuffer::selectAll()
{
    Anchor = {};
    Caret = textEnd();
}

void LineBuffer::placeCaret(TextPosition position, QTextCursor::MoveMode mode)
{
    Caret = position;
    if (mode == QTextCursor::MoveAnchor)
        Anchor = position;
}

bool LineBuffer::insertPlainText(const QString& text)
{
    QString inserted = text;
    // "\r\n" must go first: turning each '\r' into '\n' first would make "\r\n" two line breaks.
    inserted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const auto [from, to] = selection();
    Edit edit { from, textBetween(from, to), inserted };
    // An empty insertion with nothing selected changes nothing and leaves no undo step.
    if (edit.removed.isEmpty() && edit.inserted.isEmpty())
        return false;
    const TextPosition end = replace(from, to, inserted);
    // Merged only when both this edit and the last are pure insertions within one line and this
    // one starts where the last ended. Example: "a" typed at {0,0} ends at {0,1}; "b" typed at
    // {0,1} makes the last step insert "ab".
    const bool continuesTyping = !Done.isEmpty() && edit.removed.isEmpty()
        && Done.last().removed.isEmpty() && !inserted.contains(u'\n')
        && !Done.last().inserted.contains(u'\n') && EndOf(Done.last().from, Done.last().inserted) == from;
    if (continuesTyping)
        Done.last().inserted += inserted;
    else
        Done.append(std::move(edit));
    // Any new edit drops what was undone, so redo only replays edits undone since the last new
    // edit.
    Undone.clear();
    placeCaret(end, QTextCursor::MoveAnchor);
    return true;
}

bool LineBuffer::removeTowards(TextPosition other)
{
    // With no selection, the span caret-to-other becomes the selection; other may lie before or
    // after the caret, since selection() orders them.
    if (!hasSelection())
        Anchor = other;
    return insertPlainText(QString());
}

bool LineBuffer::canUndo() const
{
    return !Done.isEmpty();
}

bool LineBuffer::canRedo() const
{
    return !Undone.isEmpty();
}

bool LineBuffer::undo()
{
    if (Done.isEmpty())
        return false;
    // Moved to the other stack before it is applied, so canUndo and canRedo are right once
    // applyEdit returns.
    Undone.append(Done.takeLast());
    applyEdit(Undone.last(), false);
    return true;
}

bool LineBuffer::redo()
{
    if (Undone.isEmpty())
        return false;
    Done.append(Undone.takeLast());
    applyEdit(Done.last(), true);
    return true;
}

void LineBuffer::applyEdit(const Edit& edit, bool forward)
{
    // Undoing replaces the span that now holds `inserted`, from `from` to EndOf(from, inserted),
    // with `removed`; redoing does the opposite.
    const QString& now = forward ? edit.removed : edit.inserted;
    const QString& then = forward ? edit.inserted : edit.removed;
    placeCaret(replace(edit.from, EndOf(edit.from, now), then), QTextCursor::MoveAnchor);
}

QString LineBuffer::textBetween(TextPosition from, TextPosition to) const
{
    if (from.line == to.line)
        return lineText(from.line).mid(from.column, to.column - from.column);
    QString text = lineText(from.line).mid(from.column);
    for (int line = from.line + 1; line < to.line; ++line)
        text += u'\n' + lineText(line);
    // Several lines: the rest of the first, every whole line between, and the start of the last,
    // joined by '\n'.
    return text + u'\n' + lineText(to.line).left(to.column);
}

TextPosition LineBuffer::replace(TextPosition from, TextPosition to, const QString& text)
{
    // Edited, the text is what it shows: the captions go into their lines, once.
    if (!Captions.isEmpty())
        Lines = CaptionedLines { std::move(Lines), std::exchange(Captions, {}) }.joined();
    // The part after `to` is saved first because the truncation and removals below would lose it.
    const QString tail = Lines.at(to.line).mid(to.column);
    const QStringList pieces = text.split(u'\n');
    // Drops the lines after from.line up to and including to.line; to.line's remaining text is
    // already in `tail`.
    Lines.remove(from.line + 1, to.line - from.line);
    Lines[from.line].truncate(from.column);
    Lines[from.line] += pieces.front();
    Lines.insert(from.line + 1, pieces.size() - 1, QString());
    std::copy(std::next(pieces.begin()), pieces.end(), Lines.begin() + from.line + 1);
    const TextPosition end = EndOf(from, text);
    Lines[end.line] += tail;
    return end;
}

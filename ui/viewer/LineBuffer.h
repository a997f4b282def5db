#pragma once

#include "store/reports/CaptionColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCursor>

#include <compare>
#include <utility>

// A place in the text: a line and a character position in it.
struct TextPosition {
    int line = 0;
    int column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

// The text of a LineTextBox with its caret, its selection and the undo of its edits: what
// the box edits, apart from how it lays out, paints and takes keys and the mouse. The lines
// are held as they are given; a column of captions given beside them is part of the text as
// any line's characters are, until the first edit takes them into their lines, once.
// Positions given are places in the text (the box takes them from its layouts).
class LineBuffer final {
public:
    // Replaces the whole text; the caret goes to its start and undo forgets the old text.
    void setLines(QStringList lines, CaptionColumn captions = {});
    // The whole text as it now stands, one entry per line (at least one, maybe empty).
    QStringList lines() const;
    // The whole text, lines separated by '\n', every character as it is (U+00A0 kept).
    QString toPlainText() const;
    int lineCount() const;
    // The line as shown: its text and its caption.
    QString lineText(int line) const;
    // After the last character of the last line.
    TextPosition textEnd() const;

    TextPosition caret() const;
    TextPosition anchor() const;
    bool hasSelection() const;
    // The selection's start and end, in the text's order (both the caret without one).
    std::pair<TextPosition, TextPosition> selection() const;
    QString selectedText() const; // lines separated by '\n'
    void selectAll();
    // The caret to `position`; KeepAnchor selects from the anchor to it.
    void placeCaret(TextPosition position, QTextCursor::MoveMode mode);

    // Each edit returns false when it changed nothing; otherwise the caret stands after what
    // it put in, nothing selected.
    //
    // Puts the text in place of the selection (or at the caret); '\n' starts a new line, and
    // so do "\r\n" and '\r'. Typing goes back in one undo step per run of characters on a line.
    bool insertPlainText(const QString& text);
    // Removes the selection, or with none the text between the caret and `other`.
    bool removeTowards(TextPosition other);
    bool canUndo() const;
    bool canRedo() const;
    // Takes back the last edit not yet undone.
    bool undo();
    // Makes again the last edit undone, while no new edit came since.
    bool redo();

private:
    // One change of the text, kept to be undone: `removed` stood from `from` on and
    // `inserted` stands there now.
    struct Edit {
        TextPosition from;
        QString removed;
        QString inserted;
    };

    QString textBetween(TextPosition from, TextPosition to) const;
    // The text from `from` to `to` replaced by `text`; where `text` ends.
    TextPosition replace(TextPosition from, TextPosition to, const QString& text);
    void applyEdit(const Edit& edit, bool forward);

    QStringList Lines { QString() };
    CaptionColumn Captions; // until the first edit, which takes them into the lines
    TextPosition Caret;
    TextPosition Anchor;
    QList<Edit> Done;
    QList<Edit> Undone;
};

#pragma once

#include "store/reports/CaptionColumn.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QStringList>
#include <QTextCursor>

#include <compare>
#include <memory>
#include <unordered_map>

class QTextLayout;

// A place in the text: a line and a character position in it.
struct TextPosition {
    int line = 0;
    int column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

// An editable plain-text box over a list of lines, for texts of up to millions of lines:
// the lines are held as they are given and only those on screen are laid out, so a
// listing shows at once whatever its length. A column of captions given beside the lines
// is shown after them, and is part of the text as any line's characters are. Lines wider than the box wrap; the whole
// text scrolls, is selected with the mouse and the keyboard and edited as in any text
// box (with undo), and comes back whole, edits included, through lines() and
// toPlainText(). Scrolling moves by whole lines.
class LineTextBox final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LineTextBox(QWidget* parent = nullptr);
    ~LineTextBox() override;

    // Replaces the whole text; the caret goes to its start and undo forgets the old text.
    void setLines(QStringList lines, CaptionColumn captions = {});
    // The whole text as it now stands, one entry per line (at least one, maybe empty).
    QStringList lines() const;
    // The whole text, lines separated by '\n', every character as it is (U+00A0 kept).
    QString toPlainText() const;

    TextPosition caret() const { return Caret; }
    bool hasSelection() const { return Anchor != Caret; }
    QString selectedText() const; // lines separated by '\n'
    void selectAll();
    void moveCursor(QTextCursor::MoveOperation operation,
        QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    // Puts the text in place of the selection (or at the caret); '\n' starts a new line.
    void insertPlainText(const QString& text);

    void copy() const;
    void cut();
    void paste();
    void undo();
    void redo();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    // One change of the text, kept to be undone: `removed` stood from `from` on and
    // `inserted` stands there now.
    struct Edit {
        TextPosition from;
        QString removed;
        QString inserted;
    };

    // The line as shown: its text and its caption.
    QString lineText(int line) const;
    QTextLayout& layoutOf(int line) const;
    void forgetLayouts();
    qreal lineHeight(int line) const;
    TextPosition positionAt(QPoint point) const;
    QRect caretRect() const;

    TextPosition moved(TextPosition from, QTextCursor::MoveOperation operation) const;
    TextPosition rowMoved(TextPosition from, int rows) const;
    TextPosition wordEdge(TextPosition from, bool forward) const;
    TextPosition textEnd() const;
    void placeCaret(TextPosition position, QTextCursor::MoveMode mode);

    QString textBetween(TextPosition from, TextPosition to) const;
    TextPosition replace(TextPosition from, TextPosition to, const QString& text);
    void applyEdit(const Edit& edit, bool forward);
    void removeTowards(TextPosition other);
    void movePage(int direction, QTextCursor::MoveMode mode);

    int topLine() const;
    int linesFittingFrom(int first) const;
    void updateScrollBars();
    void ensureCaretVisible();
    void restartCaretBlink();

    QStringList Lines { QString() };
    CaptionColumn Captions;   // until the first edit, which takes them into the lines
    TextPosition Caret;
    TextPosition Anchor;
    int WantedX = -1; // where up and down aim, kept over short lines
    bool CaretShown = true;
    bool Selecting = false;
    QPoint LastMousePoint;
    QBasicTimer CaretBlink;
    QBasicTimer AutoScroll;
    QList<Edit> Done;
    QList<Edit> Undone;
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> Layouts;
};

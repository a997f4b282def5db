#pragma once

#include "store/reports/CaptionColumn.h"
#include "ui/viewer/LineBuffer.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QStringList>
#include <QTextCursor>

#include <memory>
#include <unordered_map>

class QTextLayout;

// An editable plain-text box over a list of lines, for texts of up to millions of lines:
// the lines are held as they are given and only those on screen are laid out, so a
// listing shows at once whatever its length. A column of captions given beside the lines
// is shown after them, and is part of the text as any line's characters are. Lines wider than the box wrap; the whole
// text scrolls, is selected with the mouse and the keyboard and edited as in any text
// box (with undo), and comes back whole, edits included, through lines() and
// toPlainText(). Scrolling moves by whole lines. The text, the caret, the selection and
// the undo are its LineBuffer's; the box lays them out, paints them and edits them by keys,
// the mouse and its menu.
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

    TextPosition caret() const;
    bool hasSelection() const;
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
    QTextLayout& layoutOf(int line) const;
    void forgetLayouts();
    qreal lineHeight(int line) const;
    TextPosition positionAt(QPoint point) const;
    QRect caretRect() const;

    TextPosition moved(TextPosition from, QTextCursor::MoveOperation operation) const;
    TextPosition rowMoved(TextPosition from, int rows) const;
    TextPosition wordEdge(TextPosition from, bool forward) const;
    void placeCaret(TextPosition position, QTextCursor::MoveMode mode);
    // After the caret moved: it is shown, and up and down aim from it anew.
    void showCaretMoved();
    // After an edit changed the text (true): laid out and shown anew, the caret with it.
    void showEdited(bool edited);
    void movePage(int direction, QTextCursor::MoveMode mode);

    int topLine() const;
    int linesFittingFrom(int first) const;
    void updateScrollBars();
    void ensureCaretVisible();
    void restartCaretBlink();

    LineBuffer Buffer;
    int WantedX = -1; // where up and down aim, kept over short lines
    bool CaretShown = true;
    bool Selecting = false;
    QPoint LastMousePoint;
    QBasicTimer CaretBlink;
    QBasicTimer AutoScroll;
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> Layouts;
};

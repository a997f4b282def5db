/*
 * Shows the beginning of a text too long for its label or line edit, with the whole text as a
 * tooltip. A filter on each widget repaints a cut label from FittedText and answers tooltip
 * requests, leaving the stored text untouched. Line edits paint as usual and are only held at
 * their start while unfocused. Whether a text is cut is worked out anew at every paint or tooltip
 * event, so resizes and new texts need no bookkeeping.
 */
#include "ui/widgets/TextBeginnings.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <climits>

namespace {

// QLineEdit keeps this much room on each side of its text, inside the frame.
constexpr int LineEditTextMargin = 2;

QRect LabelTextRect(const QLabel& label)
{
    const int margin = label.margin();
    return label.contentsRect().adjusted(margin, margin, -margin, -margin);
}

bool IsCut(const QLabel& label)
{
    return FittedText(label.text(), label.font(), LabelTextRect(label).size(), label.wordWrap())
        != label.text();
}

bool IsCut(const QLineEdit& edit)
{
    const QMargins text = edit.textMargins();
    const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    // The room for text is the contents width less the text margins, the frame on both sides and
    // the inner margin on both sides. For example, 200 wide with no text margins and a 2-pixel
    // frame leaves 200 − 4 − 4 = 192.
    const int room = edit.contentsRect().width() - text.left() - text.right() - 2 * frame
        - 2 * LineEditTextMargin;
    return edit.fontMetrics().horizontalAdvance(edit.text()) > room;
}

// Paints a label's cut text, and answers the tooltip of a label or an edit whose text is cut.
class BeginningsFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            if (auto* label = qobject_cast<QLabel*>(watched); label && IsCut(*label)) {
                paintCut(*label);
                // Returning true consumes the paint event, so the label does not also draw its
                // full text.
                return true;
            }
        } else if (event->type() == QEvent::ToolTip) {
            return showWholeText(*static_cast<QWidget*>(watched), static_cast<QHelpEvent&>(*event));
        }
        return false;
    }

private:
    static void paintCut(QLabel& label)
    {
        QPainter painter(&label);
        const QRect room = LabelTextRect(label);
        // Word wrap is off here: IsCut already found that the text does not fit even wrapped, so
        // each line is elided to the width instead.
        const QString shown = FittedText(label.text(), label.font(), room.size(), false);
        label.style()->drawItemText(&painter, room, label.alignment(), label.palette(),
            label.isEnabled(), shown, label.foregroundRole());
    }

    static bool showWholeText(QWidget& widget, const QHelpEvent& help)
    {
        const auto* label = qobject_cast<const QLabel*>(&widget);
        const auto* edit = qobject_cast<const QLineEdit*>(&widget);
        const bool cut = label ? IsCut(*label) : edit && IsCut(*edit);
        if (!cut)
            return false; // the widget's own tooltip, if it has one
        QToolTip::showText(help.globalPos(), label ? label->text() : edit->text(), &widget);
        return true;
    }
};

void InstallBeginningsFilter(QWidget& widget)
{
    widget.installEventFilter(new BeginningsFilter(&widget));
}

} // namespace

QString FittedText(const QString& text, const QFont& font, const QSize& size, bool wordWrap)
{
    const QFontMetrics metrics(font);
    if (wordWrap) {
        const QRect needed
            = metrics.boundingRect(QRect(0, 0, size.width(), INT_MAX), Qt::TextWordWrap, text);
        if (needed.width() <= size.width() && needed.height() <= size.height())
            return text;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, size.width());
    return lines.join(QLatin1Char('\n'));
}

void ShowBeginnings(QLabel& label)
{
    InstallBeginningsFilter(label);
}

void ShowBeginnings(QLineEdit& edit)
{
    // Text typed by the librarian stays where the cursor put it.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit] {
        if (!edit.hasFocus())
            edit.setCursorPosition(0);
    });
    InstallBeginningsFilter(edit);
}

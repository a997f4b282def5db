/*
 * After the base style has drawn a push button, draws a rounded highlight ring over it when the
 * button is focused and enabled.
 */
#include "ui/widgets/FocusRingStyle.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr qreal RingWidth = 2.0;
constexpr qreal RingInset = 1.5;
constexpr qreal RingRadius = 3.0;

} // namespace

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)
        || !(option->state & State_Enabled))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option->palette.color(QPalette::Active, QPalette::Highlight), RingWidth));
    painter->setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the path, so with a 1.5 inset the stroke covers 0.5 to 2.5
    // pixels in from each edge, inside the button.
    const QRectF ring = QRectF(option->rect).adjusted(RingInset, RingInset, -RingInset, -RingInset);
    painter->drawRoundedRect(ring, RingRadius, RingRadius);
    painter->restore();
}

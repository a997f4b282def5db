#include "ui/widgets/KeyboardOrder.h"

#include <QList>
#include <QWidget>

namespace {

// The controls of `part` that Tab stops at, in the window's order from the part on.
QList<QWidget*> TabStopsOf(QWidget& part)
{
    QList<QWidget*> stops;
    for (QWidget* control = part.nextInFocusChain(); control != &part; control = control->nextInFocusChain())
        if (part.isAncestorOf(control) && (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy())
            stops.append(control);
    return stops;
}

} // namespace

void LeadKeyboardThrough(const std::vector<QWidget*>& parts)
{
    QList<QWidget*> stops;
    for (QWidget* part : parts)
        stops += TabStopsOf(*part);
    for (qsizetype next = 1; next < stops.size(); ++next)
        QWidget::setTabOrder(stops[next - 1], stops[next]);
}

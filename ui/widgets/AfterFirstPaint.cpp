#include "ui/widgets/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

AfterFirstPaint::AfterFirstPaint(QWidget& window, std::function<void()> action)
    : QObject(&window)
    , Window(window)
    , Action(std::move(action))
{
    // The window's own widgets paint before the window is complete; watching them all
    // catches the first pass wherever it starts.
    QCoreApplication::instance()->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (!Seen && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == &Window) {
        Seen = true;
        QTimer::singleShot(0, this, Action);
    }
    return false;
}

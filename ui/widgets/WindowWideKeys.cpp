/*
 * Registers window-level shortcuts and stops child controls from claiming their keys. Filters
 * installed by watch() answer ShortcutOverride for a kept key, so the window's QShortcut fires
 * instead.
 */
#include "ui/widgets/WindowWideKeys.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

WindowWideKeys::WindowWideKeys(QWidget& window)
    : QObject(&window)
    , Window(window)
{
}

void WindowWideKeys::add(const QKeySequence& keys, const std::function<void()>& action)
{
    auto* shortcut = new QShortcut(keys, &Window);
    connect(shortcut, &QShortcut::activated, this, action);
    keepForWindow(keys);
}

void WindowWideKeys::keepForWindow(const QKeySequence& keys)
{
    Keys.append(keys);
}

void WindowWideKeys::watch(QWidget& area)
{
    // Only the children present now are watched, so watch() must run again for controls created
    // later.
    for (QWidget* control : area.findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool WindowWideKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride
        && Keys.contains(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()))) {
        event->ignore(); // not claimed: the window's shortcut runs
        return true;
    }
    return QObject::eventFilter(watched, event);
}

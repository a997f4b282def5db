#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// Keys that work wherever the focus is in a window: a control that would claim one for itself
// (an edit's Ctrl+Z undo, a list's Ctrl+PgDn cursor) lets it through to the window's shortcut.
class WindowWideKeys final : public QObject {
    Q_OBJECT
public:
    explicit WindowWideKeys(QWidget& window);

    // `keys` run `action` anywhere in the window.
    void add(const QKeySequence& keys, const std::function<void()>& action);
    // `keys`, a shortcut of the window's own (a menu entry's), are never claimed by a control.
    void keepForWindow(const QKeySequence& keys);
    // Every control now under `area` lets the window's keys through.
    void watch(QWidget& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Window;
    QList<QKeySequence> Keys;
};

#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs an action once, queued behind the pass that first paints a window: the moment a
// person would first see it. Owned by the window.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> action);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Window;
    std::function<void()> Action;
    bool Seen = false;
};

#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QStatusBar;

// The six panels of the status bar, side by side with no gaps so all fit the window's width:
// today, the readers, the members, the loans, the notice (or a note), the unsaved mark.
class StatusPanels final : public QWidget {
    Q_OBJECT
public:
    static constexpr int Count = 6;
    static constexpr int BarHeight = 19;

    // The panels fill `bar`, which takes their height.
    explicit StatusPanels(QStatusBar& bar);

    QString text(int panel) const;
    void setText(int panel, const QString& text);

private:
    std::array<QLabel*, Count> Panels {};
};

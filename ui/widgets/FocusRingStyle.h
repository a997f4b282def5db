#pragma once

#include <QProxyStyle>

// The desktop's own style, with a clear ring around the push button that has the keyboard
// focus, so that a librarian working from the keyboard sees what Enter will press.
class FocusRingStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

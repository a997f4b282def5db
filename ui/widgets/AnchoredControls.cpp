/*
 * Stretches and moves registered controls as the measured widget grows past its designed size.
 * anchor() stores each control's present geometry, and each resize of the measured widget reruns
 * Place(), which rebuilds every rectangle from that stored geometry, so repeated resizes never add
 * up.
 */
#include "ui/widgets/AnchoredControls.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

AnchoredControls::AnchoredControls(QWidget& measured, QSize designed)
    : QObject(&measured)
    , Measured(measured)
    , Designed(designed)
{
    measured.installEventFilter(this);
}

void AnchoredControls::anchor(QWidget& control, Share share)
{
    Controls.push_back({ &control, control.geometry(), share });
}

bool AnchoredControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &Measured && event->type() == QEvent::Resize)
        Place();
    return false;
}

void AnchoredControls::Place()
{
    const int extraWidth = std::max(0, Measured.width() - Designed.width());
    const int extraHeight = std::max(0, Measured.height() - Designed.height());
    // Example: 101 extra pixels with a share of 0.5 give lround(50.5) = 51 pixels, and a share of
    // 1 gives all 101.
    const auto part = [](int extra, double share) { return static_cast<int>(std::lround(extra * share)); };
    for (const Anchored& anchored : Controls) {
        if (!anchored.control)
            continue;
        const Share& s = anchored.share;
        anchored.control->setGeometry(anchored.designed.x() + part(extraWidth, s.moveX),
            anchored.designed.y() + part(extraHeight, s.moveY),
            anchored.designed.width() + part(extraWidth, s.growX),
            anchored.designed.height() + part(extraHeight, s.growY));
    }
}

#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// The forms place their controls at fixed spots. At the designed size every control keeps
// its spot; when the measured widget (the container, or a widget that grows as the container
// does) is larger, each anchored control moves or grows by its share of the extra width and
// height, as anchored controls do. Never smaller than designed: below its designed size the
// spots stay as they are. Owned by the measured widget.
class AnchoredControls final : public QObject {
public:
    // Fractions of the extra width (x) and height (y): 1 follows the container's right or
    // bottom edge, 0 stays.
    struct Share {
        double moveX = 0;
        double moveY = 0;
        double growX = 0;
        double growY = 0;
    };

    AnchoredControls(QWidget& measured, QSize designed);

    // The control as it is placed now, at the designed size.
    void anchor(QWidget& control, Share share);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    struct Anchored {
        QPointer<QWidget> control;
        QRect designed;
        Share share;
    };
    QWidget& Measured;
    QSize Designed;
    std::vector<Anchored> Controls;
};

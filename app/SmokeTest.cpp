#include "app/SmokeTest.h"

#include "ui/widgets/AfterFirstPaint.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int GiveUpMs = 60'000;
}

SmokeTest::SmokeTest()
{
    QTimer::singleShot(GiveUpMs, [] {
        std::fputs("Welnarok: okno nie pokazało się w ciągu minuty.\n", stderr);
        std::_Exit(EXIT_FAILURE);
    });
}

void SmokeTest::closeOnceShown(QWidget& window)
{
    new AfterFirstPaint(window, [&window] { window.close(); });
}

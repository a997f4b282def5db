#include "app/SmokeTest.h"

#include "ui/widgets/AfterFirstPaint.h"

#include <QCoreApplication>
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
    new AfterFirstPaint(window, [&window] {
        // A question at closing (the data could not be saved) is answered "Nie", which keeps
        // the window: the check ends here, saying so, rather than wait for nobody.
        if (!window.close()) {
            std::fputs("Welnarok: okno się pokazało, ale nie zamknęło: pytanie przy zamykaniu "
                       "(wyżej) zostało bez odpowiedzi.\n",
                stderr);
            QCoreApplication::exit(EXIT_FAILURE);
        }
    });
}

#include "store/Store.h"
#include "ui/DesktopServices.h"
#include "ui/FocusRingStyle.h"
#include "ui/InstanceLock.h"
#include "ui/PolishTranslations.h"
#include "ui/bibl.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a long dump when it finds no display; say it plainly instead.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!displayAvailable()) {
        std::fputs("Welnarok is a desktop program and needs a display, but none is set.\n"
                   "Start it from a desktop session.\n",
            stderr);
        return EXIT_FAILURE;
    }

    // Before any data file is read or written: a second program here would overwrite them.
    InstanceLock lock(QDir::currentPath());
    if (!lock.tryLock())
        return RefuseSecondStart(argc, argv);

    SystemClock clock;
    Store store(clock);
    store.StartUp();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Czytelnik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("welnarok"));
    // Polish throughout, the toolkit's own dialogs included; focus shown on push buttons.
    if (!InstallPolishTranslations())
        std::fputs("Welnarok: the toolkit's Polish translations (qt6-translations-l10n) "
                   "are not installed; its own dialogs speak English.\n",
            stderr);
    QApplication::setStyle(new FocusRingStyle);

    QtDesktopServices services;
    TForm1 form(store, services);
    form.show();
    return QApplication::exec();
}

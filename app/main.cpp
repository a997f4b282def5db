#include "app/SmokeTest.h"
#include "app/StartOptions.h"
#include "app/UnattendedServices.h"
#include "store/register/Store.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/desktop/InstanceLock.h"
#include "ui/desktop/PolishTranslations.h"
#include "ui/widgets/FocusRingStyle.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Qt aborts with a long dump when it finds no display (in the environment, or a platform
// named on the command line); say it plainly instead.
bool displayAvailable(int argc, char** argv)
{
    const QStringList arguments = CommandLine(argc, argv);
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || arguments.contains(QStringLiteral("-platform"))
        || arguments.contains(QStringLiteral("--platform"));
}

StartOptions ReadCommandLine(int argc, char** argv)
{
    return ReadStartOptions(
        CommandLine(argc, argv), qEnvironmentVariable("WELNAROK_DATA"), QDir::homePath());
}

} // namespace

int main(int argc, char* argv[])
{
    // Where the register lives: the current directory, or the folder --data or WELNAROK_DATA
    // names (the menu entry names ~/Welnarok). --help and --version need no display.
    StartOptions options = ReadCommandLine(argc, argv);
    std::optional<QApplication> app;
    const bool display = displayAvailable(argc, argv);
    if (!options.Error.isEmpty() && display) {
        // Perhaps the toolkit's own options (-platform, -style ...): the toolkit takes them
        // out of argv as it starts, and what is left must be the program's.
        app.emplace(argc, argv);
        options = ReadCommandLine(argc, argv);
    }
    if (const int status = AnswerWithoutStarting(options); status >= 0)
        return status;

    if (!display) {
        std::fputs("Welnarok is a desktop program and needs a display, but none is set.\n"
                   "Start it from a desktop session.\n",
            stderr);
        return EXIT_FAILURE;
    }
    if (!app)
        app.emplace(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Czytelnik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("welnarok"));
    // Polish throughout, the toolkit's own dialogs included; focus shown on push buttons.
    if (!InstallPolishTranslations())
        std::fputs("Welnarok: the toolkit's Polish translations (qt6-translations-l10n) "
                   "are not installed; its own dialogs speak English.\n",
            stderr);
    QApplication::setStyle(new FocusRingStyle);

    // A smoke test waits for nobody: its messages and questions go to standard error.
    std::optional<SmokeTest> smokeTest;
    QtDesktopServices desktop;
    UnattendedServices unattended;
    DesktopServices& services
        = options.SmokeTest ? static_cast<DesktopServices&>(unattended) : desktop;
    if (options.SmokeTest)
        smokeTest.emplace();

    if (const QString problem = EnterDataFolder(options.DataFolder); !problem.isEmpty()) {
        ReportStartRefusal(services, problem);
        return EXIT_FAILURE;
    }

    // Before any data file is read or written: a second program here would overwrite them.
    InstanceLock lock(QDir::currentPath());
    if (!TakeInstanceLock(lock, services))
        return EXIT_FAILURE;

    SystemClock clock;
    Store store(clock);
    store.StartUp();

    MainWindow form(store, services);
    if (smokeTest)
        smokeTest->closeOnceShown(form);
    form.show();
    return QApplication::exec();
}

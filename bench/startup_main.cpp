#include "bench/PlainFiles.h"
#include "store/register/Store.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/widgets/AfterFirstPaint.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <cstdlib>

// The program's start, step for step as app/main.cpp takes it (its single-instance lock
// aside), ending as soon as the main window has been painted for the first time. The
// benchmark times this process from its start to its end; the process prints its own peak
// memory on the way out. With --plain-read and file names it is the start's reference:
// the same program, its application object made, reading those files plainly and ending.

namespace {

constexpr int GiveUpMs = 120'000;

// The peak resident size of this process's own memory ("VmHWM"). Not getrusage: after
// a spawn its maximum still counts the parent's memory from before the exec.
void PrintPeakMemoryAndExit()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                std::printf("peak-kilobytes %s\n", line.mid(6).trimmed().split(' ').constFirst().constData());
        }
    }
    std::fflush(stdout);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--plain-read") == 0) {
        QApplication app(argc, argv);
        QStringList files;
        for (int i = 2; i < argc; ++i)
            files.append(QFile::decodeName(argv[i]));
        PlainRead(files);
        PrintPeakMemoryAndExit();
    }

    SystemClock clock;
    Store store(clock);
    store.StartUp();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Czytelnik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("welnarok"));

    QtDesktopServices services;
    MainWindow form(store, services);
    new AfterFirstPaint(form, &PrintPeakMemoryAndExit);
    form.show();
    // A window that never paints (a message box left waiting, say) ends the run as a failure.
    QTimer::singleShot(GiveUpMs, [] { std::_Exit(3); });
    return QApplication::exec();
}

/*
 * Times the main window's archiving button on a copy of the data files, next to two 7za runs over
 * the same files, and adds the results to the figure table. While the button works, an
 * ArchiveWatcher asks the window to repaint every 20 ms. An application-wide event filter sees the
 * window's paints. Two LongestGap clocks record the longest spell without a paint and without a
 * change in the modal progress dialog's value. The copy and the archives live under the scratch
 * folder and are removed at the end.
 */
#include "bench/ArchiveFigures.h"

#include "bench/BenchWindow.h"
#include "bench/FigureTable.h"
#include "bench/LoadedFiles.h"
#include "bench/Measure.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The longest wait between two marked moments.
class LongestGap final {
public:
    // The first mark only starts the clock, so with fewer than two marks the longest gap stays 0.
    // Marks at 0, 0.1 and 0.4 s give 0.3 s.
    void mark()
    {
        const SteadyClock::time_point now = SteadyClock::now();
        if (Last)
            Longest = std::max(Longest, std::chrono::duration<double>(now - *Last).count());
        Last = now;
        ++Marks;
    }
    double seconds() const { return Longest; }
    int marks() const { return Marks; }

private:
    std::optional<SteadyClock::time_point> Last;
    double Longest = 0;
    int Marks = 0;
};

// Watches the window while it archives: asks it to repaint every few milliseconds, as an
// uncovered window would be, and notes when it did and when the progress bar moved.
class ArchiveWatcher final : public QObject {
public:
    explicit ArchiveWatcher(QWidget& window)
        : Window(window)
    {
        Tick.setInterval(20);
        // A move is any change in the active modal progress dialog's value since the last change
        // seen. With no progress dialog active, a tick only requests a repaint.
        connect(&Tick, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
                dialog && dialog->value() != LastValue) {
                LastValue = dialog->value();
                Progress.mark();
            }
            Window.update();
        });
        // Watches the events of every object in the application so the window's paint events can
        // be seen. Only paints of the window itself count, not those of its children.
        qApp->installEventFilter(this);
    }

    void start()
    {
        // The marks at start and stop bind both clocks to the timed span, so a spell before the
        // first move or paint, or after the last one, counts too. These are the two marks
        // subtracted in the notes below.
        Progress.mark();
        Paints.mark();
        Tick.start();
    }
    void stop()
    {
        Tick.stop();
        Progress.mark();
        Paints.mark();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == &Window)
            Paints.mark();
        // Never consumes an event, so the window paints as it would when unwatched.
        return false;
    }

    LongestGap Progress;
    LongestGap Paints;

private:
    QWidget& Window;
    QTimer Tick;
    int LastValue = -1;
};

// Copies only non-hidden *.dat files in name order. It returns every name found, whether or not
// its copy succeeded. A file of the same name already in the target is left as it is, since
// QFile::copy does not overwrite.
QStringList CopyDataFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QStringList names = QDir(from).entryList({ QStringLiteral("*.dat") }, QDir::Files, QDir::Name);
    for (const QString& name : names)
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
    return names;
}

// One run of 7-Zip's own archiver at level 9 on `threads` cores over the files; nothing
// when it is missing or failed.
std::optional<double> SevenZaSeconds(const QString& sevenZa, const QString& folder, const QStringList& names,
                                     int threads, const QString& scratchFolder)
{
    // An empty path means findExecutable did not find 7za.
    if (sevenZa.isEmpty())
        return std::nullopt;
    const QString archive = QDir(scratchFolder).filePath(QStringLiteral("7za-reference.7z"));
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    bool ok = false;
    // The timed span includes starting the process and waiting for it without a limit. The run
    // counts only when it exited normally with code 0.
    const double seconds = SecondsOf([&] {
        process.start(sevenZa, QStringList { QStringLiteral("a"), QStringLiteral("-t7z"), QStringLiteral("-mx9"),
                                             QStringLiteral("-mmt%1").arg(threads), QStringLiteral("-bd"), archive }
                          + names);
        ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    });
    // The reference archive is removed whether or not the run succeeded, so the next run does not
    // add to an existing archive.
    QFile::remove(archive);
    return ok ? std::optional(seconds) : std::nullopt;
}

} // namespace

void MeasureArchiveFigures(const BenchContext& context, FigureTable& table)
{
    // The button sets the date of the last archive in opc.dat: it works on a copy.
    const QString work = QDir(context.scratchFolder).filePath(QStringLiteral("archive-work"));
    const QString archives = QDir(context.scratchFolder).filePath(QStringLiteral("archives"));
    const QStringList names = CopyDataFiles(context.dataFolder, work);
    QStringList paths;
    for (const QString& name : names)
        paths.append(QDir(work).filePath(name));

    // 7-Zip on both cores is the reference; on one core it shows how much of the
    // difference is the second core, which the 7z writer's LZMA2 encoder cannot use.
    const QString sevenZa = QStandardPaths::findExecutable(QStringLiteral("7za"));
    const QString filesText = QStringLiteral("the %1 data files (%2 MB)").arg(names.size()).arg(FilesBytes(paths) / 1e6, 0, 'f', 1);
    const std::optional<double> sevenZipTwoCores = SevenZaSeconds(sevenZa, work, names, 2, context.scratchFolder);
    const std::optional<double> sevenZipOneCore = SevenZaSeconds(sevenZa, work, names, 1, context.scratchFolder);
    // Without 7za neither row appears. A failed run still gets its row, with value 0 and marked
    // incorrect.
    if (!sevenZa.isEmpty()) {
        table.add({ .name = QStringLiteral("7za a -mx9 -mmt2 of ") + filesText,
                    .value = sevenZipTwoCores.value_or(0), .note = QStringLiteral("1 run"), .correct = sevenZipTwoCores.has_value() });
        table.add({ .name = QStringLiteral("7za a -mx9 -mmt1 of the same files"),
                    .value = sevenZipOneCore.value_or(0), .note = QStringLiteral("1 run"), .correct = sevenZipOneCore.has_value() });
    }
    const bool sevenZipOk = sevenZipTwoCores.has_value();
    const double sevenZip = sevenZipTwoCores.value_or(0);

    // The window is built and used with the copy as the current directory. The data folder is
    // restored only after the window is destroyed at the end of the block.
    QDir::setCurrent(work);
    {
        BenchWindow window;
        MainWindow& form = window.form();
        BenchDesktopServices& services = window.services();
        window.store().ArchivePath = archives;

        ArchiveWatcher watcher(form);
        QPushButton* button = form.findChild<QPushButton*>(QStringLiteral("Button10"));
        // click() emits the button's signals synchronously, so the span ends when its handler
        // returns.
        const double archiving = SecondsOf([&] {
            watcher.start();
            button->click();
            watcher.stop();
        });
        const int archivesMade = QDir(archives).entryList({ QStringLiteral("*.7z") }, QDir::Files).size();
        // A success needs exactly one .7z file and nothing passed through the desktop services,
        // which record every message, question and confirmation.
        const bool ok = archivesMade == 1 && services.shown().isEmpty();
        // With a 7za reference, the figure may be at most 1.25 times 7za's time. The note compares
        // it with the one-core run: 13 s against 10 s shows 1.30×.
        table.add({ .name = QStringLiteral("archiving the same files (\"Archiwum\" button)"), .value = archiving,
                    .reference = sevenZipOk ? QStringLiteral("7za") : QString(),
                    .referenceValue = sevenZipOk ? sevenZip : 0, .maxRatio = sevenZipOk ? 1.25 : 0.0,
                    .note = !ok              ? QStringLiteral("no archive: ") + services.shown().join(u' ')
                        : sevenZa.isEmpty() ? QStringLiteral("1 run; 7za is missing, no comparison")
                        : sevenZipOneCore   ? QStringLiteral("1 run; %1× of 7za on one core")
                                                  .arg(archiving / *sevenZipOneCore, 0, 'f', 2)
                                            : QStringLiteral("1 run"),
                    .correct = ok });
        table.add({ .name = QStringLiteral("meanwhile: longest the progress bar stood still"),
                    .value = watcher.Progress.seconds(),
                    .note = QStringLiteral("moved %1 times").arg(watcher.Progress.marks() - 2) });
        table.add({ .name = QStringLiteral("meanwhile: longest the window went unpainted"),
                    .value = watcher.Paints.seconds(),
                    .note = QStringLiteral("repainted %1 times, asked every 20 ms").arg(watcher.Paints.marks() - 2) });
    }
    // Restores the data folder as the current directory before the copies are deleted.
    QDir::setCurrent(context.dataFolder);
    QDir(work).removeRecursively();
    QDir(archives).removeRecursively();
}

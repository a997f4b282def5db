/*
 * Runs a piece of work on a pool thread behind a modal progress dialog that cannot be closed. The
 * work reports bytes done and total through a callback. These are scaled to 1000 steps and passed
 * as QPromise progress to a QFutureWatcher, which updates the dialog. A local event loop keeps the
 * window responsive until the watcher reports the task finished.
 */
#include "ui/WorkerProgress.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// The bar's resolution: progress in bytes may exceed what an int holds.
constexpr int ProgressSteps = 1000;

// A progress dialog that stays until the work is done: closing it would free the window
// while the work still runs.
class StayingProgressDialog final : public QProgressDialog {
public:
    StayingProgressDialog(const QString& label, QWidget* parent)
        : QProgressDialog(label, QString(), 0, 0, parent,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setWindowTitle(QStringLiteral("Czytelnik"));
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setMinimumWidth(320);
        setAutoClose(false);
        // Reaching the maximum neither hides nor resets the bar, so only the function's return
        // ends the dialog.
        setAutoReset(false);
    }

    // Escape does nothing, just as the window's close button does.
    void reject() override { }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// For example, done 500 of total 2000 gives 500*1000/2000 = 250. A total of 0 or less shows a full
// bar.
int Steps(qint64 done, qint64 total)
{
    if (total <= 0)
        return ProgressSteps;
    return static_cast<int>(std::clamp<qint64>(done, 0, total) * ProgressSteps / total);
}

} // namespace

void RunWithProgress(QWidget* parent, const QString& label,
    const std::function<void(const ProgressReport& report)>& work)
{
    StayingProgressDialog dialog(label, parent);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::progressRangeChanged, &dialog,
        &QProgressDialog::setRange);
    QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &dialog,
        &QProgressDialog::setValue);
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);

    watcher.setFuture(QtConcurrent::run([&work](QPromise<void>& promise) {
        work([&promise](qint64 done, qint64 total) {
            promise.setProgressRange(0, ProgressSteps);
            promise.setProgressValue(Steps(done, total));
        });
    }));
    dialog.show();
    // A task that ended before this line has already emitted finished, and the loop would then
    // wait forever.
    if (!watcher.isFinished())
        loop.exec();
    // `work` and the promise are captured by reference, so the function does not return before the
    // task ends.
    watcher.waitForFinished();
}

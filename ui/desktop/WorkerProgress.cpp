/*
 * Runs a piece of work on a pool thread with QtConcurrent while a modal progress dialog covers the
 * window, and spins a local event loop until the future finishes. The work's reports go through a
 * QPromise to a QFutureWatcher, whose signals then set the dialog's range and value. A cancel only
 * sets an atomic flag that the work reads through the CancelCheck. Both public functions use one
 * helper; the plain one drops the check.
 */
#include "ui/desktop/WorkerProgress.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>

namespace {

// The bar's resolution: progress in bytes may exceed what an int holds.
constexpr int ProgressSteps = 1000;

// A progress dialog that stays until the work is done: closing it would free the window
// while the work still runs. A cancel asks the work to stop; the dialog still waits for it.
class StayingProgressDialog final : public QProgressDialog {
public:
    // An empty cancel text and the 0..0 range start the dialog as a busy bar with no button, and
    // the window flags omit the title bar's close button.
    StayingProgressDialog(const QString& label, bool cancellable, QWidget* parent)
        : QProgressDialog(label, QString(), 0, 0, parent,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        , Cancellable(cancellable)
    {
        setWindowTitle(QStringLiteral("Czytelnik"));
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setMinimumWidth(320);
        // Without these, reaching the maximum would hide or reset the dialog before the finished
        // signal ends the loop.
        setAutoClose(false);
        setAutoReset(false);
        if (cancellable) {
            auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
            setCancelButton(cancel);
            // QProgressDialog hides itself on a cancel; this one only passes the request on.
            cancel->disconnect(this);
            connect(cancel, &QPushButton::clicked, this, &StayingProgressDialog::requestCancel);
        }
    }

    bool cancelRequested() const { return CancelRequested; }

    void reject() override
    {
        if (Cancellable)
            requestCancel();
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

private:
    void requestCancel()
    {
        CancelRequested = true;
        setLabelText(QStringLiteral("Przerywanie…"));
    }

    bool Cancellable;
    // Atomic because the work's thread reads it through the CancelCheck while the GUI thread sets
    // it.
    std::atomic<bool> CancelRequested = false;
};

// Clamps done, then scales it to 0..ProgressSteps: 250 of 1000 gives 250, 1500 of 1000 gives 1000,
// and a total of zero or less counts as complete.
int Steps(qint64 done, qint64 total)
{
    if (total <= 0)
        return ProgressSteps;
    return static_cast<int>(std::clamp<qint64>(done, 0, total) * ProgressSteps / total);
}

void RunBehindDialog(QWidget* parent, const QString& label, bool cancellable,
    const std::function<void(const ProgressReport& report, const CancelCheck& cancelled)>& work)
{
    StayingProgressDialog dialog(label, cancellable, parent);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::progressRangeChanged, &dialog,
        &QProgressDialog::setRange);
    QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &dialog,
        &QProgressDialog::setValue);
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);

    // The work captures this check and `work` by reference; both live on this frame until the
    // final wait returns.
    const CancelCheck cancelled = [&dialog] { return dialog.cancelRequested(); };
    watcher.setFuture(QtConcurrent::run([&work, &cancelled](QPromise<void>& promise) {
        work(
            [&promise](qint64 done, qint64 total) {
                promise.setProgressRange(0, ProgressSteps);
                promise.setProgressValue(Steps(done, total));
            },
            cancelled);
    }));
    dialog.show();
    if (!watcher.isFinished())
        loop.exec();
    // The work must have returned before the dialog, the loop and the captured references leave
    // scope.
    watcher.waitForFinished();
}

} // namespace

void RunCancellableWithProgress(QWidget* parent, const QString& label,
    const std::function<void(const ProgressReport& report, const CancelCheck& cancelled)>& work)
{
    RunBehindDialog(parent, label, true, work);
}

void RunWithProgress(QWidget* parent, const QString& label,
    const std::function<void(const ProgressReport& report)>& work)
{
    // Nothing sets the flag without a cancel button, so the check is not passed on.
    RunBehindDialog(parent, label, false,
        [&work](const ProgressReport& report, const CancelCheck&) { work(report); });
}

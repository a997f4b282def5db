#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// How far a piece of work has come: `done` out of `total` (any unit, e.g. bytes).
using ProgressReport = std::function<void(qint64 done, qint64 total)>;

// Runs `work` on a worker thread behind a modal progress dialog over `parent`, and returns
// once the work has finished. The window keeps painting and its timers keep running, but it
// takes no input meanwhile, and the dialog cannot be dismissed. `work` may report its
// progress from its thread; until it does, the bar shows that something is going on.
void RunWithProgress(QWidget* parent, const QString& label,
    const std::function<void(const ProgressReport& report)>& work);

// Whether the person has asked the work to stop; the work asks it from its thread.
using CancelCheck = std::function<bool()>;

// As RunWithProgress, with an "Anuluj" button: once it is pressed `cancelled` answers true,
// and the work is expected to stop soon. The dialog stays until the work has returned.
void RunCancellableWithProgress(QWidget* parent, const QString& label,
    const std::function<void(const ProgressReport& report, const CancelCheck& cancelled)>& work);

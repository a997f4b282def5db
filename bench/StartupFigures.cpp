#include "bench/StartupFigures.h"

#include "bench/FigureTable.h"
#include "bench/LoadedFiles.h"
#include "bench/Measure.h"
#include "store/Store.h"

#include <QProcess>

#include <algorithm>

namespace {

struct ChildRun {
    bool ok = false;
    long peakKilobytes = 0;
};

// One start of the program in the current directory; whether it showed its window, and
// the peak memory it reported.
ChildRun StartOnce(const QString& program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    const long peak = words.size() == 2 && words[0] == "peak-kilobytes" ? words[1].toLong() : 0;
    return { peak > 0, peak };
}

qint64 LoadedFilesBytes()
{
    // The registry names the active year.
    SystemClock clock;
    Store store(clock);
    store.SetStartupValues();
    store.LoadYears();
    return FilesBytes(LoadedFileNames(store));
}

} // namespace

void MeasureStartupFigures(const BenchContext& context, const QString& startupProgram,
                           FigureTable& table)
{
    const qint64 dataBytes = LoadedFilesBytes();
    bool allStarted = true;
    long peakKilobytes = 0;
    const double startup = MedianSeconds(context.runs, [&] {
        const ChildRun run = StartOnce(startupProgram);
        allStarted = allStarted && run.ok;
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    });
    table.add({ .name = QStringLiteral("start until the window is shown"), .value = startup,
                .maxValue = 0.5,
                .note = allStarted ? QString() : QStringLiteral("the window was not shown every time"),
                .correct = allStarted });
    table.add({ .name = QStringLiteral("peak memory of the start"), .value = peakKilobytes * 1024.0,
                .unit = Figure::Unit::Bytes, .reference = QStringLiteral("loaded files"),
                .referenceValue = double(dataBytes), .maxRatio = 1.5 });
}

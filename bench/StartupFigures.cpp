#include "bench/StartupFigures.h"

#include "bench/BenchRandom.h"
#include "bench/FigureTable.h"
#include "bench/LoadedFiles.h"
#include "bench/Measure.h"
#include "bench/RandomBooks.h"
#include "store/catalogue/CatalogueFile.h"
#include "store/register/FileIo.h"
#include "store/register/FolderStart.h"
#include "store/register/Store.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace {

constexpr int CatalogueBooks = 100000;

struct ChildRun {
    bool ok = false;
    long peakKilobytes = 0;
};

// One run of the program in the current directory; whether it ended well, and the peak
// memory it reported.
ChildRun RunOnce(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    const long peak = words.size() == 2 && words[0] == "peak-kilobytes" ? words[1].toLong() : 0;
    return { peak > 0, peak };
}

// The files the start reads, as it finds them in the current directory.
QStringList FilesTheStartLoads()
{
    SystemClock clock;
    Store store(clock);
    StartInFolder(store);
    return LoadedFileNames(store);
}

// The start until the window is painted against a process of the same program that only
// reads the same files plainly, and the start's peak memory against the files' size.
void AddStartFigures(const BenchContext& context, const QString& program, const QString& what,
                     FigureTable& table)
{
    const QStringList files = FilesTheStartLoads();
    bool allRead = true;
    const double plainRead = MedianSeconds(context.runs, [&] {
        allRead = RunOnce(program, QStringList { QStringLiteral("--plain-read") } + files).ok && allRead;
    });
    bool allStarted = true;
    long peakKilobytes = 0;
    const double startup = MedianSeconds(context.runs, [&] {
        const ChildRun run = RunOnce(program, {});
        allStarted = allStarted && run.ok;
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    });
    table.add({ .name = QStringLiteral("start until the window is shown") + what, .value = startup,
                .reference = QStringLiteral("plain read"), .referenceValue = plainRead, .maxRatio = 1.6,
                .note = allStarted ? QString() : QStringLiteral("the window was not shown every time"),
                .correct = allStarted && allRead });
    table.add({ .name = QStringLiteral("peak memory of the start") + what, .value = peakKilobytes * 1024.0,
                .unit = Figure::Unit::Bytes, .reference = QStringLiteral("loaded files"),
                .referenceValue = double(FilesBytes(files)), .maxRatio = 1.5 });
}

// The register's data files copied into `folder`, with a catalogue beside them: the
// register itself is left as it is.
bool RegisterWithCatalogue(const QString& registerFolder, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& name : QDir(registerFolder).entryList({ QStringLiteral("*.dat") }, QDir::Files)) {
        if (!QFile::copy(QDir(registerFolder).filePath(name), QDir(folder).filePath(name)))
            return false;
    }
    BenchRandom random(30);
    return WriteWholeFile(QDir(folder).filePath(CatalogueFileName), CatalogueFileBytes(RandomCatalogue(random, CatalogueBooks)));
}

} // namespace

void MeasureStartupFigures(const BenchContext& context, const QString& startupProgram,
                           FigureTable& table)
{
    AddStartFigures(context, startupProgram, QString(), table);

    const QString withCatalogue = QDir(context.scratchFolder).filePath(QStringLiteral("start-with-catalogue"));
    const bool made = RegisterWithCatalogue(context.dataFolder, withCatalogue);
    if (made && QDir::setCurrent(withCatalogue)) {
        AddStartFigures(context, startupProgram,
            QStringLiteral(" (%1-book catalogue)").arg(CatalogueBooks), table);
    } else {
        table.add({ .name = QStringLiteral("start with a catalogue"), .note = QStringLiteral("no register with a catalogue"),
                    .correct = false });
    }
    QDir::setCurrent(context.dataFolder);
}

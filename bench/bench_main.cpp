#include "bench/ArchiveFigures.h"
#include "bench/BenchContext.h"
#include "bench/CatalogueFigures.h"
#include "bench/DeskFigures.h"
#include "bench/FigureTable.h"
#include "bench/FolderState.h"
#include "bench/PaperFigures.h"
#include "bench/StartupFigures.h"
#include "bench/StoreFigures.h"
#include "bench/WindowFigures.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

// Measures the program on a generated register (bench/generate_main.cpp) and prints
// each figure with its reference, its ratio and its target.

namespace {

QByteArray LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unknown");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() >= 3 ? fields[0] + ' ' + fields[1] + ' ' + fields[2] + " (1, 5, 15 min)"
                              : QByteArrayLiteral("unknown");
}

} // namespace

int main(int argc, char* argv[])
{
    // The list views are measured in a real window, which needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures Welnarok on a generated register."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("directory"), QStringLiteral("the generated working directory"));
    const QCommandLineOption noArchiveOption(QStringLiteral("no-archive"), QStringLiteral("skip the archiving figures (they take minutes)"));
    parser.addOption(noArchiveOption);
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs per figure, the median is shown (default 5)"), QStringLiteral("N"), QStringLiteral("5"));
    parser.addOption(runsOption);
    parser.process(app);

    BenchContext context;
    bool runsOk = false;
    context.runs = parser.value(runsOption).toInt(&runsOk);
    if (parser.positionalArguments().size() != 1 || !runsOk || context.runs < 1)
        parser.showHelp(2);
    context.dataFolder = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    if (!QFileInfo::exists(QDir(context.dataFolder).filePath(QStringLiteral("czyt.dat")))) {
        std::fprintf(stderr, "%s holds no register; write one with welnarok_bench_generate\n",
                     qPrintable(context.dataFolder));
        return 2;
    }
    // Beside the register, on the same disk, and gone after the run.
    QTemporaryDir scratch(context.dataFolder + QStringLiteral("-scratch-XXXXXX"));
    if (!scratch.isValid() || !QDir::setCurrent(context.dataFolder)) {
        std::fprintf(stderr, "cannot work in %s\n", qPrintable(context.dataFolder));
        return 2;
    }
    context.scratchFolder = scratch.path();
    const FolderState registerBefore(context.dataFolder);

    std::printf("Welnarok benchmarks on %s, median of %d runs\n", qPrintable(context.dataFolder), context.runs);
    // Other work on the machine slows every figure; the load says how busy it was.
    std::printf("load average before: %s\n", LoadAverage().constData());
    FigureTable table;
    const auto measure = [&](const char* what, const std::function<void()>& figures) {
        std::fprintf(stderr, "measuring %s...\n", what);
        figures();
    };
    measure("the store", [&] { MeasureStoreFigures(context, table); });
    measure("the catalogue", [&] { MeasureCatalogueFigures(context, table); });
    measure("the window", [&] { MeasureWindowFigures(context, table); });
    measure("paper", [&] { MeasurePaperFigures(context, table); });
    measure("the scanner desk", [&] { MeasureDeskFigures(context, table); });
    measure("the start", [&] {
        MeasureStartupFigures(context,
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("welnarok_bench_startup")), table);
    });
    if (!parser.isSet(noArchiveOption))
        measure("archiving", [&] { MeasureArchiveFigures(context, table); });
    std::printf("load average after:  %s\n\n", LoadAverage().constData());
    table.print(stdout);
    // A figure that wrote into the register (a kept copy of a "damaged" file, say) would
    // change what the next run measures.
    const QStringList changed = FolderState(context.dataFolder).changedSince(registerBefore);
    if (!changed.isEmpty())
        std::printf("\nCHANGED in the register's folder: %s\n", qPrintable(changed.join(QStringLiteral(", "))));
    return table.allMet() && changed.isEmpty() ? 0 : 1;
}

/*
 * Reads the register's shape from the command line, checks it, and writes a generated register
 * into the given directory through a Store that has its startup values set. Each counted option
 * carries a pointer into the shape, so reading the options fills the shape in place, and options
 * left out keep whatever RegisterShape starts with. The year and the seed are read on their own
 * because their ranges differ from the counts. Bad arguments end with status 2; an unusable
 * directory or a failed write ends with status 1.
 */
#include "bench/RegisterGenerator.h"
#include "store/register/Store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Writes a generated register into a working directory, for the benchmarks and for
// trying the program on a large library.

namespace {

// One counted option of the shape: the option itself, the RegisterShape field it writes through,
// and the least value accepted.
struct ShapeOption {
    QCommandLineOption option;
    int* value;
    int minimum;
};

// Prints the message to stderr and returns false, so a check can report and fail in a single
// return.
bool Fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return false;
}

// Stops at the first bad value and returns false after printing why; on success every set option
// has been written into shape.
bool ReadShape(const QCommandLineParser& parser, const QList<ShapeOption>& options,
               const QCommandLineOption& yearOption, const QCommandLineOption& seedOption,
               RegisterShape& shape)
{
    for (const ShapeOption& o : options) {
        if (!parser.isSet(o.option))
            continue;
        bool ok = false;
        *o.value = parser.value(o.option).toInt(&ok);
        // A value that does not parse and one under the minimum fail alike: --readers 0 fails
        // against minimum 1, while --members 0 passes.
        if (!ok || *o.value < o.minimum)
            return Fail(QStringLiteral("--%1 wants a whole number of at least %2")
                            .arg(o.option.names().constFirst()).arg(o.minimum));
    }
    if (parser.isSet(yearOption)) {
        bool ok = false;
        const int year = parser.value(yearOption).toInt(&ok);
        // The lower bound uses shape.years, which the loop above has already filled, so the counts
        // must be read before the year: with 10 years the earliest accepted year is 1910. The
        // upper bound keeps the year inside uint16_t.
        if (!ok || year < 1900 + shape.years || year > 9999)
            return Fail(QStringLiteral("--year wants a year after 1900 + the number of years"));
        shape.activeYear = static_cast<uint16_t>(year);
    }
    if (parser.isSet(seedOption)) {
        bool ok = false;
        shape.seed = parser.value(seedOption).toULongLong(&ok);
        if (!ok)
            return Fail(QStringLiteral("--seed wants a whole number"));
    }
    // These cross checks run after every value is in, so they see given and default values alike.
    if (shape.members > shape.readers)
        return Fail(QStringLiteral("--members cannot exceed --readers"));
    if (shape.loans > 0 && shape.members == 0)
        return Fail(QStringLiteral("loans need at least one member"));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a generated library register into DIRECTORY (created when missing)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("directory"), QStringLiteral("the working directory to fill"));

    RegisterShape shape;
    // Readers and years must be at least 1; members and loans may be 0.
    const QList<ShapeOption> options = {
        { QCommandLineOption(QStringLiteral("readers"), QStringLiteral("readers (default 100000)"), QStringLiteral("N")), &shape.readers, 1 },
        { QCommandLineOption(QStringLiteral("members"), QStringLiteral("members of the active year (default 20000)"), QStringLiteral("M")), &shape.members, 0 },
        { QCommandLineOption(QStringLiteral("loans"), QStringLiteral("loans of the active year (default 1000000)"), QStringLiteral("L")), &shape.loans, 0 },
        { QCommandLineOption(QStringLiteral("years"), QStringLiteral("registered years (default 10)"), QStringLiteral("Y")), &shape.years, 1 },
    };
    for (const ShapeOption& o : options)
        parser.addOption(o.option);
    const QCommandLineOption yearOption(QStringLiteral("year"), QStringLiteral("the active year (default 2024)"), QStringLiteral("YEAR"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("the seed (default 1)"), QStringLiteral("S"));
    parser.addOption(yearOption);
    parser.addOption(seedOption);
    parser.process(app);

    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    if (!ReadShape(parser, options, yearOption, seedOption, shape))
        return 2;

    const QString directory = parser.positionalArguments().constFirst();
    // mkpath also succeeds on an existing directory and makes missing parents; the register is
    // written only after the directory becomes current, and the summary prints that current path.
    if (!QDir().mkpath(directory) || !QDir::setCurrent(directory)) {
        Fail(QStringLiteral("cannot use the directory %1").arg(directory));
        return 1;
    }
    SystemClock clock;
    Store store(clock);
    store.SetStartupValues();
    // The names that could not be written come back; an empty list means everything was written.
    const QStringList failed = WriteRegister(store, shape);
    if (!failed.isEmpty()) {
        Fail(QStringLiteral("could not write: %1").arg(failed.join(QStringLiteral(", "))));
        return 1;
    }
    std::printf("%s: %d readers, %d members, %d loans in %d, %d registered years\n",
                qPrintable(QDir::currentPath()), shape.readers, shape.members, shape.loans,
                shape.activeYear, shape.years);
    return 0;
}

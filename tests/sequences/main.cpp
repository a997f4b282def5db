// The sequence runner: runs random command sequences over the real window for a given
// time or number of sequences, from any seed, or replays one seed (or some of its steps),
// and shrinks a failing sequence to the shortest that still fails.
//
//   welnarok_sequences --seconds 1800 [--seed S]   sequences of seeds S, S+1, ... for 30 min
//   welnarok_sequences --sequences 300 [--seed S]  that many sequences
//   welnarok_sequences --seed S [--steps 3,7,12]   replay one seed (only those steps), traced
// Exit status 0: nothing found; 1: an invariant broke (the shrunk sequence is printed).

#include "Sequence.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// Said on a crash, a failed assertion or a sanitizer's report: which sequence it was.
char DeathNote[160] = "";

// Uses write() on the raw descriptor rather than stdio because it runs inside a signal handler or
// a sanitizer's death path. An empty note, as set once the loop ends, prints nothing.
void SayWhichSequence()
{
    if (DeathNote[0] != '\0')
        (void)!write(STDERR_FILENO, DeathNote, std::strlen(DeathNote));
}

void OnFatalSignal(int signal)
{
    SayWhichSequence();
    // The default action is restored before re-raising, so the process still dies of the same
    // signal. Without it, raise would just call this handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void NoteSequence(uint64_t seed, const QString& program)
{
    // The note is formatted here, ahead of each sequence, because snprintf cannot be used in the
    // handler. A text longer than the buffer is cut to 159 characters.
    std::snprintf(DeathNote, sizeof DeathNote, "\nThe program died in the sequence of seed %llu; replay it with: %s --seed %llu\n",
        static_cast<unsigned long long>(seed), qPrintable(program), static_cast<unsigned long long>(seed));
}

// With no steps, runs the seed's generated sequence traced. With steps, it first runs it untraced
// only to learn its commands, then reruns the chosen ones traced. For example "3,7" picks
// commands[2] and commands[6]. A number out of range or not a number (toInt gives 0, so -1) is
// skipped, and a repeated number is run twice.
int Replay(uint64_t seed, const QString& steps, const seq::RunOptions& options, bool shrink, const QString& program)
{
    seq::RunOptions traced = options;
    traced.Trace = true;
    NoteSequence(seed, program);
    std::fprintf(stderr, "Sequence of seed %llu:\n", static_cast<unsigned long long>(seed));
    seq::Outcome outcome = seq::RunGenerated(seed, steps.isEmpty() ? traced : options);
    std::vector<int> indexes(outcome.Ran.begin(), outcome.Ran.end());
    if (!steps.isEmpty()) {
        std::vector<seq::Command> chosen;
        indexes.clear();
        for (const QString& number : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int i = number.toInt() - 1;
            if (i >= 0 && i < static_cast<int>(outcome.Commands.size())) {
                chosen.push_back(outcome.Commands[static_cast<size_t>(i)]);
                indexes.push_back(i);
            }
        }
        // The whole command list is put back so the report can number steps as in the generated
        // sequence.
        const std::vector<seq::Command> all = outcome.Commands;
        outcome = seq::RunCommands(seed, chosen, traced);
        outcome.Commands = all;
        for (int& ran : outcome.Ran)
            ran = ran < 0 ? ran : indexes[static_cast<size_t>(ran)];
        indexes.assign(outcome.Ran.begin(), outcome.Ran.end());
    }
    if (!outcome.failed()) {
        std::fprintf(stderr, "Every invariant held after %d step(s).\n", outcome.steps());
        return 0;
    }
    // Shrinking is skipped when the first entry of Ran is negative. It runs with the untraced
    // options.
    if (shrink && outcome.Ran.front() >= 0) {
        std::vector<int> kept;
        // ShrinkInProcess fills kept with the indexes of the surviving steps, and the report
        // numbers steps by those.
        outcome = seq::ShrinkInProcess(seed, outcome, options, kept);
        indexes = kept;
    }
    std::printf("%s\n", qPrintable(seq::Describe(seed, outcome, indexes, program)));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // An offscreen platform lets the real window run without a display. A platform already set in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    seq::KeepDataFoldersInMemory();
    QApplication app(argc, argv);
    // The archive library's own words on the refused archives the sequences try are logged;
    // they would bury the runner's report.
    QLoggingCategory::setFilterRules(QStringLiteral("welnarok.archive=false"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Random command sequences over the real window, checked step by step."));
    parser.addHelpOption();
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Run for this many seconds."), QStringLiteral("n"));
    const QCommandLineOption sequences(QStringLiteral("sequences"), QStringLiteral("Run this many sequences."), QStringLiteral("n"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("The (first) seed."), QStringLiteral("s"));
    const QCommandLineOption steps(QStringLiteral("steps"), QStringLiteral("Replay only these steps (1-based, comma-separated) of the seed's sequence."), QStringLiteral("list"));
    const QCommandLineOption maxSteps(QStringLiteral("max-steps"), QStringLiteral("The longest sequence (default 60)."), QStringLiteral("n"), QStringLiteral("60"));
    const QCommandLineOption noShrink(QStringLiteral("no-shrink"), QStringLiteral("Report a failing sequence as it is."));
    const QCommandLineOption keepGoing(QStringLiteral("keep-going"), QStringLiteral("Report every failing sequence and go on."));
    parser.addOptions({ seconds, sequences, seedOption, steps, maxSteps, noShrink, keepGoing });
    parser.process(app);

    std::signal(SIGSEGV, OnFatalSignal);
    std::signal(SIGABRT, OnFatalSignal);
    std::signal(SIGFPE, OnFatalSignal);
    std::signal(SIGBUS, OnFatalSignal);
    // The function's address is null when no sanitizer runtime supplies it, so the callback is
    // only registered when one does.
    if (&__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(SayWhichSequence);

    const QString program = QCoreApplication::applicationFilePath();
    seq::RunOptions options;
    // The value is clamped to at least 1, so a bad value (toInt gives 0) still allows one step.
    options.MaxSteps = std::max(1, parser.value(maxSteps).toInt());
    const bool shrink = !parser.isSet(noShrink);
    const bool timed = parser.isSet(seconds);
    // A seed alone means replay. With --seconds or --sequences it is only the first seed of a run.
    if (parser.isSet(seedOption) && !timed && !parser.isSet(sequences))
        return Replay(parser.value(seedOption).toULongLong(), parser.value(steps), options, shrink, program);

    uint64_t seed = parser.isSet(seedOption) ? parser.value(seedOption).toULongLong()
                                             : static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
    const qint64 limitMs = timed ? parser.value(seconds).toLongLong() * 1000 : 0;
    // -1 means no count limit, used for a timed run without --sequences; otherwise 300. With both
    // limits given, the loop stops at whichever comes first.
    const long long count = parser.isSet(sequences) ? parser.value(sequences).toLongLong() : (timed ? -1 : 300);
    std::printf("Sequences from seed %llu%s\n", static_cast<unsigned long long>(seed),
        timed ? qPrintable(QStringLiteral(" for %1 s").arg(parser.value(seconds))) : qPrintable(QStringLiteral(", %1 of them").arg(count)));
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    long long run = 0;
    long long stepsRun = 0;
    // A progress line follows the first sequence to finish after each full minute. The threshold
    // moves on by 60 000 ms each time.
    qint64 nextReport = 60'000;
    long long failures = 0;
    // Each sequence's seed is one more than the last, so the n-th sequence (from 0) uses S+n and
    // can be replayed alone.
    for (; (count < 0 || run < count) && (!timed || clock.elapsed() < limitMs); ++run, ++seed) {
        NoteSequence(seed, program);
        const seq::Outcome outcome = seq::RunGenerated(seed, options);
        stepsRun += outcome.steps();
        if (outcome.failed()) {
            std::printf("After %lld sequences (%lld steps):\n", run + 1, stepsRun);
            // kept starts as the steps that ran and is replaced by the surviving ones when
            // shrinking succeeds.
            std::vector<int> kept(outcome.Ran.begin(), outcome.Ran.end());
            seq::Outcome shown = outcome;
            if (shrink && outcome.Ran.front() >= 0)
                shown = seq::ShrinkInProcess(seed, outcome, options, kept);
            std::printf("%s\n", qPrintable(seq::Describe(seed, shown, kept, program)));
            std::fflush(stdout);
            ++failures;
            if (!parser.isSet(keepGoing))
                return 1;
        }
        if (clock.elapsed() >= nextReport) {
            std::printf("  %lld sequences, %lld steps, %lld s\n", run + 1, stepsRun, clock.elapsed() / 1000);
            std::fflush(stdout);
            nextReport += 60'000;
        }
    }
    // Cleared so a crash while the application is torn down is not blamed on the last sequence.
    DeathNote[0] = '\0';
    if (failures > 0) {
        // run counts every sequence tried, since it is incremented after each one.
        std::printf("%lld failing sequences of %lld (%lld steps)\n", failures, run, stepsRun);
        return 1;
    }
    std::printf("Nothing found: %lld sequences, %lld steps in %lld s\n", run, stepsRun, clock.elapsed() / 1000);
    return 0;
}

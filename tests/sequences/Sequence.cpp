/*
 * Runs sequences of window commands against a Session and checks the invariants after each step.
 * Everything follows from a seed: a Random seeded with it first builds the StartingFolder, and in
 * RunGenerated it then picks each command by weight among those available; RunCommands replays a
 * given list over the same folder. Each step goes through RunStep, which records into the Outcome
 * what ran and stops at the first step with violations. Shrink reduces a failing run by replaying
 * subsets, and Describe writes the report with its replay line.
 */
#include "Sequence.h"

#include "Random.h"
#include "Session.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace seq {

namespace {

// Runs one step and checks it. True when the sequence goes on.
bool RunStep(Session& s, const CommandType& type, const Command& command, int index, Outcome& outcome,
    const RunOptions& options)
{
    // Expectations and leftover answers are cleared before the step's start is taken, so type.Run
    // can then add this step's own expectations.
    s.beginStep();
    const StepStart start = BeginStep(s);
    if (options.Trace)
        std::fprintf(stderr, "  %d. %s ...\n", index + 1, qPrintable(command.Kind));
    const QString done = type.Run(s, command);
    if (done.isEmpty())
        return true; // not offered after all (a replay of fewer steps)
    // Posted events are delivered before the check, so that work the window queued during the
    // command has happened when CheckStep looks.
    QCoreApplication::sendPostedEvents();
    outcome.Ran.push_back(index);
    outcome.Done << done;
    if (options.Trace)
        std::fprintf(stderr, "     %s\n", qPrintable(done));
    std::vector<Violation> violations = CheckStep(s, start);
    if (violations.empty())
        return true;
    // FailedAt is the index in Ran of the entry just pushed; Ran and Done hold one entry per step
    // that ran.
    outcome.FailedAt = outcome.steps() - 1;
    outcome.Violations = std::move(violations);
    return false;
}

// The window right after it opened, checked as a step of its own.
bool CheckStart(Session& s, Outcome& outcome)
{
    s.beginStep();
    s.expect().TablesReplaced = true;
    StepStart start = BeginStep(s);
    // Opening loads the tables, so a wholesale replacement is expected; Messages is counted from
    // zero instead of from the value BeginStep recorded.
    start.Messages = 0;
    std::vector<Violation> violations = CheckStep(s, start);
    if (violations.empty())
        return true;
    outcome.FailedAt = 0;
    // -1 stands for the opening, which no command index names; the remapping in ShrinkInProcess
    // leaves it as it is.
    outcome.Ran.push_back(-1);
    outcome.Done << QStringLiteral("start the program");
    outcome.Violations = std::move(violations);
    return false;
}

const CommandType& PickWeighted(Session& s, Random& random)
{
    std::vector<const CommandType*> offered;
    int total = 0;
    for (const CommandType& type : CommandTypes()) {
        if (type.Available(s)) {
            offered.push_back(&type);
            total += type.Weight;
        }
    }
    // A ticket below the total falls into exactly one weight band: with weights 3 and 1, tickets 0
    // to 2 pick the first type and 3 picks the second.
    int ticket = random.below(total);
    for (const CommandType* type : offered) {
        if (ticket < type->Weight)
            return *type;
        ticket -= type->Weight;
    }
    return *offered.back();
}

} // namespace

void KeepDataFoldersInMemory()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

Outcome RunGenerated(uint64_t seed, const RunOptions& options)
{
    Random random(seed);
    // The folder is drawn first from the seed, so RunCommands with the same seed rebuilds the same
    // folder before any command runs.
    const StartingFolder folder = StartingFolder::make(random);
    Outcome outcome;
    outcome.StartingFolder = folder.describe();
    Session s(folder);
    if (!CheckStart(s, outcome))
        return outcome;
    const int steps = random.between(std::min(10, options.MaxSteps), options.MaxSteps);
    for (int i = 0; i < steps; ++i) {
        const CommandType& type = PickWeighted(s, random);
        Command command = type.Make(s, random);
        command.Kind = type.Kind;
        // The command is stored before it runs, so the failing command is among Commands for a
        // replay.
        outcome.Commands.push_back(command);
        if (!RunStep(s, type, command, i, outcome, options))
            break;
    }
    return outcome;
}

Outcome RunCommands(uint64_t seed, const std::vector<Command>& commands, const RunOptions& options)
{
    Random random(seed);
    const StartingFolder folder = StartingFolder::make(random);
    Outcome outcome;
    outcome.Commands = commands;
    outcome.StartingFolder = folder.describe();
    Session s(folder);
    if (!CheckStart(s, outcome))
        return outcome;
    for (size_t i = 0; i < commands.size(); ++i) {
        const CommandType* type = FindCommandType(commands[i].Kind);
        // Skipped commands keep their index i, so Ran names positions in the given list even when
        // earlier commands were left out.
        if (!type || !type->Available(s))
            continue;
        if (!RunStep(s, *type, commands[i], static_cast<int>(i), outcome, options))
            break;
    }
    return outcome;
}

std::vector<int> Shrink(std::vector<int> steps, const std::function<bool(const std::vector<int>&)>& fails)
{
    // Delta debugging over complements, then single steps until each one left is needed.
    size_t parts = 2;
    while (steps.size() >= 2) {
        // The steps are split into `parts` chunks and dropping each chunk is tried: 8 steps in 2
        // parts try keeping only the last 4, then only the first 4; if neither still fails, parts
        // doubles to 4 and chunks of 2 are tried.
        const size_t chunk = (steps.size() + parts - 1) / parts;
        bool removed = false;
        for (size_t from = 0; from < steps.size(); from += chunk) {
            std::vector<int> candidate(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(from));
            candidate.insert(candidate.end(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(from + chunk, steps.size())), steps.end());
            if (fails(candidate)) {
                steps = std::move(candidate);
                // After a successful drop the split coarsens by one part, never below two, and the
                // loop starts again over the shorter list.
                parts = std::max<size_t>(parts - 1, 2);
                removed = true;
                break;
            }
        }
        if (!removed) {
            if (parts >= steps.size())
                break;
            parts = std::min(parts * 2, steps.size());
        }
    }
    for (bool removed = true; removed;) {
        removed = false;
        // Each remaining step is tried alone; after a removal, --i wraps the unsigned index and
        // the loop's ++i brings it back to the same position, which now holds the next step.
        // Passes repeat until none removes anything, and this phase never goes below one step.
        for (size_t i = 0; i < steps.size() && steps.size() > 1; ++i) {
            std::vector<int> candidate = steps;
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(i));
            if (fails(candidate)) {
                steps = std::move(candidate);
                removed = true;
                --i;
            }
        }
    }
    return steps;
}

Outcome ShrinkInProcess(uint64_t seed, const Outcome& failing, const RunOptions& options, std::vector<int>& kept)
{
    // A run counts as still failing only when its first violation has the same invariant letter,
    // so shrinking cannot drift to a different failure.
    const QChar letter = failing.Violations.front().Invariant;
    const auto commandsOf = [&](const std::vector<int>& indexes) {
        std::vector<Command> commands;
        for (const int i : indexes)
            commands.push_back(failing.Commands[static_cast<size_t>(i)]);
        return commands;
    };
    std::vector<int> steps;
    // A failure at the opening leaves no steps to shrink; otherwise the candidates are the steps
    // that ran, up to and including the failing one.
    if (failing.Ran.front() >= 0)
        steps.assign(failing.Ran.begin(), failing.Ran.begin() + failing.FailedAt + 1);
    kept = Shrink(steps, [&](const std::vector<int>& candidate) {
        const Outcome o = RunCommands(seed, commandsOf(candidate), options);
        return o.failed() && o.Violations.front().Invariant == letter;
    });
    Outcome shrunk = RunCommands(seed, commandsOf(kept), options);
    // The replayed outcome counts its commands from 0; name them by the generated steps.
    for (int& ran : shrunk.Ran)
        ran = ran < 0 ? ran : kept[static_cast<size_t>(ran)];
    return shrunk;
}

QString Describe(uint64_t seed, const Outcome& outcome, const std::vector<int>& generatedIndexes,
    const QString& replayProgram)
{
    QStringList lines;
    lines << QStringLiteral("Sequence of seed %1 breaks an invariant after %2 step(s):").arg(seed).arg(outcome.steps());
    lines << QStringLiteral("  starting folder: %1").arg(outcome.StartingFolder);
    for (int i = 0; i < outcome.steps(); ++i)
        lines << QStringLiteral("  %1. %2").arg(i + 1).arg(outcome.Done.value(i));
    for (const Violation& v : outcome.Violations)
        lines << QStringLiteral("  -> (%1) %2").arg(v.Invariant).arg(v.Text);
    QStringList numbers;
    for (const int i : generatedIndexes)
        numbers << QString::number(i + 1);
    // --steps is added only when there are generated steps to name, numbered from 1.
    lines << QStringLiteral("  replay: %1 --seed %2%3").arg(replayProgram).arg(seed)
                 .arg(numbers.isEmpty() ? QString() : QStringLiteral(" --steps ") + numbers.join(QLatin1Char(',')));
    return lines.join(QLatin1Char('\n'));
}

} // namespace seq

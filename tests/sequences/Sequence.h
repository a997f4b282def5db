#pragma once

#include "Checks.h"
#include "Commands.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace seq {

// How one sequence ended.
struct Outcome {
    std::vector<Command> Commands;   // as generated (a replay: as given)
    std::vector<int> Ran;            // the indexes of the commands that ran
    QStringList Done;                // what each of them did, in words
    int FailedAt = -1;               // index into Ran of the step that broke an invariant
    std::vector<Violation> Violations;
    QString StartingFolder;

    bool failed() const { return FailedAt >= 0; }
    int steps() const { return static_cast<int>(Ran.size()); }
};

struct RunOptions {
    int MaxSteps = 60;
    // Prints every step as it runs (a replay), so that a crash shows where it happened.
    bool Trace = false;
};

// Puts the sequences' data folders into memory where the machine has a memory file system
// (every save ends in a sync; on a disk that is slow and says nothing more).
void KeepDataFoldersInMemory();

// A new sequence from a seed: the starting folder and every step follow from it; each
// step is one of the commands the window offers at that moment.
Outcome RunGenerated(uint64_t seed, const RunOptions& options);
// The given commands over the seed's starting folder; a command the window does not offer
// at its moment is skipped, as it would be in a shorter sequence.
Outcome RunCommands(uint64_t seed, const std::vector<Command>& commands, const RunOptions& options);

// The shortest sublist of `steps` (indexes into the generated commands) for which
// `fails` still holds: every single step left is needed.
std::vector<int> Shrink(std::vector<int> steps, const std::function<bool(const std::vector<int>&)>& fails);

// A failing sequence shrunk in this process (a broken invariant of the same letter).
Outcome ShrinkInProcess(uint64_t seed, const Outcome& failing, const RunOptions& options, std::vector<int>& kept);

// The readable report: seed, starting folder, the numbered commands, the broken invariants,
// and the command line that replays them.
QString Describe(uint64_t seed, const Outcome& outcome, const std::vector<int>& generatedIndexes,
    const QString& replayProgram);

} // namespace seq

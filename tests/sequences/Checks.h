#pragma once

#include "Records.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <vector>

namespace seq {

class Session;

// A broken invariant: its letter (a)–(f) and what was seen.
struct Violation {
    QChar Invariant;
    QString Text;
};

// The state a step starts from, for the checks that compare before and after.
struct StepStart {
    QByteArray Readers;
    QByteArray Members;
    QByteArray Loans;
    std::vector<MReader> ModelReaders;
    MYearData ModelYear;
    QMap<QString, qsizetype> FileRecords;
    qsizetype Messages = 0;
    qsizetype Errors = 0;
    qsizetype Questions = 0;
};

StepStart BeginStep(Session& s);

// After every step:
// (a) a reader record changes only through "&Dodaj czytelnika" or a correction of the
//     reader shown, and only in the fields shown;
// (b) a member or loan record changes only through the command that names it on screen;
// (c) after every save, the files read back give the tables in memory, byte for byte;
// (d) no record present in a file disappears from it unless the librarian agreed to have
//     it replaced or an archive was restored;
// (e) the mark is up exactly when memory differs from the files;
// (f) no message names a failure that did not happen, and none that did is missing.
// The window is also held to showing what the model says is loaded and chosen.
std::vector<Violation> CheckStep(Session& s, const StepStart& start);

} // namespace seq

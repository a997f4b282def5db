#pragma once

#include <QString>

// What an archive of the data files may bring into the working directory: plain file names
// of printable ASCII ending in ".dat" (as on Windows, in any case), the names the archiving
// packs. Nothing else
// has a place there, the program's own lock file least of all.

// Why `name` cannot be restored as a data file; empty when it can.
QString DataFileNameProblem(const QString& name);

// A name as a message may quote it, whatever the archive put into it: at most its first
// 40 characters, each invisible or control character shown as "\uFFFD".
QString ShownName(const QString& name);

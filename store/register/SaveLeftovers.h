#pragma once

#include <QString>
#include <QStringList>

// A save writes each file under a temporary name beside it — the file's name, a dot and six
// letters (QSaveFile's) — and renames it into place. A save stopped between the two (a crash,
// a power cut) leaves that file behind for good, the data file itself as the last finished
// save left it. These leftovers of the program's own files: the data and settings files,
// whose names are lower-case ASCII ending in ".dat", and the copies kept of damaged ones.
// The letters are drawn from both cases, so a suffix of lower-case letters alone (one in 64
// of the leftovers) is taken for a name the librarian gave ("czyt.dat.backup") and left.
bool IsSaveLeftover(const QString& name);

// Removes the leftovers of stopped saves from the folder; the names of those removed.
QStringList RemoveSaveLeftovers(const QString& folder);

// What the start says about the leftovers it removed; empty when there were none.
QString SaveLeftoversNotice(const QStringList& removed);

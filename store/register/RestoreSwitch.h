#pragma once

#include <QList>
#include <QString>

class QDir;
class QFile;
class QFileDevice;

#include <functional>

// The moment a restore puts the archive's files in place of the data files: a set that
// belongs together, switched so that a crash at any point leaves, after the next start, one
// whole set. Before the first rename a record of the switch is written and synced beside the
// data; whoever finds it later (the start, the next restore) finishes the switch when every
// new file is already in place, or else brings every old file back.

// Hidden names that do not end in ".dat": never taken for data files nor archived.
extern const QString UnpackedFilePrefix; // a file of the archive waiting to take its place
extern const QString ReplacedFilePrefix; // a data file moved aside while the switch runs
extern const QString SwitchRecordName;
// The visible name an old data file moved aside is kept under when no record names it:
// the prefix, the hidden name's random part, the suffix.
extern const QString MovedAsideCopyPrefix;
extern const QString MovedAsideCopySuffix;

// The file's written bytes on the disk (flushed first), before a rename lets them replace
// another file.
bool SyncToDisk(QFileDevice& file);

// A new file of a fresh name starting with `prefix` in the folder, open for writing. Made as
// any new file is (the permissions the user's umask gives), unlike a temporary file, which
// only its owner may read.
bool OpenNewHiddenFile(QFile& file, const QDir& dir, const QString& prefix);

// Why the folder cannot take a data file of that name: it holds it as something other than a
// file or a link (a link is replaced itself, never followed). Empty when it can.
QString NotADataFilePlace(const QString& folder, const QString& name);

// One data file of the switch and the unpacked file (its name in the same folder) that
// replaces it.
struct SwitchedFile {
    QString name;
    QString temporary;
};

// Called after each rename of the switch; false stops it right there, as a crash would.
using SwitchStep = std::function<bool()>;

// Puts each unpacked file in place of the data file of its name, all or none. Empty when
// all took their places; otherwise why not, in Polish, the old files brought back (or, where
// that failed, named, with the record kept for the start to try again). The unpacked files
// are the switch's from the call on: placed, removed, or named by the record it keeps.
QString SwitchDataFiles(
    const QString& folder, const QList<SwitchedFile>& files, const SwitchStep& afterRename = {});

// What the start or a restore found of an earlier switch, for the librarian.
struct InterruptedSwitch {
    QString notice; // in Polish; empty when there was nothing to finish nor to clear away
    bool failed = false; // the folder could not be brought back to one whole set
};

// Settles a switch a crash interrupted in the folder — all new when every new file is in
// place, otherwise all old — and removes its record and every temporary file a restore
// leaves (also those of a restore killed while unpacking, which never reached the switch).
InterruptedSwitch FinishInterruptedSwitch(const QString& folder);

#pragma once

#include "archive/ArchiveEntries.h"
#include "archive/DataFileSet.h"

struct ArchiveContents {
    QList<DataFile> files;
    QString error; // empty when the whole archive was read and accepted
    bool ok() const { return error.isEmpty(); }
};

// Reads every data file of a 7z archive into memory, each with its modification time.
// The whole archive is refused (no files, a message naming the archive) when it is not a
// readable 7z archive, is truncated or corrupt, or holds anything but data files within the
// limits (ArchiveEntries). Nothing is written, so it may run on any thread.
ArchiveContents ReadArchive(const QString& archiveFile, const ArchiveLimits& limits = {});

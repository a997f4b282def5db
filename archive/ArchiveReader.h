#pragma once

#include "archive/DataFileSet.h"

#include <QtGlobal>

// How much one archive may bring into memory.
struct ArchiveLimits {
    qint64 entryBytes = qint64(2) << 30;
    qint64 totalBytes = qint64(4) << 30;
};

struct ArchiveContents {
    QList<DataFile> files;
    QString error; // empty when the whole archive was read and accepted
    bool ok() const { return error.isEmpty(); }
};

// Reads every entry of a 7z archive into memory and checks it. The whole archive is refused
// (no files, a message naming the archive) when it is not a readable 7z archive, is truncated
// or corrupt, exceeds the limits, or holds anything but plain-named regular files: a name
// with a folder part ("../x", "/tmp/x", "sub/x"), a link or a device. Directory entries are
// skipped. Nothing is written, so it may run on any thread.
ArchiveContents ReadArchive(const QString& archiveFile, const ArchiveLimits& limits = {});

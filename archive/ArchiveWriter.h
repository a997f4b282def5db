#pragma once

#include "archive/DataFileSet.h"

#include <QDateTime>

#include <functional>

// Bytes of data compressed so far, out of the total.
using ArchiveProgress = std::function<void(qint64 done, qint64 total)>;

struct ArchiveResult {
    QString archiveFile;
    QString error; // empty on success; otherwise a message naming the archive file
    bool ok() const { return error.isEmpty(); }
};

// Packs the files into the 7z archive ArchiveFilePath(archiveFolder, moment) with LZMA2 at
// level 9, creating the folder when missing; each entry carries its file's modification
// time. An archive of that name already there is updated: its entries of files not in the
// set are kept, the others replaced. The new archive is written beside the old one and takes
// its place only when complete, so a failure leaves an existing archive whole and no partial
// file behind.
// Touches nothing but its inputs and the archive folder, so it may run on a worker thread;
// progress, when given, is called on that thread at least every MiB of input.
ArchiveResult MakeArchive(const QString& archiveFolder, const QDateTime& moment,
    const QList<DataFile>& files, const ArchiveProgress& progress = {});
// The same, into the archive file named.
ArchiveResult MakeArchiveFile(
    const QString& archiveFile, const QList<DataFile>& files, const ArchiveProgress& progress = {});

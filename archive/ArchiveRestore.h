#pragma once

#include "archive/ArchiveEntries.h"
#include "store/register/RestoreSwitch.h"

#include <QList>
#include <QString>

#include <functional>

// Bytes unpacked so far, out of the total.
using RestoreProgress = std::function<void(qint64 done, qint64 total)>;

// The data files of an archive unpacked into temporary files beside the working ones, each
// with its archived modification time, waiting to take their places. Whatever has not taken
// its place is removed when this goes.
class UnpackedArchive final {
public:
    UnpackedArchive(UnpackedArchive&& other) noexcept;
    UnpackedArchive& operator=(UnpackedArchive&&) = delete;
    ~UnpackedArchive();

    // Empty when every data file of the archive was unpacked; otherwise a message naming the
    // archive, and nothing is left behind.
    const QString& error() const { return Error; }
    bool ok() const { return Error.isEmpty(); }

    // Puts every unpacked file in place of the data file of its name, all or none
    // (SwitchDataFiles): when one cannot take its place, those already replaced get their old
    // files back, and a crash meanwhile is settled by the next start. Empty when all were
    // replaced; otherwise a message naming the file. `afterRename` is called after each rename.
    QString replaceDataFiles(const SwitchStep& afterRename = {});

private:
    friend UnpackedArchive UnpackArchive(
        const QString&, const QString&, const ArchiveLimits&, const RestoreProgress&);

    struct Unpacked {
        QString name;
        QString temporary;
    };

    explicit UnpackedArchive(const QString& folder);
    void unpack(
        const QString& archiveFile, const ArchiveLimits& limits, const RestoreProgress& progress);
    // Unpacks one entry into a temporary file; false (and the error set) when it cannot.
    bool unpackEntry(ArchiveEntries& entries, const std::function<void(qint64 bytes)>& written);
    // Drops every temporary file and keeps the message.
    void fail(const QString& message);
    void removeTemporaries();

    QString Folder;
    QList<Unpacked> Files;
    QString Error;
};

// Unpacks the data files of a 7z archive for the folder. First every header is checked
// (ArchiveEntries) without decompressing anything; an archive with anything but data files
// within the limits, with no data file at all, naming a file the folder holds as something
// other than a file, or needing more room than the disk has, is refused with nothing written.
// Then each file is decompressed block by block into its temporary file, so memory stays at a
// few blocks whatever the archive. Touches only the folder's temporary files, so it may run on
// a worker thread; progress, when given, is called on that thread.
UnpackedArchive UnpackArchive(const QString& archiveFile, const QString& folder,
    const ArchiveLimits& limits = {}, const RestoreProgress& progress = {});

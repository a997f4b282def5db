/*
 * Restores an archive into the data folder in two passes. The first reads headers only,
 * decompressing nothing, and refuses bad archives, unusable places and too little disk. The second
 * writes each entry to a new hidden temporary file. UnpackedArchive owns those temporaries and
 * deletes them on failure or destruction, until replaceDataFiles hands them to SwitchDataFiles.
 * UnpackArchive builds one and runs unpack; the caller checks Error before replacing.
 */
#include "archive/ArchiveRestore.h"

#include "archive/DataFileName.h"
#include "archive/SizeText.h"
#include "store/register/RestoreSwitch.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <utility>

namespace {

QString Quoted(const QString& name)
{
    return QStringLiteral("„%1”").arg(ShownName(name));
}

} // namespace

UnpackedArchive::UnpackedArchive(const QString& folder)
    : Folder(folder)
{
}

// exchange leaves the moved-from object with no files, so its destructor deletes nothing now owned
// here.
UnpackedArchive::UnpackedArchive(UnpackedArchive&& other) noexcept
    : Folder(std::move(other.Folder))
    , Files(std::exchange(other.Files, {}))
    , Error(std::move(other.Error))
{
}

UnpackedArchive::~UnpackedArchive()
{
    removeTemporaries();
}

void UnpackedArchive::removeTemporaries()
{
    for (const Unpacked& file : std::as_const(Files))
        QFile::remove(file.temporary);
    Files.clear();
}

// Every temporary written so far is removed, so a failed unpack leaves no partial files behind.
void UnpackedArchive::fail(const QString& message)
{
    removeTemporaries();
    Error = message;
}

void UnpackedArchive::unpack(
    const QString& archiveFile, const ArchiveLimits& limits, const RestoreProgress& progress)
{
    const QString shownArchive = QDir::toNativeSeparators(archiveFile);
    const auto refuse = [&](const QString& reason) {
        fail(QStringLiteral("Nie można przywrócić danych z archiwum %1: %2.")
                 .arg(shownArchive, reason));
    };

    // Every header first, decompressing nothing: a refused archive writes nothing.
    QList<ArchiveEntry> planned;
    // The declared sizes are summed; readData enforces them exactly, so this total is what will be
    // written.
    qint64 total = 0;
    {
        ArchiveEntries entries(archiveFile, limits);
        while (entries.next()) {
            planned.append(entries.entry());
            total += entries.entry().size;
        }
        if (!entries.refusal().isEmpty())
            return refuse(entries.refusal());
    }
    if (planned.isEmpty())
        return refuse(QStringLiteral("archiwum nie zawiera żadnego pliku danych"));
    const QDir dir(Folder);
    for (const ArchiveEntry& entry : std::as_const(planned)) {
        if (const QString reason = NotADataFilePlace(Folder, entry.name); !reason.isEmpty())
            return refuse(reason);
    }
    // The old files stay until all new ones are written: both must fit.
    const QStorageInfo disk(Folder);
    // The check is skipped when the storage cannot be queried. A total of 300 MB against 200 MB
    // free is refused.
    if (disk.isValid() && disk.isReady() && total > disk.bytesAvailable())
        return refuse(QStringLiteral("pliki z archiwum zajmą %1, a na dysku jest wolne tylko %2")
                          .arg(SizeText(total), SizeText(disk.bytesAvailable())));

    if (progress)
        progress(0, total);
    // The first reader was closed at the end of its block; this one reads the file again from the
    // start.
    ArchiveEntries entries(archiveFile, limits);
    qint64 done = 0;
    const auto written = [&](qint64 bytes) {
        done += bytes;
        if (progress)
            progress(done, total);
    };
    // Each entry must match its planned name, size and time. Any difference breaks out of the
    // loop, and the check after it reports that the archive changed.
    for (const ArchiveEntry& entry : std::as_const(planned)) {
        // The archive file read again must be the one checked.
        if (!entries.next() || entries.entry() != entry)
            break;
        if (!unpackEntry(entries, written)) {
            // An empty Error means unpackEntry stopped on the archive, not on a write, so the
            // archive's own reason is given.
            if (Error.isEmpty())
                refuse(entries.refusal());
            return;
        }
    }
    // The extra next() must find the end. Reaching the end also runs the packed-data check, so the
    // refusal is read only after it.
    const bool whole = Files.size() == planned.size() && !entries.next();
    if (!entries.refusal().isEmpty())
        return refuse(entries.refusal());
    if (!whole)
        return refuse(QStringLiteral("archiwum zmieniło się w trakcie przywracania"));
}

bool UnpackedArchive::unpackEntry(
    ArchiveEntries& entries, const std::function<void(qint64 bytes)>& written)
{
    const ArchiveEntry& entry = entries.entry();
    const auto cannotWrite = [&](const QString& reason) {
        fail(QStringLiteral("Nie można zapisać pliku %1 w katalogu danych %2: %3.")
                 .arg(Quoted(entry.name), QDir::toNativeSeparators(Folder), reason));
        return false;
    };
    const QDir dir(Folder);
    QFile file;
    if (!OpenNewHiddenFile(file, dir, UnpackedFilePrefix))
        return cannotWrite(file.errorString());
    // The file is recorded before anything is written, so any failure from here on removes it.
    Files.append({ entry.name, file.fileName() });
    // A data file replaced keeps its permissions, as one written by the program does.
    if (const QFileInfo old(dir.filePath(entry.name)); old.isFile())
        file.setPermissions(old.permissions());
    const bool read = entries.readData([&](QByteArrayView block) {
        if (file.write(block.data(), block.size()) != block.size())
            return false;
        written(block.size());
        return true;
    });
    // A refusal means the archive was at fault, not the disk.
    if (!read && !entries.refusal().isEmpty())
        return false; // the caller reports the damaged archive
    // A false read with no refusal can only come from a failed write in the lambda.
    if (!read || !file.flush())
        return cannotWrite(file.errorString());
    // The data reach the disk before the switch renames anything.
    if (!SyncToDisk(file))
        return cannotWrite(qt_error_string());
    // A courtesy as 7-Zip extends it; the restored bytes do not depend on it.
    if (entry.modified.isValid())
        file.setFileTime(entry.modified, QFileDevice::FileModificationTime);
    file.close();
    return true;
}

QString UnpackedArchive::replaceDataFiles(const SwitchStep& afterRename)
{
    QList<SwitchedFile> files;
    for (const Unpacked& file : std::as_const(Files))
        files.append({ file.name, QFileInfo(file.temporary).fileName() });
    // The switch answers for the unpacked files from here on.
    Files.clear();
    // Files was cleared first, so this object's destructor no longer deletes what the switch now
    // holds.
    return SwitchDataFiles(Folder, files, afterRename);
}

UnpackedArchive UnpackArchive(const QString& archiveFile, const QString& folder,
    const ArchiveLimits& limits, const RestoreProgress& progress)
{
    UnpackedArchive unpacked(folder);
    unpacked.unpack(archiveFile, limits, progress);
    return unpacked;
}

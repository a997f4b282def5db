#include "archive/ArchiveWriter.h"

#include "archive/ArchiveName.h"
#include "archive/ArchiveReader.h"
#include "archive/LibArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>

#include <cerrno>

namespace {

constexpr qint64 ProgressStepBytes = 1024 * 1024;
// Less free room than this after a failed write: the write failed for want of room.
constexpr qint64 FullDiskBytes = 64 * 1024;

la_ssize_t WriteToDevice(archive* writer, void* device, const void* buffer, size_t length)
{
    auto* out = static_cast<QIODevice*>(device);
    const qint64 written = out->write(static_cast<const char*>(buffer), qint64(length));
    if (written == qint64(length))
        return written;
    archive_set_error(writer, EIO, "%s", out->errorString().toUtf8().constData());
    return -1;
}

// The entries of the old archive whose files are not in the new set.
QList<DataFile> KeptEntries(const QList<DataFile>& oldEntries, const QList<DataFile>& files)
{
    QSet<QString> newNames;
    for (const DataFile& file : files)
        newNames.insert(file.name);
    QList<DataFile> kept;
    for (const DataFile& entry : oldEntries) {
        if (!newNames.contains(entry.name))
            kept.append(entry);
    }
    return kept;
}

// Why writing into the folder failed, for the librarian: a full disk said so, anything else
// by `otherwise`.
QString WriteFailure(const QString& folder, const QString& otherwise)
{
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReady() && disk.bytesAvailable() < FullDiskBytes)
        return QStringLiteral("na dysku zabrakło miejsca");
    return otherwise;
}

class SevenZipWriter final {
public:
    SevenZipWriter(QIODevice& out, const ArchiveProgress& progress, const QString& archiveFile)
        : Out(out)
        , Progress(progress)
        , ArchiveFile(archiveFile)
    {
    }

    // True when the whole archive reached the device; otherwise libarchive's reason is in the
    // log.
    bool write(const QList<DataFile>& entries)
    {
        if (archive_write_set_format_7zip(Writer.get()) != ARCHIVE_OK
            || archive_write_set_options(Writer.get(),
                   "7zip:compression=lzma2,7zip:compression-level=9")
                != ARCHIVE_OK
            // No zero padding after the archive's last byte.
            || archive_write_set_bytes_in_last_block(Writer.get(), 1) != ARCHIVE_OK
            || archive_write_open2(Writer.get(), &Out, nullptr, WriteToDevice, nullptr, nullptr)
                != ARCHIVE_OK)
            return failure();
        for (const DataFile& entry : entries)
            Total += entry.bytes.size();
        report();
        for (const DataFile& entry : entries) {
            if (!writeEntry(entry))
                return failure();
        }
        if (archive_write_close(Writer.get()) != ARCHIVE_OK)
            return failure();
        return true;
    }

private:
    bool writeEntry(const DataFile& entry)
    {
        ArchiveEntryHandle header(archive_entry_new());
        archive_entry_set_pathname_utf8(header.get(), entry.name.toUtf8().constData());
        archive_entry_set_filetype(header.get(), AE_IFREG);
        archive_entry_set_perm(header.get(), 0644);
        archive_entry_set_size(header.get(), entry.bytes.size());
        // Each file's own time, as the peer archiver keeps it.
        if (entry.modified.isValid()) {
            const qint64 msecs = entry.modified.toMSecsSinceEpoch();
            const qint64 seconds = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
            archive_entry_set_mtime(
                header.get(), time_t(seconds), long(msecs - seconds * 1000) * 1'000'000);
        }
        if (archive_write_header(Writer.get(), header.get()) != ARCHIVE_OK)
            return false;
        for (qint64 offset = 0; offset < entry.bytes.size(); offset += ProgressStepBytes) {
            const qint64 length = std::min(ProgressStepBytes, entry.bytes.size() - offset);
            if (archive_write_data(Writer.get(), entry.bytes.constData() + offset, size_t(length))
                != length)
                return false;
            Done += length;
            report();
        }
        return true;
    }

    void report() const
    {
        if (Progress)
            Progress(Done, Total);
    }

    bool failure() const
    {
        LogLibArchiveError(Writer.get(), ArchiveFile);
        return false;
    }

    ArchiveWriteHandle Writer { archive_write_new() };
    QIODevice& Out;
    const ArchiveProgress& Progress;
    QString ArchiveFile; // named in the log with the library's own words
    qint64 Done = 0;
    qint64 Total = 0;
};

} // namespace

ArchiveResult MakeArchive(const QString& archiveFolder, const QDateTime& moment,
    const QList<DataFile>& files, const ArchiveProgress& progress)
{
    return MakeArchiveFile(ArchiveFilePath(archiveFolder, moment), files, progress);
}

ArchiveResult MakeArchiveFile(
    const QString& archiveFile, const QList<DataFile>& files, const ArchiveProgress& progress)
{
    const auto fail = [&archiveFile](const QString& reason) {
        return ArchiveResult { archiveFile,
            QStringLiteral("Nie można zapisać archiwum %1: %2.")
                .arg(QDir::toNativeSeparators(archiveFile), reason) };
    };

    const QString folder = QFileInfo(archiveFile).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("nie można utworzyć folderu %1")
                        .arg(QDir::toNativeSeparators(folder)));

    QList<DataFile> entries = files;
    if (QFileInfo::exists(archiveFile)) {
        const ArchiveContents old = ReadArchive(archiveFile);
        if (!old.ok())
            return { archiveFile, QStringLiteral("Archiwum nie zostało zapisane. ") + old.error };
        entries += KeptEntries(old.files, files);
    }

    QSaveFile out(archiveFile);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    // The room is looked at before the unfinished file goes and gives its room back.
    if (!SevenZipWriter(out, progress, archiveFile).write(entries)) {
        const QString reason
            = WriteFailure(folder, QStringLiteral("błąd zapisu lub kompresji danych"));
        out.cancelWriting();
        return fail(reason);
    }
    // commit() renames the file into place even when flushing its last buffered bytes
    // fails (a full disk), so the flush is checked first.
    if (!out.flush()) {
        const QString reason = WriteFailure(folder, out.errorString());
        out.cancelWriting();
        return fail(reason);
    }
    if (!out.commit())
        return fail(out.errorString());
    return { archiveFile, {} };
}

#include "archive/ArchiveRestore.h"

#include "archive/DataFileName.h"
#include "archive/SizeText.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <filesystem>
#include <system_error>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Hidden, and not ".dat": never taken for data files nor archived, should a crash leave one.
const QString UnpackedPrefix = QStringLiteral(".welnarok-restore-");
const QString ReplacedPrefix = QStringLiteral(".welnarok-replaced-");

fs::path FsPath(const QString& path)
{
    return QFileInfo(path).filesystemFilePath();
}

QString Quoted(const QString& name)
{
    return QStringLiteral("„%1”").arg(ShownName(name));
}

QString ErrorText(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

// As QSaveFile does before it renames: the bytes are on the disk before they replace a file.
bool SyncToDisk(QFile& file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Nothing there yet, a file, or a link (which is replaced itself, never followed). A folder
// or a device of a data file's name is no place to write to.
bool CanTakePlace(const fs::path& path)
{
    std::error_code error;
    const fs::file_type type = fs::symlink_status(path, error).type();
    return type == fs::file_type::not_found || type == fs::file_type::regular
        || type == fs::file_type::symlink;
}

QString NotAFileReason(const QString& name)
{
    return QStringLiteral("w katalogu danych %1 nie jest plikiem").arg(Quoted(name));
}

// A new file of a fresh name in the folder, open for writing. Made as any new file is (the
// permissions the user's umask gives), unlike a temporary file, which only its owner may read.
bool OpenNewFile(QFile& file, const QDir& dir, const QString& prefix)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(
            dir.filePath(prefix + QString::number(QRandomGenerator::global()->generate64(), 36)));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file.exists())
            return false;
    }
    return false;
}

// A fresh name in the folder for a file being replaced, held by an empty file.
QString ReservedName(const QDir& dir)
{
    QFile file;
    return OpenNewFile(file, dir, ReplacedPrefix) ? file.fileName() : QString();
}

} // namespace

UnpackedArchive::UnpackedArchive(const QString& folder)
    : Folder(folder)
{
}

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
        if (!CanTakePlace(FsPath(dir.filePath(entry.name))))
            return refuse(NotAFileReason(entry.name));
    }
    // The old files stay until all new ones are written: both must fit.
    const QStorageInfo disk(Folder);
    if (disk.isValid() && disk.isReady() && total > disk.bytesAvailable())
        return refuse(QStringLiteral("pliki z archiwum zajmą %1, a na dysku jest wolne tylko %2")
                          .arg(SizeText(total), SizeText(disk.bytesAvailable())));

    if (progress)
        progress(0, total);
    ArchiveEntries entries(archiveFile, limits);
    qint64 done = 0;
    const auto written = [&](qint64 bytes) {
        done += bytes;
        if (progress)
            progress(done, total);
    };
    for (const ArchiveEntry& entry : std::as_const(planned)) {
        // The archive file read again must be the one checked.
        if (!entries.next() || entries.entry() != entry)
            break;
        if (!unpackEntry(entries, written)) {
            if (Error.isEmpty())
                refuse(entries.refusal());
            return;
        }
    }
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
    if (!OpenNewFile(file, dir, UnpackedPrefix))
        return cannotWrite(file.errorString());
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
    if (!read && !entries.refusal().isEmpty())
        return false; // the caller reports the damaged archive
    if (!read || !file.flush())
        return cannotWrite(file.errorString());
    if (!SyncToDisk(file))
        return cannotWrite(qt_error_string());
    // A courtesy as 7-Zip extends it; the restored bytes do not depend on it.
    if (entry.modified.isValid())
        file.setFileTime(entry.modified, QFileDevice::FileModificationTime);
    file.close();
    return true;
}

QString UnpackedArchive::replaceDataFiles()
{
    // Each replaced file is first moved aside, so that it can come back.
    struct Replacement {
        QString target;
        QString movedAside; // empty when there was no file of that name
        bool placed = false;
    };
    QList<Replacement> steps;
    const QDir dir(Folder);
    QString failure;
    for (const Unpacked& file : std::as_const(Files)) {
        Replacement step { dir.filePath(file.name), {} };
        std::error_code error;
        if (!CanTakePlace(FsPath(step.target))) {
            failure = NotAFileReason(file.name);
            break;
        }
        if (fs::symlink_status(FsPath(step.target), error).type() != fs::file_type::not_found) {
            step.movedAside = ReservedName(dir);
            if (step.movedAside.isEmpty()) {
                failure = QStringLiteral("nie można utworzyć pliku tymczasowego w katalogu danych");
                break;
            }
            fs::rename(FsPath(step.target), FsPath(step.movedAside), error);
            if (error) {
                QFile::remove(step.movedAside);
                failure = QStringLiteral("nie można zastąpić pliku %1 (%2)")
                              .arg(Quoted(file.name), ErrorText(error));
                break;
            }
        }
        steps.append(step);
        fs::rename(FsPath(file.temporary), FsPath(step.target), error);
        if (error) {
            failure = QStringLiteral("nie można zastąpić pliku %1 (%2)")
                          .arg(Quoted(file.name), ErrorText(error));
            break;
        }
        steps.last().placed = true;
    }

    if (failure.isEmpty()) {
        for (const Replacement& step : std::as_const(steps)) {
            if (!step.movedAside.isEmpty())
                QFile::remove(step.movedAside);
        }
        Files.clear();
        return {};
    }

    // Back as they were, the last replaced first.
    QStringList keptAside;
    for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
        std::error_code error;
        if (!step->movedAside.isEmpty())
            fs::rename(FsPath(step->movedAside), FsPath(step->target), error);
        else if (step->placed)
            fs::remove(FsPath(step->target), error);
        if (!error)
            continue;
        const QString name = Quoted(QFileInfo(step->target).fileName());
        keptAside.append(step->movedAside.isEmpty()
                ? name
                : QStringLiteral("%1 (zachowany jako %2)")
                      .arg(name, QFileInfo(step->movedAside).fileName()));
    }
    removeTemporaries();
    const QString message = QStringLiteral("Nie przywrócono danych z archiwum: %1.").arg(failure);
    if (keptAside.isEmpty())
        return message + QStringLiteral(" Dane nie zostały zmienione.");
    return message
        + QStringLiteral(" Nie udało się też przywrócić poprzedniego stanu plików: %1.")
              .arg(keptAside.join(QStringLiteral(", ")));
}

UnpackedArchive UnpackArchive(const QString& archiveFile, const QString& folder,
    const ArchiveLimits& limits, const RestoreProgress& progress)
{
    UnpackedArchive unpacked(folder);
    unpacked.unpack(archiveFile, limits, progress);
    return unpacked;
}

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>
#include <span>

// Whole-file reads and writes of the data files. A write goes through QSaveFile,
// so a file is replaced whole or not at all.

// What lies at a data file's name. Only a regular file is ever opened: a FIFO or a device
// would block the read, and a link would be written through to its target.
enum class FileKind { Missing, Regular, Unusable };
FileKind KindOfFile(const QString& fileName);

// The file's bytes; nullopt when it is no regular file or cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& fileName);
// A regular file is there (not a link, a FIFO, a directory or a device).
bool FileExists(const QString& fileName);
// True when every byte reached the disk and the file was replaced.
bool WriteWholeFile(const QString& fileName, QByteArrayView data);
// The parts one after another, as one file, without first joining them in memory.
bool WriteWholeFile(const QString& fileName, std::span<const QByteArrayView> parts);
// A copy of the regular file beside it, named `fileName` + `marker` + `stamp` (then "-2",
// "-3", ... when that name is taken). An earlier copy of the same bytes, under any stamp,
// is used again rather than made twice. The copy's name, or nullopt when none could be made.
std::optional<QString> CopyBeside(const QString& fileName, const QString& marker, const QString& stamp);

// A data file read in pieces, each straight into memory the caller owns (a table), so a
// large file is never held twice while it loads.
class FileReader final {
public:
    explicit FileReader(const QString& fileName);

    qint64 size() const;   // 0 when the file could not be opened
    // Exactly `bytes` bytes from where the last read ended. False when the file could not
    // be opened or not all could be read; every later read is then false too.
    bool read(void* into, qint64 bytes);

private:
    QFile File;
    bool Failed = false;
};

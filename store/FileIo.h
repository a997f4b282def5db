#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>
#include <span>

// Whole-file reads and writes of the data files. A write goes through QSaveFile,
// so a file is replaced whole or not at all.

// The file's bytes; nullopt when it does not exist or cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& fileName);
bool FileExists(const QString& fileName);
// True when every byte reached the disk and the file was replaced.
bool WriteWholeFile(const QString& fileName, QByteArrayView data);
// The parts one after another, as one file, without first joining them in memory.
bool WriteWholeFile(const QString& fileName, std::span<const QByteArrayView> parts);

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

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Whole-file reads and writes of the data files. A write goes through QSaveFile,
// so a file is replaced whole or not at all.

// The file's bytes; nullopt when it does not exist or cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& fileName);
bool FileExists(const QString& fileName);
// True when every byte reached the disk and the file was replaced.
bool WriteWholeFile(const QString& fileName, QByteArrayView data);

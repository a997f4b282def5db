#pragma once

#include <QByteArray>
#include <QString>

#include <span>

// Bytes of a file put in place of the bytes it holds at `Offset`.
struct FilePatch {
    qint64 Offset = 0;
    QByteArray Bytes;
};

// Replaces the regular file by a copy of itself with the patches laid over it, every other
// byte as it was, its length the same: read and written in pieces, so a large file is never
// held in memory; through QSaveFile, so the file is replaced whole or not at all. Patches in
// ascending order, not overlapping, each within the file. False (the file as it was) when it
// is no regular file or could not be read or written whole.
bool WritePatched(const QString& fileName, std::span<const FilePatch> patches);

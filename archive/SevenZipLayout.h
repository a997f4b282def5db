#pragma once

#include <QString>

#include <optional>

// Where the packed data of a 7z archive end, by its own start header: the header that follows
// the data, or, when that header is itself packed, where its packed bytes begin. Nullopt when
// the file does not say so plainly.
std::optional<qint64> SevenZipPackedDataEnd(const QString& archiveFile);

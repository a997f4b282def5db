#pragma once

#include "archive/LibArchive.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// The most an archive may bring. A data file is a table of the record layouts read whole into
// memory; its records are counted and numbered in int32, and beyond 2 GiB - 1 bytes (3.37
// million readers, or 89 million loans in one year: far more than any library's register) a
// file can only be a decompression bomb. The settings file is nine short lines (the longest,
// the archive folder, of 150 characters) read whole at every start: 64 KiB is ample. A year
// file is named by a uint16 year, so a working directory holds at most 65,536 of them, beside
// a few fixed files.
constexpr qint64 MaxDataFileBytes = 0x7FFF'FFFF;
constexpr qint64 MaxSettingsFileBytes = 64 * 1024;
constexpr qsizetype MaxDataFiles = 65'536 + 64;

struct ArchiveLimits {
    qint64 fileBytes = MaxDataFileBytes;
    qsizetype files = MaxDataFiles;
    qint64 settingsFileBytes = MaxSettingsFileBytes;
};

// One data file of an archive as its header declares it.
struct ArchiveEntry {
    QString name;
    qint64 size = 0;
    QDateTime modified; // invalid when the archive keeps no time for it
    friend bool operator==(const ArchiveEntry&, const ArchiveEntry&) = default;
};

// Walks a 7z archive entry by entry, accepting data files only: a plain name ending in
// ".dat" (DataFileNameProblem), a regular file, no larger than the limit by its header, no
// more of them than the limit, none twice (in any case). Folder entries are passed over. Anything else
// refuses the whole archive, with a reason naming at most a readable part of the entry.
// Nothing is decompressed until readData() asks for it; listing the headers alone is cheap.
class ArchiveEntries final {
public:
    ArchiveEntries(const QString& archiveFile, const ArchiveLimits& limits);

    // Moves to the next data file. False at the end of the archive, or when it is refused
    // (refusal() then says why).
    bool next();
    const ArchiveEntry& entry() const { return Current; }
    // The current entry's bytes, in blocks of at most 64 KiB, each handed to `take`. False
    // when the archive is damaged or the entry's data are longer or shorter than declared
    // (refusal() says why) or when `take` returns false. When every entry was read so, the end
    // of the archive also refuses packed data that no entry took.
    bool readData(const std::function<bool(QByteArrayView block)>& take);

    // Why the archive was refused; empty while it is not.
    const QString& refusal() const { return Refusal; }
    // How far through the archive file the library has read, for progress.
    qint64 bytesRead() const;

private:
    bool refuse(const QString& reason);
    bool unreadable();
    // At the end: refuses the archive when packed data are left that no entry took.
    void refuseUntakenData();

    QString ArchiveFile; // named in the log with the library's own words
    ArchiveReadHandle Reader;
    ArchiveLimits Limits;
    ArchiveEntry Current;
    QHash<QString, QString> Seen; // the names so far, by their lower case
    QString Refusal;
    std::optional<qint64> PackedDataEnd;
    bool DataPending = false; // the current entry's data not read whole yet
    bool DataSkipped = false; // an entry's data passed over unread
    QString LastWithData; // the last entry read whole that had data
};

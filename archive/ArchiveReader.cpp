/*
 * Gathers a whole archive in memory through ArchiveEntries, and drops everything gathered once a
 * refusal is known.
 */
#include "archive/ArchiveReader.h"

#include <QDir>

ArchiveContents ReadArchive(const QString& archiveFile, const ArchiveLimits& limits)
{
    ArchiveEntries entries(archiveFile, limits);
    ArchiveContents contents;
    while (entries.next()) {
        DataFile file { entries.entry().name, {}, entries.entry().modified };
        // The result of readData is not checked here: a damaged entry sets the refusal, next()
        // then stops, and the check below discards the files.
        entries.readData([&file](QByteArrayView block) {
            file.bytes.append(block);
            return true;
        });
        contents.files.append(std::move(file));
    }
    if (!entries.refusal().isEmpty())
        return { {},
            QStringLiteral("Nie można odczytać archiwum %1: %2.")
                .arg(QDir::toNativeSeparators(archiveFile), entries.refusal()) };
    return contents;
}

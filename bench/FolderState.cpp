/*
 * Records each file, hidden and system ones included, by its size and change time, and compares
 * two such records by name.
 */
#include "bench/FolderState.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

FolderState::FolderState(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        Files.insert(file.fileName(), QStringLiteral("%1 %2").arg(file.size()).arg(
            file.lastModified().toMSecsSinceEpoch()));
    }
}

QStringList FolderState::changedSince(const FolderState& before) const
{
    QStringList changed;
    for (auto it = Files.cbegin(); it != Files.cend(); ++it) {
        // A name absent before yields an empty string, so added files are caught here too; the
        // second loop adds only removed names, so no name repeats.
        if (before.Files.value(it.key()) != it.value())
            changed.append(it.key());
    }
    for (auto it = before.Files.cbegin(); it != before.Files.cend(); ++it) {
        if (!Files.contains(it.key()))
            changed.append(it.key());
    }
    return changed;
}

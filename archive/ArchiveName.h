#pragma once

#include <QDateTime>
#include <QString>

// "yyyy-mm-dd-hhnn.7z" for the local date and time of the click, e.g. 2012-11-20-1530.7z.
QString ArchiveFileName(const QDateTime& moment);

// The archive file in the archive folder. An empty folder means the top folder, as the
// folder is joined to the name with a separator.
QString ArchiveFilePath(const QString& archiveFolder, const QDateTime& moment);

// Whether the folder holds an archive by the name ArchiveFileName gives.
bool FolderHoldsArchive(const QString& archiveFolder);

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// "yyyy-mm-dd-hhnn.7z" for the local date and time of the click, e.g. 2012-11-20-1530.7z.
QString ArchiveFileName(const QDateTime& moment);

// The archive file in the archive folder. An empty folder means the top folder, as the
// folder is joined to the name with a separator.
QString ArchiveFilePath(const QString& archiveFolder, const QDateTime& moment);

// Whether the folder holds an archive by the name ArchiveFileName gives.
bool FolderHoldsArchive(const QString& archiveFolder);

// The archives of the folder that may hold what the register held on `day` or later: those
// named by a moment of that day or later, and every other 7z file, whose moment is not
// known. By name.
QStringList ArchivesMadeSince(const QString& archiveFolder, QDate day);

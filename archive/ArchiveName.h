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

// Whether the folder holds an archive made on `day` by the name ArchiveFileName gives: the
// register's own last archive, when `day` is its last archiving (another register's archives
// in the same folder bear other days).
bool FolderHoldsArchiveOfDay(const QString& archiveFolder, const QDate& day);

// The moment an archive's name gives ("2012-11-20-1530.7z"); invalid for any other name.
QDateTime ArchiveMoment(const QString& fileName);

// The archive a restore first makes of the data files it replaces, so the librarian can go
// back: "sprzed-przywracania-2012-11-20-1530.7z" in the archive folder. Its name is none
// ArchiveFileName gives, so it never counts as the register's last archive.
QString SafetyArchivePath(const QString& archiveFolder, const QDateTime& moment);

// The archives of the folder that may hold what the register held on `day` or later: those
// named by a moment of that day or later, and every other 7z file, whose moment is not
// known. By name.
QStringList ArchivesMadeSince(const QString& archiveFolder, QDate day);

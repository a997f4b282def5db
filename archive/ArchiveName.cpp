#include "archive/ArchiveName.h"

#include <QDir>

QString ArchiveFileName(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".7z");
}

bool FolderHoldsArchive(const QString& archiveFolder)
{
    if (archiveFolder.isEmpty())
        return false;
    return !QDir(archiveFolder)
                .entryList({ QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9].7z") },
                    QDir::Files)
                .isEmpty();
}

QString ArchiveFilePath(const QString& archiveFolder, const QDateTime& moment)
{
    return QDir::cleanPath(archiveFolder + QLatin1Char('/') + ArchiveFileName(moment));
}

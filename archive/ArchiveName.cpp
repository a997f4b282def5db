#include "archive/ArchiveName.h"

#include <QDir>

QString ArchiveFileName(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".7z");
}

QString ArchiveFilePath(const QString& archiveFolder, const QDateTime& moment)
{
    return QDir::cleanPath(archiveFolder + QLatin1Char('/') + ArchiveFileName(moment));
}

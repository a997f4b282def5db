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

QStringList ArchivesMadeSince(const QString& archiveFolder, QDate day)
{
    if (archiveFolder.isEmpty())
        return {};
    QStringList since;
    const QStringList names = QDir(archiveFolder).entryList({ QStringLiteral("*.7z") }, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QDateTime made = QDateTime::fromString(name.chopped(3), QStringLiteral("yyyy-MM-dd-HHmm"));
        if (!made.isValid() || made.date() >= day)
            since.append(name);
    }
    return since;
}

/*
 * Names archives by the local minute they were made and reads those names back. ArchiveFileName
 * and ArchiveMoment are inverses on the "yyyy-MM-dd-HHmm.7z" form. The folder queries select
 * archives by the date in their names, so a file renamed by hand changes what they find.
 */
#include "archive/ArchiveName.h"

#include <QDir>

namespace {

const QString MomentFormat = QStringLiteral("yyyy-MM-dd-HHmm");

} // namespace

QString ArchiveFileName(const QDateTime& moment)
{
    return moment.toString(MomentFormat) + QStringLiteral(".7z");
}

bool FolderHoldsArchiveOfDay(const QString& archiveFolder, const QDate& day)
{
    if (archiveFolder.isEmpty() || !day.isValid())
        return false;
    // For 2012-11-20 the pattern is "2012-11-20-[0-9][0-9][0-9][0-9].7z". A "sprzed-przywracania-"
    // name does not match it.
    const QString pattern = day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-[0-9][0-9][0-9][0-9].7z");
    return !QDir(archiveFolder).entryList({ pattern }, QDir::Files).isEmpty();
}

QDateTime ArchiveMoment(const QString& fileName)
{
    if (!fileName.endsWith(QStringLiteral(".7z")))
        return {};
    // chopped(3) drops ".7z". Any name that is not exactly the moment form parses as invalid.
    return QDateTime::fromString(fileName.chopped(3), MomentFormat);
}

QString SafetyArchivePath(const QString& archiveFolder, const QDateTime& moment)
{
    return QDir::cleanPath(archiveFolder + QStringLiteral("/sprzed-przywracania-")
        + moment.toString(MomentFormat) + QStringLiteral(".7z"));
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
        const QDateTime made = ArchiveMoment(name);
        // A name whose moment cannot be read is kept, since its day is unknown. The QDir::Name
        // order puts dated names in time order.
        if (!made.isValid() || made.date() >= day)
            since.append(name);
    }
    return since;
}

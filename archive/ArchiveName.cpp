#include "archive/ArchiveName.h"

QString ArchiveFileName(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".7z");
}

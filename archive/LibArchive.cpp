#include "archive/LibArchive.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(ArchiveLog, "welnarok.archive")
}

QString LibArchiveError(archive* handle, const QString& fallback)
{
    const char* text = archive_error_string(handle);
    return text && *text ? QString::fromUtf8(text) : fallback;
}

void LogLibArchiveError(archive* handle, const QString& about)
{
    qCWarning(ArchiveLog, "%s: %s", qUtf8Printable(about),
        qUtf8Printable(LibArchiveError(handle, QStringLiteral("no details"))));
}

#include "archive/LibArchive.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(ArchiveLog, "welnarok.archive")

// The library's text can be NULL, e.g. when a truncated archive ends in the middle of a header.
QString LibArchiveError(archive* handle)
{
    const char* text = archive_error_string(handle);
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("no details");
}

} // namespace

void LogLibArchiveError(archive* handle, const QString& about)
{
    qCWarning(ArchiveLog, "%s: %s", qUtf8Printable(about), qUtf8Printable(LibArchiveError(handle)));
}

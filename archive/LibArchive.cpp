#include "archive/LibArchive.h"

QString LibArchiveError(archive* handle, const QString& fallback)
{
    const char* text = archive_error_string(handle);
    return text && *text ? QString::fromUtf8(text) : fallback;
}

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A text a file gave, quoted in a message („…”) and cut to a length a message box can show:
// a damaged file's field may be megabytes long.
QString QuotedExcerpt(QStringView text);
// The same of UTF-8 bytes, of which only the beginning is decoded.
QString QuotedExcerpt(QByteArrayView utf8);

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A text a file gave, cut to a length a message box or a table's cell can show ("…" where it
// was cut): a damaged file's field may be megabytes long, and laying such a text out
// freezes the window.
QString Excerpt(QStringView text);
// The same quoted („…”), for a message.
QString QuotedExcerpt(QStringView text);
// The same of UTF-8 bytes, of which only the beginning is decoded.
QString QuotedExcerpt(QByteArrayView utf8);

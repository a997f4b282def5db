/*
 * Shows sizes under 1024 bytes as a whole count of bytes, and larger ones in IEC units with one
 * decimal.
 */
#include "archive/SizeText.h"

#include <QLocale>

QString SizeText(qint64 bytes)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    if (bytes < 1024)
        return polish.toString(bytes) + QStringLiteral(" B");
    return polish.formattedDataSize(bytes, 1, QLocale::DataSizeIecFormat);
}

#pragma once

#include <QByteArray>
#include <QString>

// The model's own reading of Windows-1250, from the code page's published table, so that
// its expectations do not lean on the program's conversions.
namespace seq {

QString DecodeCp1250(QByteArrayView bytes);
// A character the code page has no byte for becomes '?'.
QByteArray EncodeCp1250(QStringView text);
bool InCp1250(QChar c);
// The text as Windows-1250 can hold it: every character without a byte becomes '?'.
QString AsStored(QStringView text);
// Upper case per character; a character whose upper case has no byte stays as it is.
QString UpperAsStored(QStringView text);

} // namespace seq

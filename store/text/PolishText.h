#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

// Windows-1250 texts of the records, and the regional comparison and upper case.

QString FromCp1250(QByteArrayView bytes);
QByteArray ToCp1250(QStringView text);   // characters outside the code page become '?'

// Upper case per character (so the byte length never changes); a character whose
// upper case has no Windows-1250 byte stays as it is.
QByteArray UpperCp1250(QByteArrayView bytes);

// Trims leading and trailing blanks and control characters (bytes <= 0x20).
QByteArray TrimCp1250(QByteArrayView bytes);

// Collation keys of the regional locale: case-insensitive, Polish letters in their
// alphabet places, punctuation counted, digits compared as text. Comparing two keys
// with std::string's < gives the order of the texts.
std::string CollationKey(QByteArrayView cp1250Text);
// The same key appended to `keys`, for orderings that keep all their keys in one block.
void AppendCollationKey(QByteArrayView cp1250Text, std::string& keys);
// The same for a text that is not limited to Windows-1250.
void AppendTextCollationKey(QStringView text, std::string& keys);

// The regional locale (ICU id, e.g. "pl_PL"): the system's, or Polish where the
// system has none. Tests pin it.
QString RegionalLocale();
void SetRegionalLocale(const QString& icuLocaleId);
QChar DecimalSeparator();

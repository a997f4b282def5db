#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// CSV as Polish spreadsheet programs open it without asking: fields separated by
// semicolons (the comma is the decimal separator), lines ended by CR LF, UTF-8 with a
// byte order mark. A field holding a semicolon, a quote or a line break is quoted; one
// that a spreadsheet would take for a formula (=, +, -, @, a tab or a carriage return
// first) is kept as text by a leading apostrophe.

QString CsvRow(const QStringList& fields);
QByteArray CsvFileBytes(const QList<QStringList>& rows);

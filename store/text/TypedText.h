#pragma once

#include <QByteArray>
#include <QStringView>

// Texts typed on screen as the reader fields keep them: in Windows-1250, trimmed of
// leading and trailing blanks and control characters, then cut to the field's capacity.
QByteArray TypedField(QStringView typed, int capacity);
// The same, upper-cased, as names, towns and streets are kept.
QByteArray TypedUpperField(QStringView typed, int capacity);

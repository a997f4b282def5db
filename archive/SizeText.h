#pragma once

#include <QString>
#include <QtGlobal>

// A size for the librarian in Polish notation: "640 B", "64,0 KiB", "10,0 GiB".
QString SizeText(qint64 bytes);

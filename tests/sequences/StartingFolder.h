#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace seq {

class Random;

// The data folder a sequence starts from (file name -> bytes), made by chance from the
// layouts: readers with Polish names and the bytes after their texts filled at random, an
// order that is sorted, stale or missing, a registry with one, none or no active year (or
// none at all), year files with members and loans, now and then a year file the registry
// does not name, and settings whose archive folder lies inside the data folder.
struct StartingFolder {
    QMap<QString, QByteArray> Files;
    QString describe() const;
    static StartingFolder make(Random& random);
};

} // namespace seq

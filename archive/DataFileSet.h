#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One data file held in memory: its plain file name, its bytes and when it was last written
// (invalid when not known).
struct DataFile {
    QString name;
    QByteArray bytes;
    QDateTime modified;
    friend bool operator==(const DataFile&, const DataFile&) = default;
};

struct DataFileSet {
    QList<DataFile> files;
    QStringList unreadable; // names of the data files that could not be read
};

// Every "*.dat" file of the folder (the name matched case-insensitively, as on Windows)
// whose name a restore takes back (DataFileNameProblem), read whole as it is on disk, with
// its modification time, in name order.
DataFileSet ReadDataFiles(const QString& folder);

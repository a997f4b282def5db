#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One data file held in memory: its plain file name and its bytes.
struct DataFile {
    QString name;
    QByteArray bytes;
    friend bool operator==(const DataFile&, const DataFile&) = default;
};

struct DataFileSet {
    QList<DataFile> files;
    QStringList unreadable; // names of the data files that could not be read
};

// Every "*.dat" file of the folder (the name matched case-insensitively, as on Windows),
// read whole as it is on disk, in name order.
DataFileSet ReadDataFiles(const QString& folder);

// Writes every file into the folder, each replaced whole or not at all; returns the names
// of the files that could not be written.
QStringList WriteDataFiles(const QList<DataFile>& files, const QString& folder);

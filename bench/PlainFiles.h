#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The physical reference: whole files read and written with one plain system call
// each, nothing else, in the same run as the figures compared with it.

struct NamedBytes {
    QString name;
    QByteArray bytes;
};

QList<NamedBytes> PlainRead(const QStringList& fileNames);
// Writes each file into `folder`; false when one could not be written.
bool PlainWrite(const QString& folder, const QList<NamedBytes>& files);
qint64 TotalBytes(const QList<NamedBytes>& files);
// The file read plainly into memory the process has not touched before, as a program's
// first read of it lands (a buffer of a few megabytes is otherwise taken again from memory
// freed by the last read); the bytes read, -1 when it could not be read.
qint64 PlainReadIntoNewMemory(const QString& fileName);

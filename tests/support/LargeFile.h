#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

// A file of `bytes` bytes made at test time without being held in memory: zero bytes (a
// sparse file, which costs the disk nothing) or one line of 'x' with no end.
inline void WriteLargeFile(const QString& name, qint64 bytes, bool zeros)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write a large fixture file");
    if (zeros) {
        if (!file.resize(bytes))
            qFatal("cannot make a sparse fixture file");
        return;
    }
    const QByteArray block(1 << 20, 'x');
    for (qint64 left = bytes; left > 0; left -= block.size()) {
        const qint64 part = std::min<qint64>(left, block.size());
        if (file.write(block.constData(), part) != part)
            qFatal("cannot write a large fixture file");
    }
}

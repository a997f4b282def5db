#include "store/FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QByteArray> ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error part-way must not pass for a shorter file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool FileExists(const QString& fileName)
{
    return QFileInfo(fileName).isFile();
}

bool WriteWholeFile(const QString& fileName, QByteArrayView data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short file is only buffered by write(); a full disk shows when the buffer is
    // flushed, and commit() would rename the short file into place regardless.
    if (file.write(data.data(), data.size()) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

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
    return WriteWholeFile(fileName, std::span<const QByteArrayView>(&data, 1));
}

bool WriteWholeFile(const QString& fileName, std::span<const QByteArrayView> parts)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool written = true;
    for (const QByteArrayView part : parts)
        written = written && file.write(part.data(), part.size()) == part.size();
    // A short file is only buffered by write(); a full disk shows when the buffer is
    // flushed, and commit() would rename the short file into place regardless.
    if (!written || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

FileReader::FileReader(const QString& fileName)
    : File(fileName)
{
    Failed = !File.open(QIODevice::ReadOnly);
}

qint64 FileReader::size() const
{
    return File.isOpen() ? File.size() : 0;
}

bool FileReader::read(void* into, qint64 bytes)
{
    Failed = Failed || (bytes > 0 && File.read(static_cast<char*>(into), bytes) != bytes);
    return !Failed;
}

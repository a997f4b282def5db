#include "store/register/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileKind KindOfFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A link is judged as itself, never by its target; a dangling one is there too.
    if (info.isSymLink())
        return FileKind::Unusable;
    if (!info.exists())
        return FileKind::Missing;
    return info.isFile() ? FileKind::Regular : FileKind::Unusable;
}

std::optional<QByteArray> ReadWholeFile(const QString& fileName)
{
    if (KindOfFile(fileName) != FileKind::Regular)
        return std::nullopt;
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
    return KindOfFile(fileName) == FileKind::Regular;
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

std::optional<QString> CopyBeside(const QString& fileName, const QString& marker, const QString& stamp)
{
    const std::optional<QByteArray> original = ReadWholeFile(fileName);
    if (!original)
        return std::nullopt;
    const QFileInfo info(fileName);
    const QString folder = fileName.chopped(info.fileName().size()); // "" or ending in '/'
    const QString base = info.fileName() + marker;
    const QStringList earlier = info.dir().entryList({ base + QLatin1Char('*') }, QDir::Files | QDir::Hidden);
    for (const QString& name : earlier) {
        if (ReadWholeFile(folder + name) == original)
            return folder + name;
    }
    for (int n = 1; n < 100; ++n) {
        const QString copy = folder + base + stamp + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        if (KindOfFile(copy) != FileKind::Missing)
            continue;
        return WriteWholeFile(copy, *original) ? std::optional<QString>(copy) : std::nullopt;
    }
    return std::nullopt;
}

FileReader::FileReader(const QString& fileName)
    : File(fileName)
{
    Failed = KindOfFile(fileName) != FileKind::Regular || !File.open(QIODevice::ReadOnly);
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

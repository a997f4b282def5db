#include "archive/DataFileSet.h"

#include "store/FileIo.h"

#include <QDir>
#include <QFile>

namespace {

// Unlike a plain readAll, fails on a read error part-way, so an archive never holds a
// silently shortened file.
std::optional<QByteArray> ReadCompleteFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

DataFileSet ReadDataFiles(const QString& folder)
{
    const QDir dir(folder);
    DataFileSet set;
    const QStringList names = dir.entryList({ QStringLiteral("*.dat") },
        QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (std::optional<QByteArray> bytes = ReadCompleteFile(dir.filePath(name)))
            set.files.append({ name, *bytes });
        else
            set.unreadable.append(name);
    }
    return set;
}

QStringList WriteDataFiles(const QList<DataFile>& files, const QString& folder)
{
    const QDir dir(folder);
    QStringList failed;
    for (const DataFile& file : files) {
        if (!WriteWholeFile(dir.filePath(file.name), file.bytes))
            failed.append(file.name);
    }
    return failed;
}

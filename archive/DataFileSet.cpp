#include "archive/DataFileSet.h"

#include "store/FileIo.h"

#include <QDir>

DataFileSet ReadDataFiles(const QString& folder)
{
    const QDir dir(folder);
    DataFileSet set;
    const QStringList names = dir.entryList({ QStringLiteral("*.dat") },
        QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (std::optional<QByteArray> bytes = ReadWholeFile(dir.filePath(name)))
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

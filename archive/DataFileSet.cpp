#include "archive/DataFileSet.h"

#include "archive/DataFileName.h"
#include "store/register/FileIo.h"

#include <QDir>
#include <QFileInfo>

DataFileSet ReadDataFiles(const QString& folder)
{
    const QDir dir(folder);
    DataFileSet set;
    const QStringList names = dir.entryList({ QStringLiteral("*.dat") },
        QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        // An archive holds only what a restore takes back: a name outside printable ASCII
        // (a look-alike "сzyt.dat") is no file of the program's.
        if (!DataFileNameProblem(name).isEmpty())
            continue;
        const QString path = dir.filePath(name);
        if (std::optional<QByteArray> bytes = ReadWholeFile(path))
            set.files.append({ name, *bytes, QFileInfo(path).lastModified() });
        else
            set.unreadable.append(name);
    }
    return set;
}

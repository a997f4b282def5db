#include "bench/LoadedFiles.h"

#include "store/CatalogueFile.h"
#include "store/Store.h"

#include <QFileInfo>

QStringList LoadedFileNames(const Store& loaded)
{
    QStringList names { ReadersFileName, ReaderOrderFileName, YearsFileName,
                        YearFileName(QString::number(loaded.ActiveYear)) };
    if (FileExists(CatalogueFileName))
        names.append(CatalogueFileName);
    return names;
}

qint64 FilesBytes(const QStringList& fileNames)
{
    qint64 total = 0;
    for (const QString& name : fileNames)
        total += QFileInfo(name).size();
    return total;
}

void LoadAsTheWindowStarts(Store& store)
{
    store.StartUp();
    store.LoadAll();
    store.LoadActiveYearAtStart();
}

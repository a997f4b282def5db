/*
 * Lists the files a load reads, relative to the current directory, and sums their sizes.
 */
#include "bench/LoadedFiles.h"

#include "store/catalogue/CatalogueFile.h"
#include "store/register/Store.h"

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

#pragma once

#include "store/catalogue/CatalogueFile.h"
#include "store/register/FileIo.h"

// katalog.dat holding these books, as a test finds it: the bytes the program's save writes.
inline bool SaveCatalogue(const Catalogue& catalogue, const QString& fileName)
{
    return WriteWholeFile(fileName, CatalogueFileBytes(catalogue));
}

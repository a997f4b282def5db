#pragma once

#include <QStringList>

class Store;

// The files a load reads: the readers, their order, the registry, the active year's file
// of the loaded store and the catalogue when there is one.
QStringList LoadedFileNames(const Store& loaded);
qint64 FilesBytes(const QStringList& fileNames);

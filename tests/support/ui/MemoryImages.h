#pragma once

#include <QByteArray>
#include <QString>

class Store;

// The bytes a data file holds when it is written from memory now, straight from the
// store's tables in the layouts: "czyt.dat", "idx.dat", "annal.dat", or (any other name)
// the working year's file. A save must leave each file reading back as exactly this.
QByteArray FileImageOfMemory(const Store& store, const QString& fileName);

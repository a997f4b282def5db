#pragma once

#include <QByteArrayView>
#include <QString>

struct ImportedBooks;

// What the fuzz targets of the catalogue imports share, with their start (the Polish
// locale, as the program's).

// The input as the file an import is offered, in the process's scratch folder made current;
// the file's name.
QString WriteOfferedFile(const QString& name, QByteArrayView input);

// What any reading of another system's file must give: each book number once and usable,
// and books that, put into the catalogue and saved, load back from katalog.dat as they
// were, every line read.
void CheckImportedBooks(const ImportedBooks& imported);

#pragma once

#include "store/catalogue/Catalogue.h"

#include <QString>

#include <vector>

// katalog.dat: UTF-8 text a spreadsheet opens, a first line naming the columns, then one
// book a line, its fields separated by tabs: number, author, title, year, ISBN, note.

inline const QString CatalogueFileName = QStringLiteral("katalog.dat");
// Far beyond a catalogue of millions of books; a larger file is not read into memory.
inline constexpr qint64 MostCatalogueBytes = qint64 { 256 } << 20;

struct CatalogueLineProblem {
    int LineNumber = 0;
    QString Reason;
    friend bool operator==(const CatalogueLineProblem&, const CatalogueLineProblem&) = default;
};

struct CatalogueLoad {
    Catalogue Books;
    // The lines kept as they are (Books.keptLines()), and why each could not be read.
    std::vector<CatalogueLineProblem> Problems;
    // The file is there but could not be read: nothing may be written over it.
    bool Unreadable = false;
    // Unreadable because it is larger than any catalogue (MostCatalogueBytes): it is not read.
    bool TooLarge = false;
    // Saving the books read would not give the file's bytes back (control characters made
    // blanks, blank lines dropped, "+5007" written 5007, the lines not read moved last...).
    bool WrittenBackChanged = false;
};

// A missing file is an empty catalogue.
CatalogueLoad LoadCatalogue(const QString& fileName);
// The file's bytes: the column names, the books, then the lines that could not be read, as
// they were.
QByteArray CatalogueFileBytes(const Catalogue& catalogue);
// What the librarian is told about a load; empty when every line was read.
QString CatalogueLoadMessage(const CatalogueLoad& load, const QString& fileName);

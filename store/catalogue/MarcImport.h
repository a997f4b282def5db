#pragma once

#include "store/catalogue/CatalogueImport.h"
#include "store/catalogue/MarcBooks.h"

#include <QString>
#include <QStringList>

#include <vector>

// Books from a MARC 21 file (ISO 2709 or MARCXML), read in one pass.

// A subfield found in the first records of a file, with its first values, so the
// librarian sees where the file keeps the book numbers.
struct MarcSubfieldPreview {
    MarcSubfieldChoice Subfield;
    int Records = 0;       // of the records looked at, how many have it
    QStringList Values;    // its first values, at most a few
};

struct MarcPreview {
    std::vector<MarcSubfieldPreview> Subfields;   // by tag, then code
    int Records = 0;                               // records looked at
    QString Failure;                               // why the file could not be looked at
};

// The data-field subfields of the file's first `records` records.
MarcPreview PreviewMarcFile(const QString& fileName, int records);

// Every book of the file: one for each occurrence of the numbering subfield whose value is
// a usable number (a record of several copies gives several books); a record without one
// is listed in Skipped.
ImportedBooks ReadMarcBooks(const QString& fileName, const MarcSubfieldChoice& numbering,
    const ImportControl& control);

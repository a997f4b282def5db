#pragma once

#include <QString>

#include <vector>

// The data fields of one MARC 21 record as the import reads them, every text in Unicode
// (composed). Control fields (00X) carry no subfields and no book data, so they are left out.

struct MarcSubfield {
    char Code = 0;
    QString Value;
};

struct MarcField {
    QString Tag;
    std::vector<MarcSubfield> Subfields;
};

struct MarcRecord {
    std::vector<MarcField> Fields;
};

#pragma once

#include "store/catalogue/Catalogue.h"
#include "store/catalogue/MarcRecord.h"

#include <QString>
#include <QStringList>

// What a MARC 21 bibliographic record says about a book, as the catalogue keeps it.

// A subfield of a data field, e.g. 952 $i: where a system keeps the book's number.
struct MarcSubfieldChoice {
    QString Tag;
    char Code = 0;
    friend bool operator==(const MarcSubfieldChoice&, const MarcSubfieldChoice&) = default;
};
// "952 $i"
QString SubfieldName(const MarcSubfieldChoice& subfield);

// The book's fields without its number: title from 245 $a $b, author from 100 $a (else 110,
// else 111, else the first 700), the four-digit year from 264 $c (else 260 $c), ISBN from
// 020 $a. The punctuation MARC puts between the parts ("Tytuł /", "Kowalski, Jan.") is
// taken off their ends.
CatalogueBook DescribedBook(const MarcRecord& record);

// The values of every occurrence of the subfield, in the record's order.
QStringList SubfieldValues(const MarcRecord& record, const MarcSubfieldChoice& subfield);

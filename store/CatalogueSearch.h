#pragma once

#include "store/Catalogue.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

// What a search of the catalogue looks at.
enum class BookSearchField { Any, Number, Author, Title };

// The catalogue's books in alphabetical order, and the search over them. Built from the
// catalogue as it is; a change of the catalogue needs a new index.
class CatalogueIndex final {
public:
    explicit CatalogueIndex(const Catalogue& catalogue);

    // The book numbers by author, then title, in the regional locale's alphabetical order,
    // then by number.
    const std::vector<int32_t>& ordered() const;

    // The book numbers, in the order above, whose field holds the query: the number equal
    // to it, an author or a title containing it whatever the case and the diacritics
    // ("zolw" finds "Żółw"). An empty query finds nothing.
    std::vector<int32_t> find(QStringView query, BookSearchField field) const;

private:
    struct Entry {
        int32_t Number;
        QString Author;   // folded for the search
        QString Title;
    };
    std::vector<Entry> Entries;   // in alphabetical order
    std::vector<int32_t> Order;
};

// A text as the search compares it: without diacritics (ł as l too), case-folded.
QString SearchFolded(QStringView text);

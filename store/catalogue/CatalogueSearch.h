#pragma once

#include "store/catalogue/Catalogue.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// What a search of the catalogue looks at.
enum class BookSearchField { Any, Number, Author, Title };

// The catalogue's books in alphabetical order, and the search over them. Built from the
// catalogue as it is; after a change, update() orders it anew.
class CatalogueIndex final {
public:
    explicit CatalogueIndex(const Catalogue& catalogue);

    // The order of the catalogue as it now is. The sort key of a book whose author and
    // title are as before is kept: a change of one book, or a reload of the same
    // catalogue, makes no key anew but that book's.
    void update(const Catalogue& catalogue);

    // The book numbers by author, then title, in the regional locale's alphabetical order,
    // then by number.
    const std::vector<int32_t>& ordered() const;

    // The book numbers, in the order above, whose field holds the query: the number equal
    // to it, an author or a title containing it whatever the case and the diacritics
    // ("zolw" finds "Żółw"). An empty query finds nothing.
    std::vector<int32_t> find(QStringView query, BookSearchField field) const;

private:
    struct SortKey {
        QString Author;    // as the key was made of them
        QString Title;
        std::string Key;
    };
    struct Entry {
        int32_t Number;
        QString Author;   // folded for the search
        QString Title;
    };
    std::unordered_map<int32_t, SortKey> Keys;   // by book number
    std::vector<int32_t> Order;
    // Made at the first search, in the order: showing the order needs none of them.
    mutable std::vector<Entry> Folded;
};

// A text as the search compares it: without diacritics (ł as l too), case-folded.
QString SearchFolded(QStringView text);

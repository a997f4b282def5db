/*
 * Keeps the catalogue's books in alphabetical order and searches them. update() builds one
 * collation key per book from the author, a NUL byte and the title, reusing keys whose author and
 * title are unchanged, then sorts by key and number into Order. find() matches a folded query
 * against folded authors and titles. Those are built lazily, in Order, on the first search after
 * each update(), which clears them.
 */
#include "store/catalogue/CatalogueSearch.h"

#include "store/text/PolishText.h"

#include <algorithm>

QString SearchFolded(QStringView text)
{
    // Form D splits an accented letter into a base letter and non-spacing marks, which the loop
    // drops: "Ż" becomes "Z" plus a mark.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // The stroke of ł is part of the letter, not a mark that decomposes.
        folded.append(c == u'ł' || c == u'Ł' ? QChar(u'l') : c);
    }
    return folded.toCaseFolded();
}

CatalogueIndex::CatalogueIndex(const Catalogue& catalogue)
{
    update(catalogue);
}

void CatalogueIndex::update(const Catalogue& catalogue)
{
    const std::vector<CatalogueBook>& books = catalogue.books();
    std::unordered_map<int32_t, SortKey> keys;
    keys.reserve(books.size());
    // The sort compares the keys' first bytes, held beside each number, before the keys.
    struct Sorted {
        uint64_t prefix;
        const std::string* key;
        int32_t number;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(books.size());
    for (const CatalogueBook& book : books) {
        // keys is built afresh, so the sort keys of books no longer in the catalogue are not
        // carried over when it replaces Keys.
        SortKey& kept = keys[book.Number];
        const auto earlier = Keys.find(book.Number);
        if (earlier != Keys.end() && earlier->second.Author == book.Author && earlier->second.Title == book.Title) {
            kept = std::move(earlier->second);
        } else {
            kept = { book.Author, book.Title, {} };
            AppendTextCollationKey(book.Author, kept.Key);
            kept.Key += '\0';   // below every byte of a key: a shorter author comes first
            AppendTextCollationKey(book.Title, kept.Key);
        }
        // Packs the first eight key bytes big-endian, zero-padded for short keys, so comparing
        // prefixes as integers orders like comparing those bytes. Only books with equal prefixes
        // need the full string compare.
        uint64_t prefix = 0;
        for (size_t i = 0; i < sizeof prefix; ++i)
            prefix = prefix << 8 | (i < kept.Key.size() ? static_cast<uint8_t>(kept.Key[i]) : 0u);
        // The pointer stays valid while keys grows, as unordered_map insertion does not move its
        // elements, and moving keys into Keys after the sort keeps them too.
        sorted.push_back({ prefix, &kept.Key, book.Number });
    }
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int order = a.key->compare(*b.key);
        // Books with the same author and title are ordered by number, so the order is total and
        // repeatable.
        return order != 0 ? order < 0 : a.number < b.number;
    });
    Order.clear();
    Order.reserve(sorted.size());
    for (const Sorted& book : sorted)
        Order.push_back(book.number);
    Keys = std::move(keys);
    // Cleared so the next find() refolds the texts in the new order.
    Folded.clear();
}

const std::vector<int32_t>& CatalogueIndex::ordered() const
{
    return Order;
}

std::vector<int32_t> CatalogueIndex::find(QStringView query, BookSearchField field) const
{
    const QString folded = SearchFolded(query.trimmed());
    std::vector<int32_t> found;
    if (folded.isEmpty())
        return found;
    bool isNumber = false;
    // A query that is a whole number also matches by number when the field allows it. For example,
    // "12" under Any finds book 12 and any author or title containing "12".
    const int32_t number = folded.toInt(&isNumber);
    const bool byNumber = isNumber && (field == BookSearchField::Any || field == BookSearchField::Number);
    const bool byAuthor = field == BookSearchField::Any || field == BookSearchField::Author;
    const bool byTitle = field == BookSearchField::Any || field == BookSearchField::Title;
    // Folded is mutable so this const search can build it once; since it follows Order, results
    // come out alphabetically.
    if (Folded.empty()) {
        Folded.reserve(Order.size());
        for (const int32_t number : Order) {
            const SortKey& book = Keys.at(number);
            Folded.push_back({ number, SearchFolded(book.Author), SearchFolded(book.Title) });
        }
    }
    for (const Entry& entry : Folded) {
        if ((byNumber && entry.Number == number) || (byAuthor && entry.Author.contains(folded))
            || (byTitle && entry.Title.contains(folded)))
            found.push_back(entry.Number);
    }
    return found;
}

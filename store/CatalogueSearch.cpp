/*
 * Folds text for search that ignores case and diacritics, and keeps the catalogue's books in
 * alphabetical order. The index folds each author and title once when it is built, so find only
 * folds the query and scans the entries, returning numbers in that same alphabetical order.
 */
#include "store/CatalogueSearch.h"

#include "store/PolishText.h"

#include <algorithm>
#include <numeric>

QString SearchFolded(QStringView text)
{
    // Canonical decomposition splits a letter such as ż into z and a combining mark, which the
    // loop drops.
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
    const std::vector<CatalogueBook>& books = catalogue.books();
    std::vector<std::string> keys(books.size());
    for (size_t i = 0; i < books.size(); ++i) {
        AppendTextCollationKey(books[i].Author, keys[i]);
        keys[i] += '\0';   // below every byte of a key: a shorter author comes first
        AppendTextCollationKey(books[i].Title, keys[i]);
    }
    std::vector<size_t> positions(books.size());
    std::iota(positions.begin(), positions.end(), size_t(0));
    // Equal keys fall back to the book number, so the order is fully determined.
    std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        return keys[a] != keys[b] ? keys[a] < keys[b] : books[a].Number < books[b].Number;
    });
    Entries.reserve(books.size());
    Order.reserve(books.size());
    for (const size_t i : positions) {
        Entries.push_back({ books[i].Number, SearchFolded(books[i].Author), SearchFolded(books[i].Title) });
        Order.push_back(books[i].Number);
    }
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
    // Under Any, a numeric query such as "42" finds book 42 and also every author or title
    // containing 42.
    const int32_t number = folded.toInt(&isNumber);
    // A number is matched only under Any or Number; under Author or Title it is plain text.
    const bool byNumber = isNumber && (field == BookSearchField::Any || field == BookSearchField::Number);
    const bool byAuthor = field == BookSearchField::Any || field == BookSearchField::Author;
    const bool byTitle = field == BookSearchField::Any || field == BookSearchField::Title;
    for (const Entry& entry : Entries) {
        if ((byNumber && entry.Number == number) || (byAuthor && entry.Author.contains(folded))
            || (byTitle && entry.Title.contains(folded)))
            found.push_back(entry.Number);
    }
    return found;
}

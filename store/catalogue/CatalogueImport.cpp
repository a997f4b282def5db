/*
 * Shared steps of every import: a reader fills ImportedBooks through take() and skip(), then the
 * caller asks NumbersInCatalogue which numbers clash, gets the librarian's answer, and ApplyImport
 * changes the catalogue only if Failure stayed empty. ImportControl wraps the optional progress
 * and cancel callbacks, so readers call them without checking for empty functions. FirstPosition
 * is what turns a number repeated within one file into a skipped record instead of a second book.
 */
#include "store/catalogue/CatalogueImport.h"

#include <algorithm>

bool ImportControl::cancelled() const
{
    // An empty Cancel function means the reading is never cancelled.
    return Cancel && Cancel();
}

void ImportControl::report(qint64 bytesRead, qint64 fileBytes) const
{
    if (Progress)
        Progress(bytesRead, fileBytes);
}

bool ImportedBooks::complete() const
{
    return Failure.isEmpty();
}

void ImportedBooks::take(const CatalogueBook& book, int position, const QString& place)
{
    // emplace leaves the first record's position in place for a repeated number and reports false.
    // For example, if records 3 and 9 both give number 12, the book of record 3 is kept and record
    // 9 is listed as skipped.
    if (FirstPosition.emplace(book.Number, position).second)
        Books.push_back(Cleaned(book));
    else
        skip(position, QStringLiteral("%1: numer %2 powtarza się w tym pliku").arg(place).arg(book.Number));
}

void ImportedBooks::skip(int position, const QString& text)
{
    Skipped.push_back({ position, text });
}

std::optional<int32_t> UsableBookNumber(QStringView text)
{
    const QStringView digits = text.trimmed();
    // Every character must be an ASCII digit, so a sign, a decimal point or an inner blank gives
    // nullopt rather than a parsed prefix.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool fits = false;
    const int32_t number = digits.toInt(&fits);
    // toInt clears fits past the int32 range, as for "3000000000". Zero is refused too, since "0"
    // and "000" both give 0.
    return fits && number > 0 ? std::optional<int32_t>(number) : std::nullopt;
}

QString ImportStopped(const QString& fileName, const QString& where, const QString& why)
{
    const QString stopped = why.isEmpty()
        ? QStringLiteral("Import z pliku %1 przerwano (%2).").arg(fileName, where)
        : QStringLiteral("Nie zaimportowano katalogu z pliku %1: %2: %3.").arg(fileName, where, why);
    return stopped + QStringLiteral(" Katalog pozostał bez zmian.");
}

std::vector<int32_t> NumbersInCatalogue(const Catalogue& catalogue, const ImportedBooks& imported)
{
    std::vector<int32_t> numbers;
    for (const CatalogueBook& book : imported.Books) {
        if (catalogue.find(book.Number))
            numbers.push_back(book.Number);
    }
    return numbers;
}

ImportOutcome ApplyImport(Catalogue& catalogue, const ImportedBooks& imported, TakenNumbers taken)
{
    ImportOutcome outcome;
    // An incomplete reading changes nothing and returns Applied false with all counts zero, the
    // same as a Cancel answer.
    if (!imported.complete() || taken == TakenNumbers::Cancel)
        return outcome;
    outcome.Applied = true;
    for (const CatalogueBook& book : imported.Books) {
        if (!catalogue.find(book.Number)) {
            catalogue.add(book);
            ++outcome.Added;
        } else if (taken == TakenNumbers::Replace) {
            CatalogueBook replacement = book;
            // An empty note in the file keeps the catalogue's note; a non-empty one replaces it.
            if (replacement.Note.isEmpty())
                replacement.Note = catalogue.find(book.Number)->Note;
            catalogue.put(replacement);
            ++outcome.Replaced;
        } else {
            ++outcome.Kept;
        }
    }
    return outcome;
}

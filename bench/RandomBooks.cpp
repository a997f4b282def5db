/*
 * Builds random catalogue books, and whole catalogues of them, from the caller's BenchRandom, with
 * authors drawn by RandomPersonName.
 */
#include "bench/RandomBooks.h"

#include "bench/BenchRandom.h"
#include "bench/PolishNames.h"

#include <QStringList>

namespace {

const QStringList TitleWords { QStringLiteral("Żółw"), QStringLiteral("zając"), QStringLiteral("Łąki"),
    QStringLiteral("ścieżka"), QStringLiteral("nad"), QStringLiteral("Niemnem"), QStringLiteral("ogród"),
    QStringLiteral("źródło"), QStringLiteral("dzień"), QStringLiteral("gęśla"), QStringLiteral("i"),
    QStringLiteral("w"), QStringLiteral("cień"), QStringLiteral("miasto") };

} // namespace

CatalogueBook RandomBook(BenchRandom& random, int32_t number)
{
    const PersonName author = RandomPersonName(random);
    QStringList title;
    for (int i = random.between(1, 5); i > 0; --i)
        title << TitleWords[random.below(static_cast<int>(TitleWords.size()))];
    // The author is written "Surname, FirstName"; the ISBN-like code pads the book number to seven
    // digits, so number 42 gives "978-83-0000042".
    return { number, author.surname + QStringLiteral(", ") + author.firstName, title.join(u' '),
        QString::number(random.between(1950, 2024)), QStringLiteral("978-83-%1").arg(number, 7, 10, QLatin1Char('0')),
        QStringLiteral("półka %1").arg(random.below(300)) };
}

Catalogue RandomCatalogue(BenchRandom& random, int32_t books)
{
    Catalogue catalogue;
    catalogue.reserve(books);
    // The books are numbered 1 to books in order, each RandomBook call drawing from the same
    // stream.
    for (int32_t number = 1; number <= books; ++number)
        catalogue.add(RandomBook(random, number));
    return catalogue;
}

/*
 * Counts each book's loans in the active year and orders the books by count, most first, then by
 * number. MostLentLines turns them into a fixed-pitch listing with a heading, a caption column and
 * a total line. MostLentCsv writes the same books as CSV rows with author and title.
 */
#include "store/reports/MostLentBooks.h"

#include "store/register/Store.h"
#include "store/reports/YearStatistics.h"
#include "store/text/CsvText.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"

#include <QStringBuilder>

#include <algorithm>
#include <unordered_map>

namespace {

// "Wypożyczeń" and "Nr książki" are as wide as their columns.
constexpr int LoansWidth = 10;
constexpr int NumberWidth = 12;
// Captions start two blanks after these 22 columns.
constexpr int ColumnsWidth = LoansWidth + NumberWidth;

QString BookLine(const LentBook& book, QStringView caption)
{
    // Both numbers are padded in front, so they align right in their columns.
    return WithBookCaption(FilledNumber(book.Loans, LoansWidth, FilledNumber::Fill::Before).view()
            % FilledNumber(book.Number, NumberWidth, FilledNumber::Fill::Before).view(),
        ColumnsWidth, caption);
}

} // namespace

std::vector<LentBook> MostLentBooks(const Store& store)
{
    std::unordered_map<int32_t, int> loansOfBook;
    for (const TLoanRecord& loan : store.Loans) {
        // Loans of other years in the loaded file are not counted.
        if (IsLoanOfYear(loan, store.ActiveYear))
            ++loansOfBook[loan.BookNumber];
    }
    std::vector<LentBook> books;
    books.reserve(loansOfBook.size());
    for (const auto& [number, loans] : loansOfBook)
        books.push_back({ number, loans });
    // The tie-break on the book number fixes the order despite the map's arbitrary order. Books 7
    // and 3 with 5 loans each give 3 first.
    std::sort(books.begin(), books.end(), [](const LentBook& a, const LentBook& b) {
        return a.Loans != b.Loans ? a.Loans > b.Loans : a.Number < b.Number;
    });
    return books;
}

QStringList MostLentLines(const Store& store)
{
    const std::vector<LentBook> books = MostLentBooks(store);
    QStringList lines { QStringLiteral("Najczęściej wypożyczane książki roku %1").arg(store.ActiveYear),
        QStringLiteral("Stan na dzień : ") + DateText(store.Today), QString() };
    // An empty year gets a single message line, with no column heading and no total.
    if (books.empty()) {
        lines << QStringLiteral("W roku %1 nie wypożyczono żadnej książki.").arg(store.ActiveYear);
        return lines;
    }
    // Room for the column heading, the blank line and the total.
    lines.reserve(static_cast<qsizetype>(books.size()) + 6);
    // The "Autor i tytuł" heading appears only when the catalogue holds books.
    lines << WithBookCaption(QStringLiteral("Wypożyczeń  Nr książki"), ColumnsWidth,
        store.Books.isEmpty() ? QString() : QStringLiteral("Autor i tytuł"));
    // Built once here and shared by every line, rather than built anew for each book.
    BookCaptions captions(store.Books);
    int loans = 0;
    for (const LentBook& book : books) {
        lines << BookLine(book, captions.of(book.Number));
        loans += book.Loans;
    }
    lines << QString()
          << QStringLiteral("Książek : %1, wypożyczeń : %2").arg(books.size()).arg(loans);
    return lines;
}

QByteArray MostLentCsv(const Store& store)
{
    QList<QStringList> rows { { QStringLiteral("Wypożyczenia"), QStringLiteral("Numer książki"),
        QStringLiteral("Autor"), QStringLiteral("Tytuł") } };
    for (const LentBook& book : MostLentBooks(store))
        rows.append(QStringList { QString::number(book.Loans), QString::number(book.Number) }
            + AuthorAndTitle(store.Books, book.Number));
    return CsvFileBytes(rows);
}

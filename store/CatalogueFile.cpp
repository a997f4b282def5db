/*
 * Reads and writes the book catalogue as tab-separated UTF-8 lines of six fields. LoadCatalogue
 * splits the file into lines, skips blank ones and a leading header, and parses each remaining
 * line into a book. A line that fails, or repeats a number, is kept byte for byte with its reason,
 * and CatalogueFileBytes writes such lines after the books, so saving does not drop them.
 * WrittenBackChanged tells whether that rewrite would differ from the file, and
 * CatalogueLoadMessage reports the outcome.
 */
#include "store/CatalogueFile.h"

#include "store/FileIo.h"
#include "store/QuotedExcerpt.h"

#include <QFileInfo>
#include <QStringList>

#include <array>
#include <optional>

namespace {

constexpr char Separator = '\t';
constexpr qsizetype FieldCount = 6;
// The message lists at most this many problems, then an ellipsis.
constexpr qsizetype ShownProblems = 10;
const QByteArray Header = QByteArrayLiteral("Numer\tAutor\tTytuł\tRok wydania\tISBN\tUwagi");
const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

std::optional<int32_t> BookNumber(QByteArrayView text)
{
    bool ok = false;
    // Spaces around the number are allowed; empty or non-numeric text gives nullopt.
    const int32_t number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(number) : std::nullopt;
}

// The book a line holds, or why it holds none. A spreadsheet may leave out the empty
// fields at the end of a line. The fields are read straight from the file's bytes.
QString ReadLine(QByteArrayView line, CatalogueBook& book)
{
    if (!line.isValidUtf8())
        return QStringLiteral("wiersz nie jest zapisany w UTF-8");
    std::array<QByteArrayView, FieldCount> fields;
    // Each field runs from just past the previous tab: "12<tab>A" gives "12" and "A". Fields that
    // a line leaves out stay empty.
    for (qsizetype field = 0, from = 0;; ++field, ++from) {
        // A sixth tab would start a seventh field, which is refused.
        if (field == FieldCount)
            return QStringLiteral("wiersz ma więcej niż %1 pól").arg(FieldCount);
        const qsizetype end = line.indexOf(Separator, from);
        fields[static_cast<size_t>(field)] = line.sliced(from, (end < 0 ? line.size() : end) - from);
        if (end < 0)
            break;
        from = end;
    }
    const std::optional<int32_t> number = BookNumber(fields[0]);
    if (!number)
        return QStringLiteral("%1 nie jest numerem książki").arg(QuotedExcerpt(fields[0]));
    book = { *number, QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]), QString::fromUtf8(fields[3]),
        QString::fromUtf8(fields[4]), QString::fromUtf8(fields[5]) };
    return {};
}

QByteArray BookLine(const CatalogueBook& book)
{
    return QStringList { QString::number(book.Number), book.Author, book.Title, book.Year,
        book.Isbn, book.Note }
        .join(QLatin1Char(Separator))
        .toUtf8();
}

} // namespace

CatalogueLoad LoadCatalogue(const QString& fileName)
{
    CatalogueLoad load;
    // A missing file is an empty catalogue; a path that exists but is not a regular file is
    // unreadable.
    if (!FileExists(fileName)) {
        load.Unreadable = QFileInfo::exists(fileName);
        return load;
    }
    // The size is checked first, so an oversized file is never read into memory.
    load.TooLarge = QFileInfo(fileName).size() > MostCatalogueBytes;
    const std::optional<QByteArray> bytes = load.TooLarge ? std::nullopt : ReadWholeFile(fileName);
    if (!bytes) {
        load.Unreadable = true;
        return load;
    }
    QByteArrayView text(*bytes);
    if (text.startsWith(Utf8Bom))
        text = text.sliced(Utf8Bom.size());
    load.Books.reserve(text.count('\n') + 1);
    int lineNumber = 0;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        ++lineNumber;
        // Windows line endings are accepted; they are written back as plain newlines.
        if (line.endsWith('\r'))
            line.chop(1);
        // The header is skipped only as the exact first line; blank lines are dropped, not kept.
        if (line.trimmed().isEmpty() || (lineNumber == 1 && line == Header))
            continue;
        CatalogueBook book;
        QString problem = ReadLine(line, book);
        if (problem.isEmpty() && !load.Books.add(book))
            problem = QStringLiteral("numer %1 powtarza się (ma go już wcześniejszy wiersz)").arg(book.Number);
        if (!problem.isEmpty()) {
            // Kept with its original bytes, less any carriage return, so the save writes it back
            // as read.
            load.Books.keep({ lineNumber, line.toByteArray() });
            load.Problems.push_back({ lineNumber, problem });
        }
    }
    // Compares a rewrite with the file as read. A BOM, CRLF endings, a missing header or kept
    // lines moved to the end all count as changes; an empty file does not.
    load.WrittenBackChanged = !bytes->isEmpty() && CatalogueFileBytes(load.Books) != *bytes;
    return load;
}

QByteArray CatalogueFileBytes(const Catalogue& catalogue)
{
    QByteArray text = Header + '\n';
    for (const CatalogueBook& book : catalogue.books())
        text += BookLine(book) + '\n';
    for (const KeptLine& line : catalogue.keptLines())
        text += line.Bytes + '\n';
    return text;
}

bool SaveCatalogue(const Catalogue& catalogue, const QString& fileName)
{
    return WriteWholeFile(fileName, CatalogueFileBytes(catalogue));
}

QString CatalogueLoadMessage(const CatalogueLoad& load, const QString& fileName)
{
    if (load.TooLarge)
        return QStringLiteral("Plik katalogu książek %1 jest większy niż %2 MB, więc nie został "
                              "wczytany; katalog nie zostanie zapisany, dopóki plik nie da się odczytać.")
            .arg(fileName)
            .arg(MostCatalogueBytes >> 20);
    if (load.Unreadable)
        return QStringLiteral("Nie można odczytać katalogu książek %1; katalog nie zostanie "
                              "zapisany, dopóki plik nie da się odczytać.")
            .arg(fileName);
    if (load.Problems.empty())
        return {};
    QStringList lines { QStringLiteral("W katalogu książek %1 nie dało się odczytać wierszy: %2. "
                                       "Zostają w pliku bez zmian:")
                            .arg(fileName)
                            .arg(load.Problems.size()) };
    for (size_t i = 0; i < load.Problems.size() && i < size_t(ShownProblems); ++i)
        lines << QStringLiteral("wiersz %1: %2").arg(load.Problems[i].LineNumber).arg(load.Problems[i].Reason);
    if (load.Problems.size() > size_t(ShownProblems))
        lines << QStringLiteral("…");
    return lines.join(QLatin1Char('\n'));
}

#include "store/catalogue/CatalogueFile.h"

#include "store/register/FileIo.h"
#include "store/text/QuotedExcerpt.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

constexpr char Separator = '\t';
constexpr qsizetype FieldCount = 6;
constexpr qsizetype ShownProblems = 10;
const QByteArray Header = QByteArrayLiteral("Numer\tAutor\tTytuł\tRok wydania\tISBN\tUwagi");
const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

std::optional<int32_t> BookNumber(QByteArrayView text)
{
    bool ok = false;
    const int32_t number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(number) : std::nullopt;
}

// A field's text, every character of it: QString::fromUtf8 takes a byte order mark at the
// start for the encoding's mark and drops it, so a field the catalogue holds with U+FEFF
// first would lose it at every load.
QString FieldText(QByteArrayView bytes)
{
    qsizetype marks = 0;
    while (bytes.sliced(marks * Utf8Bom.size()).startsWith(Utf8Bom))
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(bytes);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(bytes.sliced(marks * Utf8Bom.size()));
}

// The book a line holds, or why it holds none. A spreadsheet may leave out the empty
// fields at the end of a line. The fields are read straight from the file's bytes; a line
// of a file known to be all UTF-8 is not checked again.
QString ReadLine(QByteArrayView line, bool knownUtf8, CatalogueBook& book)
{
    if (!knownUtf8 && !line.isValidUtf8())
        return QStringLiteral("wiersz nie jest zapisany w UTF-8");
    std::array<QByteArrayView, FieldCount> fields;
    for (qsizetype field = 0, from = 0;; ++field, ++from) {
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
    book = { *number, FieldText(fields[1]), FieldText(fields[2]), FieldText(fields[3]), FieldText(fields[4]),
        FieldText(fields[5]) };
    return {};
}

// The book's line, its fields written straight into the file's bytes: a catalogue has a
// hundred thousand lines, and a text made of each field on the way would double the work.
void AppendBookLine(QByteArray& text, const CatalogueBook& book, QStringEncoder& utf8)
{
    text += QByteArray::number(book.Number);
    for (const QString* field : { &book.Author, &book.Title, &book.Year, &book.Isbn, &book.Note }) {
        text += Separator;
        // For a lone surrogate toUtf8 writes '?' where the encoder writes U+FFFD: a field
        // with any surrogate is written as the file always had it.
        if (std::any_of(field->begin(), field->end(), [](QChar c) { return c.isSurrogate(); })) {
            text += field->toUtf8();
            continue;
        }
        const qsizetype start = text.size();
        text.resize(start + utf8.requiredSpace(field->size()));
        const char* end = utf8.appendToBuffer(text.data() + start, *field);
        text.truncate(end - text.constData());
    }
    text += '\n';
}

} // namespace

CatalogueLoad LoadCatalogue(const QString& fileName)
{
    CatalogueLoad load;
    if (!FileExists(fileName)) {
        load.Unreadable = QFileInfo::exists(fileName);
        return load;
    }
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
    const bool allUtf8 = text.isValidUtf8();
    int lineNumber = 0;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || (lineNumber == 1 && line == Header))
            continue;
        CatalogueBook book;
        QString problem = ReadLine(line, allUtf8, book);
        const int32_t number = book.Number;
        if (problem.isEmpty() && !load.Books.add(std::move(book)))
            problem = QStringLiteral("numer %1 powtarza się (ma go już wcześniejszy wiersz)").arg(number);
        if (!problem.isEmpty()) {
            load.Books.keep({ lineNumber, line.toByteArray() });
            load.Problems.push_back({ lineNumber, problem });
        }
    }
    load.WrittenBackChanged = !bytes->isEmpty() && CatalogueFileBytes(load.Books) != *bytes;
    return load;
}

QByteArray CatalogueFileBytes(const Catalogue& catalogue)
{
    QByteArray text = Header + '\n';
    qsizetype characters = 0;
    for (const CatalogueBook& book : catalogue.books())
        characters += book.Author.size() + book.Title.size() + book.Year.size() + book.Isbn.size() + book.Note.size();
    // Room for Polish text, most of it one byte a character, some two.
    text.reserve(characters * 5 / 4 + catalogue.size() * 16 + 64);
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    for (const CatalogueBook& book : catalogue.books())
        AppendBookLine(text, book, utf8);
    // A kept line's own CR goes before a CR LF: the load takes a CR before the line feed for
    // the line's end, and must find the line's bytes whole.
    for (const KeptLine& line : catalogue.keptLines())
        text += line.Bytes + (line.Bytes.endsWith('\r') ? "\r\n" : "\n");
    return text;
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

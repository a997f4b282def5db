/*
 * Keeps the catalogue's books in a vector in file order, with a hash from book number to vector
 * index, and cleans every field as it comes in. Each change (add, correct, remove, put) updates
 * both containers together, so Positions points at the book holding each number. BookCaptions
 * builds every "author — title" caption once into one string, with spans found by book number.
 * WithBookCaption joins a listing line and such a caption in one allocation.
 */
#include "store/catalogue/Catalogue.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Whether the field holds anything CatalogueText changes. Nothing below U+0300 composes
// with what precedes it, so a text of those characters alone, with no control character
// and no blank at either end, is kept as it is: most catalogues are such texts, and
// composing them anew is most of the cost of loading a large one.
bool NeedsCleaning(QStringView text)
{
    // A blank at either end is a change that trimmed() would make.
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        return true;
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        // C0 controls, DEL and C1 controls become blanks. From U+0300 on, the text may compose
        // differently. Surrogates also lie in this range, so any character beyond the basic plane
        // is cleaned.
        return u < 0x20 || (u >= 0x7F && u < 0xA0) || u >= 0x300;
    });
}

} // namespace

QString CatalogueText(QString text)
{
    if (!NeedsCleaning(text))
        return text;
    // The text is composed first, then controls and the Unicode line and paragraph separators
    // become blanks, then both ends are trimmed, including blanks just made from a control.
    QString cleaned = text.normalized(QString::NormalizationForm_C);
    for (QChar& c : cleaned) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return cleaned.trimmed();
}

CatalogueBook Cleaned(CatalogueBook book)
{
    for (QString* field : { &book.Author, &book.Title, &book.Year, &book.Isbn, &book.Note })
        *field = CatalogueText(std::move(*field));
    return book;
}

const std::vector<CatalogueBook>& Catalogue::books() const
{
    return Books;
}

qsizetype Catalogue::size() const
{
    return static_cast<qsizetype>(Books.size());
}

bool Catalogue::isEmpty() const
{
    return Books.empty();
}

const CatalogueBook* Catalogue::find(int32_t number) const
{
    const auto it = Positions.find(number);
    // The pointer addresses Books directly: an add that regrows Books, or a remove, invalidates
    // it.
    return it == Positions.end() ? nullptr : &Books[it->second];
}

bool Catalogue::add(CatalogueBook book)
{
    // The number is claimed at the index the book is about to take; a taken number leaves both
    // containers untouched.
    if (!Positions.try_emplace(book.Number, Books.size()).second)
        return false;
    Books.push_back(Cleaned(std::move(book)));
    return true;
}

void Catalogue::reserve(qsizetype books)
{
    Books.reserve(static_cast<size_t>(books));
    Positions.reserve(static_cast<size_t>(books));
}

bool Catalogue::correct(int32_t number, const CatalogueBook& book)
{
    const auto it = Positions.find(number);
    // Both conditions are checked before any change, so a refusal leaves the catalogue as it was;
    // keeping the same number is allowed.
    if (it == Positions.end() || (book.Number != number && Positions.contains(book.Number)))
        return false;
    const size_t position = it->second;
    Books[position] = Cleaned(book);
    // A new number moves the index to the new key, and the book keeps its place in file order.
    if (book.Number != number) {
        Positions.erase(it);
        Positions.emplace(book.Number, position);
    }
    return true;
}

bool Catalogue::remove(int32_t number)
{
    const auto it = Positions.find(number);
    if (it == Positions.end())
        return false;
    const size_t position = it->second;
    Positions.erase(it);
    Books.erase(Books.begin() + static_cast<std::ptrdiff_t>(position));
    // Erasing shifts every later book down one place, so each index above the removed one drops by
    // one: removing index 2 of 5 turns indices 3 and 4 into 2 and 3.
    for (auto& [bookNumber, index] : Positions) {
        if (index > position)
            --index;
    }
    return true;
}

void Catalogue::put(const CatalogueBook& book)
{
    // A taken number is overwritten in place, so the book keeps its position in the file.
    if (!add(book))
        Books[Positions.at(book.Number)] = Cleaned(book);
}

const std::vector<KeptLine>& Catalogue::keptLines() const
{
    return Kept;
}

void Catalogue::keep(KeptLine line)
{
    Kept.push_back(std::move(line));
}

namespace {

void AppendBookCaption(QString& text, const CatalogueBook& book)
{
    text += book.Author;
    // The dash goes only between two non-empty parts; an author alone or a title alone stands by
    // itself.
    if (!book.Author.isEmpty() && !book.Title.isEmpty())
        text += QStringLiteral(" — ");
    text += book.Title;
}

} // namespace

QString BookCaption(const Catalogue& catalogue, int32_t number)
{
    const CatalogueBook* book = catalogue.find(number);
    QString caption;
    if (book)
        AppendBookCaption(caption, *book);
    return caption;
}

QStringList AuthorAndTitle(const Catalogue& catalogue, int32_t number)
{
    const CatalogueBook* book = catalogue.find(number);
    return book ? QStringList { book->Author, book->Title } : QStringList { QString(), QString() };
}

BookCaptions::BookCaptions(const Catalogue& catalogue)
{
    const std::vector<CatalogueBook>& books = catalogue.books();
    // With no books, largest stays −1 and the table gets no entries.
    int32_t largest = -1;
    qsizetype size = 0;
    for (const CatalogueBook& book : books) {
        largest = std::max(largest, book.Number);
        // The 3 counts " — ", so Texts is reserved once for all captions.
        size += book.Author.size() + book.Title.size() + 3;
    }
    Texts.reserve(size);
    // The table covers 0 to largest, capped at TableNumbers (2^22). A largest of 5000 gives 5001
    // entries, and a book numbered 5 000 000 goes to Above.
    ByNumber.resize(static_cast<size_t>(std::min(int64_t { largest } + 1, TableNumbers)));
    for (const CatalogueBook& book : books) {
        const auto start = static_cast<uint32_t>(Texts.size());
        AppendBookCaption(Texts, book);
        // Start and Size are offsets into Texts. A book with neither author nor title gets Size 0,
        // which reads as no caption.
        const Span span { start, static_cast<uint32_t>(Texts.size()) - start };
        if (book.Number >= 0 && static_cast<size_t>(book.Number) < ByNumber.size())
            ByNumber[static_cast<size_t>(book.Number)] = span;
        else
            Above.emplace(book.Number, span);
    }
}

QStringView BookCaptions::of(int32_t number) const
{
    const Span found = span(number);
    return QStringView(Texts).sliced(found.Start, found.Size);
}

BookCaptions::Span BookCaptions::span(int32_t number) const
{
    if (number >= 0 && static_cast<size_t>(number) < ByNumber.size())
        return ByNumber[static_cast<size_t>(number)];
    // Hashing is skipped when no book lies beyond the table. An unknown number gives the default
    // Span, so of() returns an empty view.
    if (!Above.empty()) {
        const auto found = Above.find(number);
        if (found != Above.end())
            return found->second;
    }
    return {};
}

const QString& BookCaptions::texts() const
{
    return Texts;
}

QString WithBookCaption(std::initializer_list<QStringView> parts, qsizetype width, QStringView caption)
{
    constexpr qsizetype Gap = 2;
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    // Parts of 30 characters with width 50 put the caption at 52, and parts of 60 put it at 62. An
    // empty caption leaves the parts alone.
    const qsizetype captionStart = caption.isEmpty() ? size : std::max(width, size) + Gap;
    QString line(captionStart + caption.size(), Qt::Uninitialized);
    QChar* out = line.data();
    for (const QStringView part : parts)
        out = std::copy(part.begin(), part.end(), out);
    // Every character of the uninitialized string is written: the parts, the blanks up to
    // captionStart, then the caption.
    out = std::fill_n(out, captionStart - size, QChar(u' '));
    std::copy(caption.begin(), caption.end(), out);
    return line;
}

QString WithBookCaption(const QString& line, qsizetype width, QStringView caption)
{
    // An empty caption returns the line as given, with no new string built.
    return caption.isEmpty() ? line : WithBookCaption({ QStringView(line) }, width, caption);
}

#include "store/reports/CaptionColumn.h"

#include <mutex>

namespace {

// The captions of the catalogue the last listing named, kept while its books' numbers,
// authors and titles stay as they were: making them costs as much as a listing of a hundred
// thousand lines, comparing the books with those they were made of a small part of that.
class KeptCaptions final {
public:
    std::shared_ptr<const BookCaptions> of(const Catalogue& catalogue)
    {
        const std::lock_guard<std::mutex> lock(Guard);
        if (!Captions || !MadeOf(catalogue)) {
            Books.clear();
            Books.reserve(static_cast<size_t>(catalogue.size()));
            for (const CatalogueBook& book : catalogue.books())
                Books.push_back({ book.Number, book.Author, book.Title });
            Captions = std::make_shared<const BookCaptions>(catalogue);
        }
        return Captions;
    }

private:
    struct Named {
        int32_t Number;
        QString Author;
        QString Title;
    };

    bool MadeOf(const Catalogue& catalogue) const
    {
        const std::vector<CatalogueBook>& books = catalogue.books();
        if (books.size() != Books.size())
            return false;
        for (size_t i = 0; i < books.size(); ++i) {
            if (books[i].Number != Books[i].Number || books[i].Author != Books[i].Author
                || books[i].Title != Books[i].Title)
                return false;
        }
        return true;
    }

    std::mutex Guard;
    std::vector<Named> Books;
    std::shared_ptr<const BookCaptions> Captions;
};

KeptCaptions& LastCaptions()
{
    static KeptCaptions kept;
    return kept;
}

} // namespace

CaptionColumn::CaptionColumn(const Catalogue& catalogue, qsizetype width)
    : Captions(catalogue.isEmpty() ? nullptr : LastCaptions().of(catalogue))
    , Width(width)
{
}

void CaptionColumn::add(int32_t bookNumber)
{
    if (Captions)
        Spans.push_back(Captions->span(bookNumber));
}

void CaptionColumn::addNone()
{
    if (Captions)
        Spans.emplace_back();
}

void CaptionColumn::setWidth(qsizetype width)
{
    Width = width;
}

bool CaptionColumn::isEmpty() const
{
    return !Captions;
}

QString CaptionColumn::joined(const QString& text, qsizetype index) const
{
    if (!Captions || index < 0 || static_cast<size_t>(index) >= Spans.size())
        return text;
    const BookCaptions::Span span = Spans[static_cast<size_t>(index)];
    return WithBookCaption(text, Width, QStringView(Captions->texts()).sliced(span.Start, span.Size));
}

QStringList CaptionedLines::joined() &&
{
    QStringList lines = std::move(Lines);
    if (!Captions.isEmpty()) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = Captions.joined(lines[i], i);
    }
    return lines;
}

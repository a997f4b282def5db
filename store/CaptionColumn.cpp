/*
 * Pairs lines of text with book captions by position. add and addNone record one caption span per
 * line, in line order, and joined attaches the span found at a line's index.
 */
#include "store/CaptionColumn.h"

// An empty catalogue builds no captions, so adding does nothing and every line passes through
// unchanged.
CaptionColumn::CaptionColumn(const Catalogue& catalogue, qsizetype width)
    : Captions(catalogue.isEmpty() ? nullptr : std::make_shared<const BookCaptions>(catalogue))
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

// Consumes the object: the lines are moved out.
QStringList CaptionedLines::joined() &&
{
    QStringList lines = std::move(Lines);
    if (!Captions.isEmpty()) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = Captions.joined(lines[i], i);
    }
    return lines;
}

/*
 * Lays out reminder letters as pages. layOut measures fonts and the page on the device and splits
 * each letter into Page records, and paintPage paints one record from those measurements. The
 * height functions mirror the paint functions step by step, so a spacing changed in one must
 * change in the other or the pages overflow. Each letter has a first page with its head, then any
 * continued pages with a one-line heading, and a last page ending with the total and the closing.
 */
#include "ui/paper/LetterPages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double TextPointSize = 11.0;
constexpr double HeadingPointSize = 14.0;

// The table of books: where each column starts and ends, as parts of the page width, and
// how its texts stand in it.
struct Column {
    double from;
    double to;
    Qt::Alignment alignment;
};
// Fractions of the page width. paintRow puts a row's c-th text in the c-th column: number, loan
// date, overdue days, fine; the 0.18 to 0.26 gap parts the number from the date.
constexpr Column Columns[] = {
    { 0.00, 0.18, Qt::AlignRight },
    { 0.26, 0.52, Qt::AlignLeft },
    { 0.52, 0.74, Qt::AlignRight },
    { 0.74, 1.00, Qt::AlignRight },
};

// A book's author and title stand under its row, from the second column to the right margin.
constexpr double CaptionFrom = 0.26;

// Where the reader's address starts: under the window of a DL envelope.
constexpr double AddresseeFromLeft = 0.5;
// The addressee's first line never starts above this distance from the painted area's top.
constexpr double AddresseeTopMm = 40.0;

} // namespace

LetterPages::LetterPages(std::vector<ReminderLetter> letters)
    : Letters(std::move(letters))
    , Text(SerifFont(TextPointSize))
    , Bold(SerifFont(TextPointSize, true))
    , Heading(SerifFont(HeadingPointSize, true))
{
}

double LetterPages::paragraphHeight(const QString& text) const
{
    return TextMetrics->boundingRect(QRectF(0, 0, Width, Height), Qt::TextWordWrap, text).height();
}

// A long library or reader name is wrapped before the right margin, not run past it.
double LetterPages::rightHalfHeight(const QString& text) const
{
    return TextMetrics
        ->boundingRect(QRectF(0, 0, Width * (1 - AddresseeFromLeft), Height), Qt::TextWordWrap, text)
        .height();
}

double LetterPages::paintRightHalf(QPainter& painter, double y, const QString& text) const
{
    const double height = rightHalfHeight(text);
    painter.drawText(QRectF(Width * AddresseeFromLeft, y, Width * (1 - AddresseeFromLeft), height),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return y + height;
}

// Where the reader's address starts: below the library's, and no higher than the window of
// the envelope.
double LetterPages::addresseeTop(const ReminderLetter& letter) const
{
    // At least one line, since the place and date stand on the first line even without a sender.
    // Example: four lines with a 5 mm Line give 20 + 10 = 30 mm, so the 40 mm mark wins.
    const double senderBottom = static_cast<double>(std::max<qsizetype>(letter.Sender.size(), 1)) * Line;
    return std::max(senderBottom + 10 * Mm, AddresseeTopMm * Mm);
}

double LetterPages::headHeight(const ReminderLetter& letter) const
{
    double addressee = 0;
    for (const QString& addressLine : letter.Addressee)
        addressee += rightHalfHeight(addressLine);
    // The same steps as paintHead: addressee top, address lines, 15 mm, heading, 6 mm, salutation,
    // 2 mm, opening, 4 mm.
    return addresseeTop(letter) + addressee + 15 * Mm
        + HeadingLine + 6 * Mm + Line + 2 * Mm + paragraphHeight(letter.Opening) + 4 * Mm;
}

double LetterPages::endingHeight(const ReminderLetter& letter) const
{
    // The same steps as paintEnding: 3 mm, total, 8 mm, closing, 10 mm, farewell, one blank line,
    // signature.
    return 3 * Mm + Line + 8 * Mm + paragraphHeight(letter.Closing) + 10 * Mm
        + rightHalfHeight(letter.Farewell) + Line + rightHalfHeight(letter.Signature);
}

int LetterPages::layOut(const QPagedPaintDevice& device)
{
    Width = device.width();
    Height = device.height();
    // Device pixels per millimetre: at 1200 dpi one millimetre is about 47.2 pixels.
    Mm = device.logicalDpiY() / 25.4;
    TextMetrics.emplace(Text, &device);
    Line = TextMetrics->lineSpacing();
    RowHeight = Line * 1.25;
    HeadingLine = QFontMetricsF(Heading, &device).lineSpacing();
    // A continued page: one line saying whose letter goes on, then the table's heading.
    const double continuedHead = Line + 4 * Mm + RowHeight;

    // Each call starts over, so a second layout does not add pages.
    Pages.clear();
    for (size_t i = 0; i < Letters.size(); ++i) {
        const ReminderLetter& letter = Letters[i];
        const double ending = endingHeight(letter);
        const auto count = static_cast<int>(letter.Books.size());
        int next = 0;
        bool first = true;
        for (;;) {
            // A first page holds the head and the table's heading row; a continued page holds its
            // one-line heading, 4 mm and the table's heading row.
            const double room = Height - (first ? headHeight(letter) + RowHeight : continuedHead);
            if (booksRows(letter, next, count) * RowHeight + ending <= room) {
                Pages.push_back({ i, next, count - next, first, true });
                break;
            }
            // Every continued page takes at least one book, so the letter comes to an end.
            const int fitRows = static_cast<int>(room / RowHeight);
            int take = 0;
            // Takes books while their rows stay within fitRows. Example: fitRows 10 and books of
            // 4, 4 and 3 rows take 2, since the third brings 11.
            for (int rows = 0; next + take < count; ++take) {
                rows += bookRows(letter.Books[static_cast<size_t>(next + take)]);
                if (rows > fitRows)
                    break;
            }
            // Only a first page may take none, when its head leaves no room for one book; all of
            // them then go to later pages.
            take = std::max(first ? 0 : 1, take);
            Pages.push_back({ i, next, take, first, false });
            next += take;
            first = false;
            // The books all fit, but not with the ending, which then gets a page of its own with
            // no books.
            if (next == count) {
                Pages.push_back({ i, next, 0, false, true });
                break;
            }
        }
    }
    // One page even with no letters; paintPage then paints nothing.
    return std::max(1, static_cast<int>(Pages.size()));
}

int LetterPages::bookRows(const ReminderBook& book) const
{
    if (book.Caption.isEmpty())
        return 1;
    const double height = TextMetrics
        ->boundingRect(QRectF(0, 0, Width * (1 - CaptionFrom), Height), Qt::TextWordWrap, book.Caption)
        .height();
    // One row for the figures, plus the wrapped caption rounded up to whole rows: a caption 1.6
    // rows high makes 3 rows in all.
    return 1 + std::max(1, static_cast<int>(std::ceil(height / RowHeight)));
}

int LetterPages::booksRows(const ReminderLetter& letter, int from, int to) const
{
    int rows = 0;
    for (int b = from; b < to; ++b)
        rows += bookRows(letter.Books[static_cast<size_t>(b)]);
    return rows;
}

double LetterPages::paintHead(QPainter& painter, const ReminderLetter& letter) const
{
    // Texts drawn at a point sit on their baseline, so adding the ascent puts their top at y.
    const double ascent = TextMetrics->ascent();

    // The library, its name in bold; the place and date on the right of its first line.
    double y = 0;
    for (qsizetype i = 0; i < letter.Sender.size(); ++i) {
        painter.setFont(i == 0 ? Bold : Text);
        painter.drawText(QPointF(0, y + ascent), letter.Sender[i]);
        y += Line;
    }
    painter.setFont(Text);
    painter.drawText(QPointF(Width - TextMetrics->horizontalAdvance(letter.PlaceAndDate), ascent),
        letter.PlaceAndDate);

    // The reader.
    y = addresseeTop(letter);
    for (const QString& addressLine : letter.Addressee)
        y = paintRightHalf(painter, y, addressLine);

    y += 15 * Mm;
    painter.setFont(Heading);
    painter.drawText(QRectF(0, y, Width, HeadingLine), Qt::AlignHCenter | Qt::AlignTop, letter.Heading);
    y += HeadingLine + 6 * Mm;

    painter.setFont(Text);
    painter.drawText(QPointF(0, y + ascent), letter.Salutation);
    y += Line + 2 * Mm;
    const double opening = paragraphHeight(letter.Opening);
    painter.drawText(QRectF(0, y, Width, opening), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
        letter.Opening);
    return y + opening + 4 * Mm;
}

double LetterPages::paintTable(
    QPainter& painter, const ReminderLetter& letter, const Page& page, double y) const
{
    if (page.bookCount == 0)
        return y;
    // Each call advances the captured y by one row, which the caption and the closing rule below
    // rely on.
    const auto paintRow = [&](const QStringList& texts) {
        for (qsizetype c = 0; c < texts.size(); ++c) {
            const Column& column = Columns[c];
            painter.drawText(QRectF(Width * column.from, y, Width * (column.to - column.from), RowHeight),
                Qt::AlignVCenter | column.alignment, texts[c]);
        }
        y += RowHeight;
    };

    painter.setFont(Bold);
    paintRow(ReminderBookColumns);
    painter.setPen(QPen(Qt::black, 0.2 * Mm));
    painter.drawLine(QLineF(0, y, Width, y));
    painter.setFont(Text);
    for (int b = page.firstBook; b < page.firstBook + page.bookCount; ++b) {
        const ReminderBook& book = letter.Books[static_cast<size_t>(b)];
        paintRow({ book.BookNumber, book.LoanDate, book.OverdueDays, book.Fine });
        if (book.Caption.isEmpty())
            continue;
        // The caption gets exactly the rows bookRows counted past the first, so the page matches
        // the layout.
        const double caption = (bookRows(book) - 1) * RowHeight;
        painter.drawText(QRectF(Width * CaptionFrom, y, Width * (1 - CaptionFrom), caption),
            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, book.Caption);
        y += caption;
    }
    painter.drawLine(QLineF(0, y, Width, y));
    return y;
}

void LetterPages::paintEnding(QPainter& painter, const ReminderLetter& letter, double y) const
{
    y += 3 * Mm;
    painter.setFont(Bold);
    painter.drawText(QRectF(0, y, Width, Line), Qt::AlignRight | Qt::AlignTop, letter.Total);
    y += Line + 8 * Mm;

    painter.setFont(Text);
    const double closing = paragraphHeight(letter.Closing);
    painter.drawText(QRectF(0, y, Width, closing), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
        letter.Closing);
    y += closing + 10 * Mm;

    // One blank line between farewell and signature, as endingHeight counts it.
    y = paintRightHalf(painter, y, letter.Farewell) + Line;
    paintRightHalf(painter, y, letter.Signature);
}

void LetterPages::paintPage(QPainter& painter, int page) const
{
    if (Pages.empty())
        return;
    const Page& p = Pages[static_cast<size_t>(page - 1)];
    const ReminderLetter& letter = Letters[p.letter];
    painter.setPen(Qt::black);

    double y = 0;
    if (p.first) {
        y = paintHead(painter, letter);
    } else {
        painter.setFont(Text);
        painter.drawText(QPointF(0, TextMetrics->ascent()),
            QStringLiteral("Upomnienie (ciąg dalszy): ") + letter.Addressee.value(0));
        y = Line + 4 * Mm;
    }
    y = paintTable(painter, letter, p, y);
    if (p.last)
        paintEnding(painter, letter, y);
}

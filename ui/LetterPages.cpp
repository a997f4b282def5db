/*
 * Lays out reminder letters as pages of a paged device and paints them one page at a time. layOut
 * must run first: it takes the device's size and its pixels per millimetre, then splits each
 * letter's book table into Page entries (letter, first book, book count, whether it opens and
 * whether it ends the letter) so that head, rows and ending fit each page. paintPage then paints
 * one of those entries, numbered from 1: paintHead on a letter's first page and a one-line
 * continuation otherwise, paintTable for its rows, paintEnding on its last. headHeight and
 * endingHeight add up the same steps that paintHead and paintEnding draw, so a change to one must
 * be matched in the other.
 */
#include "ui/LetterPages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double TextPointSize = 11.0;

QFont TextFont()
{
    return SerifFont(TextPointSize);
}

QFont BoldFont()
{
    return SerifFont(TextPointSize, true);
}

QFont HeadingFont()
{
    return SerifFont(14.0, true);
}

// The table of books: where each column starts and ends, as parts of the page width, and
// how its texts stand in it.
struct Column {
    // Fractions of the page width: on a page 1000 pixels wide the second column starts at 260 and
    // is 260 wide; the stretch from 0.18 to 0.26 stays empty. The four columns take, in order, the
    // header texts and the four book fields painted in paintTable.
    double from;
    double to;
    Qt::Alignment alignment;
};
constexpr Column Columns[] = {
    { 0.00, 0.18, Qt::AlignRight },
    { 0.26, 0.52, Qt::AlignLeft },
    { 0.52, 0.74, Qt::AlignRight },
    { 0.74, 1.00, Qt::AlignRight },
};

// Where the reader's address starts: under the window of a DL envelope.
constexpr double AddresseeFromLeft = 0.5;
// Millimetres from the top of the page's paint area; the address starts here unless the sender's
// lines reach lower.
constexpr double AddresseeTopMm = 40.0;

} // namespace

LetterPages::LetterPages(std::vector<ReminderLetter> letters)
    : Letters(std::move(letters))
{
}

double LetterPages::paragraphHeight(const QString& text) const
{
    // Wrapping within the full page width gives the paragraph's height; it measures with the
    // Device that layOut stores, so layOut must have run.
    return QFontMetricsF(TextFont(), Device)
        .boundingRect(QRectF(0, 0, Width, Height), Qt::TextWordWrap, text)
        .height();
}

double LetterPages::headHeight(const ReminderLetter& letter) const
{
    const double line = QFontMetricsF(TextFont(), Device).lineSpacing();
    // The sender counts as at least one line even when empty, as paintHead does.
    const double senderBottom = static_cast<double>(std::max<qsizetype>(letter.Sender.size(), 1)) * line;
    // With three sender lines of 5 mm, 15 + 10 = 25 mm is above 40 mm, so the address starts at 40
    // mm.
    const double addresseeTop = std::max(senderBottom + 10 * Mm, AddresseeTopMm * Mm);
    // Addressee lines, a 15 mm gap, the heading, 6 mm, the salutation with 2 mm, the opening
    // paragraph and 4 mm: the same sequence paintHead advances through.
    return addresseeTop + static_cast<double>(letter.Addressee.size()) * line + 15 * Mm
        + QFontMetricsF(HeadingFont(), Device).lineSpacing() + 6 * Mm + line + 2 * Mm
        + paragraphHeight(letter.Opening) + 4 * Mm;
}

double LetterPages::endingHeight(const ReminderLetter& letter) const
{
    const double line = QFontMetricsF(TextFont(), Device).lineSpacing();
    // The total line between 3 and 8 mm gaps, the closing paragraph, 10 mm, then the farewell, one
    // blank line and the signature.
    return 3 * Mm + line + 8 * Mm + paragraphHeight(letter.Closing) + 10 * Mm + 3 * line;
}

int LetterPages::layOut(const QPagedPaintDevice& device)
{
    Device = &device;
    Width = device.width();
    Height = device.height();
    // Pixels per millimetre from the device's vertical resolution: at 300 dpi about 11.81.
    Mm = device.logicalDpiY() / 25.4;
    const double line = QFontMetricsF(TextFont(), Device).lineSpacing();
    const double rowHeight = line * 1.25;
    // A continued page: one line saying whose letter goes on, then the table's heading.
    const double continuedHead = line + 4 * Mm + rowHeight;

    Pages.clear();
    for (size_t i = 0; i < Letters.size(); ++i) {
        const ReminderLetter& letter = Letters[i];
        const double ending = endingHeight(letter);
        int next = 0;
        auto remaining = static_cast<int>(letter.Books.size());
        bool first = true;
        for (;;) {
            // A first page loses the head and the table's heading row; a continued page loses the
            // continuation line, 4 mm and the heading row.
            const double room = Height - (first ? headHeight(letter) + rowHeight : continuedHead);
            // A page becomes the letter's last only when all its remaining books and the ending
            // fit together; a letter with no books ends here on one page if head and ending fit.
            if (remaining * rowHeight + ending <= room) {
                Pages.push_back({ i, next, remaining, first, true });
                break;
            }
            // Every continued page takes at least one book, so the letter comes to an end.
            const int fit = std::max(first ? 0 : 1, static_cast<int>(room / rowHeight));
            const int take = std::min(remaining, fit);
            Pages.push_back({ i, next, take, first, false });
            next += take;
            remaining -= take;
            first = false;
            if (remaining == 0) {
                // When the last rows fill a page but the ending did not fit beside them, the
                // ending gets a page of its own with no books, e.g. 12 books left that fill the
                // room exactly.
                Pages.push_back({ i, next, 0, false, true });
                break;
            }
        }
    }
    // At least 1, so an empty list of letters still reports a page; paintPage paints nothing on
    // it.
    return std::max(1, static_cast<int>(Pages.size()));
}

double LetterPages::paintHead(QPainter& painter, const ReminderLetter& letter) const
{
    const QFontMetricsF metrics(TextFont(), painter.device());
    const double line = metrics.lineSpacing();

    // The library, its name in bold; the place and date on the right of its first line.
    double y = metrics.ascent();
    for (qsizetype i = 0; i < letter.Sender.size(); ++i) {
        painter.setFont(i == 0 ? BoldFont() : TextFont());
        painter.drawText(QPointF(0, y), letter.Sender[i]);
        y += line;
    }
    painter.setFont(TextFont());
    // Right-aligned on the first baseline by starting its advance short of the page's right edge.
    painter.drawText(
        QPointF(Width - metrics.horizontalAdvance(letter.PlaceAndDate), metrics.ascent()),
        letter.PlaceAndDate);

    // The reader.
    const double senderBottom = static_cast<double>(std::max<qsizetype>(letter.Sender.size(), 1)) * line;
    y = std::max(senderBottom + 10 * Mm, AddresseeTopMm * Mm);
    for (const QString& addressLine : letter.Addressee) {
        painter.drawText(QPointF(Width * AddresseeFromLeft, y + metrics.ascent()), addressLine);
        y += line;
    }

    y += 15 * Mm;
    painter.setFont(HeadingFont());
    const double headingLine = QFontMetricsF(HeadingFont(), painter.device()).lineSpacing();
    painter.drawText(QRectF(0, y, Width, headingLine), Qt::AlignHCenter | Qt::AlignTop, letter.Heading);
    y += headingLine + 6 * Mm;

    painter.setFont(TextFont());
    painter.drawText(QPointF(0, y + metrics.ascent()), letter.Salutation);
    y += line + 2 * Mm;
    const double opening = paragraphHeight(letter.Opening);
    painter.drawText(QRectF(0, y, Width, opening), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
        letter.Opening);
    return y + opening + 4 * Mm;
}

double LetterPages::paintTable(
    QPainter& painter, const ReminderLetter& letter, const Page& page, double y) const
{
    // A page with no books, such as an ending-only page, gets no heading row and no rules.
    if (page.bookCount == 0)
        return y;
    const double rowHeight = QFontMetricsF(TextFont(), painter.device()).lineSpacing() * 1.25;
    // The lambda advances the captured `y` by one row on each call, so the rows stack downwards.
    const auto paintRow = [&](const QStringList& texts) {
        for (qsizetype c = 0; c < texts.size(); ++c) {
            const Column& column = Columns[c];
            painter.drawText(QRectF(Width * column.from, y, Width * (column.to - column.from), rowHeight),
                Qt::AlignVCenter | column.alignment, texts[c]);
        }
        y += rowHeight;
    };

    painter.setFont(BoldFont());
    paintRow(ReminderBookColumns);
    // The rules are 0.2 mm thick, one under the heading row and one under the last book.
    painter.setPen(QPen(Qt::black, 0.2 * Mm));
    painter.drawLine(QLineF(0, y, Width, y));
    painter.setFont(TextFont());
    // A page with firstBook 10 and bookCount 12 paints books 10 to 21.
    for (int b = page.firstBook; b < page.firstBook + page.bookCount; ++b) {
        const ReminderBook& book = letter.Books[static_cast<size_t>(b)];
        paintRow({ book.BookNumber, book.LoanDate, book.OverdueDays, book.Fine });
    }
    painter.drawLine(QLineF(0, y, Width, y));
    return y;
}

void LetterPages::paintEnding(QPainter& painter, const ReminderLetter& letter, double y) const
{
    const QFontMetricsF metrics(TextFont(), painter.device());
    const double line = metrics.lineSpacing();

    y += 3 * Mm;
    painter.setFont(BoldFont());
    painter.drawText(QRectF(0, y, Width, line), Qt::AlignRight | Qt::AlignTop, letter.Total);
    y += line + 8 * Mm;

    painter.setFont(TextFont());
    const double closing = paragraphHeight(letter.Closing);
    painter.drawText(QRectF(0, y, Width, closing), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
        letter.Closing);
    y += closing + 10 * Mm;

    painter.drawText(QPointF(Width * AddresseeFromLeft, y + metrics.ascent()), letter.Farewell);
    y += 2 * line;
    painter.drawText(QPointF(Width * AddresseeFromLeft, y + metrics.ascent()), letter.Signature);
}

void LetterPages::paintPage(QPainter& painter, int page) const
{
    if (Pages.empty())
        return;
    // Pages count from 1, so page 1 is Pages[0].
    const Page& p = Pages[static_cast<size_t>(page - 1)];
    const ReminderLetter& letter = Letters[p.letter];
    painter.setPen(Qt::black);

    double y = 0;
    if (p.first) {
        y = paintHead(painter, letter);
    } else {
        const QFontMetricsF metrics(TextFont(), painter.device());
        painter.setFont(TextFont());
        // value(0) gives an empty string when the letter has no address lines.
        painter.drawText(QPointF(0, metrics.ascent()),
            QStringLiteral("Upomnienie (ciąg dalszy): ") + letter.Addressee.value(0));
        // The continuation line and 4 mm: what layOut's continuedHead counts before the heading
        // row.
        y = metrics.lineSpacing() + 4 * Mm;
    }
    y = paintTable(painter, letter, p, y);
    if (p.last)
        paintEnding(painter, letter, y);
}

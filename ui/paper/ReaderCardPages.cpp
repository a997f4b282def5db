/*
 * Lays reader cards out ten to a sheet and paints them. layOut works out only the millimetre scale
 * and the top-left corner of the grid, centred on the device. paintPage places each of the page's
 * cards in the grid by its index, then adds the cutting marks. Since marginsMm asks for none, the
 * cards are painted on the whole sheet.
 */
#include "ui/paper/ReaderCardPages.h"

#include "ui/paper/Code128Painter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int CardsPerPage = ReaderCardPages::Columns * ReaderCardPages::Rows;
constexpr double PaddingMm = 4.0;
constexpr double BarHeightMm = 14.0;
// Wide enough for any scanner at the desk, narrow enough for the longest code on a card.
constexpr double ModuleMm = 0.4;
// The marks stop short of the cards, so that a cut a little off leaves no line on a card.
constexpr double MarkGapMm = 2.0;
constexpr double MarkLengthMm = 6.0;

} // namespace

ReaderCardPages::ReaderCardPages(const QString& libraryName, std::vector<ReaderCard> cards)
    : LibraryName(libraryName)
    , Cards(std::move(cards))
    , Library(SansFont(9, true))
    , Caption(SansFont(7))
    , Name(SansFont(12, true))
    , Code(SansFont(9))
{
}

QMarginsF ReaderCardPages::marginsMm() const
{
    // No margins means the grid is centred on the whole sheet, and the marks keep to the cards'
    // real positions.
    return {};
}

int ReaderCardPages::layOut(const QPagedPaintDevice& device)
{
    Mm = Millimetres(device, 1);
    // On A4 the grid takes 171.2 × 270 mm, leaving 19.4 mm at each side and 13.5 mm above and
    // below.
    GridTopLeft = QPointF((device.width() - Columns * CardWidthMm * Mm) / 2,
        (device.height() - Rows * CardHeightMm * Mm) / 2);
    const auto count = static_cast<int>(Cards.size());
    // No cards still gives one blank page; 23 cards give (23 + 9) / 10 = 3 pages.
    return std::max(1, (count + CardsPerPage - 1) / CardsPerPage);
}

void ReaderCardPages::paintPage(QPainter& painter, int page) const
{
    const size_t first = static_cast<size_t>(page - 1) * CardsPerPage;
    const size_t last = std::min(Cards.size(), first + CardsPerPage);
    // A page past the last card paints nothing, not even the marks.
    if (first >= last)
        return;
    painter.setPen(Qt::black);
    for (size_t c = first; c < last; ++c) {
        // Cards fill each row left to right, so place 3 is column 1 of row 1.
        const auto place = static_cast<int>(c - first);
        const QRectF card(GridTopLeft.x() + (place % Columns) * CardWidthMm * Mm,
            GridTopLeft.y() + (place / Columns) * CardHeightMm * Mm, CardWidthMm * Mm, CardHeightMm * Mm);
        paintCard(painter, card, Cards[c]);
    }
    paintCuttingMarks(painter);
}

void ReaderCardPages::paintCard(QPainter& painter, const QRectF& card, const ReaderCard& reader) const
{
    const QRectF inside = card.adjusted(PaddingMm * Mm, PaddingMm * Mm, -PaddingMm * Mm, -PaddingMm * Mm);
    const QPaintDevice* device = painter.device();
    double y = inside.top();
    // Each line is cut with an ellipsis to the card's inner width and moves y down by its font's
    // height.
    const auto line = [&](const QFont& font, const QString& text, Qt::Alignment alignment) {
        const QFontMetricsF metrics(font, device);
        painter.setFont(font);
        painter.drawText(QRectF(inside.left(), y, inside.width(), metrics.height()), alignment,
            metrics.elidedText(text, Qt::ElideRight, inside.width()));
        y += metrics.height();
    };
    line(Library, LibraryName, Qt::AlignLeft);
    line(Caption, QStringLiteral("Karta czytelnika"), Qt::AlignLeft);
    y += 2 * Mm;
    line(Name, reader.Name, Qt::AlignLeft);

    // The code's text at the foot, the bars above it.
    const QFontMetricsF codeMetrics(Code, device);
    const double codeTop = inside.bottom() - codeMetrics.height();
    // The bars take up to 14 mm above the code's text but start no higher than 1 mm under the
    // name. A tall name therefore shortens them rather than overlapping them.
    const double barTop = std::max(y + 1 * Mm, codeTop - BarHeightMm * Mm);
    Code128Symbol(reader.Code).paint(painter, QRectF(inside.left(), barTop, inside.width(), codeTop - barTop),
        ModuleMm * Mm);
    painter.setFont(Code);
    painter.drawText(QRectF(inside.left(), codeTop, inside.width(), codeMetrics.height()),
        Qt::AlignHCenter, reader.Code);
}

void ReaderCardPages::paintCuttingMarks(QPainter& painter) const
{
    painter.setPen(QPen(Qt::black, 0.1 * Mm));
    const double left = GridTopLeft.x();
    const double top = GridTopLeft.y();
    const double right = left + Columns * CardWidthMm * Mm;
    const double bottom = top + Rows * CardHeightMm * Mm;
    const double gap = MarkGapMm * Mm;
    const double length = MarkLengthMm * Mm;
    // There are three vertical marks above and below the grid and six horizontal ones to its left
    // and right, one per grid edge. Each starts 2 mm outside the grid and runs 6 mm outwards.
    for (int c = 0; c <= Columns; ++c) {
        const double x = left + c * CardWidthMm * Mm;
        painter.drawLine(QLineF(x, top - gap, x, top - gap - length));
        painter.drawLine(QLineF(x, bottom + gap, x, bottom + gap + length));
    }
    for (int r = 0; r <= Rows; ++r) {
        const double y = top + r * CardHeightMm * Mm;
        painter.drawLine(QLineF(left - gap, y, left - gap - length, y));
        painter.drawLine(QLineF(right + gap, y, right + gap + length, y));
    }
}

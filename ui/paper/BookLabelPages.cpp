#include "ui/paper/BookLabelPages.h"

#include "store/Catalogue.h"
#include "store/ScanCodes.h"
#include "ui/paper/Code128Painter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// Sheets cut to the paper's edge: the labels fill the width, the rows leave the little of
// the height over at the top and the bottom.
const std::array<LabelSheet, 4> Sheets = {
    LabelSheet { QStringLiteral("3 × 8 etykiet 70 × 37 mm"), 3, 8, 70, 37, 0, 0.5, 70, 37 },
    LabelSheet { QStringLiteral("2 × 8 etykiet 105 × 37 mm"), 2, 8, 105, 37, 0, 0.5, 105, 37 },
    LabelSheet { QStringLiteral("3 × 7 etykiet 70 × 42,3 mm"), 3, 7, 70, 42.3, 0, 0.45, 70, 42.3 },
    // Labels with gaps between the columns and a wide margin.
    LabelSheet { QStringLiteral("2 × 7 etykiet 99,1 × 38,1 mm"), 2, 7, 99.1, 38.1, 4.65, 15.15, 101.6, 38.1 },
};

// Within a label, kept clear on every side: a printer reaches no closer to the sheet's edge,
// and a label stuck a little off still shows all.
constexpr double PaddingMm = 4.0;
constexpr double ModuleMm = 0.4;
constexpr double GapMm = 1.0;

} // namespace

std::span<const LabelSheet> LabelSheets()
{
    return Sheets;
}

BookLabelPages::BookLabelPages(
    const LabelSheet& sheet, int32_t firstNumber, int32_t lastNumber, const Catalogue* catalogue)
    : Sheet(sheet)
    , FirstNumber(firstNumber)
    , LastNumber(lastNumber)
    , Books(catalogue)
    , Title(SansFont(8))
    , Number(SansFont(11, true))
{
}

QMarginsF BookLabelPages::marginsMm() const
{
    return {};
}

int64_t BookLabelPages::labelCount() const
{
    return std::max<int64_t>(0, int64_t { LastNumber } - FirstNumber + 1);
}

int BookLabelPages::layOut(const QPagedPaintDevice& device)
{
    Mm = Millimetres(device, 1);
    const int64_t perSheet = Sheet.Columns * Sheet.Rows;
    return static_cast<int>(std::max<int64_t>(1, (labelCount() + perSheet - 1) / perSheet));
}

void BookLabelPages::paintPage(QPainter& painter, int page) const
{
    const int64_t perSheet = Sheet.Columns * Sheet.Rows;
    const int64_t first = (page - 1) * perSheet;
    const int64_t last = std::min(labelCount(), first + perSheet);
    painter.setPen(Qt::black);
    for (int64_t l = first; l < last; ++l) {
        const auto place = static_cast<int>(l - first);
        const QRectF label((Sheet.LeftMm + (place % Sheet.Columns) * Sheet.PitchXMm) * Mm,
            (Sheet.TopMm + (place / Sheet.Columns) * Sheet.PitchYMm) * Mm, Sheet.WidthMm * Mm,
            Sheet.HeightMm * Mm);
        paintLabel(painter, label, static_cast<int32_t>(FirstNumber + l));
    }
}

void BookLabelPages::paintLabel(QPainter& painter, const QRectF& label, int32_t number) const
{
    const QRectF inside = label.adjusted(PaddingMm * Mm, PaddingMm * Mm, -PaddingMm * Mm, -PaddingMm * Mm);
    const QPaintDevice* device = painter.device();

    // The title on the top line, when the catalogue knows one; the bars take its room when not.
    double barTop = inside.top();
    const CatalogueBook* book = Books ? Books->find(number) : nullptr;
    if (book && !book->Title.isEmpty()) {
        const QFontMetricsF metrics(Title, device);
        painter.setFont(Title);
        painter.drawText(QRectF(inside.left(), inside.top(), inside.width(), metrics.height()),
            Qt::AlignHCenter, metrics.elidedText(book->Title, Qt::ElideRight, inside.width()));
        barTop += metrics.height() + GapMm * Mm;
    }

    const QFontMetricsF numberMetrics(Number, device);
    const double numberTop = inside.bottom() - numberMetrics.height();
    const QString code = BookCode(number);
    Code128Symbol(code).paint(painter, QRectF(inside.left(), barTop, inside.width(), numberTop - barTop),
        ModuleMm * Mm);
    painter.setFont(Number);
    painter.drawText(QRectF(inside.left(), numberTop, inside.width(), numberMetrics.height()),
        Qt::AlignHCenter, code);
}

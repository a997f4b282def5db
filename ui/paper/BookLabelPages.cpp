#include "ui/paper/BookLabelPages.h"

#include "store/catalogue/Catalogue.h"
#include "store/circulation/ScanCodes.h"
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

std::vector<int32_t> BookNumbersFromTo(int32_t first, int32_t last)
{
    std::vector<int32_t> numbers;
    for (int64_t n = std::max(first, 0); n <= last; ++n)
        numbers.push_back(static_cast<int32_t>(n));
    return numbers;
}

std::vector<int32_t> CataloguedBookNumbers(const Catalogue& catalogue)
{
    std::vector<int32_t> numbers;
    for (const CatalogueBook& book : catalogue.books()) {
        if (book.Number >= 0)
            numbers.push_back(book.Number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

BookLabelPages::BookLabelPages(
    const LabelSheet& sheet, std::vector<int32_t> numbers, const Catalogue* catalogue)
    : Sheet(sheet)
    , Numbers(std::move(numbers))
    , Books(catalogue)
    , Title(SansFont(8))
    , Number(SansFont(11, true))
{
}

QMarginsF BookLabelPages::marginsMm() const
{
    return {};
}

int BookLabelPages::layOut(const QPagedPaintDevice& device)
{
    Mm = Millimetres(device, 1);
    const auto perSheet = static_cast<size_t>(Sheet.Columns * Sheet.Rows);
    return static_cast<int>(std::max<size_t>(1, (Numbers.size() + perSheet - 1) / perSheet));
}

void BookLabelPages::paintPage(QPainter& painter, int page) const
{
    const auto perSheet = static_cast<size_t>(Sheet.Columns * Sheet.Rows);
    const size_t first = static_cast<size_t>(page - 1) * perSheet;
    const size_t last = std::min(Numbers.size(), first + perSheet);
    painter.setPen(Qt::black);
    for (size_t l = first; l < last; ++l) {
        const auto place = static_cast<int>(l - first);
        const QRectF label((Sheet.LeftMm + (place % Sheet.Columns) * Sheet.PitchXMm) * Mm,
            (Sheet.TopMm + (place / Sheet.Columns) * Sheet.PitchYMm) * Mm, Sheet.WidthMm * Mm,
            Sheet.HeightMm * Mm);
        paintLabel(painter, label, Numbers[l]);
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

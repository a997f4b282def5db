#include "ui/paper/ListingPages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringTokenizer>

#include <algorithm>
#include <cmath>

namespace {

// Room left on the right of the widest line, so that rounding in the fonts never pushes
// its last character into the next row.
constexpr double WidthSlack = 0.98;
constexpr double HeaderPointSize = 9.0;

} // namespace

ListingPages::ListingPages(
    const QString& title, const QString& date, const QString& text, const QFont& fixedPitch)
    : Title(title)
    , Date(date)
    , Text(text)
    , Body(fixedPitch)
    , Header(SansFont(HeaderPointSize))
    , HeaderBold(SansFont(HeaderPointSize, true))
{
    // Fixed-pitch columns of precomposed letters need no shaping; skipping it saves a fifth
    // of the time a long listing takes.
    Body.setStyleStrategy(QFont::PreferNoShaping);
}

int ListingPages::layOut(const QPagedPaintDevice& device)
{
    Width = device.width();
    const double height = device.height();

    std::vector<QStringView> lines;
    qsizetype widest = 0;
    for (const QStringView line : qTokenize(QStringView(Text), u'\n')) {
        lines.push_back(line);
        widest = std::max(widest, line.size());
    }

    // The size at which the widest line fills the page width, within the bounds.
    Body.setPointSizeF(LargestPointSize);
    const double advance = QFontMetricsF(Body, &device).horizontalAdvance(QLatin1Char('M'));
    double size = LargestPointSize;
    if (widest > 0 && widest * advance > Width * WidthSlack)
        size = std::max(SmallestPointSize, LargestPointSize * Width * WidthSlack / (widest * advance));
    Body.setPointSizeF(std::floor(size * 10) / 10);
    const QFontMetricsF body(Body, &device);
    const auto perRow = std::max<qsizetype>(
        1, static_cast<qsizetype>(Width / body.horizontalAdvance(QLatin1Char('M'))));

    Rows.clear();
    Rows.reserve(lines.size());
    for (const QStringView line : lines) {
        if (line.size() <= perRow) {
            Rows.push_back(line);
            continue;
        }
        for (qsizetype from = 0; from < line.size(); from += perRow)
            Rows.push_back(line.mid(from, perRow));
    }

    const double mm = device.logicalDpiY() / 25.4;
    const QFontMetricsF header(HeaderBold, &device);
    HeaderHeight = header.height() + 4 * mm;
    FooterTop = height - header.height() - 3 * mm;
    RowHeight = body.lineSpacing();
    RowsPerPage = std::max(1, static_cast<int>((FooterTop - HeaderHeight) / RowHeight));
    const auto rowCount = static_cast<qsizetype>(Rows.size());
    PageCount = std::max(1, static_cast<int>((rowCount + RowsPerPage - 1) / RowsPerPage));
    return PageCount;
}

void ListingPages::paintPage(QPainter& painter, int page) const
{
    const QPaintDevice* device = painter.device();
    const double mm = device->logicalDpiY() / 25.4;

    // Header: the title on the left, the date on the right, a rule below.
    const QFontMetricsF headerMetrics(Header, device);
    const QFontMetricsF boldMetrics(HeaderBold, device);
    const double dateWidth = headerMetrics.horizontalAdvance(Date);
    const double baseline = boldMetrics.ascent();
    painter.setFont(HeaderBold);
    painter.drawText(QPointF(0, baseline),
        boldMetrics.elidedText(Title, Qt::ElideRight, Width - dateWidth - 5 * mm));
    painter.setFont(Header);
    painter.drawText(QPointF(Width - dateWidth, baseline), Date);
    const double ruleY = boldMetrics.height() + 1.5 * mm;
    painter.setPen(QPen(Qt::black, 0.2 * mm));
    painter.drawLine(QLineF(0, ruleY, Width, ruleY));

    // The rows of this page.
    painter.setFont(Body);
    const double bodyAscent = QFontMetricsF(Body, device).ascent();
    const auto first = static_cast<size_t>(page - 1) * static_cast<size_t>(RowsPerPage);
    const size_t last = std::min(Rows.size(), first + static_cast<size_t>(RowsPerPage));
    double y = HeaderHeight + bodyAscent;
    for (size_t row = first; row < last; ++row) {
        if (!Rows[row].isEmpty())
            painter.drawText(QPointF(0, y), Rows[row].toString());
        y += RowHeight;
    }

    // Footer: the page's number among all.
    painter.setFont(Header);
    const QString number = PageNumberText(page, PageCount);
    painter.drawText(QPointF((Width - headerMetrics.horizontalAdvance(number)) / 2,
                         device->height() - headerMetrics.descent()),
        number);
}

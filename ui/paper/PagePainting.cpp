/*
 * Drives the painting of any PageSource and holds the helpers its pages share. PaintPages lays the
 * pages out once for the device, opens one painter, and paints the chosen range page by page. It
 * asks about cancelling before each page and reports progress after it. The other functions turn
 * millimetres into device pixels, word the page-number footer, and build the print fonts from a
 * family and a style hint.
 */
#include "ui/paper/PagePainting.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

QMarginsF PageSource::marginsMm() const
{
    return { 15, 15, 15, 15 };
}

PaintResult PaintPages(QPagedPaintDevice& device, PageSource& pages, PageRange range,
    const ProgressReport& report, const CancelCheck& cancelled)
{
    const int pageCount = pages.layOut(device);
    // A range is clamped to the laid-out pages: {3, 0} over 7 pages paints pages 3 to 7 with a
    // total of 5. A range that starts past the end, or is reversed, gives a total of 0, and the
    // loop paints no page.
    const int first = std::max(range.first, 1);
    const int last = range.last > 0 ? std::min(range.last, pageCount) : pageCount;
    const int total = std::max(last - first + 1, 0);

    QPainter painter;
    if (!painter.begin(&device))
        return PaintResult::Failed;
    for (int page = first; page <= last; ++page) {
        if (cancelled()) {
            // A printer that can drop the job prints nothing; one that cannot prints
            // the pages done so far.
            if (auto* printer = dynamic_cast<QPrinter*>(&device))
                printer->abort();
            painter.end();
            return PaintResult::Cancelled;
        }
        // The painter starts on the first page, so only later pages ask the device for a new one.
        if (page > first && !device.newPage()) {
            painter.end();
            return PaintResult::Failed;
        }
        pages.paintPage(painter, page);
        report(page - first + 1, total);
    }
    return painter.end() ? PaintResult::Done : PaintResult::Failed;
}

QString PageNumberText(int page, int pageCount)
{
    return QStringLiteral("strona %1 z %2").arg(page).arg(pageCount);
}

double Millimetres(const QPagedPaintDevice& device, double mm)
{
    // At 1200 dpi, one millimetre is 1200 / 25.4 ≈ 47.24 pixels.
    return mm * device.logicalDpiY() / 25.4;
}

namespace {

QFont PrintFont(const QString& family, QFont::StyleHint hint, double pointSize, bool bold)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

QFont SansFont(double pointSize, bool bold)
{
    return PrintFont(QStringLiteral("DejaVu Sans"), QFont::SansSerif, pointSize, bold);
}

QFont SerifFont(double pointSize, bool bold)
{
    return PrintFont(QStringLiteral("Liberation Serif"), QFont::Serif, pointSize, bold);
}

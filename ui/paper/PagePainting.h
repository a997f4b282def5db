#pragma once

#include "ui/desktop/WorkerProgress.h"

#include <QFont>
#include <QMarginsF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Pages of a document: laid out for a device first, then painted one by one.
class PageSource {
public:
    virtual ~PageSource() = default;
    // Lays the document out for the device's page and resolution; the number of pages.
    // Runs off the window's thread, before painting.
    virtual int layOut(const QPagedPaintDevice& device) = 0;
    // Paints page `page` (1-based) of the last layout; the painter is on the page's
    // printable area.
    virtual void paintPage(QPainter& painter, int page) const = 0;
    // The page's margins in millimetres: 15 on every side unless the pages say otherwise.
    // Pages that place things on the sheet itself (labels, cards to cut) ask for none and
    // are then painted on the whole sheet, whatever the printer could reach.
    virtual QMarginsF marginsMm() const;
};

enum class PaintResult { Done, Cancelled, Failed };

// The pages to paint, 1-based and inclusive; all of them unless a print dialog chose some.
struct PageRange {
    int first = 1;
    int last = 0; // 0: up to the last page
};

// Lays out `pages` for the device's page, then paints every page of `range`, asking
// between pages whether the person cancelled and reporting the pages done.
PaintResult PaintPages(QPagedPaintDevice& device, PageSource& pages, PageRange range,
    const ProgressReport& report, const CancelCheck& cancelled);

// A page's number among all at its foot: "strona 2 z 7".
QString PageNumberText(int page, int pageCount);

// Millimetres in the device's pixels.
double Millimetres(const QPagedPaintDevice& device, double mm);

// The proportional fonts of printed pages, installed with the program's fonts.
QFont SansFont(double pointSize, bool bold = false);
QFont SerifFont(double pointSize, bool bold = false);

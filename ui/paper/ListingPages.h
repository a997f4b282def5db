#pragma once

#include "ui/paper/PagePainting.h"

#include <QFont>
#include <QString>
#include <QStringView>

#include <vector>

// A listing of the text viewer on pages: its lines in the viewer's fixed-pitch font at the
// size that fits the widest line to the page width, so the columns stay as they are on
// screen; a line too wide even at the smallest size goes on in the rows below. Every page
// carries a header line with the title and the date, and "strona 2 z 7" at its foot.
class ListingPages final : public PageSource {
public:
    ListingPages(const QString& title, const QString& date, const QString& text,
        const QFont& fixedPitch);

    int layOut(const QPagedPaintDevice& device) override;
    void paintPage(QPainter& painter, int page) const override;

    // Point sizes of the listing's text: the largest, and the smallest before lines go on
    // in the next row.
    static constexpr double LargestPointSize = 10.0;
    static constexpr double SmallestPointSize = 5.0;

    double pointSize() const { return Body.pointSizeF(); }

private:
    QString Title;
    QString Date;
    QString Text; // the rows below look into it
    QFont Body;
    QFont Header;
    QFont HeaderBold;

    std::vector<QStringView> Rows;
    int RowsPerPage = 1;
    int PageCount = 1;
    double Width = 0;
    double HeaderHeight = 0;
    double RowHeight = 0;
    double FooterTop = 0;
};

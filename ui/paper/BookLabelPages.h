#pragma once

#include "ui/paper/PagePainting.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <span>

class Catalogue;

// A sheet of self-adhesive labels on A4: how many, how large, and where the first one
// starts on the sheet, all in millimetres.
struct LabelSheet {
    QString Name;         // as the librarian picks it, e.g. "3 × 8 etykiet 70 × 37 mm"
    int Columns;
    int Rows;
    double WidthMm;
    double HeightMm;
    double LeftMm;        // from the sheet's edge to the first column
    double TopMm;         // from the sheet's edge to the first row
    double PitchXMm;      // from one column's left edge to the next one's
    double PitchYMm;      // from one row's top edge to the next one's
};

// The common A4 label sheets the labels are laid out for.
std::span<const LabelSheet> LabelSheets();

// A label for every book number of a range, in order, one after another over the labels of
// the sheet, row by row: the short title when the catalogue knows the book, the number as
// a Code 128 barcode, and the number under it.
class BookLabelPages final : public PageSource {
public:
    // `catalogue` may be null (no catalogue); it must outlive the painting.
    BookLabelPages(const LabelSheet& sheet, int32_t firstNumber, int32_t lastNumber,
        const Catalogue* catalogue);

    int layOut(const QPagedPaintDevice& device) override;
    void paintPage(QPainter& painter, int page) const override;
    QMarginsF marginsMm() const override;

    // Labels of the range; none when the range is reversed.
    int64_t labelCount() const;

private:
    void paintLabel(QPainter& painter, const QRectF& label, int32_t number) const;

    LabelSheet Sheet;
    int32_t FirstNumber;
    int32_t LastNumber;
    const Catalogue* Books;
    QFont Title;
    QFont Number;
    double Mm = 1;
};

#pragma once

#include "ui/paper/PagePainting.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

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

// The book numbers labels are printed for: those of a range (none when it is reversed), or
// the catalogue's, in ascending order. Numbers below 0 are left out: no scan reads a book
// code with a sign.
std::vector<int32_t> BookNumbersFromTo(int32_t first, int32_t last);
std::vector<int32_t> CataloguedBookNumbers(const Catalogue& catalogue);

// A label for every book number given, in order, one after another over the labels of the
// sheet, row by row: the short title when the catalogue knows the book, the number as a
// Code 128 barcode, and the number under it.
class BookLabelPages final : public PageSource {
public:
    // `catalogue` may be null (no catalogue); it must outlive the painting.
    BookLabelPages(const LabelSheet& sheet, std::vector<int32_t> numbers, const Catalogue* catalogue);

    int layOut(const QPagedPaintDevice& device) override;
    void paintPage(QPainter& painter, int page) const override;
    QMarginsF marginsMm() const override;

private:
    void paintLabel(QPainter& painter, const QRectF& label, int32_t number) const;

    LabelSheet Sheet;
    std::vector<int32_t> Numbers;
    const Catalogue* Books;
    QFont Title;
    QFont Number;
    double Mm = 1;
};

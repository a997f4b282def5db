#pragma once

#include "store/reports/ReaderCards.h"
#include "ui/paper/PagePainting.h"

#include <QFont>
#include <QPointF>
#include <QString>

#include <vector>

// Reader cards of 85.6 × 54 mm (the size of a payment card), ten to a sheet in two columns
// of five, centred on the paper, with cutting marks around them. Each card carries the
// library's name, "Karta czytelnika", the reader's name, and the reader's code as a Code 128
// barcode with the code in letters under it.
class ReaderCardPages final : public PageSource {
public:
    ReaderCardPages(const QString& libraryName, std::vector<ReaderCard> cards);

    int layOut(const QPagedPaintDevice& device) override;
    void paintPage(QPainter& painter, int page) const override;
    QMarginsF marginsMm() const override;

    static constexpr int Columns = 2;
    static constexpr int Rows = 5;
    static constexpr double CardWidthMm = 85.6;
    static constexpr double CardHeightMm = 54.0;

private:
    void paintCard(QPainter& painter, const QRectF& card, const ReaderCard& reader) const;
    void paintCuttingMarks(QPainter& painter) const;

    QString LibraryName;
    std::vector<ReaderCard> Cards;
    QFont Library;
    QFont Caption;
    QFont Name;
    QFont Code;
    // Of the last layout, in the device's pixels.
    double Mm = 1;
    QPointF GridTopLeft;
};

#pragma once

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

// A Code 128 barcode as zint encodes it (quiet zones included), painted as filled
// rectangles, so it stays sharp at any resolution, in a PDF file as on a printer.
class Code128Symbol final {
public:
    // `text`: printable ASCII, as the reader and book codes are.
    explicit Code128Symbol(const QString& text);

    // False when zint could not encode the text; nothing is painted then.
    bool isValid() const;
    // The symbol's width in modules, the quiet zone on either side included.
    double modules() const;

    // The bars over the whole height of `area`, centred in its width, each module
    // `moduleWidth` wide (narrower when the symbol would not fit the area otherwise).
    // Returns where the bars went, quiet zones left out; empty for an invalid symbol.
    QRectF paint(QPainter& painter, const QRectF& area, double moduleWidth) const;

private:
    struct Bar {
        double x;       // from the symbol's left edge, in modules
        double width;   // in modules
    };
    std::vector<Bar> Bars;
    double Modules = 0;
};

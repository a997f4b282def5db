/*
 * Encodes text as Code 128 through zint's vector output and keeps only the foreground bars,
 * measured in modules, so painting can scale them to any device. The constructor does all the
 * encoding and frees the zint symbol before it returns. An empty bar list marks failure, and paint
 * then draws nothing.
 */
#include "ui/paper/Code128Painter.h"

#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <memory>

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// At this scale zint's vector output counts in modules.
constexpr float ModuleScale = 0.5F;

} // namespace

Code128Symbol::Code128Symbol(const QString& text)
{
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return;
    symbol->symbology = BARCODE_CODE128;
    symbol->scale = ModuleScale;
    symbol->show_hrt = 0;   // the pages set the text under the bars in their own font
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray data = text.toLatin1();
    // Warnings below ZINT_ERROR still give a symbol; an error or a missing vector leaves Bars
    // empty.
    if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(),
            reinterpret_cast<const unsigned char*>(data.constData()), static_cast<int>(data.size()), 0)
            >= ZINT_ERROR
        || !symbol->vector)
        return;
    for (const zint_vector_rect* rect = symbol->vector->rectangles; rect; rect = rect->next) {
        // Colour -1 is the foreground; the background is the paper.
        if (rect->colour == -1)
            Bars.push_back({ rect->x, rect->width });
    }
    Modules = symbol->vector->width;
}

bool Code128Symbol::isValid() const
{
    return !Bars.empty();
}

double Code128Symbol::modules() const
{
    return Modules;
}

QRectF Code128Symbol::paint(QPainter& painter, const QRectF& area, double moduleWidth) const
{
    if (!isValid())
        return {};
    // Example: an area 40 mm wide and a 77-module symbol at 0.4 mm give min(0.4, 0.519) = 0.4 mm,
    // which leaves 4.6 mm on each side.
    const double module = std::min(moduleWidth, area.width() / Modules);
    const double left = area.left() + (area.width() - Modules * module) / 2;
    for (const Bar& bar : Bars)
        painter.fillRect(QRectF(left + bar.x * module, area.top(), bar.width * module, area.height()),
            Qt::black);
    // Starting from the extremes lets the first bar narrow both ends.
    double first = Modules;
    double last = 0;
    for (const Bar& bar : Bars) {
        first = std::min(first, bar.x);
        last = std::max(last, bar.x + bar.width);
    }
    return QRectF(left + first * module, area.top(), (last - first) * module, area.height());
}

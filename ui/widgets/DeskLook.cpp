#include "ui/widgets/DeskLook.h"

#include <QColor>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace {

// Nearly eight to one against the grey of a disabled edit, well above the 4.5 : 1 that
// reading needs; the default (Fusion) style's own grey text on it is below two to one.
const QColor DisabledText(0x4a, 0x4a, 0x4a);
constexpr int RowPadding = 6;

QFont PixelFont(const QStringList& families, QFont::StyleHint hint, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

namespace DeskLook {

QFont ProportionalFont(int pixelSize, bool bold)
{
    return PixelFont({ QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") },
        QFont::SansSerif, pixelSize, bold);
}

QFont FixedPitchFont(int pixelSize, bool bold)
{
    return PixelFont({ QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono") },
        QFont::TypeWriter, pixelSize, bold);
}

int RowHeight(const QFont& font)
{
    return QFontMetrics(font).height() + RowPadding;
}

void KeepDisabledTextReadable(QWidget& window)
{
    const auto readable = [](QWidget& widget) {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, DisabledText);
        widget.setPalette(palette);
    };
    readable(window);
    // A drop-down box gives its edit a palette of its own, which the window's does not reach.
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        readable(*edit);
}

} // namespace DeskLook

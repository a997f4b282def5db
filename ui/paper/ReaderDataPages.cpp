/*
 * Turns a reader's data sheet into a flow of blocks and breaks that flow into pages. The
 * constructor builds the blocks once from the sheet. layOut measures each block for the device and
 * fills pages top down, and paintPage paints a page's blocks one under another, then its footer.
 * Table rows remember their heading block, so a page that starts inside a table can repeat it.
 * Painting uses the device and sizes of the last layOut, so layOut must run first.
 */
#include "ui/paper/ReaderDataPages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double TextPointSize = 10.0;
constexpr double HeadingPointSize = 14.0;
constexpr double FooterPointSize = 8.0;
// A field's label takes this share of the width, its value the rest.
constexpr double LabelShare = 0.35;
constexpr double CellPaddingMm = 1.0;
constexpr double FooterMm = 8.0;
constexpr double ParagraphGapMm = 2.0;   // above a paragraph, apart from a table before it

} // namespace

ReaderDataPages::ReaderDataPages(ReaderDataSheet sheet)
    : Sheet(std::move(sheet))
    , Text(SerifFont(TextPointSize))
    , Bold(SerifFont(TextPointSize, true))
    , Heading(SerifFont(HeadingPointSize, true))
    , Footer(SansFont(FooterPointSize))
{
    addBlocks();
}

void ReaderDataPages::addBlocks()
{
    // Heights stay 0 here; layOut sets them and can run again for another device.
    Blocks.push_back({ Kind::Head, {}, {}, 0, -1 });
    Blocks.push_back({ Kind::Title, { Sheet.Title }, {}, 0, -1 });
    Blocks.push_back({ Kind::Paragraph, { Sheet.Introduction }, {}, 0, -1 });
    for (const SheetSection& section : Sheet.Sections) {
        Blocks.push_back({ Kind::SectionTitle, { section.Title }, {}, 0, -1 });
        for (const SheetField& field : section.Fields)
            Blocks.push_back({ Kind::Row, { field.Label, field.Value }, { LabelShare, 1 - LabelShare }, 0, -1 });
        if (!section.Table.Rows.isEmpty()) {
            // This is the index the table's rows keep for their heading, taken before the heading
            // is added.
            const int head = static_cast<int>(Blocks.size());
            Blocks.push_back({ Kind::TableHead, section.Table.Columns, section.Table.Widths, 0, -1 });
            for (const QStringList& row : section.Table.Rows)
                Blocks.push_back({ Kind::Row, row, section.Table.Widths, 0, head });
        }
        if (!section.Note.isEmpty())
            Blocks.push_back({ Kind::Paragraph, { section.Note }, {}, 0, -1 });
    }
}

double ReaderDataPages::cellHeight(const QFont& font, const QString& text, double width) const
{
    // The tall rectangle stands for unlimited height, and the width is held at 1 pixel or more.
    return QFontMetricsF(font, Device)
        .boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, text)
        .height();
}

double ReaderDataPages::rowHeight(const Block& block) const
{
    const double padding = CellPaddingMm * Mm;
    double height = 0;
    for (qsizetype c = 0; c < block.texts.size() && c < qsizetype(block.widths.size()); ++c) {
        // Table headings and a field's label (the first cell of a row outside a table) are bold,
        // the same choice paintBlock makes.
        const QFont& font = block.kind == Kind::TableHead || (block.tableHead < 0 && c == 0) ? Bold : Text;
        height = std::max(height, cellHeight(font, block.texts[c], Width * block.widths[size_t(c)] - 2 * padding));
    }
    // The result is the tallest cell plus padding above and below: cells of three lines and one
    // line give three lines plus 2 mm.
    return height + 2 * padding;
}

int ReaderDataPages::layOut(const QPagedPaintDevice& device)
{
    Device = &device;
    Width = device.width();
    Height = device.height();
    // This is the same scale as Millimetres(device, 1).
    Mm = device.logicalDpiY() / 25.4;
    const double line = QFontMetricsF(Text, &device).lineSpacing();

    for (Block& block : Blocks) {
        switch (block.kind) {
        case Kind::Head:
            // The height is one line per sender line (at least one), plus one more line, plus 6
            // mm; three sender lines give four lines and 6 mm.
            block.height = (std::max<qsizetype>(Sheet.Sender.size(), 1) + 1) * line + 6 * Mm;
            break;
        case Kind::Title:
            block.height = QFontMetricsF(Heading, &device).lineSpacing() + 4 * Mm;
            break;
        case Kind::Paragraph:
            block.height = ParagraphGapMm * Mm + cellHeight(Text, block.texts.value(0), Width) + 3 * Mm;
            break;
        case Kind::SectionTitle:
            block.height = line + 6 * Mm;
            break;
        case Kind::Row:
        case Kind::TableHead:
            block.height = rowHeight(block);
            break;
        }
    }

    // A section's heading and a table's heading stay with the row after them.
    const double room = Height - FooterMm * Mm;
    // Pages are rebuilt from scratch on every layout.
    Pages.assign(1, {});
    double y = 0;
    for (int b = 0; b < static_cast<int>(Blocks.size()); ++b) {
        const Block& block = Blocks[size_t(b)];
        const bool keepsWithNext = block.kind == Kind::SectionTitle || block.kind == Kind::TableHead;
        // A heading asks for its own height plus the next block's, so it moves to a new page
        // rather than end a page alone.
        const double needed = block.height
            + (keepsWithNext && b + 1 < static_cast<int>(Blocks.size()) ? Blocks[size_t(b + 1)].height : 0);
        // A block that does not fit starts a new page, unless the current page is still empty. A
        // block taller than the room therefore stays where it is, and no page is left empty.
        if (y + needed > room && !Pages.back().empty()) {
            Pages.emplace_back();
            y = 0;
            // A table row that opens a page gets its table's heading first, and the heading counts
            // toward the page's height.
            if (block.tableHead >= 0) {
                Pages.back().push_back(block.tableHead);
                y += Blocks[size_t(block.tableHead)].height;
            }
        }
        Pages.back().push_back(b);
        y += block.height;
    }
    return static_cast<int>(Pages.size());
}

void ReaderDataPages::paintBlock(QPainter& painter, const Block& block, double y) const
{
    const QFontMetricsF metrics(Text, Device);
    switch (block.kind) {
    case Kind::Head: {
        double lineY = 0;
        for (qsizetype i = 0; i < Sheet.Sender.size(); ++i) {
            painter.setFont(i == 0 ? Bold : Text);
            painter.drawText(QPointF(0, y + lineY + metrics.ascent()), Sheet.Sender[i]);
            lineY += metrics.lineSpacing();
        }
        painter.setFont(Text);
        // The place and date stand right-aligned on the first line, across from the first sender
        // line.
        painter.drawText(QPointF(Width - metrics.horizontalAdvance(Sheet.PlaceAndDate), y + metrics.ascent()),
            Sheet.PlaceAndDate);
        break;
    }
    case Kind::Title:
        painter.setFont(Heading);
        painter.drawText(QRectF(0, y, Width, block.height), Qt::AlignHCenter | Qt::AlignTop, block.texts.value(0));
        break;
    case Kind::Paragraph:
        painter.setFont(Text);
        painter.drawText(QRectF(0, y + ParagraphGapMm * Mm, Width, block.height),
            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, block.texts.value(0));
        break;
    case Kind::SectionTitle:
        painter.setFont(Bold);
        // The heading text sits 4 mm down, and its rule sits 0.5 mm above the block's foot.
        painter.drawText(QRectF(0, y + 4 * Mm, Width, block.height), Qt::AlignLeft | Qt::AlignTop,
            block.texts.value(0));
        painter.setPen(QPen(Qt::black, 0.2 * Mm));
        painter.drawLine(QLineF(0, y + block.height - 0.5 * Mm, Width, y + block.height - 0.5 * Mm));
        break;
    case Kind::Row:
    case Kind::TableHead: {
        const double padding = CellPaddingMm * Mm;
        double x = 0;
        for (qsizetype c = 0; c < block.texts.size() && c < qsizetype(block.widths.size()); ++c) {
            const double width = Width * block.widths[size_t(c)];
            painter.setFont(block.kind == Kind::TableHead || (block.tableHead < 0 && c == 0) ? Bold : Text);
            painter.drawText(QRectF(x + padding, y + padding, width - 2 * padding, block.height - 2 * padding),
                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, block.texts[c]);
            // Columns go left to right, each taking its share of the width.
            x += width;
        }
        if (block.kind == Kind::TableHead) {
            painter.setPen(QPen(Qt::black, 0.2 * Mm));
            painter.drawLine(QLineF(0, y + block.height, Width, y + block.height));
        }
        break;
    }
    }
}

void ReaderDataPages::paintPage(QPainter& painter, int page) const
{
    // Page numbers outside the last layout paint nothing.
    if (page < 1 || page > static_cast<int>(Pages.size()))
        return;
    painter.setPen(Qt::black);
    double y = 0;
    for (const int b : Pages[size_t(page - 1)]) {
        // The pen is reset before every block, because section and table headings leave a 0.2 mm
        // pen for their rules.
        painter.setPen(Qt::black);
        paintBlock(painter, Blocks[size_t(b)], y);
        y += Blocks[size_t(b)].height;
    }
    painter.setFont(Footer);
    const QFontMetricsF footer(Footer, Device);
    const QString number = PageNumberText(page, static_cast<int>(Pages.size()));
    // The number is centred, with its baseline lifted by the descent so the text ends at the foot
    // of the printable area, inside the 8 mm kept free.
    painter.drawText(QPointF((Width - footer.horizontalAdvance(number)) / 2, Height - footer.descent()), number);
}

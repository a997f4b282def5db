#pragma once

#include "store/rights/ReaderDataSheet.h"
#include "ui/paper/PagePainting.h"

#include <QFont>
#include <QStringList>

#include <vector>

// The document of what the register holds about a reader on pages: the library and the
// date at the head of the first page, the title, then each section under its heading, its
// fields as label and value, its table with the column headings repeated on every page it
// goes on over; "strona 2 z 3" at the foot of every page. Long texts wrap in their column.
class ReaderDataPages final : public PageSource {
public:
    explicit ReaderDataPages(ReaderDataSheet sheet);

    int layOut(const QPagedPaintDevice& device) override;
    void paintPage(QPainter& painter, int page) const override;

private:
    enum class Kind { Head, Title, Paragraph, SectionTitle, Row, TableHead };
    // One piece of a page, as tall as its texts need; pages break between pieces.
    struct Block {
        Kind kind;
        QStringList texts;           // a row's cells; one text otherwise
        std::vector<double> widths;  // a row's column shares
        double height = 0;
        int tableHead = -1;          // a table row's heading block, repeated on a new page
    };

    void addBlocks();
    double cellHeight(const QFont& font, const QString& text, double width) const;
    double rowHeight(const Block& block) const;
    void paintBlock(QPainter& painter, const Block& block, double y) const;

    ReaderDataSheet Sheet;
    QFont Text;
    QFont Bold;
    QFont Heading;
    QFont Footer;
    std::vector<Block> Blocks;
    std::vector<std::vector<int>> Pages;   // the blocks of each page
    const QPagedPaintDevice* Device = nullptr;
    double Width = 0;
    double Height = 0;
    double Mm = 1;
};

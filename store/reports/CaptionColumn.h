#pragma once

#include "store/catalogue/Catalogue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The authors and titles of a listing's books, held beside its lines rather than in them:
// a year listing has up to a million lines, and a caption is put after its line only where
// the line is shown, copied, printed or asked for whole. While the catalogue is empty the
// column holds nothing and looks nothing up.
class CaptionColumn final {
public:
    CaptionColumn() = default;
    // Captions start two blanks after `width`, the width of the lines they follow (after a
    // longer line itself), so that they stand in one column down a fixed-pitch listing.
    CaptionColumn(const Catalogue& catalogue, qsizetype width);

    // The caption of the next line: that of its book (none when the catalogue lacks it), or none.
    void add(int32_t bookNumber);
    void addNone();
    void setWidth(qsizetype width);

    // No line has a caption.
    bool isEmpty() const;
    // The line of this index as the listing shows it: `text` and its caption, if any.
    QString joined(const QString& text, qsizetype index) const;

private:
    std::shared_ptr<const BookCaptions> Captions;   // shared by the copies a viewer takes
    std::vector<BookCaptions::Span> Spans;          // by line; lines beyond have none
    qsizetype Width = 0;
};

// A listing's lines and their captions.
struct CaptionedLines {
    QStringList Lines;
    CaptionColumn Captions;

    // The lines with their captions, one text each.
    QStringList joined() &&;
};

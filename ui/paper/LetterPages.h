#pragma once

#include "store/reports/ReminderLetters.h"
#include "ui/paper/PagePainting.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>
#include <vector>

// Reminder letters on pages, one page each: the library's address at the top left, the
// place and date at the top right, the reader's address where a window envelope shows it,
// the text, the table of overdue books (each with its author and title under it when the
// catalogue names it) and the total. A letter whose books do not fit one page goes on over
// the next, its table's heading repeated.
class LetterPages final : public PageSource {
public:
    explicit LetterPages(std::vector<ReminderLetter> letters);

    int layOut(const QPagedPaintDevice& device) override;
    void paintPage(QPainter& painter, int page) const override;

private:
    // What one page holds: a letter's first page starts with its head, its last ends with
    // the total and the closing; in between go books [firstBook, firstBook + bookCount).
    struct Page {
        size_t letter;
        int firstBook;
        int bookCount;
        bool first;
        bool last;
    };

    double addresseeTop(const ReminderLetter& letter) const;
    double headHeight(const ReminderLetter& letter) const;
    double endingHeight(const ReminderLetter& letter) const;
    double paragraphHeight(const QString& text) const;
    // The table rows a book takes: one, and those its author and title wrap into under it.
    int bookRows(const ReminderBook& book) const;
    int booksRows(const ReminderLetter& letter, int from, int to) const;
    // A text in the right half of the page (the addressee, the farewell, the signature),
    // wrapped within it: its height, and painting it at `y`, giving the y below it.
    double rightHalfHeight(const QString& text) const;
    double paintRightHalf(QPainter& painter, double y, const QString& text) const;
    double paintHead(QPainter& painter, const ReminderLetter& letter) const;
    double paintTable(QPainter& painter, const ReminderLetter& letter, const Page& page,
        double y) const;
    void paintEnding(QPainter& painter, const ReminderLetter& letter, double y) const;

    std::vector<ReminderLetter> Letters;
    std::vector<Page> Pages;
    QFont Text;
    QFont Bold;
    QFont Heading;
    // Measured on the device of the last layout.
    std::optional<QFontMetricsF> TextMetrics;
    double Line = 0;
    double RowHeight = 0;
    double HeadingLine = 0;
    double Width = 0;
    double Height = 0;
    double Mm = 1;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

// The library's catalogue: one entry per book, keyed by the book number the loans hold.
// It lives beside the register in katalog.dat (see CatalogueFile.h) and changes nothing
// of the register's own files.

struct CatalogueBook {
    int32_t Number = 0;
    QString Author;
    QString Title;
    QString Year;
    QString Isbn;
    QString Note;   // shelf mark, signature, anything the librarian adds
    friend bool operator==(const CatalogueBook&, const CatalogueBook&) = default;
};

// A line of katalog.dat that could not be read as a book: kept byte for byte, so that
// saving the catalogue never drops it.
struct KeptLine {
    int LineNumber = 0;
    QByteArray Bytes;
    friend bool operator==(const KeptLine&, const KeptLine&) = default;
};

// A field as the catalogue keeps it: composed (NFC), every control character (a tab or a
// line break would break the file's layout) a blank, trimmed.
QString CatalogueText(QString text);
// The book with every field so.
CatalogueBook Cleaned(CatalogueBook book);

class Catalogue final {
public:
    // The books in the order of the file, each added one last.
    const std::vector<CatalogueBook>& books() const;
    qsizetype size() const;
    bool isEmpty() const;
    // The book of this number; nullptr when the catalogue has none.
    const CatalogueBook* find(int32_t number) const;

    // Each keeps its fields as CatalogueText makes them. False, and nothing changed, when
    // the number is taken (add), or when the book is missing or its new number is taken
    // (correct).
    bool add(CatalogueBook book);
    bool correct(int32_t number, const CatalogueBook& book);
    bool remove(int32_t number);
    // Room for that many books, so that a large catalogue is read without regrowing.
    void reserve(qsizetype books);
    // Adds the book, or takes the place of the one of the same number.
    void put(const CatalogueBook& book);

    const std::vector<KeptLine>& keptLines() const;
    void keep(KeptLine line);

private:
    std::vector<CatalogueBook> Books;
    std::unordered_map<int32_t, size_t> Positions;   // book number -> index into Books
    std::vector<KeptLine> Kept;
};

// "author — title" of a catalogued book, the title alone when no author is known; empty
// when the catalogue has no such book or knows neither, so a listing adds nothing then.
QString BookCaption(const Catalogue& catalogue, int32_t number);
// The book's author and title as two fields of a CSV row; both empty when the catalogue
// has no such book.
QStringList AuthorAndTitle(const Catalogue& catalogue, int32_t number);

// The captions of one listing, all made at once into one text: a year listing names books
// all over the catalogue on a million lines, so each is found by its number in a table
// (up to a few million numbers) and read from one place. Nothing is looked up while the
// catalogue is empty.
class BookCaptions final {
public:
    // Where a caption stands in texts(); Size 0: no caption.
    struct Span {
        uint32_t Start = 0;
        uint32_t Size = 0;
    };

    explicit BookCaptions(const Catalogue& catalogue);
    // BookCaption of the book; the view stays valid while this lives.
    QStringView of(int32_t number) const;
    Span span(int32_t number) const;
    // Every caption, one after another.
    const QString& texts() const;

private:
    // The numbers the table covers at most (32 MB); books above are kept apart.
    static constexpr int64_t TableNumbers = int64_t { 1 } << 22;

    QString Texts;                              // every caption, one after another
    std::vector<Span> ByNumber;                 // by book number; Size 0: none
    std::unordered_map<int32_t, Span> Above;    // books numbered beyond the table
};

// A listing's line of `parts`, padded to `width`, its columns' width, then two blanks and
// the book's caption (after the line itself when it is longer), so that the captions stand
// in one column down a fixed-pitch listing; the parts alone when the caption is empty. Made
// in one allocation: a listing may have a million lines.
QString WithBookCaption(std::initializer_list<QStringView> parts, qsizetype width, QStringView caption);
// The same of a line already made.
QString WithBookCaption(const QString& line, qsizetype width, QStringView caption);

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// The codes a hand scanner reads at the desk (and a librarian may type).
//
// A reader's code names the reader's number in the register, which stays the same from
// year to year (a card number does not): "C" and the number in at least six digits,
// zero-filled, e.g. C000123 for reader 123 (reader 1234567 is C1234567). A book's code is
// its number in decimal digits, e.g. 1024, as the loans hold it.

QString ReaderCode(int32_t readerNumber);
QString BookCode(int32_t bookNumber);

struct ScannedCode {
    enum class Kind {
        Empty,    // nothing but blanks: an Enter too many
        Reader,
        Book,
        Neither,
    };
    Kind kind = Kind::Empty;
    // The reader or book number; for a reader code, 0 when its digits exceed every
    // number a register holds.
    int32_t number = 0;
    // The code as read, without what a scanner adds around it.
    QString text;
};

// What was scanned or typed. Blanks and control characters around the code (a scanner's
// Enter, CR, LF or Tab) are left out; the prefix may be "c" as well as "C" (a scanner
// typing with Caps Lock on), and a reader's digits need not be zero-filled. A book code is
// decimal digits only, within the range of the book numbers the loans hold.
ScannedCode ReadScannedCode(QStringView scanned);

/*
 * Formats and reads the codes a scanner gives. Blanks and control characters around a scan are
 * trimmed first. After that, a leading C or c followed by digits is a reader code, and plain
 * digits are a book code.
 */
#include "store/circulation/ScanCodes.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr QChar ReaderPrefix = u'C';
constexpr int ReaderDigits = 6;

bool IsAround(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QStringView Trimmed(QStringView text)
{
    while (!text.isEmpty() && IsAround(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsAround(text.back()))
        text.chop(1);
    return text;
}

bool AllAsciiDigits(QStringView text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// ASCII digits only (no sign, no blank, no other script's digits); nullopt for anything
// else, and for more than an int32 holds.
std::optional<int32_t> DecimalDigits(QStringView digits)
{
    if (!AllAsciiDigits(digits))
        return std::nullopt;
    int64_t value = 0;
    for (const QChar c : digits) {
        // Checking after each digit stops as soon as the value passes the int32 maximum, long
        // before the 64-bit value could overflow.
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

} // namespace

QString ReaderCode(int32_t readerNumber)
{
    // Numbers under six digits are zero-filled; a longer one keeps all its digits.
    return ReaderPrefix + QStringLiteral("%1").arg(readerNumber, ReaderDigits, 10, QLatin1Char('0'));
}

QString BookCode(int32_t bookNumber)
{
    return QString::number(bookNumber);
}

ScannedCode ReadScannedCode(QStringView scanned)
{
    const QStringView code = Trimmed(scanned);
    ScannedCode read;
    read.text = code.toString();
    if (code.isEmpty())
        return read;
    // The reader test comes first, so C000123 is never read as a book. A lone C fails both tests
    // and is read as Neither.
    if (code.front().toUpper() == ReaderPrefix && AllAsciiDigits(code.sliced(1))) {
        read.kind = ScannedCode::Kind::Reader;
        // Digits beyond the int32 range still make a reader code, with number 0.
        read.number = DecimalDigits(code.sliced(1)).value_or(0);
        return read;
    }
    if (const std::optional<int32_t> book = DecimalDigits(code)) {
        read.kind = ScannedCode::Kind::Book;
        read.number = *book;
        return read;
    }
    read.kind = ScannedCode::Kind::Neither;
    return read;
}

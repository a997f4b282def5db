#pragma once

#include "store/register/Records.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The standard text-to-integer conversion: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$" or "0x"; nothing after the digits;
// within the 32-bit signed range.
std::optional<int32_t> StrToInt(QStringView text);

// The message of the standard conversion error box, in Polish as the whole interface:
// "'abc' nie jest poprawną liczbą całkowitą."
QString InvalidIntegerMessage(const QString& text);
QString InvalidNumberMessage(const QString& text);   // "'abc' nie jest poprawną liczbą dziesiętną."

// A decimal amount with the given decimal separator, held to 4 decimals (Currency).
std::optional<Currency> ParseAmount(QStringView text, QChar decimalSeparator);
// The shortest decimal text of an amount: 1.00 -> "1", 1.20 -> "1,2"; no thousands separator.
QString AmountText(Currency amount, QChar decimalSeparator);

// The amount rounded half-to-even to cents, always with two decimals and no thousands
// separator: "1234,50", "-0,38".
QString CentsText(Currency amount, QChar decimalSeparator);

// Money text of the regional locale, rounded half-to-even to cents: "1 234,50 zł".
// Padded on the left with blanks to `width` characters; never cut.
QString MoneyText(Currency amount, int width = 0);

// The decimal text of a number filled with blanks to a width (at most 16), never cut.
// Built on the stack: listings and reports write one or two per line, for up to millions
// of lines.
class FilledNumber final {
public:
    enum class Fill { Before, After };

    FilledNumber(int32_t value, int width, Fill fill);

    QStringView view() const { return QStringView(Text, Size); }

private:
    void appendBlanks(int count);

    static constexpr int MaxWidth = 16;
    char16_t Text[MaxWidth + 12];
    qsizetype Size = 0;
};

#pragma once

#include "store/Records.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

// The standard text-to-integer conversion: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$" or "0x"; nothing after the digits;
// within the 32-bit signed range.
std::optional<int32_t> StrToInt(QStringView text);

// The message of the standard conversion error box: "'abc' is not a valid integer value."
QString InvalidIntegerMessage(const QString& text);
QString InvalidNumberMessage(const QString& text);   // "'abc' is not a valid floating point value."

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

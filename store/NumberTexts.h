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

// The message of the standard conversion error box, in Polish as the whole interface:
// "'abc' nie jest poprawną liczbą całkowitą."
QString InvalidIntegerMessage(const QString& text);
QString InvalidNumberMessage(const QString& text);   // "'abc' nie jest poprawną liczbą dziesiętną."

// A decimal amount with the given decimal separator, held to 4 decimals (Currency).
std::optional<Currency> ParseAmount(QStringView text, QChar decimalSeparator);
// The shortest decimal text of an amount: 1.00 -> "1", 1.20 -> "1,2"; no thousands separator.
QString AmountText(Currency amount, QChar decimalSeparator);

// Money text of the regional locale, rounded half-to-even to cents: "1 234,50 zł".
// Padded on the left with blanks to `width` characters; never cut.
QString MoneyText(Currency amount, int width = 0);

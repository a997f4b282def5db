/*
 * Converts between text and numbers. StrToInt reads decimal or hexadecimal int32. ParseAmount
 * reads a decimal amount into Currency ten-thousandths, rounding further digits half to even.
 * AmountText, CentsText and MoneyText write amounts back: the first in shortest form, the others
 * rounded to cents, and MoneyText through ICU's currency format for the regional locale, kept per
 * thread. FilledNumber pads an int32 with blanks in a fixed buffer.
 */
#include "store/text/NumberTexts.h"

#include "store/text/PolishText.h"

#include <unicode/unum.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>

namespace {

// The magnitude of the most negative int32 and int64: the largest a signed text may carry.
constexpr uint64_t Int32Magnitude = uint64_t{1} << 31;
// 2^63 is one more than the largest int64, so a negative amount may reach the most negative int64.
constexpr uint64_t Int64Magnitude = uint64_t{1} << 63;

// value = value * 10 + digit, unless that passes the largest amount magnitude.
bool AppendDecimalDigit(uint64_t& value, int digit)
{
    const auto d = static_cast<uint64_t>(digit);
    // value * 10 + d <= 2^63 holds exactly when value <= (2^63 - d) / 10 in integer division, so
    // the test is made before any multiplication can overflow.
    if (value > (Int64Magnitude - d) / 10)
        return false;
    value = value * 10 + d;
    return true;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int HexDigitValue(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads an optional sign at `pos`; true for "-".
bool ReadSign(QStringView text, qsizetype& pos)
{
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        return text[pos++] == u'-';
    return false;
}

// Amount in cents, rounded half to even (amounts are held to 1/10000).
int64_t RoundToCents(Currency amount)
{
    // Division truncates towards zero. 12350 (1.2350) gives 123 with rest 50; 123 is odd, so it
    // becomes 124. 12250 stays at 122, and -12350 becomes -124.
    int64_t cents = amount / 100;
    const int64_t rest = std::llabs(amount % 100);
    const int64_t away = amount < 0 ? -1 : 1;
    if (rest > 50 || (rest == 50 && cents % 2 != 0))
        cents += away;
    return cents;
}

uint64_t Magnitude(int64_t value)
{
    // Negating in unsigned arithmetic keeps the most negative int64 representable.
    return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// The amount rounded to cents as a plain decimal with a point: "-1234.50".
QByteArray CentsDecimal(Currency amount)
{
    const int64_t cents = RoundToCents(amount);
    const uint64_t magnitude = Magnitude(cents);
    // Example: -3 cents gives "-" + "0" + "." + "03", i.e. "-0.03".
    return (cents < 0 ? QByteArrayLiteral("-") : QByteArray()) + QByteArray::number(magnitude / 100)
        + '.' + QByteArray::number(magnitude % 100).rightJustified(2, '0');
}

using NumberFormatPtr = std::unique_ptr<UNumberFormat, decltype(&unum_close)>;

// One currency format per thread, rebuilt only when the regional locale changes.
const UNumberFormat* CurrencyFormat()
{
    // thread_local: each thread has its own ICU format, so none is shared across threads.
    thread_local QString locale;
    thread_local NumberFormatPtr format(nullptr, &unum_close);
    const QString wanted = RegionalLocale();
    if (format && wanted == locale)
        return format.get();
    UErrorCode status = U_ZERO_ERROR;
    NumberFormatPtr opened(
        unum_open(UNUM_CURRENCY, nullptr, 0, wanted.toLatin1().constData(), nullptr, &status),
        &unum_close);
    // On failure nullptr is returned, and MoneyText falls back to the plain decimal.
    if (U_FAILURE(status))
        return nullptr;
    // Always exactly two decimals, to match the cents already rounded.
    unum_setAttribute(opened.get(), UNUM_MIN_FRACTION_DIGITS, 2);
    unum_setAttribute(opened.get(), UNUM_MAX_FRACTION_DIGITS, 2);
    format = std::move(opened);
    locale = wanted;
    return format.get();
}

} // namespace

std::optional<int32_t> StrToInt(QStringView text)
{
    qsizetype pos = 0;
    // Only spaces and tabs are skipped, and only before the number; nothing may follow the digits.
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    const bool negative = ReadSign(text, pos);

    int base = 10;
    if (pos < text.size() && text[pos] == u'$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == u'0'
               && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    // Empty text, or a sign or prefix with no digits after it, is rejected.
    if (pos == text.size())
        return std::nullopt;

    uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = base == 16 ? HexDigitValue(text[pos])
                                     : (IsDigit(text[pos]) ? text[pos].unicode() - u'0' : -1);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Stopping as soon as the magnitude passes 2^31 keeps uint64 from overflowing: at most
        // 2^31 * 16 + 15 is ever computed.
        if (magnitude > Int32Magnitude)
            return std::nullopt;
    }
    // 2^31 fits only as a negative: "-2147483648" and "-$80000000" are accepted, "2147483648" is
    // not.
    if (!negative && magnitude == Int32Magnitude)
        return std::nullopt;
    const auto value = static_cast<int64_t>(magnitude);
    return static_cast<int32_t>(negative ? -value : value);
}

QString InvalidIntegerMessage(const QString& text)
{
    return QStringLiteral("'%1' nie jest poprawną liczbą całkowitą.").arg(text);
}

QString InvalidNumberMessage(const QString& text)
{
    return QStringLiteral("'%1' nie jest poprawną liczbą dziesiętną.").arg(text);
}

std::optional<Currency> ParseAmount(QStringView text, QChar decimalSeparator)
{
    // Unlike StrToInt, blanks are trimmed at both ends.
    const QStringView trimmed = text.trimmed();
    qsizetype pos = 0;
    const bool negative = ReadSign(trimmed, pos);

    // Ten-thousandths of the amount; the digits beyond the fourth decide the rounding.
    uint64_t scaled = 0;
    int digitsSeen = 0;
    int decimals = 0;
    bool inFraction = false;
    int firstDropped = -1;          // the fifth decimal, when there is one
    bool nonZeroAfterIt = false;    // any further decimal that is not zero
    for (; pos < trimmed.size(); ++pos) {
        const QChar c = trimmed[pos];
        // Only the first separator starts the fraction; a second one fails the digit test below.
        if (c == decimalSeparator && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!IsDigit(c))
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        ++digitsSeen;
        // Digits past the fourth decimal are not added. Only the fifth and whether any later one
        // is non-zero are kept, to decide the rounding.
        if (inFraction && decimals == 4) {
            if (firstDropped < 0)
                firstDropped = digit;
            else
                nonZeroAfterIt = nonZeroAfterIt || digit != 0;
            continue;
        }
        if (!AppendDecimalDigit(scaled, digit))
            return std::nullopt;
        if (inFraction)
            ++decimals;
    }
    // Texts such as "", "-" or "," alone have no digits and are rejected.
    if (digitsSeen == 0)
        return std::nullopt;
    // Pads to four decimals: "1,2" gives 12, then 12000.
    for (; decimals < 4; ++decimals) {
        if (!AppendDecimalDigit(scaled, 0))
            return std::nullopt;
    }
    // Half to even on the fifth decimal: "0,00005" stays 0, "0,00015" becomes 2, and "0,000051"
    // becomes 1.
    if (firstDropped > 5 || (firstDropped == 5 && (nonZeroAfterIt || scaled % 2 != 0)))
        ++scaled;
    // The magnitude 2^63 is allowed only for negative amounts.
    if (scaled > (negative ? Int64Magnitude : Int64Magnitude - 1))
        return std::nullopt;
    return negative ? static_cast<Currency>(uint64_t{0} - scaled) : static_cast<Currency>(scaled);
}

QString AmountText(Currency amount, QChar decimalSeparator)
{
    const uint64_t magnitude = Magnitude(amount);
    QString text = amount < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / CurrencyScale);
    // Example: 12000 gives "1", and its fraction 2000 is cut to 2 with one digit, so the result is
    // "1,2". A zero fraction gives just the integer part.
    uint64_t fraction = magnitude % CurrencyScale;
    if (fraction == 0)
        return text;
    int digits = 4;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    text += decimalSeparator;
    // The fraction is padded with zeros to its remaining digits: 10500 gives fraction 5 with two
    // digits, so "1,05".
    text += QStringLiteral("%1").arg(fraction, digits, 10, QLatin1Char('0'));
    return text;
}

QString CentsText(Currency amount, QChar decimalSeparator)
{
    // CentsDecimal always uses '.', which is then swapped for the requested separator.
    return QString::fromLatin1(CentsDecimal(amount)).replace(u'.', decimalSeparator);
}

QString MoneyText(Currency amount, int width)
{
    // The exact decimal, so that the formatter never sees a binary fraction.
    const QByteArray decimal = CentsDecimal(amount);

    QString text;
    const UNumberFormat* format = CurrencyFormat();
    UErrorCode status = U_ZERO_ERROR;
    if (format) {
        UChar buffer[64];
        const int32_t length = unum_formatDecimal(format, decimal.constData(),
                                                  static_cast<int32_t>(decimal.size()),
                                                  buffer, 64, nullptr, &status);
        // A result longer than the 64-character buffer sets a failure status, so the plain decimal
        // is used instead.
        if (U_SUCCESS(status))
            text = QString(reinterpret_cast<const QChar*>(buffer), length);
    }
    if (!format || U_FAILURE(status))
        text = QString::fromLatin1(decimal);   // a locale ICU cannot format: the plain amount
    // rightJustified pads without cutting, so a text longer than width is kept whole.
    return text.rightJustified(width, u' ');
}

FilledNumber::FilledNumber(int32_t value, int width, Fill fill)
{
    // Twelve chars hold the longest int32 text, "-2147483648", which is 11 characters.
    char digits[12];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    // Blanks are clamped to 0..MaxWidth, so blanks and digits always fit in Text. Example: width 5
    // and value 42 give 3 blanks.
    const int blanks = std::clamp(width - static_cast<int>(end - digits), 0, MaxWidth);
    if (fill == Fill::Before)
        appendBlanks(blanks);
    for (const char* digit = digits; digit != end; ++digit)
        Text[Size++] = static_cast<char16_t>(*digit);
    if (fill == Fill::After)
        appendBlanks(blanks);
}

void FilledNumber::appendBlanks(int count)
{
    for (int i = 0; i < count; ++i)
        Text[Size++] = u' ';
}

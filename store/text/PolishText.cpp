/*
 * Converts the records' Windows-1250 bytes to and from UTF-16 through tables built once from ICU's
 * converter, and upper-cases and trims those bytes without leaving the code page. Collation keys
 * widen the bytes through the same table and hand the text to an ICU collator kept per thread for
 * the process-wide regional locale, so SetRegionalLocale takes effect on each thread's next key.
 * The decimal separator is read from that same locale on every call.
 */
#include "store/text/PolishText.h"

#include <QLocale>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// This is both the byte written for a character the code page lacks and the empty mark in
// fromUnicode. Because '?' has a byte equal to this mark, the upper table has to test for '?'
// separately.
constexpr char Unmapped = '?';

// Windows-1250 is a single-byte code page, so ICU's converter is asked once for all
// 256 bytes and every later conversion is a table look-up.
struct Cp1250Tables {
    std::array<char16_t, 256> toUnicode{};
    std::vector<char> fromUnicode;      // indexed by UTF-16 unit; Unmapped where none
    std::array<char, 256> upper{};

    // Throws if ICU lacks the converter or if a byte does not decode to exactly one UTF-16 unit.
    // Tables() holds the object as a function-local static, so a throw leaves it unbuilt and the
    // next call tries again.
    Cp1250Tables()
        : fromUnicode(0x10000, Unmapped)
    {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
            ucnv_open("windows-1250", &status), &ucnv_close);
        if (U_FAILURE(status))
            throw std::runtime_error("ICU has no Windows-1250 converter");
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            UChar unit = 0;
            status = U_ZERO_ERROR;
            // With room for one unit, a byte that decodes to two units fails with an overflow
            // status, and one that decodes to none gives n == 0; both cases throw.
            const int32_t n = ucnv_toUChars(converter.get(), &unit, 1, &byte, 1, &status);
            if (U_FAILURE(status) || n != 1)
                throw std::runtime_error("Windows-1250 byte without a single character");
            toUnicode[static_cast<size_t>(b)] = unit;
            // Filled while decoding, so every character some byte decodes to finds a byte that
            // decodes to it.
            fromUnicode[unit] = byte;
        }
        for (int b = 0; b < 256; ++b) {
            const char16_t lower = toUnicode[static_cast<size_t>(b)];
            const UChar32 upperChar = u_toupper(lower);
            // u_toupper maps one character to one character, so the length never changes. When the
            // capital has no byte, the byte is kept: the micro sign's capital is Greek Mu, which
            // is outside the page, so µ stays µ.
            const bool inPage = upperChar <= 0xFFFF
                && (fromUnicode[static_cast<size_t>(upperChar)] != Unmapped
                    || upperChar == u'?');
            upper[static_cast<size_t>(b)] =
                inPage ? fromUnicode[static_cast<size_t>(upperChar)] : static_cast<char>(b);
        }
    }
};

const Cp1250Tables& Tables()
{
    static const Cp1250Tables tables;
    return tables;
}

// One output character per byte, looked up in a table of the code page.
template <typename Text, typename Unit>
Text MapEachByte(QByteArrayView bytes, const std::array<Unit, 256>& table)
{
    // Left uninitialized because the loop writes every one of its bytes.size() units.
    Text text(bytes.size(), Qt::Uninitialized);
    auto* out = text.data();
    for (const char byte : bytes)
        *out++ = table[static_cast<uint8_t>(byte)];
    return text;
}

QString& RegionalLocaleSetting()
{
    // Read once, on first use, so later changes to the system locale are not seen;
    // SetRegionalLocale writes through the returned reference.
    static QString locale = [] {
        const QString system = QLocale::system().name();
        // The plain C/POSIX locale says nothing; everything the program shows is Polish.
        return system.isEmpty() || system == u"C" ? QStringLiteral("pl_PL") : system;
    }();
    return locale;
}

// One collator per thread, rebuilt only when the regional locale changes.
class CollatorCache final {
public:
    // The returned collator is owned by the cache and stays valid until the next call with another
    // locale.
    UCollator* forLocale(const QString& locale)
    {
        if (Collator && locale == Locale)
            return Collator.get();
        UErrorCode status = U_ZERO_ERROR;
        // ICU reports a locale it has no data for as a warning, not a failure, so only real errors
        // throw here.
        Collator.reset(ucol_open(locale.toLatin1().constData(), &status));
        if (U_FAILURE(status))
            throw std::runtime_error("ICU cannot open a collator for the regional locale");
        // Case-insensitive but accent-sensitive (A = a, A != Ą); punctuation and blanks
        // count; digits compare one by one, so "10" comes before "9".
        ucol_setStrength(Collator.get(), UCOL_SECONDARY);
        ucol_setAttribute(Collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        ucol_setAttribute(Collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(Collator.get(), UCOL_CASE_LEVEL, UCOL_OFF, &status);
        if (U_FAILURE(status))
            throw std::runtime_error("ICU rejects the collator settings");
        // The name is stored only after every setting succeeds. After a throw the stored name
        // still differs, so the next call opens the collator again.
        Locale = locale;
        return Collator.get();
    }

private:
    QString Locale;
    std::unique_ptr<UCollator, decltype(&ucol_close)> Collator{nullptr, &ucol_close};
};

} // namespace

QString FromCp1250(QByteArrayView bytes)
{
    return MapEachByte<QString>(bytes, Tables().toUnicode);
}

QByteArray ToCp1250(QStringView text)
{
    const auto& table = Tables().fromUnicode;
    QByteArray bytes;
    // At most one byte per UTF-16 unit, since a surrogate pair becomes a single byte.
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the 16-bit plane is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            bytes.append(Unmapped);
        } else {
            // A lone surrogate, or any unit with no byte, reads the empty mark and becomes '?'.
            bytes.append(table[c.unicode()]);
        }
    }
    return bytes;
}

QByteArray UpperCp1250(QByteArrayView bytes)
{
    return MapEachByte<QByteArray>(bytes, Tables().upper);
}

QByteArray TrimCp1250(QByteArrayView bytes)
{
    // For example, "  ABC\r\n" gives "ABC", and a field of only blanks gives an empty array.
    const auto isBlank = [](char c) { return static_cast<uint8_t>(c) <= 0x20; };
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin).toByteArray();
}

std::string CollationKey(QByteArrayView cp1250Text)
{
    std::string key;
    AppendCollationKey(cp1250Text, key);
    return key;
}

void AppendCollationKey(QByteArrayView cp1250Text, std::string& keys)
{
    // Reused between calls: the orderings make one key per reader.
    thread_local std::vector<UChar> text;
    const auto& table = Tables().toUnicode;
    // The buffer grows to the longest text seen and keeps that size, so keys over many records
    // reuse one buffer per thread.
    text.resize(static_cast<size_t>(cp1250Text.size()));
    for (qsizetype i = 0; i < cp1250Text.size(); ++i)
        text[static_cast<size_t>(i)] = table[static_cast<uint8_t>(cp1250Text[i])];
    AppendTextCollationKey(QStringView(text.data(), static_cast<qsizetype>(text.size())), keys);
}

void AppendTextCollationKey(QStringView text, std::string& keys)
{
    thread_local CollatorCache cache;
    // Starts at 256 bytes and keeps any larger size a key has needed.
    thread_local std::vector<uint8_t> key(256);
    const UCollator* collator = cache.forLocale(RegionalLocale());
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());

    // ucol_getSortKey returns the full length needed even when the buffer is too short. For a
    // 300-byte key, the first call returns 300, the buffer grows to 300, the second call fills it,
    // and 299 bytes are appended.
    int32_t needed = ucol_getSortKey(collator, units, length, key.data(),
                                     static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(needed));
        needed = ucol_getSortKey(collator, units, length, key.data(), needed);
    }
    // The count includes the terminating zero, which the comparison does not need.
    keys.append(reinterpret_cast<const char*>(key.data()), static_cast<size_t>(std::max(needed - 1, 0)));
}

QString RegionalLocale()
{
    return RegionalLocaleSetting();
}

void SetRegionalLocale(const QString& icuLocaleId)
{
    // Changes the locale for all threads; each thread's cache sees the new name on its next key.
    RegionalLocaleSetting() = icuLocaleId;
}

QChar DecimalSeparator()
{
    UErrorCode status = U_ZERO_ERROR;
    // Built on every call, so it follows SetRegionalLocale at once; for pl_PL the separator is a
    // comma.
    const icu::DecimalFormatSymbols symbols(icu::Locale(RegionalLocale().toLatin1().constData()),
                                            status);
    if (U_FAILURE(status))
        return QLatin1Char('.');
    const icu::UnicodeString& separator =
        symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    // Only the first UTF-16 unit of the symbol is returned, and a failing or empty symbol falls
    // back to '.'.
    return separator.isEmpty() ? QLatin1Char('.') : QChar(separator.charAt(0));
}

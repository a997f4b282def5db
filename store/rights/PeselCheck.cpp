/*
 * Checks a typed PESEL against the reader's date of birth and gender, and words any disagreement
 * for the librarian. CheckPesel rejects anything but eleven digits outright. Otherwise it tests
 * the check digit, the encoded date (decoded by PeselBirthDate) and the sex digit independently,
 * so several findings can come together. PeselDoubts turns those findings back into lines,
 * decoding the date again where needed. StoreAnywayQuestion joins such texts into the final
 * question.
 */
#include "store/rights/PeselCheck.h"

#include "store/register/Store.h"
#include "store/text/DateTexts.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>

namespace {

constexpr qsizetype PeselLength = 11;
// The weights apply to the first ten digits in order; the eleventh digit is what they are checked
// against.
constexpr std::array<int, 10> CheckWeights = { 1, 3, 7, 9, 1, 3, 7, 9, 1, 3 };
constexpr int SexDigit = 9;
constexpr uint8_t Woman = 0;
constexpr uint8_t Man = 1;

bool AllDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The character must be an ASCII digit. Callers check the length and AllDigits before any call.
int Digit(QStringView digits, int i)
{
    return digits[i].unicode() - u'0';
}

int TwoDigits(QStringView digits, int i)
{
    return Digit(digits, i) * 10 + Digit(digits, i + 1);
}

bool CheckDigitAgrees(QStringView digits)
{
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += Digit(digits, i) * CheckWeights[static_cast<size_t>(i)];
    // The outer modulo turns 10 into 0. For example, a sum of 123 needs check digit 7, and a sum
    // of 120 needs 0.
    return (10 - sum % 10) % 10 == Digit(digits, 10);
}

QString DateOf(QDate date)
{
    return DateText(ToDateTime(date));
}

QString Quoted(const QString& text)
{
    return u'„' % text % u'”';
}

} // namespace

std::optional<QDate> PeselBirthDate(QStringView digits)
{
    if (digits.size() != PeselLength || !AllDigits(digits))
        return std::nullopt;
    // The month's tens say the century: 0-1 the 1900s, 2-3 the 2000s, 4-5 the 2100s,
    // 6-7 the 2200s, 8-9 the 1800s.
    static constexpr std::array<int, 5> Centuries = { 1900, 2000, 2100, 2200, 1800 };
    const int monthCode = TwoDigits(digits, 2);
    // The month code is 0–99, so dividing by 20 picks one of the five centuries. For example,
    // "022714" gives code 27, index 1, and so 2000 + 02: the date 2002-07-14.
    const int year = Centuries[static_cast<size_t>(monthCode / 20)] + TwoDigits(digits, 0);
    // Month 0, months 13–19 or a day the month lacks make the date invalid.
    const QDate date(year, monthCode % 20, TwoDigits(digits, 4));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QList<PeselFinding> CheckPesel(QStringView pesel, QDate birthDate, uint8_t gender)
{
    // An empty PESEL raises no finding: a reader may be stored without one.
    if (pesel.isEmpty())
        return {};
    if (pesel.size() != PeselLength || !AllDigits(pesel))
        return { PeselFinding::NotElevenDigits };
    QList<PeselFinding> findings;
    if (!CheckDigitAgrees(pesel))
        findings << PeselFinding::WrongCheckDigit;
    // The date is decoded even when the check digit fails, so both findings can appear.
    const std::optional<QDate> encoded = PeselBirthDate(pesel);
    if (!encoded)
        findings << PeselFinding::NoSuchDate;
    else if (*encoded != birthDate)
        findings << PeselFinding::BirthDateDiffers;
    // A gender other than 0 or 1 matches neither test, so it is never compared. For example, an
    // odd tenth digit with gender 0 is reported.
    const bool odd = Digit(pesel, SexDigit) % 2 == 1;
    if ((gender == Woman && odd) || (gender == Man && !odd))
        findings << PeselFinding::SexDiffers;
    return findings;
}

QString PeselDoubts(
    QStringView pesel, QDate birthDate, uint8_t gender, const QList<PeselFinding>& findings)
{
    QStringList lines;
    for (const PeselFinding finding : findings) {
        switch (finding) {
        case PeselFinding::NotElevenDigits:
            lines << QStringLiteral("numer nie składa się z 11 cyfr");
            break;
        case PeselFinding::WrongCheckDigit:
            lines << QStringLiteral("ostatnia, kontrolna cyfra nie zgadza się z pozostałymi "
                                    "(zapewne pomyłka przy wpisywaniu)");
            break;
        case PeselFinding::NoSuchDate:
            lines << QStringLiteral("sześć pierwszych cyfr nie tworzy daty urodzenia");
            break;
        // Dereferencing is valid only because CheckPesel gives BirthDateDiffers only when decoding
        // succeeded. The findings must come from the same pesel.
        case PeselFinding::BirthDateDiffers:
            lines << QStringLiteral("data urodzenia w numerze (%1) różni się od pola %2 (%3)")
                         .arg(DateOf(*PeselBirthDate(pesel)), Quoted(QStringLiteral("Rok urodzenia")),
                             DateOf(birthDate));
            break;
        case PeselFinding::SexDiffers:
            // The digit is said to mean the gender opposite the chosen one. SexDiffers arises only
            // for gender 0 or 1, so GenderNames is indexed only by those.
            lines << QStringLiteral("dziesiąta cyfra numeru oznacza %1, a wybrano %2")
                         .arg(gender == Woman ? QStringLiteral("mężczyznę") : QStringLiteral("kobietę"),
                             Quoted(GenderNames[gender]));
            break;
        }
    }
    return QStringLiteral("PESEL %1 budzi wątpliwości:\n").arg(Quoted(pesel.toString()))
        % QStringLiteral("– ") % lines.join(QStringLiteral(";\n– ")) % QStringLiteral(".");
}

QString StoreAnywayQuestion(const QStringList& doubts)
{
    // Each block of doubts is separated from the next by a blank line.
    return doubts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\nZapisać czytelnika mimo to?");
}

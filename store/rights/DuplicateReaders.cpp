/*
 * Finds the register's readers that a reader about to be stored seems to duplicate, and words them
 * for the librarian. FindDuplicateReaders tests every reader numbered from 1 to ReaderCount,
 * except the reader's own number and anonymised records, on two grounds: the same PESEL, or the
 * same surname, first name and day of birth. DuplicateReadersDoubts then reads each match's record
 * back from the store by the returned number. Both calls must therefore see the same store.
 */
#include "store/rights/DuplicateReaders.h"

#include "store/register/Store.h"
#include "store/rights/Anonymisation.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

namespace {

// A text as compared: trimmed and in upper case.
template <int N>
QByteArray Compared(const ShortText<N>& text)
{
    // Trimmed, then upper-cased, so two texts that differ only in case or in the blanks around
    // them compare as equal.
    return UpperCp1250(TrimCp1250(text.view()));
}

// Called only for matches, which always have at least one flag set. So when SamePesel is false,
// the name and birth date are what matched.
QString Because(const DuplicateReader& duplicate)
{
    if (duplicate.SamePesel && duplicate.SameNameAndBirthDate)
        return QStringLiteral("ten sam PESEL, nazwisko, imię i data urodzenia");
    return duplicate.SamePesel ? QStringLiteral("ten sam PESEL")
                               : QStringLiteral("to samo nazwisko, imię i data urodzenia");
}

} // namespace

std::vector<DuplicateReader> FindDuplicateReaders(const Store& store, const TReaderRecord& typed, int32_t ownNumber)
{
    const QByteArray pesel = Compared(typed.Pesel);
    const QByteArray surname = Compared(typed.Surname);
    const QByteArray firstName = Compared(typed.FirstName);
    const QDate birthDate = DatePart(typed.BirthDate);

    std::vector<DuplicateReader> duplicates;
    for (int32_t n = 1; n <= store.ReaderCount(); ++n) {
        const TReaderRecord& other = store.reader(n);
        // A new reader passes ownNumber 0, which the loop never reaches, so no reader is skipped
        // for it.
        if (n == ownNumber || IsAnonymised(other))
            continue;
        DuplicateReader duplicate { n, false, false };
        // An empty typed PESEL never matches, so readers who merely both lack a PESEL are not
        // reported. An empty typed surname turns off the name-and-date test below; an empty first
        // name does not.
        duplicate.SamePesel = !pesel.isEmpty() && Compared(other.Pesel) == pesel;
        // The date first: it rules out most readers without a text being made.
        duplicate.SameNameAndBirthDate = !surname.isEmpty() && DatePart(other.BirthDate) == birthDate
            && Compared(other.Surname) == surname && Compared(other.FirstName) == firstName;
        // A reader who matches both ways is listed once, with both flags set.
        if (duplicate.SamePesel || duplicate.SameNameAndBirthDate)
            duplicates.push_back(duplicate);
    }
    return duplicates;
}

QString DuplicateReadersDoubts(const Store& store, const std::vector<DuplicateReader>& duplicates)
{
    QStringList lines;
    for (const DuplicateReader& duplicate : duplicates) {
        const TReaderRecord& other = store.reader(duplicate.ReaderNumber);
        // A match whose stored PESEL is blank after trimming is shown with "nie podano" instead.
        lines.append(QStringLiteral("%1, ur. %2, PESEL %3 (nr %4): %5")
                         .arg(FromCp1250(store.ReaderName(duplicate.ReaderNumber)),
                             DateText(other.BirthDate),
                             FromCp1250(TrimCp1250(other.Pesel.view())).isEmpty()
                                 ? QStringLiteral("nie podano")
                                 : FromCp1250(TrimCp1250(other.Pesel.view())),
                             QString::number(duplicate.ReaderNumber), Because(duplicate)));
    }
    // The heading is singular for exactly one match. Matches are joined with ";\n– " and a final
    // full stop is added. For example, two matches give "…jako jeden z nich:\n– A…;\n– B….".
    return (duplicates.size() == 1 ? QStringLiteral("Ten czytelnik jest już chyba w rejestrze:\n– ")
                                   : QStringLiteral("Ten czytelnik jest już chyba w rejestrze, jako jeden z nich:\n– "))
        + lines.join(QStringLiteral(";\n– ")) + QLatin1Char('.');
}

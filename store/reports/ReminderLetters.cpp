/*
 * Turns the last arrears check into reminder letters, one for each reader of the arrears list who
 * has at least one overdue entry. EntryGroups maps each reader to the indices of their entries in
 * store.Arrears. Each entry becomes a row of texts with its catalogue caption from BookCaptions,
 * and the fines of the same entries are summed for the total. The library heading is computed once
 * and copied into every letter. The opening and closing wording switches between singular and
 * plural depending on whether the reader has one book or several.
 */
#include "store/reports/ReminderLetters.h"

#include "store/circulation/Arrears.h"
#include "store/register/Store.h"
#include "store/reports/LibraryHeading.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"

namespace {

// A reader missing from the register is addressed only as "?"; otherwise the name, the street, and
// the postal code with town are passed to AddressLines to form the address.
QStringList Addressee(const Store& store, int32_t readerNumber)
{
    if (!store.hasReader(readerNumber))
        return { QStringLiteral("?") };
    const TReaderRecord& reader = store.reader(readerNumber);
    return AddressLines({
        FromCp1250(reader.FirstName.bytes()) + QLatin1Char(' ') + FromCp1250(reader.Surname.bytes()),
        FromCp1250(reader.Street.bytes()),
        FromCp1250(reader.PostalCode.bytes()).trimmed() + QLatin1Char(' ')
            + FromCp1250(reader.City.bytes()).trimmed(),
    });
}

QString Salutation(const Store& store, int32_t readerNumber)
{
    // Gender 0 gets "Szanowna Pani,", gender 1 gets "Szanowny Panie,", and any other value gets
    // both forms; a reader missing from the register is read as NoChoice.
    const uint8_t gender = store.hasReader(readerNumber) ? store.reader(readerNumber).Gender : NoChoice;
    switch (gender) {
    case 0:
        return QStringLiteral("Szanowna Pani,");
    case 1:
        return QStringLiteral("Szanowny Panie,");
    default:
        return QStringLiteral("Szanowna Pani / Szanowny Panie,");
    }
}

} // namespace

const QStringList ReminderBookColumns = {
    QStringLiteral("Nr książki"),
    QStringLiteral("Data wypożyczenia"),
    QStringLiteral("Dni po terminie"),
    QStringLiteral("Kara"),
};

std::vector<ReminderLetter> ReminderLetters(const Store& store)
{
    const LibraryHeading heading = LibraryHeadingOf(store);

    const EntryGroups groups(store.ArrearReaders, store.Arrears);
    BookCaptions captions(store.Books);
    std::vector<ReminderLetter> letters;
    for (const int32_t readerNumber : store.ArrearReaders) {
        const std::span<const int> entries = groups.of(readerNumber);
        // Skipping here means no letter ever has an empty table of books or a total of no fines.
        if (entries.empty())
            continue;
        // A single entry picks the singular wording for both Opening and Closing, e.g. "książki"
        // rather than "książek".
        const bool one = entries.size() == 1;

        ReminderLetter letter;
        letter.Sender = heading.Sender;
        letter.PlaceAndDate = heading.PlaceAndDate;
        letter.Addressee = Addressee(store, readerNumber);
        letter.Heading = QStringLiteral("UPOMNIENIE");
        letter.Salutation = Salutation(store, readerNumber);
        letter.Opening = one
            ? QStringLiteral("uprzejmie przypominamy, że minął termin zwrotu książki wypożyczonej "
                             "w naszej bibliotece. Poniżej podajemy jej numer, datę wypożyczenia "
                             "i naliczoną karę za przetrzymanie:")
            : QStringLiteral("uprzejmie przypominamy, że minął termin zwrotu książek wypożyczonych "
                             "w naszej bibliotece. Poniżej podajemy ich numery, daty wypożyczenia "
                             "i naliczone kary za przetrzymanie:");
        for (const int i : entries) {
            const TArrearEntry& entry = store.Arrears[static_cast<size_t>(i)];
            letter.Books.push_back({ QString::number(entry.BookNumber), DateText(entry.LoanDate),
                QString::number(entry.OverdueDays), MoneyText(entry.Fine), captions.of(entry.BookNumber).toString() });
        }
        // SumOfFines adds only the fines at this reader's entry indices, the same entries listed
        // in the table above.
        letter.Total = QStringLiteral("Łączna kwota kary: ") + MoneyText(SumOfFines(store.Arrears, entries));
        letter.Closing = one
            ? QStringLiteral("Prosimy o zwrot książki w najbliższym czasie i uregulowanie kary. "
                             "Jeżeli książka została już zwrócona, prosimy uznać to upomnienie "
                             "za nieaktualne.")
            : QStringLiteral("Prosimy o zwrot książek w najbliższym czasie i uregulowanie kary. "
                             "Jeżeli książki zostały już zwrócone, prosimy uznać to upomnienie "
                             "za nieaktualne.");
        letter.Farewell = QStringLiteral("Z poważaniem");
        // The library's name with runs of whitespace collapsed and its ends trimmed.
        letter.Signature = store.LibraryName.simplified();
        letters.push_back(std::move(letter));
    }
    return letters;
}

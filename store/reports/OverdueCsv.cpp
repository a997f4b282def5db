#include "store/reports/OverdueCsv.h"

#include "store/circulation/Arrears.h"
#include "store/register/Store.h"
#include "store/text/CsvText.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"

#include <unordered_map>

namespace {

const QStringList HeaderRow = {
    QStringLiteral("Czytelnik"),
    QStringLiteral("Numer czytelnika"),
    QStringLiteral("Adres"),
    QStringLiteral("Telefon"),
    QStringLiteral("E-mail"),
    QStringLiteral("Numer książki"),
    QStringLiteral("Data wypożyczenia"),
    QStringLiteral("Dni po terminie"),
    QStringLiteral("Kara (zł)"),
};

const QStringList CatalogueColumns = { QStringLiteral("Autor"), QStringLiteral("Tytuł") };

QString Trimmed(QByteArrayView cp1250)
{
    return FromCp1250(cp1250).simplified();
}

// Street, postal code and town in one field: "UL. DŁUGA 5, 87-200 WĄBRZEŹNO".
QString Address(const TReaderRecord& reader)
{
    const QString street = Trimmed(reader.Street.bytes());
    const QString town = (Trimmed(reader.PostalCode.bytes()) + QLatin1Char(' ')
        + Trimmed(reader.City.bytes())).trimmed();
    if (street.isEmpty() || town.isEmpty())
        return street + town;
    return street + QStringLiteral(", ") + town;
}

// The reader's columns: name, card number, address, telephone, e-mail.
QStringList ReaderFields(const Store& store, int32_t readerNumber,
    const std::unordered_map<int32_t, int32_t>& cardOfReader)
{
    const auto card = cardOfReader.find(readerNumber);
    const QString cardText = card == cardOfReader.end() ? QString() : QString::number(card->second);
    if (!store.hasReader(readerNumber))
        return { QStringLiteral("?"), cardText, QString(), QString(), QString() };
    const TReaderRecord& reader = store.reader(readerNumber);
    return { Trimmed(store.ReaderName(readerNumber)), cardText, Address(reader),
        Trimmed(reader.Phone.bytes()), Trimmed(reader.Email.bytes()) };
}

} // namespace

QByteArray OverdueLoansCsv(const Store& store)
{
    // A reader enrolled more than once keeps the first card.
    std::unordered_map<int32_t, int32_t> cardOfReader;
    for (const TYearMember& member : store.Members) {
        // Copies: the packed record's fields cannot be bound to the map's references.
        const int32_t reader = member.ReaderNumber;
        const int32_t card = member.CardNumber;
        cardOfReader.try_emplace(reader, card);
    }

    // The catalogue's columns go last, and only when there is a catalogue: without one the
    // file is as it always was.
    const bool catalogued = !store.Books.isEmpty();
    QList<QStringList> rows = { catalogued ? HeaderRow + CatalogueColumns : HeaderRow };
    rows.reserve(store.ArrearCount() + 1);
    const EntryGroups groups(store.ArrearReaders, store.Arrears);
    for (const int32_t readerNumber : store.ArrearReaders) {
        const QStringList reader = ReaderFields(store, readerNumber, cardOfReader);
        for (const int i : groups.of(readerNumber)) {
            const TArrearEntry& entry = store.Arrears[static_cast<size_t>(i)];
            QStringList row = reader
                + QStringList { QString::number(entry.BookNumber), DateText(entry.LoanDate),
                    QString::number(entry.OverdueDays), CentsText(entry.Fine, QLatin1Char(',')) };
            if (catalogued)
                row += AuthorAndTitle(store.Books, entry.BookNumber);
            rows.append(row);
        }
    }
    return CsvFileBytes(rows);
}

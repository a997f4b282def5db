/*
 * Builds the heading of the library's letters from the store's address fields and today's date.
 * AddressLines drops empty fields, and LetterDate writes the date with the month's name in the
 * genitive.
 */
#include "store/reports/LibraryHeading.h"

#include "store/register/Store.h"
#include "store/text/DateTexts.h"

#include <array>

namespace {

// Month names as a date in a letter has them.
const std::array<QString, 13> MonthsOfDates = {
    QString(),
    QStringLiteral("stycznia"), QStringLiteral("lutego"), QStringLiteral("marca"),
    QStringLiteral("kwietnia"), QStringLiteral("maja"), QStringLiteral("czerwca"),
    QStringLiteral("lipca"), QStringLiteral("sierpnia"), QStringLiteral("września"),
    QStringLiteral("października"), QStringLiteral("listopada"), QStringLiteral("grudnia"),
};

} // namespace

QString LetterDate(QDate date)
{
    // Months 1 to 12 index the table directly; slot 0 stays empty. So 1 March 2012 gives "1 marca
    // 2012 r.".
    return QStringLiteral("%1 %2 %3 r.")
        .arg(date.day())
        .arg(MonthsOfDates[static_cast<size_t>(date.month())])
        .arg(date.year());
}

QStringList AddressLines(const QStringList& lines)
{
    QStringList present;
    for (const QString& line : lines) {
        // simplified trims the ends and collapses inner runs of blanks, so a field of spaces
        // becomes empty and is dropped.
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty())
            present.append(trimmed);
    }
    return present;
}

LibraryHeading LibraryHeadingOf(const Store& store)
{
    const QString town = store.LibraryTown.simplified();
    const QString date = LetterDate(DatePart(store.Today));
    // With both postal code and town blank, this line is a single space, which AddressLines drops;
    // without a town, the place line is just the date.
    return { AddressLines({ store.LibraryName, store.LibraryStreet,
                 store.LibraryPostalCode.trimmed() + QLatin1Char(' ') + store.LibraryTown.trimmed() }),
        town.isEmpty() ? date : town + QStringLiteral(", ") + date };
}

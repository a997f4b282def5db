/*
 * Lists every reader of the register once: first in the stored reader order, then by ascending
 * number for any reader that order leaves out. Each line is the padded name, the PESEL padded to a
 * fixed width, and a one-field address.
 */
#include "store/reports/ReaderListing.h"

#include "store/circulation/LoanTexts.h"
#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include <vector>

namespace {

constexpr int PeselWidth = 12;

QString ReaderLine(const Store& store, int32_t readerNumber)
{
    const TReaderRecord& r = store.reader(readerNumber);
    const QString town
        = (FromCp1250(r.PostalCode.bytes()).trimmed() + QLatin1Char(' ') + FromCp1250(r.City.bytes()).trimmed())
              .trimmed();
    const QString street = FromCp1250(r.Street.bytes()).trimmed();
    // The comma goes in only when both street and town are present; otherwise whichever one exists
    // is used, or nothing.
    const QString address = street.isEmpty() || town.isEmpty() ? street + town : street + QStringLiteral(", ") + town;
    return PaddedReaderName(store, readerNumber) + FromCp1250(r.Pesel.bytes()).leftJustified(PeselWidth, u' ')
        + address;
}

} // namespace

QStringList AllReadersLines(const Store& store)
{
    QStringList lines;
    // Indexed by reader number, so entry 0 is unused; it stops a reader met in both passes from
    // being listed twice.
    std::vector<bool> listed(static_cast<size_t>(store.ReaderCount()) + 1, false);
    const auto add = [&](int32_t readerNumber) {
        if (!store.hasReader(readerNumber) || listed[static_cast<size_t>(readerNumber)])
            return;
        listed[static_cast<size_t>(readerNumber)] = true;
        lines << ReaderLine(store, readerNumber);
    };
    for (const int32_t readerNumber : store.ReaderOrder)
        add(readerNumber);
    for (int32_t readerNumber = 1; readerNumber <= store.ReaderCount(); ++readerNumber)
        add(readerNumber);
    return lines;
}

/*
 * Builds the texts a reader's card carries: the reader's trimmed name and code, either for one
 * reader or for each reader of the working year in member-list order.
 */
#include "store/reports/ReaderCards.h"

#include "store/circulation/ScanCodes.h"
#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include <unordered_set>

ReaderCard CardOfReader(const Store& store, int32_t readerNumber)
{
    const TReaderRecord& reader = store.reader(readerNumber);
    const QString name = FromCp1250(reader.FirstName.bytes()).trimmed() + QLatin1Char(' ')
        + FromCp1250(reader.Surname.bytes()).trimmed();
    // The outer trim drops the joining space when either the first name or the surname is empty.
    return { name.trimmed(), ReaderCode(readerNumber) };
}

std::vector<ReaderCard> CardsOfWorkingYear(const Store& store)
{
    std::vector<ReaderCard> cards;
    std::unordered_set<int32_t> carded;
    for (const int32_t m : store.MemberOrder) {
        // Member-order entries outside 1..MemberCount are skipped, and the set keeps only a
        // reader's first card when several members name the same reader.
        if (m < 1 || m > store.MemberCount())
            continue;
        const int32_t reader = store.member(m).ReaderNumber;
        if (store.hasReader(reader) && carded.insert(reader).second)
            cards.push_back(CardOfReader(store, reader));
    }
    return cards;
}

#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The numbers of one ordering in the order of their sort keys, "SURNAME FIRSTNAME:
// YYYY-MM-DD:number" collated as whole texts. Every key is made once and kept with the
// others in one block; the sort compares a leading part held beside each number first.
// The number ends every key, so no two keys are equal and the order is fully determined.
class KeyedNumbers final {
public:
    explicit KeyedNumbers(size_t count)
    {
        Entries.reserve(count);
        Keys.reserve(count * 48);
    }

    // The key of a reader's name, or of "?" with the zero date for a missing reader.
    void add(const TReaderRecord* reader, int32_t number)
    {
        Text.resize(0);
        if (reader)
            Text.append(reader->Surname.view()).append(' ').append(reader->FirstName.view());
        else
            Text.append('?');
        Text.append(':').append(dateText(reader ? reader->BirthDate : 0.0)).append(':');
        char digits[12];
        Text.append(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr - digits);

        const size_t offset = Keys.size();
        AppendCollationKey(Text, Keys);
        const std::string_view key = std::string_view(Keys).substr(offset);
        uint64_t prefix = 0;
        for (size_t i = 0; i < sizeof prefix; ++i)
            prefix = prefix << 8 | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0u);
        Entries.push_back({ prefix, offset, key.size(), number });
    }

    std::vector<int32_t> inKeyOrder()
    {
        const std::string_view keys = Keys;
        std::sort(Entries.begin(), Entries.end(), [keys](const Entry& a, const Entry& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            return keys.substr(a.offset, a.length) < keys.substr(b.offset, b.length);
        });
        std::vector<int32_t> numbers;
        numbers.reserve(Entries.size());
        for (const Entry& entry : Entries)
            numbers.push_back(entry.number);
        return numbers;
    }

private:
    struct Entry {
        uint64_t prefix;   // the key's first bytes, most significant first
        size_t offset;
        size_t length;
        int32_t number;
    };

    // Birth dates repeat; each day's text is made once.
    const QByteArray& dateText(TDateTime value)
    {
        const auto [found, added] = DateTexts.try_emplace(DatePart(value).toJulianDay());
        if (added)
            found->second = DateText(value).toLatin1();
        return found->second;
    }

    QByteArray Text;
    std::string Keys;
    std::vector<Entry> Entries;
    std::unordered_map<qint64, QByteArray> DateTexts;
};

// Strict weak order of loan dates; a date that is not a number goes after all others.
bool EarlierDate(TDateTime a, TDateTime b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

} // namespace

void Store::SortReaders()
{
    if (ReaderCount() >= 2) {
        KeyedNumbers keyed(Readers.size());
        for (int32_t n = 1; n <= ReaderCount(); ++n)
            keyed.add(&reader(n), n);
        ReaderOrder = keyed.inKeyOrder();
    }
    ReaderOrderDirty = true;
}

void Store::SortMembers()
{
    KeyedNumbers keyed(Members.size());
    for (int32_t m = 1; m <= MemberCount(); ++m) {
        const int32_t readerNumber = member(m).ReaderNumber;
        keyed.add(hasReader(readerNumber) ? &reader(readerNumber) : nullptr, m);
    }
    MemberOrder = keyed.inKeyOrder();
}

int32_t Store::OrderLoansByDate(int32_t followedLoan)
{
    std::vector<int32_t> oldIndexOfNew(Loans.size());
    std::iota(oldIndexOfNew.begin(), oldIndexOfNew.end(), 0);
    std::stable_sort(oldIndexOfNew.begin(), oldIndexOfNew.end(), [this](int32_t a, int32_t b) {
        return EarlierDate(Loans[static_cast<size_t>(a)].LoanDate,
                           Loans[static_cast<size_t>(b)].LoanDate);
    });

    std::vector<TLoanRecord> ordered;
    ordered.reserve(Loans.size());
    int32_t followedNewNumber = followedLoan;
    for (size_t i = 0; i < oldIndexOfNew.size(); ++i) {
        ordered.push_back(Loans[static_cast<size_t>(oldIndexOfNew[i])]);
        if (oldIndexOfNew[i] + 1 == followedLoan)
            followedNewNumber = static_cast<int32_t>(i + 1);
    }
    Loans = std::move(ordered);
    return followedNewNumber;
}

#include "store/DateTexts.h"
#include "store/PolishText.h"
#include "store/Store.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>

namespace {

using KeyedNumber = std::pair<std::string, int32_t>;

// "SURNAME FIRSTNAME:YYYY-MM-DD:number", compared as a whole text. One text buffer
// serves every key of a sort.
class SortKeyBuilder final {
public:
    std::string key(const QByteArray& name, TDateTime birthDate, int32_t number)
    {
        Text.resize(0);
        Text.append(name).append(':').append(DateText(birthDate).toLatin1()).append(':');
        Text.append(QByteArray::number(number));
        return CollationKey(Text);
    }

private:
    QByteArray Text;
};

// The numbers in the order of their keys. The number ends every key, so no two keys
// are equal and the order is fully determined.
std::vector<int32_t> NumbersInKeyOrder(std::vector<KeyedNumber> keyed)
{
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const KeyedNumber& a, const KeyedNumber& b) { return a.first < b.first; });
    std::vector<int32_t> numbers;
    numbers.reserve(keyed.size());
    for (const KeyedNumber& k : keyed)
        numbers.push_back(k.second);
    return numbers;
}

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
        SortKeyBuilder builder;
        std::vector<KeyedNumber> keyed;
        keyed.reserve(Readers.size());
        for (int32_t n = 1; n <= ReaderCount(); ++n)
            keyed.emplace_back(builder.key(ReaderName(n), reader(n).BirthDate, n), n);
        ReaderOrder = NumbersInKeyOrder(std::move(keyed));
    }
    ReaderOrderDirty = true;
}

void Store::SortMembers()
{
    SortKeyBuilder builder;
    std::vector<KeyedNumber> keyed;
    keyed.reserve(Members.size());
    for (int32_t m = 1; m <= MemberCount(); ++m) {
        const int32_t readerNumber = member(m).ReaderNumber;
        // A member whose reader is missing sorts as "?" with the zero date.
        const TDateTime birthDate = hasReader(readerNumber) ? reader(readerNumber).BirthDate : 0.0;
        keyed.emplace_back(builder.key(ReaderName(readerNumber), birthDate, m), m);
    }
    MemberOrder = NumbersInKeyOrder(std::move(keyed));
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

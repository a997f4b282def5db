/*
 * Works out fines on overdue, unreturned loans and sets them out as a report grouped by reader.
 * CheckArrears scans Loans and adds an entry for each loan FineOwed finds overdue. It keeps a
 * saturating total and collects the readers. BuildArrearListing then groups the entries per reader
 * with EntryGroups. For each reader it writes a heading, one line per loan and the reader's sum,
 * with a caption slot per line, and it ends with a summary. CheckArrears must run first, because
 * the listing reads Arrears and ArrearReaders.
 */
#include "store/circulation/Arrears.h"

#include "store/register/ReaderNumbers.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace {

Currency SaturatingFine(int32_t days, Currency finePerDay)
{
    Currency fine = 0;
    // days is never negative, so an overflow saturates towards the sign of finePerDay.
    if (__builtin_mul_overflow(static_cast<Currency>(days), finePerDay, &fine))
        return finePerDay < 0 ? std::numeric_limits<Currency>::min()
                              : std::numeric_limits<Currency>::max();
    return fine;
}

// Whole days beyond the lending period of an unreturned loan whose period has run
// out, compared on the stored values (a loan date may carry a time of day).
std::optional<int32_t> OverdueDays(
    const TLoanRecord& loan, TDateTime today, uint16_t loanPeriodDays)
{
    // A nonzero return date means the book is back.
    if (loan.ReturnDate != 0.0)
        return std::nullopt;
    const double difference = today - loan.LoanDate;
    // A NaN from a damaged date gives no fine. A loan at or just past its period's end counts,
    // with zero days: for a period of 30, a difference of 30.4 gives 0 days and 45.7 gives 15.
    if (std::isnan(difference) || loanPeriodDays > difference)
        return std::nullopt;
    const double days = std::trunc(std::fabs(difference)) - loanPeriodDays;
    // Clamped so that an absurd date cannot overflow the cast.
    return static_cast<int32_t>(
        std::clamp(days, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Reports repeat few amounts and loan days many times over; each text is made once.
class ReportTexts final {
public:
    const QString& money(Currency amount)
    {
        // The text is made only when the amount is first inserted.
        const auto [found, added] = Money.try_emplace(amount);
        if (added)
            found->second = MoneyText(amount);
        // The reference stays valid as more amounts are added, since unordered_map keeps its
        // elements in place on rehash.
        return found->second;
    }

    const QString& date(TDateTime value) { return Dates.text(value); }

private:
    std::unordered_map<Currency, QString> Money;
    DateTextCache Dates;
};

QString EntryLine(const TArrearEntry& entry, ReportTexts& texts)
{
    return FilledNumber(entry.BookNumber, 8, FilledNumber::Fill::Before).view()
        % QStringLiteral("| W ") % texts.date(entry.LoanDate) % QStringLiteral("| Ilość dni : ")
        % FilledNumber(entry.OverdueDays, 6, FilledNumber::Fill::After).view()
        % QStringLiteral("| Kwota kary : ") % texts.money(entry.Fine);
}

} // namespace

// Damaged files can hold absurd dates and fines.
Currency SaturatingSum(Currency a, Currency b)
{
    Currency sum = 0;
    // Addition overflows only when both operands share a sign, so b's sign gives the direction to
    // clamp.
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<Currency>::min() : std::numeric_limits<Currency>::max();
    return sum;
}

std::optional<OverdueFine> FineOwed(
    const TLoanRecord& loan, TDateTime today, uint16_t loanPeriodDays, Currency finePerDay)
{
    const std::optional<int32_t> days = OverdueDays(loan, today, loanPeriodDays);
    if (!days)
        return std::nullopt;
    return OverdueFine { *days, SaturatingFine(*days, finePerDay) };
}

EntryGroups::EntryGroups(const std::vector<int32_t>& readers, const std::vector<TArrearEntry>& entries)
{
    GroupOf.reserve(readers.size());
    // A repeated reader number keeps its first position as its group.
    for (size_t position = 0; position < readers.size(); ++position)
        GroupOf.try_emplace(readers[position], static_cast<int>(position));

    // Entries of readers missing from the list stay at -1 and are left out.
    std::vector<int> groupOfEntry(entries.size(), -1);
    Start.assign(readers.size() + 1, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto found = GroupOf.find(entries[i].ReaderNumber);
        if (found == GroupOf.end())
            continue;
        groupOfEntry[i] = found->second;
        ++Start[static_cast<size_t>(found->second) + 1];
    }
    // Counting sort. For readers {5, 9} and entries of readers 9, 5, 9, the counts [0,1,2] become
    // the offsets [0,1,3], and Entries comes out as [1,0,2].
    for (size_t g = 1; g < Start.size(); ++g)
        Start[g] += Start[g - 1];

    // next[g] is group g's write slot, so each group keeps its entries in their original order.
    std::vector<int> next(Start.begin(), Start.end() - 1);
    Entries.resize(static_cast<size_t>(Start.back()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (groupOfEntry[i] >= 0)
            Entries[static_cast<size_t>(next[static_cast<size_t>(groupOfEntry[i])]++)]
                = static_cast<int>(i);
    }
}

std::span<const int> EntryGroups::of(int32_t readerNumber) const
{
    // at() throws for a reader number that was not given to the constructor.
    const auto g = static_cast<size_t>(GroupOf.at(readerNumber));
    return std::span<const int>(Entries).subspan(
        static_cast<size_t>(Start[g]), static_cast<size_t>(Start[g + 1] - Start[g]));
}

Currency SumOfFines(const std::vector<TArrearEntry>& entries, std::span<const int> indexes)
{
    Currency sum = 0;
    for (const int i : indexes)
        sum = SaturatingSum(sum, entries[static_cast<size_t>(i)].Fine);
    return sum;
}

void Store::CheckArrears()
{
    // Rebuilt from scratch on each call.
    Arrears.clear();
    ArrearTotal = 0;
    for (const TLoanRecord& loan : Loans) {
        const std::optional<OverdueFine> owed = FineOwed(loan, Today, LoanPeriodDays, FinePerDay);
        if (!owed)
            continue;
        Arrears.push_back(
            TArrearEntry { loan.BookNumber, loan.ReaderNumber, loan.LoanDate, owed->Days, owed->Fine });
        ArrearTotal = SaturatingSum(ArrearTotal, owed->Fine);
    }

    std::vector<int32_t> readerNumbers;
    readerNumbers.reserve(Arrears.size());
    for (const TArrearEntry& entry : Arrears)
        readerNumbers.push_back(entry.ReaderNumber);
    ArrearReaders = DistinctReaders(readerNumbers);
}

void Store::BuildArrearListing()
{
    ViewerLines.clear();
    // Five lines per reader (heading, blank, sum and two blanks) and five for the summary.
    ViewerLines.reserve(ArrearCount() + 5 * ArrearReaderCount() + 5);
    const EntryGroups groups(ArrearReaders, Arrears);
    ReportTexts texts;
    const QString readerCountText = QString::number(ArrearReaderCount());
    // The books' authors and titles stand in one column, after the widest entry line.
    ViewerCaptions = CaptionColumn(Books, 0);
    qsizetype entryWidth = 0;

    for (int g = 1; g <= ArrearReaderCount(); ++g) {
        const int32_t readerNumber = ArrearReaders[static_cast<size_t>(g - 1)];
        // Headed e.g. "3/12" followed by the reader's name.
        ViewerLines.append(QString::number(g) % u'/' % readerCountText % u' '
            % FromCp1250(ReaderName(readerNumber)));
        ViewerLines.append(QString());
        // Every line gets a caption slot, so the captions stay level with the lines: none for the
        // heading and its blank line, and a book for each entry line.
        ViewerCaptions.addNone();
        ViewerCaptions.addNone();

        const std::span<const int> entries = groups.of(readerNumber);
        for (const int i : entries) {
            const TArrearEntry& entry = Arrears[static_cast<size_t>(i)];
            ViewerLines.append(EntryLine(entry, texts));
            ViewerCaptions.add(entry.BookNumber);
            // The widest entry line sets where the caption column starts.
            entryWidth = std::max(entryWidth, ViewerLines.constLast().size());
        }
        ViewerLines.append(QStringLiteral("Kwota należności :(")
            % QString::number(static_cast<qsizetype>(entries.size())) % QStringLiteral(") ")
            % texts.money(SumOfFines(Arrears, entries)));
        ViewerLines.append(QString());
        ViewerLines.append(QString());
        for (int none = 0; none < 3; ++none)
            ViewerCaptions.addNone();
    }
    ViewerCaptions.setWidth(entryWidth);

    ViewerLines.append(QString());
    ViewerLines.append(QStringLiteral("Stan na dzień : ") + DateText(Today));
    ViewerLines.append(QString());
    ViewerLines.append(QStringLiteral("Ilość zobowiązań : ") + QString::number(ArrearCount()));
    ViewerLines.append(QStringLiteral("Łączna kwota zobowiązań : ") + MoneyText(ArrearTotal, 6));
}

void Store::BuildArrearReport()
{
    BuildArrearListing();
    // exchange leaves ViewerCaptions empty once the captions are joined into the lines.
    ViewerLines = CaptionedLines { std::move(ViewerLines), std::exchange(ViewerCaptions, {}) }.joined();
}

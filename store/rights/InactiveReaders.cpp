/*
 * Decides which readers have been inactive long enough to be anonymised. ScanRegisterActivity
 * walks every year file once, recording per reader number the last year enrolled, the last loan
 * date, the last loan-or-return date and the loans still open in their latest copy.
 * FindInactiveReaders then tests each non-anonymised reader of the register against the store's
 * retention years and today. It splits the inactive into readers who may be anonymised and readers
 * kept for an unreturned loan, each group in collation order. The remaining functions turn that
 * result into the list's columns, the keeping reasons and the rule's text.
 */
#include "store/rights/InactiveReaders.h"

#include "store/register/Store.h"
#include "store/rights/Anonymisation.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Invalid days are ignored, and a later day replaces the stored one. For example, with 2020-03-01
// stored, 2019-12-31 leaves it unchanged.
void Latest(std::optional<QDate>& latest, QDate day)
{
    if (day.isValid() && (!latest || day > *latest))
        latest = day;
}

// The N-th latest registered year; the earliest when there are fewer.
uint16_t FirstCountedYear(const std::vector<uint16_t>& registeredAscending, int32_t years)
{
    // With no registered year the result is 0, so any enrolment year counts as recent.
    if (registeredAscending.empty())
        return 0;
    // A retention below 1 counts as 1. For example, with years {2018, 2019, 2020, 2021}: asking
    // for 2 gives index 2, which is 2020; asking for 6 gives the front, 2018.
    const auto fromEnd = static_cast<size_t>(std::max(years, 1));
    return registeredAscending.size() < fromEnd ? registeredAscending.front()
                                                : registeredAscending[registeredAscending.size() - fromEnd];
}

// The unreturned loans of a year, each now the latest copy: an earlier year's copy of the
// same loan is dropped, whatever this year's says.
void TakeOpenLoans(std::unordered_map<LoanKey, TLoanRecord, LoanKeyHash>& open, const YearRecords& year)
{
    // Every key this year holds is dropped before the unreturned ones are added back. So a loan
    // open in 2020 but carried into 2021 with a return date ends up closed. This relies on the
    // years arriving in ascending order.
    for (const TLoanRecord& loan : year.Loans)
        open.erase(KeyOf(loan));
    for (const TLoanRecord& loan : year.Loans) {
        if (loan.ReturnDate == 0.0)
            open.emplace(KeyOf(loan), loan);
    }
}

// By name as the register orders readers, whatever order idx.dat was left in.
void InAlphabeticalOrder(const Store& store, std::vector<InactiveReader>& readers)
{
    // Each name's collation key is computed once, not once per comparison. The stable sort keeps
    // readers with equal keys in their incoming order, which is ascending by number.
    std::vector<std::pair<std::string, InactiveReader>> keyed;
    for (InactiveReader& reader : readers)
        keyed.emplace_back(CollationKey(store.ReaderName(reader.ReaderNumber)), std::move(reader));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    readers.clear();
    for (auto& [key, reader] : keyed)
        readers.push_back(std::move(reader));
}

} // namespace

// The registered years are sorted and made unique because FirstCountedYear indexes them from the
// end.
RegisterActivity ScanRegisterActivity(const RegisterYears& years)
{
    RegisterActivity activity;
    activity.RegisteredYears = years.RegisteredYears;
    std::sort(activity.RegisteredYears.begin(), activity.RegisteredYears.end());
    activity.RegisteredYears.erase(
        std::unique(activity.RegisteredYears.begin(), activity.RegisteredYears.end()),
        activity.RegisteredYears.end());

    std::unordered_map<LoanKey, TLoanRecord, LoanKeyHash> open;
    // A damaged year is only noted: the members and loans read from it still count.
    ForEachYear(years, [&](const YearRecords& year) {
        if (year.Damaged)
            activity.DamagedYears.push_back(year.Year);
        for (const TYearMember& member : year.Members) {
            const int32_t number = member.ReaderNumber;   // a copy: the field is packed
            activity.Readers[number].LastYearEnrolled = year.Year;   // the years ascend
        }
        for (const TLoanRecord& loan : year.Loans) {
            const int32_t number = loan.ReaderNumber;
            ReaderActivity& reader = activity.Readers[number];
            Latest(reader.LastLoanDate, DatePart(loan.LoanDate));
            Latest(reader.LastLoanOrReturnDate, DatePart(loan.LoanDate));
            // A ReturnDate of 0.0 marks an unreturned loan, here and in TakeOpenLoans, so it never
            // counts as a return day.
            if (loan.ReturnDate != 0.0)
                Latest(reader.LastLoanOrReturnDate, DatePart(loan.ReturnDate));
        }
        TakeOpenLoans(open, year);
    });
    for (const auto& [key, loan] : open)
        activity.Readers[key.Reader].OpenLoans.push_back(loan);
    // Sorting by loan date makes OpenLoanReason list the oldest book first.
    for (auto& [number, reader] : activity.Readers) {
        std::sort(reader.OpenLoans.begin(), reader.OpenLoans.end(),
            [](const TLoanRecord& a, const TLoanRecord& b) { return a.LoanDate < b.LoanDate; });
    }
    return activity;
}

InactiveReaders FindInactiveReaders(const Store& store, const RegisterActivity& activity)
{
    InactiveReaders found;
    // QDate::addYears turns 29 February into 28 February. For example, today 2024-02-29 with N = 3
    // gives 2021-02-28.
    found.Years = std::max(store.RetentionYears, 1);
    found.Since = DatePart(store.Today).addYears(-found.Years);
    found.FirstCountedYear = FirstCountedYear(activity.RegisteredYears, found.Years);
    found.DamagedYears = activity.DamagedYears;
    // This set covers any reader with an unreturned loan, whether inactive or not, so that
    // AnonymiseReaders can refuse them.
    for (const auto& [number, reader] : activity.Readers) {
        if (!reader.OpenLoans.empty())
            found.ReadersWithOpenLoans.insert(number);
    }

    // A reader found in no year file gets this empty activity, so only the register's enrolment
    // date can keep them.
    const ReaderActivity none;
    for (int32_t number = 1; number <= store.ReaderCount(); ++number) {
        const TReaderRecord& record = store.reader(number);
        if (IsAnonymised(record))
            continue;
        const auto it = activity.Readers.find(number);
        const ReaderActivity& reader = it == activity.Readers.end() ? none : it->second;
        // For example, with registered years 2019–2023, N = 2 and today 2024-06-01, the cut-offs
        // are 2022 and 2022-06-01. A reader last enrolled in 2021, last returning a book on
        // 2022-05-31 and entered in 2015 is inactive.
        const bool enrolledLately = reader.LastYearEnrolled && *reader.LastYearEnrolled >= found.FirstCountedYear;
        const bool borrowedLately = reader.LastLoanOrReturnDate && *reader.LastLoanOrReturnDate >= found.Since;
        const bool enteredLately = DatePart(record.EnrolDate) >= found.Since;
        if (enrolledLately || borrowedLately || enteredLately)
            continue;
        InactiveReader entry { number, FromCp1250(store.ReaderName(number)), reader.LastYearEnrolled,
            reader.LastLoanDate, reader.OpenLoans };
        (entry.OpenLoans.empty() ? found.Inactive : found.WithOpenLoan).push_back(std::move(entry));
    }
    InAlphabeticalOrder(store, found.Inactive);
    InAlphabeticalOrder(store, found.WithOpenLoan);
    return found;
}

// The loans are given in the order the scan sorted them. The singular wording is used for exactly
// one loan.
QString OpenLoanReason(const InactiveReader& reader)
{
    QStringList books;
    for (const TLoanRecord& loan : reader.OpenLoans)
        books.append(QStringLiteral("nr %1 z %2").arg(loan.BookNumber).arg(DateText(loan.LoanDate)));
    return (reader.OpenLoans.size() == 1 ? QStringLiteral("nie zwrócona książka ")
                                         : QStringLiteral("nie zwrócone książki "))
        + books.join(QStringLiteral(", "));
}

const QStringList InactiveReaderHeadings = { QStringLiteral("Czytelnik"), QStringLiteral("Ostatni rok zapisu"),
    QStringLiteral("Ostatnie wypożyczenie") };

// Each missing year or loan date is shown as "nigdy".
QStringList InactiveReaderColumns(const InactiveReader& reader)
{
    const QString never = QStringLiteral("nigdy");
    return { reader.Name, reader.LastYearEnrolled ? QString::number(*reader.LastYearEnrolled) : never,
        reader.LastLoanDate ? DateText(ToDateTime(*reader.LastLoanDate)) : never };
}

QString InactivityRuleText(const InactiveReaders& inactive)
{
    QString text = QStringLiteral("Czytelnicy niezapisani od roku %1 i bez wypożyczeń i zwrotów od %2 "
                                  "(liczba lat przechowywania danych: %3).")
                       .arg(inactive.FirstCountedYear)
                       .arg(DateText(ToDateTime(inactive.Since)))
                       .arg(inactive.Years);
    // The warning about damaged years is appended only when there is at least one.
    if (!inactive.DamagedYears.empty()) {
        QStringList years;
        for (const uint16_t year : inactive.DamagedYears)
            years.append(QString::number(year));
        text += QStringLiteral(" Uwaga: nie udało się odczytać w całości plików lat %1; zapisy i "
                               "wypożyczenia, których w nich nie odczytano, nie zostały uwzględnione.")
                    .arg(years.join(QStringLiteral(", ")));
    }
    return text;
}

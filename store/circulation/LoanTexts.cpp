#include "store/circulation/LoanTexts.h"

#include "store/register/ReaderSearch.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"

#include <QStringBuilder>

#include <utility>

namespace {

constexpr int BookNumberWidth = 10;
constexpr int NameWidth = 40;
constexpr int DateWidth = 10; // YYYY-MM-DD
constexpr int MarkedDateWidth = 3 + DateWidth;
// The widths of the lines' columns, after which the book's author and title stand.
constexpr int BookSearchWidth = NameWidth + 2 * MarkedDateWidth;
constexpr int YearListingWidth = NameWidth + BookNumberWidth + 2 * MarkedDateWidth;
constexpr int NotReturnedWidth = NameWidth + BookNumberWidth + MarkedDateWidth;

const QString LentMark = QStringLiteral(" W ");
const QString ReturnedMark = QStringLiteral(" O ");

// The dates of one line: the loan date, and the return date when returned (else empty).
struct LineDates {
    QStringView lent;
    QStringView returned;
};

// The texts that repeat over the lines of one listing: readers' padded names and dates.
// The books' captions go beside the lines (CaptionColumn), not into them.
class ListingTexts final {
public:
    explicit ListingTexts(const Store& store)
        : S(store)
        , Names(static_cast<size_t>(store.ReaderCount()) + 1)
    {
    }

    const QString& name(int32_t readerNumber)
    {
        QString& name = S.hasReader(readerNumber) ? Names[static_cast<size_t>(readerNumber)]
                                                  : Names[0];
        if (name.isNull())
            name = PaddedReaderName(S, readerNumber);
        return name;
    }

    LineDates dates(const TLoanRecord& loan)
    {
        return { Dates.text(loan.LoanDate),
            IsReturned(loan) ? QStringView(Dates.text(loan.ReturnDate)) : QStringView() };
    }

    // Each line is put together in one allocation from texts made once per listing: a year
    // listing has up to millions of lines, but few readers and days repeat in them.
    QString bookSearchLine(const TLoanRecord& loan)
    {
        const LineDates d = dates(loan);
        if (d.returned.isEmpty())
            return Joined({ name(loan.ReaderNumber), LentMark, d.lent });
        return Joined({ name(loan.ReaderNumber), LentMark, d.lent, ReturnedMark, d.returned });
    }
    QString yearListingLine(const TLoanRecord& loan)
    {
        const FilledNumber book(loan.BookNumber, BookNumberWidth, FilledNumber::Fill::Before);
        const LineDates d = dates(loan);
        if (d.returned.isEmpty())
            return Joined({ name(loan.ReaderNumber), book.view(), LentMark, d.lent });
        return Joined({ name(loan.ReaderNumber), book.view(), LentMark, d.lent, ReturnedMark, d.returned });
    }
    QString notReturnedLine(const TLoanRecord& loan)
    {
        const FilledNumber book(loan.BookNumber, BookNumberWidth, FilledNumber::Fill::After);
        return Joined({ name(loan.ReaderNumber), book.view(), LentMark, Dates.text(loan.LoanDate) });
    }

private:
    static QString Joined(std::initializer_list<QStringView> parts)
    {
        return WithBookCaption(parts, 0, {});
    }

    const Store& S;
    std::vector<QString> Names; // by reader number; [0] for a number that names no reader
    DateTextCache Dates;
};

// The line of each loan `wanted`, in the loans' order, its book's caption beside it.
template <typename Wanted, typename LineOfLoan>
CaptionedLines ListingLines(const Store& store, qsizetype width, const Wanted& wanted, const LineOfLoan& line)
{
    ListingTexts texts(store);
    CaptionedLines listing { {}, CaptionColumn(store.Books, width) };
    listing.Lines.reserve(store.LoanCount());
    for (const TLoanRecord& loan : store.Loans) {
        if (wanted(loan)) {
            listing.Lines.append(line(texts, loan));
            listing.Captions.add(loan.BookNumber);
        }
    }
    return listing;
}

// One loan's line with its caption.
template <typename LineOfLoan>
QString OneLine(const Store& store, const TLoanRecord& loan, qsizetype width, const LineOfLoan& line)
{
    ListingTexts texts(store);
    CaptionColumn caption(store.Books, width);
    caption.add(loan.BookNumber);
    return caption.joined(line(texts, loan), 0);
}

} // namespace

bool IsReturned(const TLoanRecord& loan)
{
    return loan.ReturnDate > 0;
}

bool IsNotReturned(const TLoanRecord& loan)
{
    return loan.ReturnDate == 0.0;
}

QString FormatLoanRow(const TLoanRecord& loan)
{
    const FilledNumber number(loan.BookNumber, BookNumberWidth, FilledNumber::Fill::Before);
    if (IsReturned(loan))
        return number.view() % ReturnedMark % DateText(loan.ReturnDate);
    return number.view() % LentMark % DateText(loan.LoanDate);
}

QString PaddedReaderName(const Store& store, int32_t readerNumber)
{
    return FromCp1250(store.ReaderName(readerNumber)).leftJustified(NameWidth, u' ');
}

QString BookSearchLine(const Store& store, const TLoanRecord& loan)
{
    return OneLine(store, loan, BookSearchWidth,
        [](ListingTexts& texts, const TLoanRecord& l) { return texts.bookSearchLine(l); });
}

QString YearListingLine(const Store& store, const TLoanRecord& loan)
{
    return OneLine(store, loan, YearListingWidth,
        [](ListingTexts& texts, const TLoanRecord& l) { return texts.yearListingLine(l); });
}

QString NotReturnedLine(const Store& store, const TLoanRecord& loan)
{
    return OneLine(store, loan, NotReturnedWidth,
        [](ListingTexts& texts, const TLoanRecord& l) { return texts.notReturnedLine(l); });
}

std::vector<int32_t> ReaderLoanNumbers(
    const Store& store, int32_t readerNumber, bool notReturnedOnly)
{
    std::vector<int32_t> numbers;
    for (int32_t l = 1; l <= store.LoanCount(); ++l) {
        const TLoanRecord& loan = store.loan(l);
        if (loan.ReaderNumber == readerNumber && (!notReturnedOnly || IsNotReturned(loan)))
            numbers.push_back(l);
    }
    return numbers;
}

CaptionedLines BookSearchListing(const Store& store, int32_t bookNumber)
{
    ListingTexts texts(store);
    CaptionedLines listing { {}, CaptionColumn(store.Books, BookSearchWidth) };
    for (const TLoanRecord& loan : store.Loans) {
        if (loan.BookNumber == bookNumber) {
            listing.Lines << QString() << texts.bookSearchLine(loan);
            listing.Captions.addNone();
            listing.Captions.add(loan.BookNumber);
        }
    }
    return listing;
}

CaptionedLines YearListing(const Store& store)
{
    return ListingLines(
        store, YearListingWidth, [&store](const TLoanRecord& loan) { return !(loan.LoanDate < store.YearStart); },
        [](ListingTexts& texts, const TLoanRecord& loan) { return texts.yearListingLine(loan); });
}

CaptionedLines NotReturnedListing(const Store& store)
{
    return ListingLines(store, NotReturnedWidth, IsNotReturned,
        [](ListingTexts& texts, const TLoanRecord& loan) { return texts.notReturnedLine(loan); });
}

CaptionedLines SurnameSearchListing(const Store& store, const QString& typedText)
{
    // Each found reader's place among the groups, in the order of their first loans.
    constexpr int32_t NotFound = -2;
    constexpr int32_t NoLoanYet = -1;
    std::vector<int32_t> groupOf(static_cast<size_t>(store.ReaderCount()) + 1, NotFound);
    for (const int32_t reader : FindReaders(store, SearchBySurname, ToCp1250(typedText)))
        groupOf[static_cast<size_t>(reader)] = NoLoanYet;
    // Null for a loan whose reader number names no reader: no search finds it.
    const auto groupOfLoan = [&](const TLoanRecord& loan) -> int32_t* {
        return store.hasReader(loan.ReaderNumber) ? &groupOf[static_cast<size_t>(loan.ReaderNumber)]
                                                  : nullptr;
    };

    // Two passes over the loans: the size of each group, then the loans into place.
    std::vector<qsizetype> groupStart;
    for (const TLoanRecord& loan : store.Loans) {
        int32_t* const group = groupOfLoan(loan);
        if (!group || *group == NotFound)
            continue;
        if (*group == NoLoanYet) {
            *group = static_cast<int32_t>(groupStart.size());
            groupStart.push_back(0);
        }
        ++groupStart[static_cast<size_t>(*group)];
    }
    qsizetype total = 0;
    for (qsizetype& start : groupStart)
        total += std::exchange(start, total);
    std::vector<const TLoanRecord*> grouped(static_cast<size_t>(total));
    for (const TLoanRecord& loan : store.Loans) {
        const int32_t* const group = groupOfLoan(loan);
        if (group && *group >= 0)
            grouped[static_cast<size_t>(groupStart[static_cast<size_t>(*group)]++)] = &loan;
    }

    ListingTexts texts(store);
    CaptionedLines listing { {}, CaptionColumn(store.Books, YearListingWidth) };
    listing.Lines.reserve(total);
    for (const TLoanRecord* loan : grouped) {
        listing.Lines << texts.yearListingLine(*loan);
        listing.Captions.add(loan->BookNumber);
    }
    return listing;
}

/*
 * Builds the fixed-pitch lines of loan listings from the store's loan records: padded reader
 * names, book numbers, and " W " and " O " date marks. Small pieces make one line builder per
 * listing: the padded name, the right-aligned number and the date marks. Each listing function
 * walks store.Loans in stored order, keeps the loans it wants and turns each into a line. Reader
 * names are held as CP1250 bytes and are converted for every line. The surname search converts the
 * typed text the other way before asking FindReaders.
 */
#include "store/LoanTexts.h"

#include "store/DateTexts.h"
#include "store/PolishText.h"
#include "store/ReaderSearch.h"
#include "store/Store.h"

#include <QHash>
#include <QSet>

namespace {

// Width of the book number column: 123 becomes seven blanks and "123". A longer number is not cut,
// so the columns after it shift.
constexpr int BookNumberWidth = 10;
// Names are padded with blanks to 40 characters and never cut.
constexpr int NameWidth = 40;

const QString LentMark = QStringLiteral(" W ");
const QString ReturnedMark = QStringLiteral(" O ");

QString LentPart(const TLoanRecord& loan)
{
    return LentMark + DateText(loan.LoanDate);
}

// " W " and the loan date, and " O " and the return date when returned.
QString LentAndReturnedPart(const TLoanRecord& loan)
{
    QString part = LentPart(loan);
    if (IsReturned(loan))
        part += ReturnedMark + DateText(loan.ReturnDate);
    return part;
}

QString BookNumberText(const TLoanRecord& loan)
{
    return QString::number(loan.BookNumber);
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

// A returned loan shows only its return date after the number; an open one shows its loan date.
QString FormatLoanRow(const TLoanRecord& loan)
{
    const QString number = BookNumberText(loan).rightJustified(BookNumberWidth, u' ');
    if (IsReturned(loan))
        return number + ReturnedMark + DateText(loan.ReturnDate);
    return number + LentPart(loan);
}

QString PaddedReaderName(const Store& store, int32_t readerNumber)
{
    return FromCp1250(store.ReaderName(readerNumber)).leftJustified(NameWidth, u' ');
}

QString BookSearchLine(const Store& store, const TLoanRecord& loan)
{
    return PaddedReaderName(store, loan.ReaderNumber) + LentAndReturnedPart(loan);
}

QString YearListingLine(const Store& store, const TLoanRecord& loan)
{
    return PaddedReaderName(store, loan.ReaderNumber)
        + BookNumberText(loan).rightJustified(BookNumberWidth, u' ') + LentAndReturnedPart(loan);
}

QString NotReturnedLine(const Store& store, const TLoanRecord& loan)
{
    return PaddedReaderName(store, loan.ReaderNumber)
        + BookNumberText(loan).leftJustified(BookNumberWidth, u' ') + LentPart(loan);
}

std::vector<int32_t> ReaderLoanNumbers(
    const Store& store, int32_t readerNumber, bool notReturnedOnly)
{
    std::vector<int32_t> numbers;
    // Loan numbers are 1-based, as store.loan(l) takes them, and are collected in stored order.
    for (int32_t l = 1; l <= store.LoanCount(); ++l) {
        const TLoanRecord& loan = store.loan(l);
        if (loan.ReaderNumber == readerNumber && (!notReturnedOnly || IsNotReturned(loan)))
            numbers.push_back(l);
    }
    return numbers;
}

QStringList BookSearchLines(const Store& store, int32_t bookNumber)
{
    QStringList lines;
    for (const TLoanRecord& loan : store.Loans) {
        if (loan.BookNumber == bookNumber)
            lines << QString() << BookSearchLine(store, loan);
    }
    return lines;
}

QStringList YearListingLines(const Store& store)
{
    QStringList lines;
    for (const TLoanRecord& loan : store.Loans) {
        // The test is written as not-before: a loan date that is not a number compares false with
        // YearStart, so such a loan is listed too.
        if (!(loan.LoanDate < store.YearStart))
            lines << YearListingLine(store, loan);
    }
    return lines;
}

QStringList NotReturnedLines(const Store& store)
{
    QStringList lines;
    for (const TLoanRecord& loan : store.Loans) {
        if (IsNotReturned(loan))
            lines << NotReturnedLine(store, loan);
    }
    return lines;
}

QStringList SurnameSearchLines(const Store& store, const QString& typedText)
{
    // The typed text is turned into CP1250 bytes, the form in which reader names are kept.
    const std::vector<int32_t> found = FindReaders(store, SearchBySurname, ToCp1250(typedText));
    const QSet<int32_t> wanted(found.begin(), found.end());

    // One pass: each found reader's loans, readers kept in the order of their first loan.
    QList<int32_t> readers;
    QHash<int32_t, QList<const TLoanRecord*>> loansOf;
    for (const TLoanRecord& loan : store.Loans) {
        if (!wanted.contains(loan.ReaderNumber))
            continue;
        QList<const TLoanRecord*>& loans = loansOf[loan.ReaderNumber];
        // loansOf[] inserts an empty list for a new reader, so an empty list marks that reader's
        // first loan and fixes the reader's place.
        if (loans.isEmpty())
            readers << loan.ReaderNumber;
        loans << &loan;
    }

    QStringList lines;
    // Loans come out grouped by reader, and each reader keeps the stored order: loans A1, B1, A2
    // give A1, A2, B1.
    for (int32_t reader : readers) {
        for (const TLoanRecord* loan : loansOf.value(reader))
            lines << YearListingLine(store, *loan);
    }
    return lines;
}

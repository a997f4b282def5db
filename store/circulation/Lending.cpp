/*
 * Turns the desk's actions into changes of the working year in the Store. It finds a reader's
 * member, enrols a reader with the next card, lends to the chosen member, returns a loan, and
 * finds a book's open loans. Members and loans count from 1, so 0 means none, and every function
 * here that changes the store sets YearDataDirty.
 */
#include "store/circulation/Lending.h"

#include "store/circulation/LoanTexts.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"

#include <algorithm>

int32_t MemberOfReader(const Store& store, int32_t readerNumber)
{
    const auto found = std::find_if(store.Members.begin(), store.Members.end(),
        [readerNumber](const TYearMember& m) { return m.ReaderNumber == readerNumber; });
    // Member numbers are positions counted from 1: the reader found at index 0 is member 1.
    return found == store.Members.end() ? 0 : static_cast<int32_t>(found - store.Members.begin()) + 1;
}

bool ChosenMemberIsEnrolled(const Store& store)
{
    return store.ChosenMemberNumber != 0 && MemberOfReader(store, store.ChosenMember.ReaderNumber) != 0;
}

int32_t NextCardNumber(const Store& store)
{
    // Starting from the count makes cards 1, 2, 3 give 4, while cards 5, 9, 2 give 10. Working in
    // 64 bits keeps the + 1 from overflowing, and the result stops at INT32_MAX.
    int64_t highestCard = store.MemberCount();
    for (const TYearMember& m : store.Members)
        highestCard = std::max<int64_t>(highestCard, m.CardNumber);
    return static_cast<int32_t>(std::min<int64_t>(highestCard + 1, INT32_MAX));
}

int32_t EnrolIntoWorkingYear(Store& store, int32_t readerNumber)
{
    TYearMember member = store.ChosenMember;
    if (store.ChosenMemberNumber == 0)
        member.Occupation = NoChoice;
    member.ReaderNumber = readerNumber;
    // The card is taken before the push below, so the count does not yet include the new member.
    member.CardNumber = NextCardNumber(store);
    const int birthYear = DatePart(store.reader(readerNumber).BirthDate).year();
    member.Age = static_cast<uint8_t>(store.ActiveYear - birthYear);

    store.Members.push_back(member);
    // After the push, MemberCount is the new member's number.
    store.MemberOrder.push_back(store.MemberCount());
    store.YearDataDirty = true;
    return store.MemberCount();
}

void LendToChosenMember(Store& store, int32_t bookNumber, TDateTime loanDate)
{
    store.CurrentLoan.ReaderNumber = store.ChosenMember.ReaderNumber;
    store.CurrentLoan.LoanDate = loanDate;
    // A return date of exactly 0 is what IsNotReturned takes for a loan still out.
    store.CurrentLoan.ReturnDate = 0.0;
    store.CurrentLoan.BookNumber = bookNumber;
    store.AppendLoan();
    store.ClearCurrentLoan();
    store.YearDataDirty = true;
}

void ReturnLoan(Store& store, int32_t loanNumber, TDateTime returnDate)
{
    store.loan(loanNumber).ReturnDate = returnDate;
    store.YearDataDirty = true;
}

OpenLoansOfBook FindOpenLoans(const Store& store, int32_t bookNumber, int32_t readerNumber)
{
    OpenLoansOfBook found;
    for (int32_t l = 1; l <= store.LoanCount(); ++l) {
        const TLoanRecord& loan = store.loan(l);
        if (loan.BookNumber != bookNumber || !IsNotReturned(loan))
            continue;
        // The reader's own open loan ends the scan, and another reader's loan found earlier stays
        // in ofAnother.
        if (loan.ReaderNumber == readerNumber) {
            found.ofReader = l;
            return found;
        }
        if (found.ofAnother == 0)
            found.ofAnother = l;
    }
    return found;
}

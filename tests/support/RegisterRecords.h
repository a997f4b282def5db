#pragma once

#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

// Records of a small register as a test builds it.

inline TDateTime Day(int year, int month, int day)
{
    return ToDateTime(QDate(year, month, day));
}

// A reader with the given names (upper case, as the register keeps them), appended to the
// register and its order; the rest of the record is zero for the test to fill.
inline TReaderRecord& AddReader(Store& store, const QString& surname, const QString& firstName)
{
    TReaderRecord reader {};
    reader.Surname.assign(ToCp1250(surname));
    reader.FirstName.assign(ToCp1250(firstName));
    store.Readers.push_back(reader);
    store.ReaderOrder.push_back(store.ReaderCount());
    return store.Readers.back();
}

inline TYearMember MemberRecord(int32_t readerNumber, int32_t cardNumber)
{
    TYearMember member {};
    member.ReaderNumber = readerNumber;
    member.CardNumber = cardNumber;
    return member;
}

inline TLoanRecord LoanRecord(
    int32_t readerNumber, int32_t bookNumber, TDateTime loanDate, TDateTime returnDate = 0.0)
{
    TLoanRecord loan {};
    loan.ReaderNumber = readerNumber;
    loan.BookNumber = bookNumber;
    loan.LoanDate = loanDate;
    loan.ReturnDate = returnDate;
    return loan;
}

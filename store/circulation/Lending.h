#pragma once

#include "store/register/Records.h"

#include <cstdint>

class Store;

// The desk's changes to the working year, as the "Wypożyczenia" tab makes them with its
// buttons and with the scanner: each raises YearDataDirty. The window keeps its lists in
// step with them (a row appended, a row shown anew) and puts up the unsaved mark.

// The first member of the working year that is the reader; 0 when the reader is not
// enrolled.
int32_t MemberOfReader(const Store& store, int32_t readerNumber);

// Whether a member is chosen and its reader is enrolled in the loaded year: a loan is
// recorded only then.
bool ChosenMemberIsEnrolled(const Store& store);

// The card the next enrolment gets: after every card held. After a carry-over cards are
// the members' places in the year before, not 1..n; while they are 1..n it is the count + 1.
int32_t NextCardNumber(const Store& store);

// The reader enrolled into the working year: the next card, the age reached in the year,
// the occupation and workplace of the member chosen before (with none chosen the occupation
// is "none given", so the yearly return does not count the reader in the first group
// unasked). The new member goes last, in MemberOrder too, until the members are sorted
// again; it is not chosen. Returns its number.
int32_t EnrolIntoWorkingYear(Store& store, int32_t readerNumber);

// A loan of the book to the chosen member's reader on `loanDate`, not returned.
void LendToChosenMember(Store& store, int32_t bookNumber, TDateTime loanDate);

// The loan returned on `returnDate`; it keeps its own loan date.
void ReturnLoan(Store& store, int32_t loanNumber, TDateTime returnDate);

// A book's loans of the working year not yet returned, as the desk sees them before a loan:
// the reader's own, and the first of another reader's; 0 where there is none.
struct OpenLoansOfBook {
    int32_t ofReader = 0;
    int32_t ofAnother = 0;
};
OpenLoansOfBook FindOpenLoans(const Store& store, int32_t bookNumber, int32_t readerNumber);

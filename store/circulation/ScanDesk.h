#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

class Store;

// What a scan at the desk does: a reader's card chooses the reader's member of the working
// year, a book lends it to the member chosen or takes it back. Decided here, without a
// window; the window carries the decision out with the functions of store/circulation/Lending.h and
// its own choosing of a member, and shows the feedback line.

enum class ScanStep {
    Nothing,          // nothing scanned (an Enter too many): nothing to do or say
    ChooseMember,     // choose `memberNumber`, the reader's member of the year
    AskToEnrol,       // `question`; on yes enrol `readerNumber`, then choose the new member
    ReturnBook,       // return loan `loanNumber` (book `bookNumber`) today
    LendBook,         // lend book `bookNumber` to the chosen member today
    AskBeforeLending, // `question`; on yes lend book `bookNumber` to the chosen member today
    Refuse,           // nothing changes; `feedback` says why (with a sound)
};

struct ScanDecision {
    ScanStep step = ScanStep::Nothing;
    int32_t readerNumber = 0;
    int32_t memberNumber = 0;
    int32_t bookNumber = 0;
    int32_t loanNumber = 0;
    // The question to ask (AskToEnrol, AskBeforeLending).
    QString question;
    // The line on the tab once the step is done (after a yes), or the refusal.
    QString feedback;
    // The line on the tab after a no (AskToEnrol, AskBeforeLending).
    QString declined;
    // A reader's card that chooses no member (refused, or its enrolment declined) leaves none
    // chosen: the next book must not go to the reader chosen before.
    bool clearsChoice = false;
};

// `loanLimit`: the most books a reader may hold before a loan asks first; 0 for no limit.
ScanDecision DecideScan(const Store& store, QStringView scanned, int32_t loanLimit);

// The books the reader holds in the working year, not yet returned.
qsizetype HeldBooks(const Store& store, int32_t readerNumber);
// Why nothing may be lent to the reader at all (an anonymised record); empty when it may.
QString LendingRefusal(const Store& store, int32_t readerNumber);
// What a loan to the reader asks first: whether to lend to a withdrawn reader, and whether to
// go beyond `loanLimit` (0: no limit); empty when it asks nothing.
QString LendingQuestion(const Store& store, int32_t readerNumber, int32_t loanLimit);
// What a loan of a book still out asks first ("Dodaj" with the book found on the shelf): on
// yes, the open loan is returned today, then the book lent.
QString BookStillOutQuestion(const Store& store, int32_t openLoan);
// "KOWALSKI JAN (karta 12)"; the name alone for a reader with no member in the year.
QString ReaderAtDesk(const Store& store, int32_t readerNumber);

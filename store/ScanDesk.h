#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

class Store;

// What a scan at the desk does: a reader's card chooses the reader's member of the working
// year, a book lends it to the member chosen or takes it back. Decided here, without a
// window; the window carries the decision out with the functions of store/Lending.h and
// its own choosing of a member, and shows the feedback line.

enum class ScanStep {
    Nothing,          // nothing scanned (an Enter too many): nothing to do or say
    ChooseMember,     // choose `memberNumber`, the reader's member of the year
    AskToEnrol,       // `question`; on yes enrol `readerNumber`, then choose the new member
    ReturnBook,       // return loan `loanNumber` (book `bookNumber`) today
    LendBook,         // lend book `bookNumber` to the chosen member today
    AskBeyondLimit,   // `question`; on yes lend book `bookNumber` to the chosen member today
    Refuse,           // nothing changes; `feedback` says why (with a sound)
};

struct ScanDecision {
    ScanStep step = ScanStep::Nothing;
    int32_t readerNumber = 0;
    int32_t memberNumber = 0;
    int32_t bookNumber = 0;
    int32_t loanNumber = 0;
    // The question to ask (AskToEnrol, AskBeyondLimit).
    QString question;
    // The line on the tab once the step is done (after a yes), or the refusal.
    QString feedback;
    // The line on the tab after a no (AskToEnrol, AskBeyondLimit).
    QString declined;
};

// `loanLimit`: the most books a reader may hold before a loan asks first; 0 for no limit.
ScanDecision DecideScan(const Store& store, QStringView scanned, int32_t loanLimit);

// The books the reader holds in the working year, not yet returned.
qsizetype HeldBooks(const Store& store, int32_t readerNumber);
// The question a loan to the reader asks first when it would go beyond `loanLimit` (0: no
// limit); empty when it would not.
QString BeyondLoanLimitQuestion(const Store& store, int32_t readerNumber, int32_t loanLimit);

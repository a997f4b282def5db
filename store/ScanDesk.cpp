/*
 * Turns one scanned code into a ScanDecision without changing the store. DecideScan reads the code
 * and passes a reader code to ReaderScanned and a book number to BookScanned. These look up the
 * reader, the chosen member and the open loans, then fill in the step, the numbers and the Polish
 * texts. Every text is prepared in advance, including those for a yes and for a no, so the caller
 * only carries out the step and shows the matching line. HeldBooks counts a reader's open loans
 * for both the feedback and the loan limit.
 */
#include "store/ScanDesk.h"

#include "store/DateTexts.h"
#include "store/Lending.h"
#include "store/LoanTexts.h"
#include "store/PolishText.h"
#include "store/ScanCodes.h"
#include "store/Store.h"

#include <algorithm>

namespace {

// "KOWALSKI JAN (karta 12)"; the name alone for a reader with no member in the year.
QString Who(const Store& store, int32_t readerNumber)
{
    const QString name = FromCp1250(store.ReaderName(readerNumber));
    const int32_t member = MemberOfReader(store, readerNumber);
    // MemberOfReader gives 0 when the reader has no member, and then only the name is shown.
    return member == 0 ? name
                       : QStringLiteral("%1 (karta %2)").arg(name).arg(store.member(member).CardNumber);
}

// "1 książkę", "3 książki", "5 książek", "22 książki", "12 książek".
QString BooksCount(qsizetype count)
{
    const qsizetype lastDigit = count % 10;
    const qsizetype lastTwo = count % 100;
    // Polish plural: a last digit of 2–4 takes "książki" unless the last two digits are 12–14. 22
    // gives "książki", 13 and 21 give "książek", and 0 gives "książek".
    const bool few = lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14);
    const QString form = count == 1 ? QStringLiteral("książkę")
        : few                       ? QStringLiteral("książki")
                                    : QStringLiteral("książek");
    return QStringLiteral("%1 %2").arg(count).arg(form);
}

ScanDecision Refusal(QString why)
{
    ScanDecision decision;
    decision.step = ScanStep::Refuse;
    decision.feedback = std::move(why);
    return decision;
}

ScanDecision ReaderScanned(const Store& store, const ScannedCode& code)
{
    const int32_t reader = code.number;
    // The reader code's number is the reader number itself; an unknown one is refused, quoting the
    // text as scanned.
    if (!store.hasReader(reader))
        return Refusal(QStringLiteral("Nie ma czytelnika o kodzie %1.").arg(code.text));

    ScanDecision decision;
    decision.readerNumber = reader;
    const QString name = FromCp1250(store.ReaderName(reader));
    if (const int32_t member = MemberOfReader(store, reader); member != 0) {
        decision.step = ScanStep::ChooseMember;
        decision.memberNumber = member;
        decision.feedback = QStringLiteral("Wybrano czytelnika %1, książek wypożyczonych: %2.")
                                .arg(Who(store, reader))
                                .arg(HeldBooks(store, reader));
        return decision;
    }
    // The reader has no member in the active year, so the caller asks first, and on a yes enrols
    // the reader and then chooses the new member.
    decision.step = ScanStep::AskToEnrol;
    const QString year = QString::number(store.ActiveYear);
    // A withdrawn reader gets a question that says so; both questions carry the name, the reader
    // code and the year.
    decision.question = store.reader(reader).Withdrawn != 0
        ? QStringLiteral("Czytelnik %1 (%2) jest wypisany i nie jest zapisany do roku %3. "
                         "Czy mimo to zapisać go teraz?")
              .arg(name, ReaderCode(reader), year)
        : QStringLiteral("Czytelnik %1 (%2) nie jest zapisany do roku %3. Zapisać go teraz?")
              .arg(name, ReaderCode(reader), year);
    // NextCardNumber is read now, before any enrolment, so the text holds the card number the
    // store would give next.
    decision.feedback = QStringLiteral("Zapisano czytelnika %1 do roku %2 z kartą %3.")
                            .arg(name, year)
                            .arg(NextCardNumber(store));
    decision.declined = QStringLiteral("Nie zapisano czytelnika %1 do roku %2.").arg(name, year);
    return decision;
}

ScanDecision BookScanned(const Store& store, int32_t book, int32_t loanLimit)
{
    // A book scan needs a chosen member enrolled in the year, so the reader's card must be scanned
    // first.
    if (!ChosenMemberIsEnrolled(store))
        return Refusal(QStringLiteral("Nie wybrano czytelnika: najpierw zeskanuj kartę czytelnika, "
                                      "potem książkę %1.")
                           .arg(book));

    const int32_t reader = store.ChosenMember.ReaderNumber;
    int32_t openElsewhere = 0;
    // The whole loan list is searched. An open loan of this book by the chosen reader means a
    // return, even when another reader's open loan of it comes earlier. Otherwise the first other
    // reader's open loan is kept for the refusal.
    for (int32_t l = 1; l <= store.LoanCount(); ++l) {
        const TLoanRecord& loan = store.loan(l);
        if (loan.BookNumber != book || !IsNotReturned(loan))
            continue;
        if (loan.ReaderNumber == reader) {
            ScanDecision decision;
            decision.step = ScanStep::ReturnBook;
            decision.bookNumber = book;
            decision.loanNumber = l;
            decision.feedback = QStringLiteral("Zwrócono książkę %1: %2.").arg(book).arg(Who(store, reader));
            return decision;
        }
        if (openElsewhere == 0)
            openElsewhere = l;
    }
    // Another reader holds the book, so nothing changes, and the refusal names that reader and the
    // loan date.
    if (openElsewhere != 0) {
        const TLoanRecord& loan = store.loan(openElsewhere);
        return Refusal(QStringLiteral("Książka %1 jest wypożyczona innemu czytelnikowi: %2, od %3. "
                                      "Nic nie zmieniono.")
                           .arg(book)
                           .arg(Who(store, loan.ReaderNumber), DateText(loan.LoanDate)));
    }

    ScanDecision decision;
    decision.step = ScanStep::LendBook;
    decision.bookNumber = book;
    decision.feedback = QStringLiteral("Wypożyczono książkę %1: %2.").arg(book).arg(Who(store, reader));
    // The lending feedback is set first. When the limit is reached, the step becomes
    // AskBeyondLimit and the same feedback serves a yes.
    decision.question = BeyondLoanLimitQuestion(store, reader, loanLimit);
    if (!decision.question.isEmpty()) {
        decision.step = ScanStep::AskBeyondLimit;
        decision.declined = QStringLiteral("Nie wypożyczono książki %1: %2 ma już %3.")
                                .arg(book)
                                .arg(Who(store, reader), BooksCount(HeldBooks(store, reader)));
    }
    return decision;
}

} // namespace

qsizetype HeldBooks(const Store& store, int32_t readerNumber)
{
    // Counts the reader's loans whose return date is zero, across the whole loan list.
    return std::count_if(store.Loans.begin(), store.Loans.end(), [readerNumber](const TLoanRecord& loan) {
        return loan.ReaderNumber == readerNumber && IsNotReturned(loan);
    });
}

QString BeyondLoanLimitQuestion(const Store& store, int32_t readerNumber, int32_t loanLimit)
{
    // Without a limit no loan is counted: a scan comes with every book.
    if (loanLimit <= 0)
        return {};
    const qsizetype held = HeldBooks(store, readerNumber);
    // The question is asked once the reader already holds the limit: with a limit of 3, holding 3
    // asks and holding 2 does not.
    if (held < loanLimit)
        return {};
    return QStringLiteral("Czytelnik ma już %1. Wypożyczyć mimo to?").arg(BooksCount(held));
}

ScanDecision DecideScan(const Store& store, QStringView scanned, int32_t loanLimit)
{
    const ScannedCode code = ReadScannedCode(scanned);
    switch (code.kind) {
    case ScannedCode::Kind::Empty:
        // A default decision: step Nothing and no texts.
        return {};
    case ScannedCode::Kind::Reader:
        return ReaderScanned(store, code);
    case ScannedCode::Kind::Book:
        return BookScanned(store, code.number, loanLimit);
    case ScannedCode::Kind::Neither:
        // Neither leaves the switch for the refusal below, and so does any kind not listed.
        break;
    }
    return Refusal(QStringLiteral("„%1” nie jest ani kodem czytelnika (np. C000123), ani numerem "
                                  "książki (np. 1024).")
                       .arg(code.text));
}

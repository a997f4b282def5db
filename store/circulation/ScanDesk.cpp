/*
 * Decides what one scan at the desk should do, reading the Store but never changing it. DecideScan
 * parses the scanned text and passes a reader code to ReaderScanned and a book code to
 * BookScanned. Each returns a ScanDecision whose feedback and declined lines are written in
 * advance, so the window only carries out the step and shows the matching line. HeldBooks,
 * ReaderAtDesk, LendingRefusal and LendingQuestion serve these decisions and are also declared for
 * use outside.
 */
#include "store/circulation/ScanDesk.h"

#include "store/circulation/Lending.h"
#include "store/circulation/LoanTexts.h"
#include "store/circulation/ScanCodes.h"
#include "store/register/Store.h"
#include "store/rights/Anonymisation.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <algorithm>

namespace {

// "1 książkę", "3 książki", "5 książek", "22 książki", "12 książek".
QString BooksCount(qsizetype count)
{
    const qsizetype lastDigit = count % 10;
    const qsizetype lastTwo = count % 100;
    // A last digit of 2 to 4 takes książki unless the last two digits are 12 to 14. For example,
    // 22 gives książki, while 12 and 21 give książek; only exactly 1 gives książkę.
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

const QString NobodyChosen = QStringLiteral(" Żaden czytelnik nie jest teraz wybrany.");

ScanDecision CardRefusal(QString why)
{
    // Card refusals also clear the choice, so the book scanned next cannot go to the reader chosen
    // before.
    ScanDecision decision = Refusal(why + NobodyChosen);
    decision.clearsChoice = true;
    return decision;
}

ScanDecision ReaderScanned(const Store& store, const ScannedCode& code)
{
    const int32_t reader = code.number;
    // This is checked before anything reads the reader's record.
    if (!store.hasReader(reader))
        return CardRefusal(QStringLiteral("Nie ma czytelnika o kodzie %1.").arg(code.text));
    if (const QString refusal = LendingRefusal(store, reader); !refusal.isEmpty())
        return CardRefusal(refusal);

    ScanDecision decision;
    decision.readerNumber = reader;
    const QString name = FromCp1250(store.ReaderName(reader));
    const bool withdrawn = store.reader(reader).Withdrawn != 0;
    // An enrolled reader is simply chosen, and the feedback counts the books the reader still
    // holds.
    if (const int32_t member = MemberOfReader(store, reader); member != 0) {
        decision.step = ScanStep::ChooseMember;
        decision.memberNumber = member;
        decision.feedback = QStringLiteral("Wybrano czytelnika %1, książek wypożyczonych: %2.")
                                .arg(ReaderAtDesk(store, reader))
                                .arg(HeldBooks(store, reader));
        if (withdrawn)
            decision.feedback += QStringLiteral(" Czytelnik jest wypisany.");
        return decision;
    }
    // An unenrolled reader clears the choice at once, whatever the answer to the question.
    decision.step = ScanStep::AskToEnrol;
    decision.clearsChoice = true;
    const QString year = QString::number(store.ActiveYear);
    decision.question = withdrawn
        ? QStringLiteral("Czytelnik %1 (%2) jest wypisany i nie jest zapisany do roku %3. "
                         "Czy mimo to zapisać go teraz?")
              .arg(name, ReaderCode(reader), year)
        : QStringLiteral("Czytelnik %1 (%2) nie jest zapisany do roku %3. Zapisać go teraz?")
              .arg(name, ReaderCode(reader), year);
    // The card named here is the one EnrolIntoWorkingYear gives, because both take NextCardNumber
    // of the same store, as long as nothing is enrolled in between.
    decision.feedback = QStringLiteral("Zapisano czytelnika %1 do roku %2 z kartą %3.")
                            .arg(name, year)
                            .arg(NextCardNumber(store));
    decision.declined
        = QStringLiteral("Nie zapisano czytelnika %1 do roku %2.").arg(name, year) + NobodyChosen;
    return decision;
}

ScanDecision BookScanned(const Store& store, int32_t book, int32_t loanLimit)
{
    // The loans hold any number, but no label carries 0: a code read as 0 is a misread.
    if (book < 1)
        return Refusal(QStringLiteral("%1 nie jest numerem książki: numery książek zaczynają się od 1.")
                           .arg(book));
    // The checks run in a fixed order: the number, then the chosen member, then the reader's
    // refusal, then the open loans, then the question before lending.
    if (!ChosenMemberIsEnrolled(store))
        return Refusal(QStringLiteral("Nie wybrano czytelnika: najpierw zeskanuj kartę czytelnika, "
                                      "potem książkę %1.")
                           .arg(book));

    const int32_t reader = store.ChosenMember.ReaderNumber;
    if (const QString refusal = LendingRefusal(store, reader); !refusal.isEmpty())
        return Refusal(refusal);
    const OpenLoansOfBook open = FindOpenLoans(store, book, reader);
    // Scanning a book the chosen reader already holds returns it. This comes before the limit
    // check, so a return never asks a question.
    if (open.ofReader != 0) {
        ScanDecision decision;
        decision.step = ScanStep::ReturnBook;
        decision.bookNumber = book;
        decision.loanNumber = open.ofReader;
        decision.feedback
            = QStringLiteral("Zwrócono książkę %1: %2.").arg(book).arg(ReaderAtDesk(store, reader));
        return decision;
    }
    // A book out with another reader is refused, and its open loan is left as it is.
    if (open.ofAnother != 0) {
        const TLoanRecord& loan = store.loan(open.ofAnother);
        return Refusal(QStringLiteral("Książka %1 jest wypożyczona innemu czytelnikowi: %2, od %3. "
                                      "Nic nie zmieniono.")
                           .arg(book)
                           .arg(ReaderAtDesk(store, loan.ReaderNumber), DateText(loan.LoanDate)));
    }

    ScanDecision decision;
    decision.step = ScanStep::LendBook;
    decision.bookNumber = book;
    // This feedback is shown after the loan, whether it is made at once or after a yes.
    decision.feedback
        = QStringLiteral("Wypożyczono książkę %1: %2.").arg(book).arg(ReaderAtDesk(store, reader));
    decision.question = LendingQuestion(store, reader, loanLimit);
    if (!decision.question.isEmpty()) {
        decision.step = ScanStep::AskBeforeLending;
        // The held count is taken only with a limit. For example, a limit of 3 with 3 held adds "
        // ma już 3 książki" to the declined line, while a withdrawn reader under the limit gets no
        // suffix.
        const qsizetype held = loanLimit > 0 ? HeldBooks(store, reader) : 0;
        decision.declined = QStringLiteral("Nie wypożyczono książki %1: %2%3.")
                                .arg(book)
                                .arg(ReaderAtDesk(store, reader),
                                    held >= loanLimit && loanLimit > 0
                                        ? QStringLiteral(" ma już ") + BooksCount(held)
                                        : QString());
    }
    return decision;
}

} // namespace

qsizetype HeldBooks(const Store& store, int32_t readerNumber)
{
    // Counts over every loan in the store's Loans, matching only by reader number.
    return std::count_if(store.Loans.begin(), store.Loans.end(), [readerNumber](const TLoanRecord& loan) {
        return loan.ReaderNumber == readerNumber && IsNotReturned(loan);
    });
}

QString ReaderAtDesk(const Store& store, int32_t readerNumber)
{
    const QString name = FromCp1250(store.ReaderName(readerNumber));
    const int32_t member = MemberOfReader(store, readerNumber);
    // The card shown is the member's card number, not its member number.
    return member == 0 ? name
                       : QStringLiteral("%1 (karta %2)").arg(name).arg(store.member(member).CardNumber);
}

QString LendingRefusal(const Store& store, int32_t readerNumber)
{
    // A forgotten reader stays forgotten: a new loan would tie a record to a person again.
    if (!store.hasReader(readerNumber) || !IsAnonymised(store.reader(readerNumber)))
        return {};
    return QStringLiteral("Dane czytelnika %1 zostały zanonimizowane: nie można go zapisać "
                          "ani mu wypożyczyć.")
        .arg(ReaderCode(readerNumber));
}

QString LendingQuestion(const Store& store, int32_t readerNumber, int32_t loanLimit)
{
    QStringList asked;
    // Each reason is a sentence of its own, joined with spaces before the one closing question, so
    // a withdrawn reader at the limit gets both sentences.
    if (store.hasReader(readerNumber) && store.reader(readerNumber).Withdrawn != 0)
        asked << QStringLiteral("Czytelnik %1 jest wypisany.").arg(ReaderAtDesk(store, readerNumber));
    // Without a limit no loan is counted: a scan comes with every book.
    if (loanLimit > 0) {
        if (const qsizetype held = HeldBooks(store, readerNumber); held >= loanLimit)
            asked << QStringLiteral("Czytelnik ma już %1.").arg(BooksCount(held));
    }
    if (asked.isEmpty())
        return {};
    return asked.join(QLatin1Char(' ')) + QStringLiteral(" Wypożyczyć mimo to?");
}

QString BookStillOutQuestion(const Store& store, int32_t openLoan)
{
    const TLoanRecord& loan = store.loan(openLoan);
    return QStringLiteral("Książka %1 jest wypożyczona: %2, od %3, i nie została zwrócona.\n"
                          "Jeśli jest na półce, zwrócić tamto wypożyczenie dziś i wypożyczyć "
                          "książkę teraz?")
        .arg(loan.BookNumber)
        .arg(ReaderAtDesk(store, loan.ReaderNumber), DateText(loan.LoanDate));
}

ScanDecision DecideScan(const Store& store, QStringView scanned, int32_t loanLimit)
{
    const ScannedCode code = ReadScannedCode(scanned);
    switch (code.kind) {
    case ScannedCode::Kind::Empty:
        // An empty scan gives the default decision, step Nothing, with no feedback.
        return {};
    case ScannedCode::Kind::Reader:
        return ReaderScanned(store, code);
    case ScannedCode::Kind::Book:
        return BookScanned(store, code.number, loanLimit);
    case ScannedCode::Kind::Neither:
        break;
    }
    // Reached for Neither and for any kind the switch does not list; the refusal quotes the
    // trimmed text.
    return Refusal(QStringLiteral("„%1” nie jest ani kodem czytelnika (np. C000123), ani numerem "
                                  "książki (np. 1024).")
                       .arg(code.text));
}

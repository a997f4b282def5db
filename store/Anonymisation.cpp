/*
 * Blanks the personal data of chosen readers. AnonymiseReaders deduplicates the requested numbers
 * and splits them into unknown numbers, readers with unreturned loans and readers to anonymise. It
 * appends a log line before touching any record, and only once that line is written does it blank
 * the records, mark the readers for saving and re-sort. IsAnonymised recognises the state that
 * BlankPersonalData leaves.
 */
#include "store/Anonymisation.h"

#include "store/DateTexts.h"
#include "store/FileIo.h"
#include "store/LoanTexts.h"
#include "store/PolishText.h"
#include "store/Store.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

template <int N>
void Erase(ShortText<N>& text)
{
    // Zeroes the whole object, not just up to its length, so no byte of the earlier text stays in
    // the record.
    std::memset(&text, 0, sizeof text);
}

// The readers of the working year's unreturned loans, found in one pass over the loans.
std::unordered_set<int32_t> ReadersHoldingBooks(const Store& store)
{
    std::unordered_set<int32_t> readers;
    for (const TLoanRecord& loan : store.Loans) {
        if (IsNotReturned(loan))
            readers.insert(loan.ReaderNumber);
    }
    return readers;
}

const QByteArray& AnonymisedSurnameBytes()
{
    static const QByteArray bytes = ToCp1250(AnonymisedSurname);
    return bytes;
}

// Appended as a line of UTF-8 text; never through a link or into anything but a regular file.
bool AppendToLog(const QString& line)
{
    if (KindOfFile(AnonymisationLogFileName) == FileKind::Unusable)
        return false;
    QFile log(AnonymisationLogFileName);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // Success needs every byte written and the flush to succeed; a short write counts as failure.
    return log.write(bytes) == bytes.size() && log.flush();
}

} // namespace

bool IsAnonymised(const TReaderRecord& record)
{
    // Only these three fields are checked: the marker surname, an empty first name and an empty
    // PESEL.
    return record.Surname.view() == AnonymisedSurnameBytes() && record.FirstName.Length == 0
        && record.Pesel.Length == 0;
}

void BlankPersonalData(TReaderRecord& record, TDateTime today)
{
    // Erased first so that a longer old surname leaves no bytes past the marker's length.
    Erase(record.Surname);
    record.Surname.assign(AnonymisedSurnameBytes());
    Erase(record.FirstName);
    Erase(record.Pesel);
    Erase(record.City);
    Erase(record.Street);
    Erase(record.PostalCode);
    Erase(record.Phone);
    Erase(record.SkypeName);
    Erase(record.Email);
    record.GgNumber = 0;
    std::memset(record.Reserved, 0, sizeof record.Reserved);
    // Only the year of birth survives: 1987-06-15 becomes 1987-01-01.
    record.BirthDate = ToDateTime(QDate(DatePart(record.BirthDate).year(), 1, 1));
    // A reader already withdrawn keeps the earlier withdrawal date.
    if (record.Withdrawn == 0) {
        record.Withdrawn = 1;
        record.WithdrawDate = today;
    }
}

namespace {

QString Numbers(const std::vector<int32_t>& readers)
{
    QStringList numbers;
    for (const int32_t reader : readers)
        numbers.append(QString::number(reader));
    return numbers.join(QStringLiteral(", "));
}

} // namespace

QString AnonymisationRunText(const AnonymisationRun& run)
{
    // A failed log write is reported alone, without the other lists.
    if (run.LogUnwritten)
        return QStringLiteral("Nie można dopisać wiersza do dziennika %1 w katalogu danych, więc nikogo "
                              "nie zanonimizowano.")
            .arg(AnonymisationLogFileName);
    QStringList lines = { QStringLiteral("Zanonimizowano czytelników: %1.").arg(run.Anonymised.size()) };
    if (!run.RefusedOpenLoan.empty())
        lines.append(QStringLiteral("Pominięto czytelników z nie zwróconymi książkami (numery: %1).")
                         .arg(Numbers(run.RefusedOpenLoan)));
    if (!run.NotReaders.empty())
        lines.append(QStringLiteral("Nie ma w rejestrze czytelników o numerach: %1.").arg(Numbers(run.NotReaders)));
    return lines.join(u'\n');
}

QString AnonymisationLogLine(const QDateTime& moment, const std::vector<int32_t>& readers)
{
    return QStringLiteral("%1 %2; zanonimizowano czytelników: %3; numery: %4")
        .arg(DateText(ToDateTime(moment.date())), moment.time().toString(QStringLiteral("HH:mm")))
        .arg(readers.size())
        .arg(Numbers(readers));
}

AnonymisationRun AnonymiseReaders(
    Store& store, std::span<const int32_t> readers, const std::unordered_set<int32_t>& readersWithOpenLoans)
{
    AnonymisationRun run;
    // Sorted and deduplicated so each number is judged once and the lists come out ascending: {5,
    // 2, 5} becomes {2, 5}.
    std::vector<int32_t> chosen(readers.begin(), readers.end());
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    const std::unordered_set<int32_t> holdingBooks = ReadersHoldingBooks(store);
    for (const int32_t reader : chosen) {
        // Existence is checked first, so an unknown number lands in NotReaders even if an
        // open-loan set names it.
        if (!store.hasReader(reader))
            run.NotReaders.push_back(reader);
        else if (readersWithOpenLoans.contains(reader) || holdingBooks.contains(reader))
            run.RefusedOpenLoan.push_back(reader);
        else
            run.Anonymised.push_back(reader);
    }
    if (run.Anonymised.empty())
        return run;
    // The log line goes before any record changes. If it fails, Anonymised is emptied so the run
    // reports nobody changed, while the refused and unknown lists stay.
    if (!AppendToLog(AnonymisationLogLine(store.clock().now(), run.Anonymised))) {
        run.LogUnwritten = true;
        run.Anonymised.clear();
        return run;
    }

    const TDateTime today = ToDateTime(store.clock().now().date());
    for (const int32_t reader : run.Anonymised)
        BlankPersonalData(store.reader(reader), today);
    // Marked for the next save; readers and members are re-sorted because the surnames just
    // changed.
    store.ReadersDirty = true;
    store.SortReaders();
    store.SortMembers();
    return run;
}

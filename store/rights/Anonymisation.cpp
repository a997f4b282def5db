/*
 * Anonymises chosen readers. Their workplaces are blanked in every year file, their register
 * records are reduced to a placeholder surname and a birth year, the reader order is rebuilt, and
 * kept copies of data files are scrubbed, with one log line per run. AnonymiseReaders drives these
 * steps in order and stops at the first required file that cannot be written. It first sets aside
 * readers missing from the register or holding books. Every outcome is gathered in an
 * AnonymisationRun. AnonymisationRunText turns that run into a message, and RemoveCopiesQuestion
 * and RemoveCopiesHoldingThem deal with copies that may still hold the readers' data.
 */
#include "store/rights/Anonymisation.h"

#include "store/circulation/LoanTexts.h"
#include "store/register/FileIo.h"
#include "store/register/KeptCopies.h"
#include "store/register/RegisterYears.h"
#include "store/register/Store.h"
#include "store/rights/YearWorkplaces.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

template <int N>
void Erase(ShortText<N>& text)
{
    // The whole field is zeroed, its length and every byte, so no old character stays in the
    // record.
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
    // Converted to CP1250 once, on first use, and reused by every later comparison and assignment.
    static const QByteArray bytes = ToCp1250(AnonymisedSurname);
    return bytes;
}

// Opened before anything changes, so that a run is never left without its line for want of
// the file; never through a link or into anything but a regular file.
bool OpenLog(QFile& log)
{
    return KindOfFile(log.fileName()) != FileKind::Unusable
        && log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

// Appended as a line of UTF-8 text.
bool AppendToLog(QFile& log, const QString& line)
{
    // Succeeds only when every byte is written and the flush succeeds; a short write reports
    // false.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    return log.write(bytes) == bytes.size() && log.flush();
}

} // namespace

bool IsAnonymised(const TReaderRecord& record)
{
    // All three must match: the placeholder surname, an empty first name and an empty PESEL.
    return record.Surname.view() == AnonymisedSurnameBytes() && record.FirstName.Length == 0
        && record.Pesel.Length == 0;
}

void BlankPersonalData(TReaderRecord& record, TDateTime today)
{
    // The surname is zeroed before the placeholder goes in, so bytes of a longer old surname do
    // not remain past the new length.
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
    // Only the birth year survives, set to 1 January of that year.
    record.BirthDate = ToDateTime(QDate(DatePart(record.BirthDate).year(), 1, 1));
    // A reader who is already withdrawn keeps the earlier withdrawal date.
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

// Their workplaces in every year file, the working year's written after the reader files it
// names; false when a file could not be written.
bool BlankWorkplacesEverywhere(Store& store, const std::unordered_set<int32_t>& readers, AnonymisationRun& run)
{
    // The other year files are handled first; any unwritten one ends the run before the working
    // year's members are touched.
    const WorkplacesBlanked years = BlankWorkplacesInYearFiles(TakeRegisterYears(store), readers);
    run.WorkplacesBlankedIn = years.Written;
    run.DamagedYearFiles = years.Damaged;
    run.UnwrittenFiles = years.Unwritten;
    if (!run.UnwrittenFiles.isEmpty())
        return false;
    // A false result from BlankWorkplaces skips the save and is still reported as success.
    if (!BlankWorkplaces(store.Members, readers))
        return true;
    store.YearDataDirty = true;
    run.UnwrittenFiles = store.SaveWorkingYear();
    if (!run.UnwrittenFiles.isEmpty())
        return false;
    // The working year's file is listed only after it has been saved.
    run.WorkplacesBlankedIn.append(YearFileName(QString::number(store.ActiveYear)));
    return true;
}

// Their records blanked and czyt.dat written, then the order made again and written; when
// czyt.dat cannot be written, memory holds the records as they were, and false.
bool BlankReaderRecords(
    Store& store, std::span<const ForgottenReader> readers, TDateTime today, AnonymisationRun& run)
{
    // The dirty flag is kept so that the restore below can leave it as it was.
    const bool readersDirty = store.ReadersDirty;
    for (const ForgottenReader& reader : readers)
        BlankPersonalData(store.reader(reader.Number), today);
    store.ReadersDirty = true;
    run.UnwrittenFiles = store.SaveReaderFiles();
    // Only a failed czyt.dat undoes the blanking, restoring the records from the snapshots taken
    // before. Other unwritten files stay listed in the run, and the function still returns true.
    if (run.UnwrittenFiles.contains(ReadersFileName)) {
        for (const ForgottenReader& reader : readers)
            store.reader(reader.Number) = reader.Record;
        store.ReadersDirty = readersDirty;
        return false;
    }
    // Surnames have changed, so readers and members are sorted again. A failed order file is
    // listed once, without undoing the records.
    store.SortReaders();
    store.SortMembers();
    if (!store.SaveSortedReaderOrder() && !run.UnwrittenFiles.contains(ReaderOrderFileName))
        run.UnwrittenFiles.append(ReaderOrderFileName);
    return true;
}

} // namespace

QString FileNamesText(const QStringList& names)
{
    constexpr qsizetype Shown = 10;
    // Up to ten names are joined whole; twelve names, for example, show the first ten, an ellipsis
    // and "(razem 12)".
    if (names.size() <= Shown)
        return names.join(QStringLiteral(", "));
    return QStringLiteral("%1… (razem %2)").arg(names.first(Shown).join(QStringLiteral(", "))).arg(names.size());
}

QString RemoveCopiesQuestion(const AnonymisationRun& run)
{
    return QStringLiteral("Kopie plików danych, które program zostawił w katalogu danych, mogą nadal zawierać "
                          "dane osobowe tych czytelników: %1. Usunąć je? Kopia uszkodzonego pliku bywa "
                          "potrzebna do odzyskania jego danych.")
        .arg(FileNamesText(run.CopiesHoldingThem));
}

void RemoveCopiesHoldingThem(AnonymisationRun& run)
{
    QStringList kept;
    // as_const keeps the Qt list from detaching while it is iterated. Each copy goes to
    // CopiesRemoved if deleted, and otherwise stays listed.
    for (const QString& copy : std::as_const(run.CopiesHoldingThem))
        (QFile::remove(copy) ? run.CopiesRemoved : kept).append(copy);
    run.CopiesHoldingThem = kept;
}

QString AnonymisationRunText(const AnonymisationRun& run)
{
    // A log that could not be opened means nothing changed, so this message stands alone.
    if (run.LogUnwritten)
        return QStringLiteral("Nie można dopisać wiersza do dziennika %1 w katalogu danych, więc nikogo "
                              "nie zanonimizowano.")
            .arg(AnonymisationLogFileName);
    QStringList lines;
    // The failure branch is taken only when nobody was anonymised and some file was unwritten.
    // When every reader was refused or unknown, the other branch reports 0 anonymised.
    if (run.Anonymised.empty() && !run.UnwrittenFiles.isEmpty()) {
        lines.append(QStringLiteral("Nie można zapisać plików: %1. Nikogo nie zanonimizowano.")
                         .arg(FileNamesText(run.UnwrittenFiles)));
        // Year files written before the failure are named, since their workplaces stay blanked.
        if (!run.WorkplacesBlankedIn.isEmpty())
            lines.append(QStringLiteral("Miejsca pracy tych czytelników usunięto już z plików: %1.")
                             .arg(FileNamesText(run.WorkplacesBlankedIn)));
    } else {
        lines.append(QStringLiteral("Zanonimizowano czytelników: %1.").arg(run.Anonymised.size()));
        if (!run.WorkplacesBlankedIn.isEmpty())
            lines.append(QStringLiteral("Usunięto ich miejsca pracy z plików lat: %1.").arg(FileNamesText(run.WorkplacesBlankedIn)));
        if (!run.CopiesScrubbed.isEmpty())
            lines.append(QStringLiteral("Usunięto ich dane z kopii plików: %1.").arg(FileNamesText(run.CopiesScrubbed)));
        if (!run.UnwrittenFiles.isEmpty())
            lines.append(QStringLiteral("Nie można zapisać plików: %1; zostaną zapisane przy następnym zapisie.")
                             .arg(FileNamesText(run.UnwrittenFiles)));
    }
    if (!run.RefusedOpenLoan.empty())
        lines.append(QStringLiteral("Pominięto czytelników z nie zwróconymi książkami (numery: %1).")
                         .arg(Numbers(run.RefusedOpenLoan)));
    if (!run.NotReaders.empty())
        lines.append(QStringLiteral("Nie ma w rejestrze czytelników o numerach: %1.").arg(Numbers(run.NotReaders)));
    if (!run.DamagedYearFiles.isEmpty())
        lines.append(QStringLiteral("Plików %1 nie można odczytać w całości: mogą w nich zostać miejsca pracy "
                                    "tych czytelników.")
                         .arg(FileNamesText(run.DamagedYearFiles)));
    if (!run.CopiesRemoved.isEmpty())
        lines.append(QStringLiteral("Usunięto kopie plików: %1.").arg(FileNamesText(run.CopiesRemoved)));
    if (!run.CopiesHoldingThem.isEmpty())
        lines.append(QStringLiteral("Kopie plików, w których mogą zostać ich dane: %1.").arg(FileNamesText(run.CopiesHoldingThem)));
    if (run.LogLineUnwritten)
        lines.append(QStringLiteral("Nie można dopisać wiersza do dziennika %1.").arg(AnonymisationLogFileName));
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
    // Sorted and deduplicated, so a number given twice is handled and logged once, in ascending
    // order.
    std::vector<int32_t> chosen(readers.begin(), readers.end());
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    const std::unordered_set<int32_t> holdingBooks = ReadersHoldingBooks(store);
    for (const int32_t reader : chosen) {
        // Each number lands in exactly one list. An open loan is one either named by the caller in
        // readersWithOpenLoans or found unreturned in the store's loans.
        if (!store.hasReader(reader))
            run.NotReaders.push_back(reader);
        else if (readersWithOpenLoans.contains(reader) || holdingBooks.contains(reader))
            run.RefusedOpenLoan.push_back(reader);
        else
            run.Anonymised.push_back(reader);
    }
    // With nobody to anonymise, no log is opened and nothing is written.
    if (run.Anonymised.empty())
        return run;
    QFile log(AnonymisationLogFileName);
    // The log is opened before any change; if it cannot be opened, the run ends with nothing
    // anonymised.
    if (!OpenLog(log)) {
        run.LogUnwritten = true;
        run.Anonymised.clear();
        return run;
    }

    // Snapshots of the records before blanking, used to restore them after a failed save and to
    // find their data in kept copies.
    std::vector<ForgottenReader> forgotten;
    for (const int32_t reader : run.Anonymised)
        forgotten.push_back({ reader, store.reader(reader) });
    const std::unordered_set<int32_t> numbers(run.Anonymised.begin(), run.Anonymised.end());
    const TDateTime today = ToDateTime(store.clock().now().date());
    // Workplaces go first, then the reader records. A failure in either clears Anonymised, though
    // year files already written stay blanked.
    if (!BlankWorkplacesEverywhere(store, numbers, run) || !BlankReaderRecords(store, forgotten, today, run)) {
        run.Anonymised.clear();
        return run;
    }
    // Copies in the current directory are scrubbed using the snapshots, and only after the
    // register itself has been saved.
    const ScrubbedCopies copies = ScrubKeptCopies(QDir::currentPath(), forgotten, today);
    run.CopiesScrubbed = copies.Scrubbed;
    run.CopiesHoldingThem = copies.MayHoldThem;
    // The log line is written last and names only the readers actually anonymised; a failure to
    // write it undoes nothing.
    run.LogLineUnwritten = !AppendToLog(log, AnonymisationLogLine(store.clock().now(), run.Anonymised));
    return run;
}

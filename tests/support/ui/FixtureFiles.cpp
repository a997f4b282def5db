/*
 * Builds reader, member and loan records, and writes the current directory's data files by filling
 * a scratch Store and calling its own save methods. Each writer puts one table into a fresh store
 * and sets that table's dirty flag before saving. The settings writer starts from the start-up
 * values and any settings already on disk. A failed write stops the whole run with qFatal, so no
 * test goes on over a half-written fixture.
 */
#include "FixtureFiles.h"

#include "TestClock.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <QtGlobal>

#include <functional>

namespace {

// Writes through a scratch store, so the fixtures have exactly the program's layouts.
void WriteWith(const std::function<void(Store&)>& fill, const std::function<bool(Store&)>& write)
{
    TestClock clock;
    Store scratch(clock);
    fill(scratch);
    // The scratch store and its clock go when this returns; only the files it wrote stay behind.
    if (!write(scratch))
        qFatal("cannot write a fixture data file");
}

bool SaveFlagged(Store& store)
{
    // SaveAll reports success as an empty result, so anything it returns counts as a failed write.
    return store.SaveAll().isEmpty();
}

} // namespace

TReaderRecord ReaderRecord(const QString& surname, const QString& firstName, QDate birthDate)
{
    TReaderRecord r {};
    r.Surname.assign(ToCp1250(surname));
    r.FirstName.assign(ToCp1250(firstName));
    r.BirthDate = ToDateTime(birthDate);
    // Every fixture reader gets the same enrolment date and a phone of twelve blanks, so tests
    // vary only the names and the birth date.
    r.EnrolDate = ToDateTime(QDate(2010, 1, 1));
    r.Phone.fill(' ', 12);
    return r;
}

TYearMember MemberRecord(int32_t readerNumber, int32_t cardNumber)
{
    TYearMember m {};
    m.ReaderNumber = readerNumber;
    m.CardNumber = cardNumber;
    return m;
}

TLoanRecord LoanRecord(int32_t readerNumber, QDate loanDate, int32_t bookNumber)
{
    TLoanRecord l {};
    l.ReaderNumber = readerNumber;
    l.LoanDate = ToDateTime(loanDate);
    l.BookNumber = bookNumber;
    return l;
}

void WriteReaders(const std::vector<TReaderRecord>& readers)
{
    WriteWith(
        [&](Store& s) {
            s.Readers = readers;
            s.ReadersDirty = true;
        },
        SaveFlagged);
}

void WriteReaderOrder(const std::vector<int32_t>& order)
{
    WriteWith(
        [&](Store& s) {
            s.ReaderOrder = order;
            s.ReaderOrderDirty = true;
        },
        SaveFlagged);
}

void WriteYears(const std::vector<TYearEntry>& years)
{
    WriteWith(
        [&](Store& s) {
            s.Years = years;
            s.YearsDirty = true;
        },
        SaveFlagged);
}

void WriteYearFile(
    uint16_t year, const std::vector<TYearMember>& members, const std::vector<TLoanRecord>& loans)
{
    WriteWith(
        [&](Store& s) {
            s.Members = members;
            s.Loans = loans;
        },
        [&](Store& s) { return s.SaveYearFile(QString::number(year)); });
}

void WriteSettings(const std::function<void(Store&)>& change)
{
    WriteWith(
        [&](Store& s) {
            // Start-up values first, then whatever settings the directory already holds, so
            // `change` edits on top of them before SaveSettings writes the file.
            s.SetStartupValues();
            s.LoadSettings();
            change(s);
        },
        [](Store& s) { return s.SaveSettings(); });
}

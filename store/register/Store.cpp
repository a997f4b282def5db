/*
 * Store's start-up, today's date values, the current reader and loan, and the clearing of its
 * collections. StartUp runs in a fixed order: it first settles an interrupted restore, then sets
 * defaults from the clock, then reads the settings files, and last lowers every change flag.
 * BlankReader pads the reader's text fields with spaces to their widths. AppendReader upper-cases
 * the names, city and street, then adds the reader both to Readers and to ReaderOrder.
 */
#include "store/register/Store.h"

#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <QDir>

#include <cstring>

const std::array<QString, 2> GenderNames = {
    QStringLiteral("Kobieta"), QStringLiteral("Mężczyzna"),
};

const std::array<QString, 9> OccupationCodes = {
    QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("S"),
    QStringLiteral("U"), QStringLiteral("P"), QStringLiteral("R"),
    QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("NZ"),
};

const std::array<QString, 9> OccupationMeanings = {
    QStringLiteral("dzieci uczące się"),
    QStringLiteral("młodzież ucząca się"),
    QStringLiteral("studenci"),
    QStringLiteral("pracownicy umysłowi"),
    QStringLiteral("pracownicy fizyczni"),
    QStringLiteral("rolnicy"),
    QStringLiteral("inni pracujący"),
    QStringLiteral("emeryci i renciści"),
    QStringLiteral("niepracujący"),
};

Store::Store(const Clock& clock)
    : Clock_(clock)
{
}

QByteArray Store::ReaderName(int readerNumber) const
{
    // hasReader accepts only 1 to ReaderCount, so 0, negatives and numbers past the last reader
    // give "?".
    if (!hasReader(readerNumber))
        return QByteArrayLiteral("?");
    const TReaderRecord& r = reader(readerNumber);
    return r.Surname.bytes() + ' ' + r.FirstName.bytes();
}

void Store::ClearChangeFlags()
{
    ReadersDirty = ReaderOrderDirty = YearDataDirty = YearsDirty = CatalogueDirty = false;
}

void Store::StartUp()
{
    // The outcome is kept in InterruptedRestore for the window to report once.
    InterruptedRestore = FinishInterruptedSwitch(QDir::currentPath());
    SetStartupValues();
    LoadSettings();
    LoadLibraryAddress();
    LoadProgramSettings();
    // Comes last, so that nothing the loads set leaves a flag raised at the start.
    ClearChangeFlags();
}

void Store::SetStartupValues()
{
    RenewToday();
    ActiveYear = TodayYear;
    // The year after today's: in 2024 it is 2025.
    NextYear = static_cast<uint16_t>(TodayYear + 1);
    SearchMode = 0;
    YearStart = ToDateTime(QDate(ActiveYear, 1, 1));
}

void Store::RenewToday()
{
    // Only the date is taken, so Today is that day's midnight.
    const QDate date = Clock_.now().date();
    TodayYear = static_cast<uint16_t>(date.year());
    TodayMonth = static_cast<uint16_t>(date.month());
    TodayDay = static_cast<uint16_t>(date.day());
    Today = ToDateTime(date);
}

QString Store::TodayText() const
{
    // The clock is read again rather than Today, so after midnight this can differ from Today
    // until RenewToday runs.
    return DateText(ToDateTime(Clock_.now().date()));
}

void Store::BlankReader()
{
    TReaderRecord& r = CurrentReader;
    // Each text field is filled with spaces to its full width, e.g. 35 for the first name and 11
    // for Pesel.
    r.FirstName.fill(' ', 35);
    r.Surname.fill(' ', 50);
    r.Pesel.fill(' ', 11);
    r.City.fill(' ', 50);
    r.Street.fill(' ', 50);
    r.PostalCode.fill(' ', 6);
    r.Phone.fill(' ', 12);
    r.BirthDate = r.EnrolDate = r.WithdrawDate = 0.0;
    r.Withdrawn = 0;
    // A new reader built on the blank one must not inherit another reader's contacts, not
    // even in the bytes after a text's length.
    r.GgNumber = 0;
    r.SkypeName = {};
    r.Email = {};
}

void Store::AppendReader()
{
    TReaderRecord& r = CurrentReader;
    // Only the names, city and street are upper-cased in Windows-1250; the other fields are stored
    // as typed.
    r.FirstName.assign(UpperCp1250(r.FirstName.bytes()));
    r.Surname.assign(UpperCp1250(r.Surname.bytes()));
    r.City.assign(UpperCp1250(r.City.bytes()));
    r.Street.assign(UpperCp1250(r.Street.bytes()));
    Readers.push_back(r);
    // After push_back, ReaderCount() is the new reader's 1-based number: with 4 readers the new
    // one is 5, so this must follow the push.
    ReaderOrder.push_back(ReaderCount());
}

void Store::AppendLoan()
{
    Loans.push_back(CurrentLoan);
}

void Store::ClearCurrentLoan()
{
    // Zeroes the whole record in one go, the bytes between its fields included.
    std::memset(&CurrentLoan, 0, sizeof CurrentLoan);
}

void Store::ClearYearData()
{
    // MemberOrder and ListedLoans are left as they are.
    Members.clear();
    Loans.clear();
}

void Store::ClearStore()
{
    Readers.clear();
    ReaderOrder.clear();
    ListedReaders.clear();
    Years.clear();
    Members.clear();
    Loans.clear();
    MemberOrder.clear();
    ListedLoans.clear();
    Arrears.clear();
    ArrearReaders.clear();
    ViewerLines.clear();
    ViewerCaptions = {};
    ArrearTotal = 0;
    Books = {};
    // CurrentReader is blanked as well, so no reader's data outlives the clear.
    BlankReader();
}

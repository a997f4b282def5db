/*
 * Generates a whole register from one seed and writes it through the store's own saving code.
 * GenerateRegister fills the store in a fixed order: the readers one at a time through
 * BlankReader, CurrentReader and AppendReader, then the registry of years, then the active year's
 * members, whose reader numbers the loans draw from. All of it comes from one BenchRandom stream,
 * so reordering any call changes all later output for a seed. WriteRegister reuses FillMembers and
 * FillLoans with smaller counts and their own seeds for the earlier years, then restores the
 * active year's tables before SaveAll.
 */
#include "bench/RegisterGenerator.h"

#include "bench/BenchRandom.h"
#include "bench/PolishNames.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

QByteArray Upper(const QString& text)
{
    return UpperCp1250(ToCp1250(text));
}

QDate RandomDate(BenchRandom& random, QDate first, QDate last)
{
    return first.addDays(random.between(0, static_cast<int>(first.daysTo(last))));
}

// A time of day from the date picker, on about half the dates, as the desk enters them.
TDateTime WithTimeOfDay(BenchRandom& random, QDate date)
{
    const TDateTime day = ToDateTime(date);
    // The time is a fraction of a day between 9:00 and 18:00: a draw of 600 minutes adds 600/1440
    // ≈ 0.417, which is 10:00.
    return random.chance(0.5) ? day + random.between(9 * 60, 18 * 60) / 1440.0 : day;
}

// YYMMDD (months of the 2000s shifted by 20), a serial whose last digit is odd for men,
// and the check digit.
QByteArray Pesel(BenchRandom& random, QDate birth, bool female)
{
    // Births from 2000 on get 20 added to the month, so May 2003 is written 25.
    const int monthShift = birth.year() >= 2000 ? 20 : 0;
    QByteArray digits = QByteArray::number(birth.year() % 100).rightJustified(2, '0')
        + QByteArray::number(birth.month() + monthShift).rightJustified(2, '0')
        + QByteArray::number(birth.day()).rightJustified(2, '0')
        + QByteArray::number(random.below(1000)).rightJustified(3, '0')
        + QByteArray::number(2 * random.below(5) + (female ? 0 : 1));
    static constexpr int Weights[] = { 1, 3, 7, 9, 1, 3, 7, 9, 1, 3 };
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (digits[i] - '0') * Weights[i];
    // A woman born 2003-05-07, serial 123 and last digit 4 give 0325071234; the weighted sum is
    // 0+9+14+45+0+21+7+18+3+12 = 129, so the check digit is (10 - 9) % 10 = 1.
    return digits + QByteArray::number((10 - sum % 10) % 10);
}

void AppendRandomReader(Store& store, BenchRandom& random, int number, const RegisterShape& shape)
{
    // BlankReader must come first: the fields below are written into CurrentReader, which
    // AppendReader then adds to the store.
    store.BlankReader();
    TReaderRecord& r = store.CurrentReader;
    const PersonName name = RandomPersonName(random);
    // Births end five years before the active year, so every reader is at least five by that
    // year's end.
    const QDate birth = RandomDate(random, QDate(1935, 1, 1), QDate(shape.activeYear - 5, 12, 31));
    const QDate yearEnd(shape.activeYear, 12, 31);

    r.FirstName.assign(ToCp1250(name.firstName));
    r.Surname.assign(ToCp1250(name.surname));
    r.Pesel.assign(Pesel(random, birth, name.female));
    r.Gender = random.chance(0.01) ? NoChoice : (name.female ? 0 : 1);
    r.City.assign(ToCp1250(RandomCity(random)));
    r.Street.assign(ToCp1250(RandomStreet(random)));
    r.PostalCode.assign(QByteArray::number(random.between(30, 34)) + '-'
                        + QByteArray::number(random.below(1000)).rightJustified(3, '0'));
    r.BirthDate = ToDateTime(birth);

    // Readers join in the order of their numbers, over twenty years up to the active one.
    const QDate registerStart(shape.activeYear - 20, 1, 1);
    // The enrolment date grows with the reader number: with 100,000 readers, number 50,000 lands
    // half-way through the days from 1 January twenty years back to the end of the active year.
    const QDate joined = registerStart.addDays(
        static_cast<qint64>(double(number) / shape.readers * registerStart.daysTo(yearEnd)));
    // A reader born late may not yet be five on the date from the number, so the later of the two
    // dates is taken.
    r.EnrolDate = ToDateTime(std::max(joined, birth.addYears(5)));
    if (random.chance(0.08)) {
        r.Withdrawn = 1;
        r.WithdrawDate = ToDateTime(RandomDate(random, DatePart(r.EnrolDate), yearEnd));
    }

    // "Łukasz" and "Żak", for instance, give "lukasz.zak" plus a number below 100; the same login
    // then serves for the Skype name and the e-mail.
    const QString login = AsciiLogin(name.firstName + QLatin1Char('.') + name.surname)
        + QString::number(random.below(100));
    if (random.chance(0.7))
        r.Phone.assign(QByteArray::number(random.between(500, 899)) + ' '
                       + QByteArray::number(random.below(1000)).rightJustified(3, '0') + ' '
                       + QByteArray::number(random.below(1000)).rightJustified(3, '0'));
    if (random.chance(0.3))
        r.GgNumber = random.between(1000, 60'000'000);
    if (random.chance(0.2))
        r.SkypeName.assign(login.toLatin1());
    if (random.chance(0.6)) {
        static const char* const Domains[] = { "wp.pl", "onet.pl", "interia.pl", "gmail.com", "o2.pl" };
        r.Email.assign(login.toLatin1() + '@' + Domains[random.below(5)]);
    }
    store.AppendReader();   // upper-cases the names, town and street as the desk does
}

// `count` distinct readers, in the random order in which they enrolled.
std::vector<int32_t> DistinctReaderNumbers(BenchRandom& random, int readerCount, int count)
{
    std::vector<int32_t> numbers(static_cast<size_t>(readerCount));
    // A partial Fisher–Yates shuffle of 1 to readerCount: each of the first count positions swaps
    // with a random position at or after it, so the first count entries are distinct reader
    // numbers in random order. Expects count no greater than readerCount.
    std::iota(numbers.begin(), numbers.end(), 1);
    for (int i = 0; i < count; ++i)
        std::swap(numbers[static_cast<size_t>(i)],
                  numbers[static_cast<size_t>(random.between(i, readerCount - 1))]);
    numbers.resize(static_cast<size_t>(count));
    return numbers;
}

void FillMembers(Store& store, BenchRandom& random, int count, uint16_t year)
{
    store.Members.clear();
    store.Members.reserve(static_cast<size_t>(count));
    int32_t card = 0;
    for (const int32_t readerNumber : DistinctReaderNumbers(random, store.ReaderCount(), count)) {
        TYearMember m{};
        m.ReaderNumber = readerNumber;
        // Card numbers run 1, 2, 3 in the order the readers were drawn, not in order of reader
        // number.
        m.CardNumber = ++card;
        m.Occupation = random.chance(0.05) ? NoChoice : static_cast<uint8_t>(random.below(9));
        m.Workplace.assign(Upper(RandomWorkplace(random)));
        // The age counts years only, without regard to the birthday.
        m.Age = static_cast<uint8_t>(year - DatePart(store.reader(readerNumber).BirthDate).year());
        store.Members.push_back(m);
    }
}

// Loans entered day by day over the year, a few of them late; busy members borrow more.
// Old loans are mostly back, recent ones mostly out.
void FillLoans(Store& store, BenchRandom& random, int count, uint16_t year)
{
    const QDate yearStart(year, 1, 1);
    const QDate yearEnd(year, 12, 31);
    const int days = yearStart.daysInYear();
    store.Loans.clear();
    store.Loans.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Spreads the loans evenly over the year by index: with 1,000,000 loans in 366 days, loan
        // 500,000 falls on day 183. The 64-bit product keeps i times days from overflowing for
        // large counts.
        int day = static_cast<int>(int64_t(i) * days / count);
        // About one loan in twenty is moved back 1 to 20 days, but not before 1 January, so the
        // table is not quite in date order.
        if (random.chance(0.05))
            day = std::max(0, day - random.between(1, 20));
        const QDate lent = yearStart.addDays(day);
        // Raising a uniform draw to the power 1.6 favours the start of the members table: 0.5
        // becomes about 0.33, so about half the loans go to the first third of the members. Needs
        // at least one member.
        const int memberIndex = static_cast<int>(store.MemberCount() * std::pow(random.unit(), 1.6));

        TLoanRecord loan{};
        loan.ReaderNumber = store.Members[static_cast<size_t>(memberIndex)].ReaderNumber;
        loan.LoanDate = WithTimeOfDay(random, lent);
        loan.BookNumber = random.between(1, 250'000);
        const qint64 age = lent.daysTo(yearEnd);
        // A loan lent 60 or more days before the year's end is back 93% of the time, one of 14 to
        // 59 days 60%, later ones 20%; a return falls 3 to 75 days after lending, but no later
        // than 31 December.
        const double returnedShare = age >= 60 ? 0.93 : age >= 14 ? 0.6 : 0.2;
        if (random.chance(returnedShare))
            loan.ReturnDate = WithTimeOfDay(random, std::min(yearEnd, lent.addDays(random.between(3, 75))));
        store.Loans.push_back(loan);
    }
}

} // namespace

void GenerateRegister(Store& store, const RegisterShape& shape)
{
    BenchRandom random(shape.seed);
    store.ClearStore();
    store.Readers.reserve(static_cast<size_t>(shape.readers));
    for (int n = 1; n <= shape.readers; ++n)
        AppendRandomReader(store, random, n, shape);
    store.ListedReaders = store.ReaderOrder;
    store.BlankReader();

    // Years run oldest first, only the last flagged active: ten years ending in 2024 give 2015 to
    // 2024.
    for (int k = shape.years - 1; k >= 0; --k)
        store.Years.push_back(TYearEntry { static_cast<uint16_t>(shape.activeYear - k), k == 0 });
    store.ActiveYear = shape.activeYear;
    store.NextYear = static_cast<uint16_t>(shape.activeYear + 1);
    store.YearStart = ToDateTime(QDate(shape.activeYear, 1, 1));
    // Members come before loans, as FillLoans takes its readers from the members table;
    // SortMembers runs after both, so the loans were drawn against the members in drawing order.
    FillMembers(store, random, shape.members, shape.activeYear);
    FillLoans(store, random, shape.loans, shape.activeYear);
    store.SortMembers();
}

QStringList WriteRegister(Store& store, const RegisterShape& shape)
{
    QStringList failed;
    GenerateRegister(store, shape);
    // The earlier years go through the same tables, each from its own stream.
    const std::vector<TYearMember> activeMembers = store.Members;
    const std::vector<TLoanRecord> activeLoans = store.Loans;
    for (int k = 1; k < shape.years; ++k) {
        const auto year = static_cast<uint16_t>(shape.activeYear - k);
        // seed + k gives each earlier year a stream of its own, independent of how many draws the
        // active year used.
        BenchRandom random(shape.seed + static_cast<uint64_t>(k));
        // A tenth of the active year, but at least one member, so that FillLoans has someone to
        // lend to.
        FillMembers(store, random, std::max(1, shape.members / 10), year);
        FillLoans(store, random, shape.loans / 10, year);
        if (!store.SaveYearFile(QString::number(year)))
            failed.append(YearFileName(QString::number(year)));
    }
    // Restored so that the store holds the active year again when SaveAll runs.
    store.Members = activeMembers;
    store.Loans = activeLoans;

    store.SortReaders();
    store.ReadersDirty = store.YearDataDirty = store.YearsDirty = true;
    failed += store.SaveAll();

    store.LoadSettings();   // the program's defaults, or the settings already there
    // Beside the data, named relative to it, so the register can be moved as a whole.
    store.ArchivePath = QStringLiteral("archiwum");
    store.LastArchiveDate = ToDateTime(QDate(shape.activeYear, 12, 31));
    if (!store.SaveSettings())
        failed.append(SettingsFileName);
    return failed;
}

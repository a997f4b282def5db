/*
 * Holds a library's working data: the reader register and its display order, the register of
 * years, the loaded year's members and loans, and the settings. All are read from and written back
 * to the `Files` tables. Typed text and numbers are normalised to their stored form, and amounts
 * are kept as whole ten-thousandths. `start` or `reload` must run `loadTables` before the row,
 * order and search methods are used, because those index into `Readers`, `Order`, `Year`,
 * `MemberOrder` and `Listed`. `Touched` names the files changed since the last save, and the save
 * methods clear the names they write.
 */
#include "Model.h"

#include "Cp1250.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace seq {

namespace {

// Longest search answer used, and the length readers' names are cut to in rows before `CutRows`.
constexpr int SearchTextLength = 150;

// The collator is built once, on first use. It sorts case-insensitively and compares digits
// character by character, so a key ending ":10" sorts before one ending ":9".
const QCollator& PolishOrder()
{
    static const QCollator collator = [] {
        QCollator c { QLocale(QLocale::Polish, QLocale::Poland) };
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

// Numbers in the order of their keys "SURNAME FIRSTNAME:YYYY-MM-DD:number".
std::vector<int32_t> InKeyOrder(std::vector<std::pair<QString, int32_t>> keyed)
{
    // Every key ends in its own number, so no two keys compare equal and ties do not decide the
    // result.
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const auto& a, const auto& b) { return PolishOrder().compare(a.first, b.first) < 0; });
    std::vector<int32_t> numbers;
    for (const auto& [key, number] : keyed)
        numbers.push_back(number);
    return numbers;
}

// Treats space and every control character (code 0x20 or below) as blank.
bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

// Strips blanks and control characters from both ends, where QString::trimmed handles only
// whitespace. An all-blank text gives an empty string.
QString Trimmed(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsBlankOrControl(text[from]))
        ++from;
    while (to > from && IsBlankOrControl(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// Gives the identity order 1..n, for example {1, 2, 3} for n = 3, or an empty vector for 0.
std::vector<int32_t> OneToN(size_t n)
{
    std::vector<int32_t> numbers(n);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

} // namespace

// --- Text and number rules ----------------------------------------------------------------

QString TypedField(const QString& shown, int capacity, bool upper)
{
    // The text is trimmed before it is cut, so trailing blanks do not use up the capacity. Upper
    // case is applied after the cut.
    const QString cut = Trimmed(AsStored(shown)).left(capacity);
    return upper ? UpperAsStored(cut) : cut;
}

// Accepts leading spaces but no trailing ones, an optional sign, and 1 to 12 digits. For example,
// "  -42" gives -42, while "3000000000" passes the pattern but is outside the int32 range and
// gives nothing.
std::optional<int32_t> WholeNumber(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^ *[+-]?[0-9]{1,12}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const qint64 value = text.trimmed().toLongLong();
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// The result is in ten-thousandths. "12,5" gives 12*10000 + 5000 = 125000, "-,25" gives -2500 and
// "12," gives 120000. A lone "," or an empty text is rejected because both digit groups are empty.
std::optional<int64_t> Amount(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)([0-9]{0,9})(?:,([0-9]{0,4}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const int64_t whole = m.captured(2).toLongLong();
    const int64_t fraction = m.captured(3).leftJustified(4, QLatin1Char('0')).toLongLong();
    const int64_t amount = whole * 10000 + fraction;
    return m.captured(1) == QLatin1String("-") ? -amount : amount;
}

// This is the inverse of Amount. Trailing zeros of the four-digit fraction are dropped, along with
// the comma when nothing is left. For example, 125000 gives "12,5", -2500 gives "-0,25" and 120000
// gives "12".
QString AmountText(int64_t amount)
{
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    const int64_t a = amount < 0 ? -amount : amount;
    QString text = sign + QString::number(a / 10000);
    QString fraction = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char(',') + fraction;
    return text;
}

QString IntegerError(const QString& text)
{
    return QStringLiteral("'%1' nie jest poprawną liczbą całkowitą.").arg(text);
}

const QString BookNumberError = QStringLiteral("Numer książki to liczba całkowita, np. 1024.");

QString AmountError(const QString& text)
{
    return QStringLiteral("'%1' nie jest poprawną liczbą dziesiętną.").arg(text);
}

QString YearFileName(uint16_t year)
{
    return QString::number(year) + QStringLiteral(".dat");
}

// --- Settings -------------------------------------------------------------------------------

QStringList MSettings::lines() const
{
    // Nine lines in a fixed order, which parse reads back by the same positions.
    return { QString::number(AutosaveMinutes), ArchivePath, QString::number(ArchiveIntervalDays),
        DateText(LastArchiveDate), AutoCarryOver ? QStringLiteral("1") : QStringLiteral("0"),
        AmountText(FinePerDay), QString::number(LoanPeriodDays), GusCode,
        QString::number(UnitNumber) };
}

// Only the line count, the date and the fine are checked. Other numeric lines that fail toInt
// become 0, and only "1" turns AutoCarryOver on.
std::optional<MSettings> MSettings::parse(const QStringList& lines)
{
    if (lines.size() != 9)
        return std::nullopt;
    MSettings s;
    const auto date = QDate::fromString(lines[3], QStringLiteral("yyyy-MM-dd"));
    const auto fine = Amount(lines[5]);
    if (!date.isValid() || !fine)
        return std::nullopt;
    s.AutosaveMinutes = lines[0].toInt();
    s.ArchivePath = lines[1];
    s.ArchiveIntervalDays = static_cast<uint16_t>(lines[2].toInt());
    s.LastArchiveDate = DayCount(date);
    s.AutoCarryOver = lines[4] == QLatin1String("1");
    s.FinePerDay = *fine;
    s.LoanPeriodDays = static_cast<uint16_t>(lines[6].toInt());
    s.GusCode = lines[7];
    s.UnitNumber = static_cast<uint16_t>(lines[8].toInt());
    return s;
}

// --- Contacts and reader fields ---------------------------------------------------------------

MContacts MContacts::of(const MReader& reader)
{
    return { reader.Phone, reader.GgNumber, reader.SkypeName, reader.Email };
}

MContacts MContacts::blank()
{
    // The blank contact has a phone of twelve spaces, a zero GG number and empty names.
    return { QString(12, QLatin1Char(' ')), 0, QString(), QString() };
}

MReaderFields Model::fieldsOf(const MReader& r, QDate today) const
{
    MReaderFields f;
    f.Texts[0] = r.Surname;
    f.Texts[1] = r.FirstName;
    f.Texts[2] = r.Pesel;
    f.Texts[3] = r.City;
    f.Texts[4] = r.PostalCode;
    f.Texts[5] = r.Street;
    // Any gender code above 1 is shown as -1, meaning no choice.
    f.Gender = r.Gender <= 1 ? r.Gender : -1;
    f.BirthDate = DateOf(r.BirthDate);
    f.EnrolDate = DateOf(r.EnrolDate);
    f.Withdrawn = r.Withdrawn;
    // A reader who has not withdrawn gets today's date here, so the field starts from today when
    // they are marked withdrawn.
    f.WithdrawDate = r.Withdrawn ? DateOf(r.WithdrawDate) : today;
    return f;
}

MReader Model::storedFrom(const MReaderFields& f, MReader r) const
{
    r.Surname = TypedField(f.Texts[0], 100, true);
    r.FirstName = TypedField(f.Texts[1], 55, true);
    r.Pesel = TypedField(f.Texts[2], 11, false);
    r.City = TypedField(f.Texts[3], 150, true);
    r.PostalCode = TypedField(f.Texts[4], 6, false);
    r.Street = TypedField(f.Texts[5], 50, true);
    // -1 is stored as 255, which fieldsOf turns back into -1.
    r.Gender = f.Gender < 0 ? 255 : static_cast<uint8_t>(f.Gender);
    r.BirthDate = DayCount(f.BirthDate);
    r.EnrolDate = DayCount(f.EnrolDate);
    r.Withdrawn = f.Withdrawn;
    // The withdrawal date is stored as 0 unless the reader has withdrawn.
    r.WithdrawDate = f.Withdrawn ? DayCount(f.WithdrawDate) : 0.0;
    return r;
}

void Model::showChosenMember()
{
    if (ChosenMember == 0) {
        OccupationShown = -1;
        WorkplaceShown.clear();
        return;
    }
    // An occupation code above 8 is shown as no choice.
    OccupationShown = ChosenMemberRecord.Occupation <= 8 ? ChosenMemberRecord.Occupation : -1;
    WorkplaceShown = ChosenMemberRecord.Workplace;
}

void Model::chooseMember(int32_t n)
{
    // The number and record are set first, because showChosenMember and memberLoans both read
    // them. memberLoans returns nothing while ChosenMember is 0.
    ChosenMember = n;
    ChosenMemberRecord = member(n);
    showChosenMember();
    ListedLoans = memberLoans(true);
    SelectedLoan = 0;
}

void Model::clearChosenMember()
{
    // ChosenMember is zeroed before showChosenMember runs, so that call clears the shown
    // occupation and workplace.
    ChosenMember = 0;
    ChosenMemberRecord = MMember {};
    ListedLoans.clear();
    SelectedLoan = 0;
    showChosenMember();
}

// --- Loading and saving ---------------------------------------------------------------------

bool Model::isRegistered(uint16_t year) const
{
    return std::any_of(Years.begin(), Years.end(), [year](const MYear& e) { return e.Year == year; });
}

void Model::loadTables(bool atStart)
{
    Readers = Files.Readers.value_or(std::vector<MReader> {});
    // A stored order is kept only when its length matches the register. Otherwise the identity
    // order is used.
    if (Files.Order && Files.Order->size() == Readers.size()) {
        Order = *Files.Order;
    } else {
        Order = OneToN(Readers.size());
        if (!Files.Order)
            Files.Order = Order; // written at once
        else
            touch(OrderFile); // the next save replaces the stale order
    }

    Year = MYearData {};
    std::optional<uint16_t> active;
    if (!Files.Years) {
        // With no year registry, the current year is registered as active and written at once.
        Years = { MYear { static_cast<uint16_t>(Today.year()), true } };
        Files.Years = Years;
        active = static_cast<uint16_t>(Today.year());
    } else {
        Years = *Files.Years;
        for (const MYear& entry : Years) {
            if (!entry.Active)
                continue;
            // Each active entry's file is read in turn, made empty when it is missing.
            if (!Files.YearFiles.count(entry.Year))
                Files.YearFiles[entry.Year] = MYearData {};
            // When several years are marked active, the last one in the registry becomes the
            // working year.
            active = entry.Year;
        }
    }
    // The working year: the registry's active one; with none, the year worked in before
    // (at start, the current year). Its file is read, made empty when it is missing.
    if (active)
        ActiveYear = *active;
    else if (atStart)
        ActiveYear = static_cast<uint16_t>(Today.year());
    if (!Files.YearFiles.count(ActiveYear))
        Files.YearFiles[ActiveYear] = MYearData {};
    // `Year` is a copy. Edits reach the file only through saveAll or saveWorkingYear.
    Year = Files.YearFiles[ActiveYear];
    // These views depend on the freshly loaded tables, so they are rebuilt last. The search cut is
    // cleared.
    MemberOrder = sortedMemberOrder();
    Listed = Order;
    CutRows = 0;
}

void Model::start(QDate today)
{
    // Today and ActiveYear must be set before loadTables, which uses them for a new registry and
    // as the fallback year.
    Today = today;
    Touched.clear();
    ActiveYear = static_cast<uint16_t>(today.year());
    // Settings that fail to parse leave the current Settings values in place.
    if (auto settings = MSettings::parse(Files.Settings))
        Settings = *settings;
    loadTables(true);
    ChosenReader = 0;
    ChosenReaderLabel.clear();
    CurrentContacts = MContacts::blank();
    EntryIsCurrent = false;
    Tab = ReaderTab::Browsing;
    clearChosenMember();
    SearchMode = 0;
}

void Model::reload()
{
    Touched.clear();
    ReplaceAgreed.clear();
    // Because atStart is false, ActiveYear keeps its present value when no year is active.
    loadTables(false);
    ListedLoans.clear();
    SelectedLoan = 0;
}

void Model::saveAll()
{
    // No reader file is made for an empty register.
    if (Files.Readers || !Readers.empty())
        Files.Readers = Readers;
    Files.Order = Order;
    Files.Years = Years;
    Files.YearFiles[ActiveYear] = Year;
    Touched.clear();
    // Writing the working year clears any agreement to replace its file.
    ReplaceAgreed.erase(YearFileName(ActiveYear));
}

void Model::saveReaderFiles()
{
    // Only files marked as touched are written. erase returns 1 when the name was present.
    if (Touched.erase(ReadersFile))
        Files.Readers = Readers;
    if (Touched.erase(OrderFile))
        Files.Order = Order;
}

void Model::saveWorkingYear()
{
    Files.YearFiles[ActiveYear] = Year;
    Touched.erase(YearFileName(ActiveYear));
    ReplaceAgreed.erase(YearFileName(ActiveYear));
}

// --- Rows ----------------------------------------------------------------------------------

QString Model::readerName(int32_t n) const
{
    return hasReader(n) ? reader(n).Surname + QLatin1Char(' ') + reader(n).FirstName
                        : QStringLiteral("?");
}

QString Model::readerRow(int row) const
{
    const QString name = readerName(Listed[static_cast<size_t>(row)]);
    // Rows in the cut region are limited to SearchTextLength characters.
    return row < CutRows ? name.left(SearchTextLength) : name;
}

QString Model::memberRow(int row) const
{
    // MemberOrder holds 1-based member positions. A position outside the year's members shows "?".
    const int32_t m = MemberOrder[static_cast<size_t>(row)];
    return m >= 1 && m <= static_cast<int32_t>(Year.Members.size())
        ? readerName(Year.Members[static_cast<size_t>(m - 1)].ReaderNumber)
        : QStringLiteral("?");
}

QString Model::loanRow(int32_t l) const
{
    if (l < 1 || l > static_cast<int32_t>(Year.Loans.size()))
        return QStringLiteral("?");
    const MLoan& loan = Year.Loans[static_cast<size_t>(l - 1)];
    // Book 1024 is padded to "      1024", then followed by " O " and the return date for a
    // returned loan, or " W " and the loan date otherwise.
    const QString book = QString::number(loan.BookNumber).rightJustified(10, QLatin1Char(' '));
    return loan.ReturnDate > 0 ? book + QStringLiteral(" O ") + DateText(loan.ReturnDate)
                               : book + QStringLiteral(" W ") + DateText(loan.LoanDate);
}

QStringList Model::readerRows() const
{
    QStringList rows;
    for (int row = 0; row < static_cast<int>(Listed.size()); ++row)
        rows << readerRow(row);
    return rows;
}

QStringList Model::memberRows() const
{
    QStringList rows;
    for (int row = 0; row < static_cast<int>(MemberOrder.size()); ++row)
        rows << memberRow(row);
    return rows;
}

QStringList Model::loanRows() const
{
    QStringList rows;
    for (const int32_t l : ListedLoans)
        rows << loanRow(l);
    return rows;
}

QStringList Model::yearRows() const
{
    QStringList rows;
    for (const MYear& entry : Years)
        rows << QString::number(entry.Year);
    return rows;
}

// --- Orders, views and searches ---------------------------------------------------------------

std::vector<int32_t> Model::sortedReaderOrder() const
{
    // With fewer than two readers, the present order is returned unchanged.
    if (Readers.size() < 2)
        return Order;
    std::vector<std::pair<QString, int32_t>> keyed;
    for (int32_t n = 1; n <= static_cast<int32_t>(Readers.size()); ++n)
        keyed.emplace_back(readerName(n) + QLatin1Char(':') + DateText(reader(n).BirthDate)
                + QLatin1Char(':') + QString::number(n),
            n);
    return InKeyOrder(std::move(keyed));
}

std::vector<int32_t> Model::sortedMemberOrder() const
{
    std::vector<std::pair<QString, int32_t>> keyed;
    for (int32_t m = 1; m <= static_cast<int32_t>(Year.Members.size()); ++m) {
        const int32_t n = Year.Members[static_cast<size_t>(m - 1)].ReaderNumber;
        // A member whose reader is missing sorts under "?" with the date text for day 0.
        const QString birth = hasReader(n) ? DateText(reader(n).BirthDate) : DateText(0);
        keyed.emplace_back(
            readerName(n) + QLatin1Char(':') + birth + QLatin1Char(':') + QString::number(m), m);
    }
    return InKeyOrder(std::move(keyed));
}

std::vector<int32_t> Model::shownReaders(int choice) const
{
    std::vector<int32_t> shown;
    // Choice 0 lists all readers, 1 those not withdrawn and 2 those withdrawn. Any other choice
    // lists none. The result follows `Order`.
    if (choice < 0 || choice > 2)
        return shown;
    for (const int32_t n : Order) {
        if (choice == 0 || (hasReader(n) && reader(n).Withdrawn == (choice == 2)))
            shown.push_back(n);
    }
    return shown;
}

std::vector<int32_t> Model::foundReaders(uint8_t mode, const QString& answer) const
{
    std::vector<int32_t> found;
    const QString cut = AsStored(answer.left(SearchTextLength));
    const QString name = Trimmed(UpperAsStored(cut));
    for (const int32_t n : Order) {
        if (!hasReader(n))
            continue;
        const MReader& r = reader(n);
        // Mode 3 compares the PESEL exactly with the converted answer, untrimmed and not
        // uppercased. Modes 1 and 2 look for the trimmed upper-case text inside the surname or
        // first name, and an empty name matches nobody. Other modes match nothing.
        const bool match = mode == 3 ? r.Pesel == cut
            : mode == 1              ? !name.isEmpty() && r.Surname.contains(name)
            : mode == 2              ? !name.isEmpty() && r.FirstName.contains(name)
                                     : false;
        if (match)
            found.push_back(n);
    }
    return found;
}

std::vector<int32_t> Model::memberLoans(bool notReturnedOnly) const
{
    std::vector<int32_t> loans;
    if (ChosenMember == 0)
        return loans;
    for (int32_t l = 1; l <= static_cast<int32_t>(Year.Loans.size()); ++l) {
        const MLoan& loan = Year.Loans[static_cast<size_t>(l - 1)];
        // Loans are matched by reader number, so a reader's loans under other member records of
        // the year are included too. The result holds 1-based loan positions.
        if (loan.ReaderNumber == ChosenMemberRecord.ReaderNumber
            && (!notReturnedOnly || loan.ReturnDate == 0.0))
            loans.push_back(l);
    }
    return loans;
}

MYearData Model::carriedOver() const
{
    MYearData carried;
    std::vector<int32_t> readers;
    // Only unreturned loans carry over. Their readers are collected once each, in order of first
    // loan.
    for (const MLoan& loan : Year.Loans) {
        if (loan.ReturnDate != 0.0)
            continue;
        carried.Loans.push_back(loan);
        if (std::find(readers.begin(), readers.end(), loan.ReaderNumber) == readers.end())
            readers.push_back(loan.ReaderNumber);
    }
    for (const int32_t r : readers) {
        // The reader's last member record, its position as the card; a year older.
        MMember member;
        for (size_t i = 0; i < Year.Members.size(); ++i) {
            if (Year.Members[i].ReaderNumber != r)
                continue;
            member = Year.Members[i];
            member.CardNumber = static_cast<int32_t>(i + 1);
            // Age is raised by one. A reader with no member record gets a default-constructed
            // MMember.
            member.Age = static_cast<uint8_t>(member.Age + 1);
        }
        carried.Members.push_back(member);
    }
    return carried;
}

int Model::overdueLoans() const
{
    const double today = DayCount(Today);
    return static_cast<int>(std::count_if(Year.Loans.begin(), Year.Loans.end(), [&](const MLoan& l) {
        // A loan counts as overdue once the days since lending reach the loan period. With a
        // period of 30, a loan made 30 days ago counts, because 30 > 30 is false.
        return l.ReturnDate == 0.0 && !(Settings.LoanPeriodDays > today - l.LoanDate);
    }));
}

} // namespace seq

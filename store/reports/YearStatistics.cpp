/*
 * Counts the working year's enrolled readers and loans for the annual return, then lays the counts
 * out twice: as fixed-width text lines and as CSV rows. ComputeYearStatistics fills a
 * YearStatistics from the store. CountMembers walks the member records once, putting each reader
 * once into an age band by occupation group cell and into an occupation-code column. It also
 * compares against the previous registered year's file to count first-time readers. CountLoans
 * counts the year's loans and their distinct readers. YearStatisticsLines and YearStatisticsRows
 * then read only that struct, sharing the band-and-group table, the group codes and the closing
 * figures built by the helpers.
 */
#include "store/reports/YearStatistics.h"

#include "store/register/FileIo.h"
#include "store/register/Store.h"
#include "store/register/YearFileRecords.h"
#include "store/text/DateTexts.h"

#include <algorithm>
#include <vector>

namespace {

// The highest age of each band but the last, which is open above.
constexpr std::array<int, AgeBandCount - 1> BandTopAges = { 5, 12, 15, 19, 24, 44, 60 };
// The group of each occupation code, in the order of OccupationCodes.
constexpr std::array<int, 9> GroupOfCode = { 0, 0, 0, 1, 1, 1, 1, 2, 2 };
// Groups 0 to 2 come from GroupOfCode; the last group, 3, takes every occupation byte of 9 or
// more.
constexpr int NoneGiven = OccupationGroupCount - 1;

// Width of the first, left-justified cell of a text line; the other cells are right-justified to
// ColumnWidth. Longer texts are not cut, so they push the later columns right.
constexpr int LabelWidth = 16;
constexpr int ColumnWidth = 12;

// Names in band order, matched index by index to AgeBand's results 0 to 7.
const std::array<QString, AgeBandCount> AgeBandNames = {
    QStringLiteral("do 5 lat"),
    QStringLiteral("6–12 lat"),
    QStringLiteral("13–15 lat"),
    QStringLiteral("16–19 lat"),
    QStringLiteral("20–24 lat"),
    QStringLiteral("25–44 lat"),
    QStringLiteral("45–60 lat"),
    QStringLiteral("powyżej 60 lat"),
};

const std::array<QString, OccupationGroupCount> GroupNames = {
    QStringLiteral("uczący się"),
    QStringLiteral("pracujący"),
    QStringLiteral("pozostali"),
    QStringLiteral("nie podano"),
};

// The text shown for the none-given group and the none-given column, both in headings and in the
// grouping note.
const QString NoCodeName = QStringLiteral("255");
const QString Total = QStringLiteral("razem");

// "D, M, S"; "255" for the group of readers with no code.
QString CodesOfGroup(int group)
{
    // For example, group 1 joins the codes at indices 3 to 6 of OccupationCodes, the positions
    // where GroupOfCode holds 1.
    if (group == NoneGiven)
        return NoCodeName;
    QStringList codes;
    for (size_t code = 0; code < GroupOfCode.size(); ++code) {
        if (GroupOfCode[code] == group)
            codes << OccupationCodes[code];
    }
    return codes.join(QStringLiteral(", "));
}

int OccupationColumn(uint8_t occupation)
{
    // The nine codes keep their own columns 0 to 8; any other byte, such as 255, falls into the
    // last column, 9.
    return occupation < GroupOfCode.size() ? occupation : OccupationColumnCount - 1;
}

QString OccupationColumnName(int column)
{
    return column < OccupationColumnCount - 1 ? OccupationCodes[static_cast<size_t>(column)]
                                              : NoCodeName;
}

// The registered year closest before the working year.
std::optional<uint16_t> PreviousRegisteredYear(const Store& store)
{
    // Takes the largest registered year below ActiveYear; the result is nullopt when no registered
    // year is earlier.
    std::optional<uint16_t> previous;
    for (const TYearEntry& entry : store.Years) {
        // A copy: the packed entry's field cannot be bound to the optional's reference.
        const uint16_t year = entry.Year;
        if (year < store.ActiveYear && (!previous || year > *previous))
            previous = year;
    }
    return previous;
}

// The readers enrolled in another year, as far as its file holds them; nullopt when the
// year has no file.
std::optional<std::vector<bool>> ReadersEnrolledIn(uint16_t year, int readerCount)
{
    // A missing file gives nullopt, which leaves ComparedYear empty in CountMembers.
    const QString fileName = YearFileName(QString::number(year));
    if (!FileExists(fileName))
        return std::nullopt;
    std::vector<TYearMember> members;
    ReadYearFileRecords(fileName, members, nullptr);
    // Indexed by reader number up to readerCount. Numbers outside 1..readerCount in the older file
    // are dropped, so such a reader is never matched as enrolled before.
    std::vector<bool> enrolled(static_cast<size_t>(readerCount) + 1, false);
    for (const TYearMember& member : members) {
        if (member.ReaderNumber >= 1 && member.ReaderNumber <= readerCount)
            enrolled[static_cast<size_t>(member.ReaderNumber)] = true;
    }
    return enrolled;
}

void CountLoans(const Store& store, YearStatistics& s)
{
    std::vector<int32_t> borrowers;
    for (const TLoanRecord& loan : store.Loans) {
        if (!IsLoanOfYear(loan, store.ActiveYear))
            continue;
        ++s.LoansOfYear;
        borrowers.push_back(loan.ReaderNumber);
    }
    // Sorting and then std::unique counts distinct readers: loans by readers 7, 3, 7 sort to 3, 7,
    // 7 and give 2 borrowers.
    std::sort(borrowers.begin(), borrowers.end());
    s.Borrowers = static_cast<int>(std::unique(borrowers.begin(), borrowers.end()) - borrowers.begin());
}

void CountMembers(const Store& store, YearStatistics& s)
{
    const std::optional<uint16_t> previousYear = PreviousRegisteredYear(store);
    // An earlier year with no file gives no comparison, so ComparedYear stays empty and every
    // enrolled reader counts as first-time.
    const std::optional<std::vector<bool>> enrolledBefore
        = previousYear ? ReadersEnrolledIn(*previousYear, store.ReaderCount()) : std::nullopt;
    if (enrolledBefore)
        s.ComparedYear = previousYear;

    std::vector<bool> counted(static_cast<size_t>(store.ReaderCount()) + 1, false);
    for (const TYearMember& member : store.Members) {
        const int32_t n = member.ReaderNumber;
        // A record naming no reader is counted on every occurrence, duplicates included, and
        // enters none of the tables.
        if (!store.hasReader(n)) {
            ++s.RecordsWithoutReader;
            continue;
        }
        // Indexing counted needs n within 1..ReaderCount, which the hasReader check above must
        // guarantee. A second record of the same reader is then counted nowhere.
        if (counted[static_cast<size_t>(n)])
            continue;
        counted[static_cast<size_t>(n)] = true;
        ++s.Enrolled;
        // For a reader enrolled twice, the band and group come from the first record's Age and
        // Occupation.
        ++s.ByAgeAndGroup[static_cast<size_t>(AgeBand(member.Age))]
                         [static_cast<size_t>(OccupationGroup(member.Occupation))];
        ++s.ByOccupation[static_cast<size_t>(OccupationColumn(member.Occupation))];
        if (store.reader(n).Withdrawn)
            ++s.Withdrawn;
        // With no comparison year every enrolled reader counts; otherwise only readers absent from
        // that year's file count.
        if (!enrolledBefore || !(*enrolledBefore)[static_cast<size_t>(n)])
            ++s.FirstTime;
    }
}

int RowTotal(const std::array<int, OccupationGroupCount>& row)
{
    int total = 0;
    for (const int count : row)
        total += count;
    return total;
}

// Sums one occupation group's column over all eight age bands.
int GroupTotal(const YearStatistics& s, int group)
{
    int total = 0;
    for (const auto& row : s.ByAgeAndGroup)
        total += row[static_cast<size_t>(group)];
    return total;
}

// The table of bands and groups as rows of texts: a heading row, a row per band and the
// totals, each row ending in its total.
QList<QStringList> AgeAndGroupTable(const YearStatistics& s, bool codesInHeading)
{
    QStringList heading { QStringLiteral("Wiek") };
    for (int group = 0; group < OccupationGroupCount; ++group) {
        // Codes appear in the headings only for the CSV rows; the text listing shows them in a
        // separate grouping note instead.
        heading << (codesInHeading ? QStringLiteral("%1 (%2)").arg(GroupNames[static_cast<size_t>(group)],
                                         CodesOfGroup(group))
                                   : GroupNames[static_cast<size_t>(group)]);
    }
    heading << Total;
    QList<QStringList> table { heading };
    for (int band = 0; band < AgeBandCount; ++band) {
        const auto& counts = s.ByAgeAndGroup[static_cast<size_t>(band)];
        QStringList row { AgeBandNames[static_cast<size_t>(band)] };
        for (const int count : counts)
            row << QString::number(count);
        row << QString::number(RowTotal(counts));
        table << row;
    }
    QStringList totals { Total };
    for (int group = 0; group < OccupationGroupCount; ++group)
        totals << QString::number(GroupTotal(s, group));
    // The corner cell is s.Enrolled rather than a computed sum. It equals the sum of all cells,
    // because each counted reader added exactly one cell.
    totals << QString::number(s.Enrolled);
    table << totals;
    return table;
}

QString FirstTimeLabel(const YearStatistics& s)
{
    // With no compared year, the label says no earlier year is in the register, matching FirstTime
    // counting every enrolled reader.
    return s.ComparedYear
        ? QStringLiteral("Zapisani po raz pierwszy (nieobecni w roku %1)").arg(*s.ComparedYear)
        : QStringLiteral("Zapisani po raz pierwszy (brak wcześniejszego roku w rejestrze)");
}

// The figures below the tables: label and number.
QList<QStringList> Figures(const YearStatistics& s)
{
    QList<QStringList> figures = {
        { QStringLiteral("Zapisani czytelnicy"), QString::number(s.Enrolled) },
        { QStringLiteral("Wypożyczenia w roku %1").arg(s.Year), QString::number(s.LoansOfYear) },
        { QStringLiteral("Czytelnicy, którzy wypożyczyli co najmniej raz"),
            QString::number(s.Borrowers) },
        { FirstTimeLabel(s), QString::number(s.FirstTime) },
        { QStringLiteral("Wypisani spośród zapisanych"), QString::number(s.Withdrawn) },
    };
    // The row for records without a reader appears only when there is at least one such record.
    if (s.RecordsWithoutReader > 0) {
        figures.append({ QStringLiteral("Zapisy bez czytelnika w rejestrze (pominięte)"),
            QString::number(s.RecordsWithoutReader) });
    }
    return figures;
}

QString GroupingNote()
{
    QStringList groups;
    for (int group = 0; group < OccupationGroupCount; ++group)
        groups << GroupNames[static_cast<size_t>(group)] + QStringLiteral(" – ") + CodesOfGroup(group);
    // The final parenthesis follows the last group, whose code is 255, so the note ends "nie
    // podano – 255 (nie wybrano kodu).".
    return QStringLiteral("Grupy zajęć: ") + groups.join(QStringLiteral("; "))
        + QStringLiteral(" (nie wybrano kodu).");
}

QString ColumnsLine(const QStringList& cells)
{
    // first() needs a non-empty list; every caller passes at least a label.
    QString line = cells.first().leftJustified(LabelWidth);
    for (qsizetype i = 1; i < cells.size(); ++i)
        line += cells[i].rightJustified(ColumnWidth);
    return line;
}

} // namespace

int AgeBand(uint8_t age)
{
    // lower_bound finds the first top age not below the age: 5 gives band 0, 6 gives band 1 (top
    // 12), 60 gives band 6, and 61 runs past the end to band 7, the open band.
    const auto band = std::lower_bound(BandTopAges.begin(), BandTopAges.end(), int { age });
    return static_cast<int>(band - BandTopAges.begin());
}

int OccupationGroup(uint8_t occupation)
{
    // Bytes 0 to 8 map through GroupOfCode; every other byte, such as 255, gives NoneGiven.
    return occupation < GroupOfCode.size() ? GroupOfCode[occupation] : NoneGiven;
}

bool IsLoanOfYear(const TLoanRecord& loan, uint16_t year)
{
    // Only the year of the loan date counts, so a loan from an earlier year that is still
    // unreturned is not a loan of this year.
    return DatePart(loan.LoanDate).year() == year;
}

YearStatistics ComputeYearStatistics(const Store& store)
{
    YearStatistics s;
    s.Year = store.ActiveYear;
    // Trimmed as every text of the exports is, so that no blank or tab hides a formula sign.
    s.GusCode = store.GusCode.simplified();
    s.UnitNumber = store.UnitNumber;
    // Today's date part, shown in both layouts as the date the figures stand on.
    s.Made = DatePart(store.Today);
    CountMembers(store, s);
    CountLoans(store, s);
    return s;
}

QStringList YearStatisticsLines(const YearStatistics& s)
{
    QStringList lines = {
        QStringLiteral("Statystyka roku %1").arg(s.Year),
        QStringLiteral("Kod GUS : ") + s.GusCode,
        QStringLiteral("Numer jednostki : %1").arg(s.UnitNumber),
        QStringLiteral("Stan na dzień : ") + DateText(ToDateTime(s.Made)),
        QString(),
        QStringLiteral("Czytelnicy zapisani w roku %1 według wieku i wykonywanego zajęcia:").arg(s.Year),
        QString(),
    };
    // The text listing uses headings without codes and puts the grouping in a note below the
    // table.
    for (const QStringList& row : AgeAndGroupTable(s, false))
        lines << ColumnsLine(row);
    lines << QString() << GroupingNote() << QString()
          << QStringLiteral("Czytelnicy według kodu zajęcia:") << QString();
    for (int column = 0; column < OccupationColumnCount; ++column) {
        // One line per occupation column: the nine codes, then 255.
        lines << ColumnsLine({ OccupationColumnName(column),
            QString::number(s.ByOccupation[static_cast<size_t>(column)]) });
    }
    lines << QString();
    for (const QStringList& figure : Figures(s))
        lines << figure[0] + QStringLiteral(" : ") + figure[1];
    return lines;
}

QList<QStringList> YearStatisticsRows(const YearStatistics& s)
{
    QList<QStringList> rows = {
        { QStringLiteral("Statystyka roku"), QString::number(s.Year) },
        { QStringLiteral("Kod GUS"), s.GusCode },
        { QStringLiteral("Numer jednostki"), QString::number(s.UnitNumber) },
        { QStringLiteral("Stan na dzień"), DateText(ToDateTime(s.Made)) },
        {},
    };
    // The CSV table carries the codes in its group headings.
    rows << AgeAndGroupTable(s, true);
    // The grouping as rows of its own, so it can be changed in the sheet.
    rows << QStringList {} << QStringList { QStringLiteral("Grupa zajęć"), QStringLiteral("Kody") };
    for (int group = 0; group < OccupationGroupCount; ++group)
        rows << QStringList { GroupNames[static_cast<size_t>(group)], CodesOfGroup(group) };
    rows << QStringList {} << QStringList { QStringLiteral("Kod zajęcia"), QStringLiteral("Czytelnicy") };
    for (int column = 0; column < OccupationColumnCount; ++column) {
        rows << QStringList { OccupationColumnName(column),
            QString::number(s.ByOccupation[static_cast<size_t>(column)]) };
    }
    rows << QStringList {};
    rows << Figures(s);
    return rows;
}

/*
 * Checks, after each scripted step, that the program's state agrees with a model of what should
 * hold, and returns each disagreement as a Violation tagged with a letter. The caller must run
 * BeginStep before the step: it records the store's raw tables, the model's records, the record
 * count of each .dat file in the current directory, and the lengths of the message, error and
 * question logs. CheckStep then takes that StepStart and checks, in order, the messages, the
 * in-memory tables, the bytes of untouched records, the files on disk and, while the window is
 * open, the unsaved mark and the widgets. The store's tables are decoded with the same decoders
 * used for files, so any mismatch can be reported record by record.
 */
#include "Checks.h"

#include "Cp1250.h"
#include "Session.h"
#include "ui/WindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>

namespace seq {

namespace {

// Copies the vector's storage exactly as it lies in memory, size() times sizeof(T) bytes; an empty
// vector gives an empty array. This lets the store's tables be compared with file images and
// passed to the file decoders.
template <typename T> QByteArray RawBytes(const std::vector<T>& table)
{
    return QByteArray(reinterpret_cast<const char*>(table.data()), static_cast<qsizetype>(table.size() * sizeof(T)));
}

// A missing or unreadable file gives an empty array, the same as an empty file, so callers that
// must tell the two apart also ask Exists.
QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only a regular file counts; a folder of that name is reported as absent.
bool Exists(const QString& name)
{
    return QFileInfo(name).isFile();
}

// Violations are kept in the order the checks find them, and CheckStep returns Found unchanged.
// The letter passed in marks which group of rules a finding belongs to.
class Report final {
public:
    void add(char invariant, const QString& text) { Found.push_back(Violation { QLatin1Char(invariant), text }); }
    // The message `what` is built by the caller before the comparison, so it can name both values.
    // It is stored only when operator== finds them different.
    template <typename T> void same(char invariant, const QString& what, const T& seen, const T& expected)
    {
        if (!(seen == expected))
            add(invariant, what);
    }
    std::vector<Violation> Found;
};

// For example {"a", "b"} becomes "[a | b]", and an empty list becomes "[]".
QString Texts(const QStringList& list)
{
    return QLatin1Char('[') + list.join(QStringLiteral(" | ")) + QLatin1Char(']');
}

// For example {3, 1, 2} becomes "[3 1 2]".
QString Numbers(const std::vector<int32_t>& numbers)
{
    QStringList texts;
    for (const int32_t n : numbers)
        texts << QString::number(n);
    return QLatin1Char('[') + texts.join(QLatin1Char(' ')) + QLatin1Char(']');
}

// Every field of the reader is written out, so a mismatch message shows both records in full. The
// date fields are numbers printed with three decimals, and the phone is quoted so that blanks
// show. Each .arg call fills the lowest remaining placeholders.
QString Describe(const MReader& r)
{
    return QStringLiteral("{%1 %2, PESEL %3, gender %4, %5 %6 %7, born %8, enrolled %9, withdrawn %10 %11, tel %12, GG %13, Skype %14, e-mail %15}")
        .arg(r.Surname, r.FirstName, r.Pesel)
        .arg(r.Gender)
        .arg(r.City, r.PostalCode, r.Street, QString::number(r.BirthDate, 'f', 3), QString::number(r.EnrolDate, 'f', 3))
        .arg(r.Withdrawn)
        .arg(QString::number(r.WithdrawDate, 'f', 3), QLatin1Char('"') + r.Phone + QLatin1Char('"'))
        .arg(r.GgNumber)
        .arg(r.SkypeName, r.Email);
}

QString Describe(const MMember& m)
{
    return QStringLiteral("{reader %1, card %2, occupation %3, workplace \"%4\", age %5}")
        .arg(m.ReaderNumber).arg(m.CardNumber).arg(m.Occupation).arg(m.Workplace).arg(m.Age);
}

QString Describe(const MLoan& l)
{
    return QStringLiteral("{reader %1, book %2, lent %3, returned %4}")
        .arg(l.ReaderNumber).arg(l.BookNumber).arg(QString::number(l.LoanDate, 'f', 3), QString::number(l.ReturnDate, 'f', 3));
}

// When the lengths differ, one violation is added and no records are compared. When they are
// equal, each differing record adds its own violation, numbered from 1; for example, if records 2
// and 5 differ, two messages result.
template <typename T> void CompareRecords(Report& report, char invariant, const QString& table,
    const std::vector<T>& seen, const std::vector<T>& expected)
{
    if (seen.size() != expected.size()) {
        report.add(invariant, QStringLiteral("%1 holds %2 records, expected %3").arg(table).arg(seen.size()).arg(expected.size()));
        return;
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        if (!(seen[i] == expected[i]))
            report.add(invariant, QStringLiteral("%1 record %2 is %3, expected %4").arg(table).arg(i + 1).arg(Describe(seen[i]), Describe(expected[i])));
    }
}

// Decodes the raw reader table one ReaderSize slice at a time, so it is read exactly as the reader
// file would be.
std::vector<MReader> StoreReaders(const Store& s)
{
    std::vector<MReader> readers;
    const QByteArray bytes = RawBytes(s.Readers);
    for (qsizetype at = 0; at < bytes.size(); at += ReaderSize)
        readers.push_back(DecodeReader(QByteArrayView(bytes).sliced(at, ReaderSize)));
    return readers;
}

// Builds a year-file image from the store: an 8-byte header holding the member count and then the
// loan count, each a little-endian int32, followed by the raw member and loan tables. For example,
// 2 members and 3 loans give the header 02 00 00 00 03 00 00 00. If decoding fails, an empty
// MYearData is returned, and the failure then shows up as record-count mismatches.
MYearData StoreYear(const Store& s)
{
    QByteArray file(8, '\0');
    qToLittleEndian<int32_t>(s.MemberCount(), file.data());
    qToLittleEndian<int32_t>(s.LoanCount(), file.data() + 4);
    return DecodeYearData(file + RawBytes(s.Members) + RawBytes(s.Loans)).value_or(MYearData {});
}

// If the registry cannot be decoded, it is taken as empty, which then differs from any non-empty
// registry in the model.
std::vector<MYear> StoreYears(const Store& s)
{
    return DecodeYears(RawBytes(s.Years)).value_or(std::vector<MYear> {});
}

// --- The tables against the model ------------------------------------------------------------

void CheckTables(Session& s, Report& report)
{
    // Compares the fixture's in-memory store with the model. Readers, their order and the chosen
    // reader fall under 'a'; year data, the registry, the chosen member and the search mode fall
    // under 'b'; settings fall under 'c'.
    const Store& store = s.fixture().S;
    const Model& m = s.model();
    CompareRecords(report, 'a', QStringLiteral("Readers"), StoreReaders(store), m.Readers);
    // Both orders are printed into the message before same() compares them, so a mismatch shows
    // every number in each.
    report.same('a', QStringLiteral("ReaderOrder is %1, expected %2").arg(Numbers(store.ReaderOrder), Numbers(m.Order)), store.ReaderOrder, m.Order);
    const MYearData year = StoreYear(store);
    CompareRecords(report, 'b', QStringLiteral("Members"), year.Members, m.Year.Members);
    CompareRecords(report, 'b', QStringLiteral("Loans"), year.Loans, m.Year.Loans);
    const std::vector<MYear> years = StoreYears(store);
    // In the message, each registry entry is shown as its year, with * after the active one. For
    // example, 2012 and an active 2013 give "[2012 | 2013*]".
    if (!(years == m.Years)) {
        QStringList seen, expected;
        for (const MYear& y : years)
            seen << QString::number(y.Year) + (y.Active ? QStringLiteral("*") : QString());
        for (const MYear& y : m.Years)
            expected << QString::number(y.Year) + (y.Active ? QStringLiteral("*") : QString());
        report.add('b', QStringLiteral("the registry is %1, expected %2").arg(Texts(seen), Texts(expected)));
    }
    report.same('b', QStringLiteral("ActiveYear is %1, expected %2").arg(store.ActiveYear).arg(m.ActiveYear), store.ActiveYear, m.ActiveYear);
    report.same('a', QStringLiteral("ChosenReader is %1, expected %2").arg(store.ChosenReader).arg(m.ChosenReader), store.ChosenReader, m.ChosenReader);
    report.same('b', QStringLiteral("the chosen member is %1, expected %2").arg(store.ChosenMemberNumber).arg(m.ChosenMember), store.ChosenMemberNumber, m.ChosenMember);
    // The store keeps its own copy of the chosen member record. It is decoded by putting an 8-byte
    // header in front that declares one member and no loans. The copy is compared only when the
    // model has a chosen member (nonzero) and the decoding yielded a member.
    QByteArray chosen(reinterpret_cast<const char*>(&store.ChosenMember), sizeof store.ChosenMember);
    MYearData one = DecodeYearData(QByteArray("\1\0\0\0\0\0\0\0", 8) + chosen).value_or(MYearData {});
    if (m.ChosenMember != 0 && !one.Members.empty() && !(one.Members.front() == m.ChosenMemberRecord))
        report.add('b', QStringLiteral("the chosen member's copy is %1, expected %2").arg(Describe(one.Members.front()), Describe(m.ChosenMemberRecord)));
    report.same('b', QStringLiteral("SearchMode is %1, expected %2").arg(store.SearchMode).arg(m.SearchMode), store.SearchMode, m.SearchMode);

    // All settings are compared in one test. A mismatch gives a single 'c' violation that lists
    // the expected lines, without naming the field that differs.
    const MSettings& set = m.Settings;
    const bool settings = store.AutosaveMinutes == set.AutosaveMinutes && store.ArchivePath == set.ArchivePath
        && store.ArchiveIntervalDays == set.ArchiveIntervalDays && store.LastArchiveDate == set.LastArchiveDate
        && store.AutoCarryOver == set.AutoCarryOver && store.FinePerDay == set.FinePerDay
        && store.LoanPeriodDays == set.LoanPeriodDays && store.GusCode == set.GusCode && store.UnitNumber == set.UnitNumber;
    if (!settings)
        report.add('c', QStringLiteral("the settings in memory differ from those expected %1").arg(Texts(set.lines())));
}

// Records the step did not name keep every byte, the bytes after a text's length included.
void CheckFrame(Session& s, const StepStart& start, Report& report)
{
    // When the step is expected to replace the tables, any byte may change, so this check is
    // skipped.
    if (s.expect().TablesReplaced)
        return;
    const Store& store = s.fixture().S;
    const Model& m = s.model();
    const QByteArray readers = RawBytes(store.Readers);
    // Only indices present in all four sources are compared: the model before and after, and the
    // raw table before and after. Records added or removed at the end are therefore left to the
    // other checks. A reader is flagged only when its model record is unchanged, it is not the
    // step's NamedReader (counted from 1), and its ReaderSize bytes still differ. Because whole
    // slices are compared, bytes past a text's length count too.
    const size_t commonReaders = std::min({ start.ModelReaders.size(), m.Readers.size(), size_t(readers.size() / ReaderSize), size_t(start.Readers.size() / ReaderSize) });
    for (size_t i = 0; i < commonReaders; ++i) {
        if (start.ModelReaders[i] == m.Readers[i] && int(i) + 1 != s.expect().NamedReader
            && readers.mid(qsizetype(i) * ReaderSize, ReaderSize) != start.Readers.mid(qsizetype(i) * ReaderSize, ReaderSize))
            report.add('a', QStringLiteral("reader %1 changed bytes though no command named it").arg(i + 1));
    }
    // Applies the same rule to the year tables and reports under 'b'. The auto parameters let one
    // lambda take both the member vectors and the loan vectors.
    const auto frame = [&](const QByteArray& before, const QByteArray& now, int size, auto modelBefore, auto modelNow, const char* what, int named) {
        const size_t common = std::min({ modelBefore.size(), modelNow.size(), size_t(before.size() / size), size_t(now.size() / size) });
        for (size_t i = 0; i < common; ++i) {
            if (modelBefore[i] == modelNow[i] && int(i) + 1 != named && now.mid(qsizetype(i) * size, size) != before.mid(qsizetype(i) * size, size))
                report.add('b', QStringLiteral("%1 %2 changed bytes though no command named it").arg(QLatin1String(what)).arg(i + 1));
        }
    };
    frame(start.Members, RawBytes(store.Members), MemberSize, start.ModelYear.Members, m.Year.Members, "member", s.expect().NamedMember);
    // Loans pass 0 as the named record, which matches no 1-based index, so no loan is exempt.
    frame(start.Loans, RawBytes(store.Loans), LoanSize, start.ModelYear.Loans, m.Year.Loans, "loan", 0);
}

// --- The files --------------------------------------------------------------------------------

qsizetype RecordsIn(const QString& name, const QByteArray& bytes)
{
    // The count depends on the file name. Readers and the registry hold fixed-size records. The
    // order file has a 4-byte head followed by one 4-byte number per entry, so 16 bytes hold 3
    // entries. Any other name is read as year data and counts members plus loans, or 0 if it
    // cannot be decoded.
    if (name == ReadersFile)
        return bytes.size() / ReaderSize;
    if (name == YearsFile)
        return bytes.size() / YearEntrySize;
    if (name == OrderFile)
        return bytes.size() >= 4 ? (bytes.size() - 4) / 4 : 0;
    const auto data = DecodeYearData(bytes);
    return data ? qsizetype(data->Members.size() + data->Loans.size()) : 0;
}

QMap<QString, qsizetype> RecordsOnDisk()
{
    QMap<QString, qsizetype> records;
    // QDir() is the process's current directory, so the counts are of the .dat files there. The
    // settings file is left out because it holds no records.
    for (const QString& name : QDir().entryList({ QStringLiteral("*.dat") }, QDir::Files)) {
        if (name != SettingsFile)
            records.insert(name, RecordsIn(name, FileBytes(name)));
    }
    // An order names readers: a number past the readers on disk (the order of readers added
    // and never saved, then discarded) is no record that can be lost.
    if (const auto order = DecodeOrder(FileBytes(OrderFile))) {
        // If there is no reader file, value() gives 0, so no order number counts.
        const qsizetype readers = records.value(ReadersFile);
        // For example, with 3 readers on disk and an order of 1 2 3 4, the order counts 3 records.
        records[OrderFile] = std::count_if(order->begin(), order->end(),
            [readers](int32_t n) { return n >= 1 && n <= readers; });
    }
    return records;
}

void CheckFiles(Session& s, const StepStart& start, Report& report)
{
    // Each file is checked against the model's expected files. Missing, broken or differing files
    // add violations, and extra year files are reported too.
    const Model& m = s.model();
    const MFiles& expected = m.Files;
    // A problem in a file the step wrote, listed in Written or WrittenImages, counts as 'c'; any
    // other file counts as 'd'.
    const auto letter = [&](const QString& file) {
        return s.expect().Written.count(file) || s.expect().WrittenImages.contains(file) ? 'c' : 'd';
    };
    // Presence is checked first, and both absent is accepted. A file that is present but cannot be
    // decoded is a layout violation. A decoded file that differs is reported by type: readers
    // record by record, the order as two lists of numbers, and anything else in one line. The if
    // constexpr branch is chosen at compile time from the model's value type.
    const auto check = [&](const QString& name, bool present, auto decoded, const auto& model, const char* what) {
        if (present != model.has_value()) {
            report.add(letter(name), QStringLiteral("%1 %2, expected it %3").arg(name, present ? QStringLiteral("exists") : QStringLiteral("is missing"), model ? QStringLiteral("to exist") : QStringLiteral("missing")));
            return;
        }
        if (!present)
            return;
        if (!decoded) {
            report.add(letter(name), QStringLiteral("%1 does not have the layout of %2").arg(name, QLatin1String(what)));
            return;
        }
        if (!(*decoded == *model)) {
            if constexpr (std::is_same_v<std::decay_t<decltype(*model)>, std::vector<MReader>>) {
                CompareRecords(report, letter(name), name, *decoded, *model);
            } else if constexpr (std::is_same_v<std::decay_t<decltype(*model)>, std::vector<int32_t>>) {
                report.add(letter(name), QStringLiteral("%1 holds %2, expected %3").arg(name, Numbers(*decoded), Numbers(*model)));
            } else {
                report.add(letter(name), QStringLiteral("%1 differs from what it must hold").arg(name));
            }
        }
    };
    check(ReadersFile, Exists(ReadersFile), DecodeReaders(FileBytes(ReadersFile)), expected.Readers, "the reader file");
    check(OrderFile, Exists(OrderFile), DecodeOrder(FileBytes(OrderFile)), expected.Order, "the order file");
    check(YearsFile, Exists(YearsFile), DecodeYears(FileBytes(YearsFile)), expected.Years, "the registry");

    // Collects year files: names whose part before ".dat" is a whole number from 1 to 65535. For
    // example, "2013.dat" gives 2013, while "czyt.dat" is skipped. The keys are sorted, so
    // findings come out in year order.
    QMap<uint16_t, bool> onDisk;
    for (const QString& name : QDir().entryList({ QStringLiteral("*.dat") }, QDir::Files)) {
        bool isYear = false;
        const int year = name.chopped(4).toInt(&isYear);
        if (isYear && year > 0 && year < 65536)
            onDisk.insert(static_cast<uint16_t>(year), true);
    }
    // A year file on disk that the model does not expect counts as 'd', whichever step produced
    // it.
    for (auto year = onDisk.keyBegin(); year != onDisk.keyEnd(); ++year) {
        if (!expected.YearFiles.count(*year))
            report.add('d', QStringLiteral("%1 appeared, though no command wrote it").arg(YearFileName(*year)));
    }
    for (const auto& [year, data] : expected.YearFiles) {
        const QString name = YearFileName(year);
        // Decoding runs before the existence test. A missing file reads as empty bytes, and that
        // result is unused because the Exists branch is taken first.
        const auto decoded = DecodeYearData(FileBytes(name));
        if (!Exists(name)) {
            report.add(letter(name), QStringLiteral("%1 is missing").arg(name));
        } else if (!decoded) {
            report.add(letter(name), QStringLiteral("%1 does not have the layout of a year file").arg(name));
        } else if (!(*decoded == data)) {
            CompareRecords(report, letter(name), name + QStringLiteral(" members"), decoded->Members, data.Members);
            CompareRecords(report, letter(name), name + QStringLiteral(" loans"), decoded->Loans, data.Loans);
        }
    }
    // The settings file is compared as decoded lines and always reported under 'c'.
    const QStringList settings = DecodeSettingsLines(FileBytes(SettingsFile));
    if (settings != expected.Settings)
        report.add('c', QStringLiteral("opc.dat holds %1, expected %2").arg(Texts(settings), Texts(expected.Settings)));

    // (c) what was written is memory, byte for byte.
    for (const QString& name : s.expect().Written) {
        // memoryImage gives the bytes the session's tables would write now. Each file the step
        // wrote must equal them exactly.
        if (FileBytes(name) != s.memoryImage(name))
            report.add('c', QStringLiteral("%1 read back differs from the tables in memory").arg(name));
    }
    // WrittenImages hold the bytes as they were when written, for files whose tables may have
    // changed since.
    for (auto image = s.expect().WrittenImages.cbegin(); image != s.expect().WrittenImages.cend(); ++image) {
        if (FileBytes(image.key()) != image.value())
            report.add('c', QStringLiteral("%1 read back differs from the tables it was written from").arg(image.key()));
    }

    // (d) no file loses records, but to a restored archive.
    if (!s.expect().Restored) {
        // Counts are compared with those taken at BeginStep. A file that has disappeared reads as
        // 0 through value(). Files whose replacement was agreed during the step, or before it
        // (removed in BeginStep), are exempt. Files new since the start are not checked here.
        const QMap<QString, qsizetype> now = RecordsOnDisk();
        for (auto before = start.FileRecords.cbegin(); before != start.FileRecords.cend(); ++before) {
            if (now.value(before.key()) < before.value() && !s.expect().AgreedReplaced.count(before.key()))
                report.add('d', QStringLiteral("%1 went from %2 records to %3").arg(before.key()).arg(before.value()).arg(now.value(before.key())));
        }
    }
}

// --- The mark -----------------------------------------------------------------------------------

void CheckMark(Session& s, Report& report)
{
    const Store& store = s.fixture().S;
    // The unsaved mark and status panel 5 must agree: the mark is up exactly when panel 5 shows
    // "*".
    const bool markUp = s.form().unsavedMarkUp();
    if (markUp != (s.form().panelText(5) == QLatin1String("*")))
        report.add('e', QStringLiteral("the mark and panel 5 disagree"));
    const QString yearFile = YearFileName(store.ActiveYear);
    struct FileState {
        QString Name;
        bool Differs;
        bool Flag;
    };
    const QByteArray order = FileBytes(OrderFile);
    // For each file the store writes, this records whether the disk bytes differ from the memory
    // image and whether the store's change flag is set. A missing year file is taken as 8 zero
    // bytes, an empty year header, so an empty year that was never written counts as matching.
    const FileState files[] = {
        { ReadersFile, FileBytes(ReadersFile) != s.memoryImage(ReadersFile), store.ReadersDirty },
        { OrderFile, order != s.memoryImage(OrderFile), store.ReaderOrderDirty },
        { YearsFile, FileBytes(YearsFile) != s.memoryImage(YearsFile), store.YearsDirty },
        { yearFile, (Exists(yearFile) ? FileBytes(yearFile) : QByteArray(8, '\0')) != s.memoryImage(yearFile), store.YearDataDirty },
    };
    bool differs = false;
    // Memory that differs from a file while that file's flag is down would never be written, so it
    // is an 'e' violation.
    for (const FileState& file : files) {
        if (file.Differs && !file.Flag)
            report.add('e', QStringLiteral("memory differs from %1, but no change flag will write it").arg(file.Name));
        // A stale order file (fewer numbers than readers) is read as the order of entry:
        // nothing entered is lost when it waits.
        const bool staleOrder = file.Name == OrderFile && DecodeOrder(order)
            && DecodeOrder(order)->size() != static_cast<size_t>(store.ReaderCount());
        // An order file whose count differs from the number of readers does not raise the mark,
        // since reading it falls back to the order of entry.
        differs = differs || (file.Differs && !staleOrder);
    }
    if (differs && !markUp)
        report.add('e', QStringLiteral("memory differs from the files, but the mark is down"));
    // A raised mark with nothing differing is a fault only when the model's Touched list is empty.
    // An edit made and then undone may still leave the mark up.
    if (!differs && markUp && s.model().Touched.empty())
        report.add('e', QStringLiteral("the mark is up, but memory and the files agree and nothing changed since they were written"));
}

// --- What the window shows ---------------------------------------------------------------------

void CheckWindow(Session& s, Report& report)
{
    const Model& m = s.model();
    // Each list's shown rows must equal the model's rows exactly and in order.
    const auto rows = [&](char invariant, const QString& list, const QStringList& expected) {
        const QStringList seen = s.rows(list);
        if (seen != expected)
            report.add(invariant, QStringLiteral("%1 shows %2, expected %3").arg(list, Texts(seen), Texts(expected)));
    };
    rows('a', QStringLiteral("ListBox1"), m.readerRows());
    rows('b', QStringLiteral("ListBox2"), m.yearRows());
    rows('b', QStringLiteral("ListBox3"), m.memberRows());
    rows('b', QStringLiteral("ListBox4"), m.loanRows());

    // Panels 1 to 3 must show the counts of readers, members and loans, and panel 0 today's date
    // as the model formats it.
    const QString counts[3] = { QString::number(m.Readers.size()), QString::number(m.Year.Members.size()), QString::number(m.Year.Loans.size()) };
    for (int panel = 1; panel <= 3; ++panel) {
        if (s.form().panelText(panel) != counts[panel - 1])
            report.add('b', QStringLiteral("status panel %1 shows %2, expected %3").arg(panel).arg(s.form().panelText(panel), counts[panel - 1]));
    }
    if (s.form().panelText(0) != DateText(DayCount(m.Today)))
        report.add('b', QStringLiteral("status panel 0 shows %1, today is %2").arg(s.form().panelText(0), DateText(DayCount(m.Today))));
    const QString year = s.c<QLabel>(QStringLiteral("Label22")).text();
    if (year != QString::number(m.ActiveYear))
        report.add('b', QStringLiteral("Label22 shows %1, the working year is %2").arg(year).arg(m.ActiveYear));

    const QString label1 = s.c<QLabel>(QStringLiteral("Label1")).text();
    const QString expectedLabel = m.ChosenReaderLabel;
    if (label1 != expectedLabel)
        report.add('a', QStringLiteral("Label1 shows \"%1\", the chosen reader is %2 \"%3\"").arg(label1).arg(m.ChosenReader).arg(expectedLabel));
    // A reader row highlighted is the reader chosen.
    const int readerRow = s.selectedRow(QStringLiteral("ListBox1"));
    // Checked only when the highlighted row lies within Listed and names an existing reader. In
    // that case it must be the chosen reader.
    if (readerRow >= 0 && readerRow < static_cast<int>(m.Listed.size()) && m.hasReader(m.Listed[static_cast<size_t>(readerRow)])
        && m.Listed[static_cast<size_t>(readerRow)] != m.ChosenReader)
        report.add('a', QStringLiteral("ListBox1 highlights row %1 (reader %2), but the chosen reader is %3")
                            .arg(readerRow).arg(m.Listed[static_cast<size_t>(readerRow)]).arg(m.ChosenReader));
    // An enabled Button4 is taken to mean the reader tab is browsing.
    const bool browsing = s.enabled(QStringLiteral("Button4"));
    if (browsing != (m.Tab == ReaderTab::Browsing))
        report.add('a', browsing ? QStringLiteral("the reader tab is browsing, but a new entry or a correction is open")
                                 : QStringLiteral("the reader tab is in a new entry or a correction, but it should be browsing"));

    if (m.Tab != ReaderTab::Browsing) {
        // The fields of an entry or a correction show what it will store.
        static const char* edits[6] = { "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6" };
        QStringList seen, expected;
        for (int i = 0; i < 6; ++i) {
            seen << s.text(QLatin1String(edits[i]));
            expected << m.Fields.Texts[i];
        }
        const auto& gender = s.c<QComboBox>(QStringLiteral("ComboBox4"));
        // The gender counts as shown only when the combo box text equals the item at its current
        // index. Typed text that matches no item gives -1.
        const int genderShown = gender.currentIndex() >= 0 && gender.itemText(gender.currentIndex()) == gender.currentText() ? gender.currentIndex() : -1;
        seen << QString::number(genderShown) << s.date(QStringLiteral("DateTimePicker1")).toString(Qt::ISODate)
             << s.date(QStringLiteral("DateTimePicker2")).toString(Qt::ISODate)
             << (s.c<QAbstractButton>(QStringLiteral("CheckBox1")).isChecked() ? QStringLiteral("withdrawn") : QStringLiteral("active"))
             << s.date(QStringLiteral("DateTimePicker3")).toString(Qt::ISODate);
        expected << QString::number(m.Fields.Gender) << m.Fields.BirthDate.toString(Qt::ISODate)
                 << m.Fields.EnrolDate.toString(Qt::ISODate) << (m.Fields.Withdrawn ? QStringLiteral("withdrawn") : QStringLiteral("active"))
                 << m.Fields.WithdrawDate.toString(Qt::ISODate);
        if (seen != expected)
            report.add('a', QStringLiteral("the reader fields show %1, expected %2").arg(Texts(seen), Texts(expected)));
    }

    const QString card = s.text(QStringLiteral("Edit11"));
    // Edit11 must be empty when no member is chosen, and show the chosen member's card number
    // otherwise.
    const QString expectedCard = m.ChosenMember != 0 ? QString::number(m.ChosenMemberRecord.CardNumber) : QString();
    if (card != expectedCard)
        report.add('b', QStringLiteral("Edit11 shows card \"%1\", the chosen member's card is \"%2\"").arg(card, expectedCard));

    // An enabled "Oddaj" requires a chosen loan. SelectedLoan counts from 1 into the year's loans,
    // and its book number and loan date must be the ones on screen. When it is disabled, no loan
    // may be chosen.
    const bool returning = s.enabled(QStringLiteral("Button20"));
    if (returning) {
        if (m.SelectedLoan == 0) {
            report.add('b', QStringLiteral("\"Oddaj\" is enabled, but no loan is chosen on screen"));
        } else if (const MLoan& loan = m.Year.Loans[static_cast<size_t>(m.SelectedLoan - 1)];
                   s.text(QStringLiteral("Edit14")) != QString::number(loan.BookNumber)
                   || s.date(QStringLiteral("DateTimePicker4")) != DateOf(loan.LoanDate)) {
            report.add('b', QStringLiteral("Edit14 shows book %1 of %2, the chosen loan is %3 %4")
                                .arg(s.text(QStringLiteral("Edit14")), s.date(QStringLiteral("DateTimePicker4")).toString(Qt::ISODate))
                                .arg(m.SelectedLoan)
                                .arg(Describe(loan)));
        }
    } else if (m.SelectedLoan != 0) {
        report.add('b', QStringLiteral("loan %1 is chosen, but the loan controls are lending").arg(m.SelectedLoan));
    }
    // A loan row highlighted is the loan "Oddaj" returns.
    const int highlighted = s.selectedRow(QStringLiteral("ListBox4"));
    // A highlighted loan row is mapped through ListedLoans and must name the chosen loan.
    if (highlighted >= 0 && highlighted < static_cast<int>(m.ListedLoans.size())
        && m.ListedLoans[static_cast<size_t>(highlighted)] != m.SelectedLoan)
        report.add('b', QStringLiteral("ListBox4 highlights row %1 (loan %2), but \"Oddaj\" returns loan %3")
                            .arg(highlighted).arg(m.ListedLoans[static_cast<size_t>(highlighted)]).arg(m.SelectedLoan));
}

// --- Messages -------------------------------------------------------------------------------------

bool NamesAFailure(const QString& message)
{
    // Matches, ignoring case, any of a fixed set of fragments of Polish failure wording. The
    // pattern is static, so it is compiled once.
    static const QRegularExpression failure(
        QStringLiteral("nie można|uszkodzon|nie został|nie ma tylu|brak wyników|nie wybrano|błąd|nie powiodł|nie udało|już działa|nie jest"),
        QRegularExpression::CaseInsensitiveOption);
    return failure.match(message).hasMatch();
}

void CheckMessages(Session& s, const StepStart& start, Report& report)
{
    const ScriptedServices& services = s.fixture().Services;
    // mid() with the counts from BeginStep keeps only the entries logged during this step.
    const QStringList messages = services.Messages.mid(start.Messages);
    const QStringList errors = services.Errors.mid(start.Errors);
    const StepExpectations& e = s.expect();
    // The conversion errors must match the expected ones exactly and in order.
    if (errors != e.Errors)
        report.add('f', QStringLiteral("the conversion errors shown are %1, expected %2").arg(Texts(errors), Texts(e.Errors)));
    const QStringList questions = s.questionsAsked().mid(start.Questions);
    // The questions must match exactly. When MayAsk is set, they may also begin with the expected
    // ones and go on: expected [A] with asked [A, B] passes only with MayAsk.
    if (questions != e.Questions && !(e.MayAsk && questions.mid(0, e.Questions.size()) == e.Questions))
        report.add('f', QStringLiteral("the questions asked are %1, expected %2").arg(Texts(questions), Texts(e.Questions)));
    // Each expected message must have been shown, in any order.
    for (const QString& expected : e.Messages) {
        if (!messages.contains(expected))
            report.add('f', QStringLiteral("the message \"%1\" was not shown").arg(expected));
    }
    // An unexpected message is flagged only if it reads as a failure and the step does not allow
    // any message.
    for (const QString& message : messages) {
        if (!e.Messages.contains(message) && !e.AnyMessage && NamesAFailure(message))
            report.add('f', QStringLiteral("the message \"%1\" names a failure that did not happen").arg(message));
    }
}

} // namespace

StepStart BeginStep(Session& s)
{
    // Takes a snapshot of the state before a step, for CheckStep to compare against afterwards.
    StepStart start;
    const Store& store = s.fixture().S;
    start.Readers = RawBytes(store.Readers);
    start.Members = RawBytes(store.Members);
    start.Loans = RawBytes(store.Loans);
    start.ModelReaders = s.model().Readers;
    start.ModelYear = s.model().Year;
    // Records the count of each .dat file as the baseline for the rule that no file loses records.
    start.FileRecords = RecordsOnDisk();
    // A file the librarian agreed to have replaced may come back with fewer records.
    for (const QString& agreed : s.model().ReplaceAgreed)
        start.FileRecords.remove(agreed);
    // Keeps only the log lengths, so later checks see just the entries added during the step.
    start.Messages = s.fixture().Services.Messages.size();
    start.Errors = s.fixture().Services.Errors.size();
    start.Questions = s.questionsAsked().size();
    return start;
}

std::vector<Violation> CheckStep(Session& s, const StepStart& start)
{
    Report report;
    // Mismatches the step's expectations already name are reported first. The letter is the second
    // character, or 'f' if the text is shorter, and the message starts at offset 4. For example,
    // "(b) text" gives 'b' and "text".
    for (const QString& mismatch : s.expect().Mismatches)
        report.add(mismatch.size() > 1 ? mismatch[1].toLatin1() : 'f', mismatch.mid(4));
    CheckMessages(s, start, report);
    CheckTables(s, report);
    CheckFrame(s, start, report);
    CheckFiles(s, start, report);
    // The mark and the widgets can only be read while the window is open, so those checks are
    // skipped once it is closed.
    if (!s.closed()) {
        CheckMark(s, report);
        CheckWindow(s, report);
    }
    return report.Found;
}

} // namespace seq

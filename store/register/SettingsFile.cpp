#include "store/register/FileIo.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"

#include <QDir>

#include <algorithm>
#include <optional>

// opc.dat: nine lines of Windows-1250 text, each ended by CR LF. A line that is missing
// or does not convert gives that setting's default, and the file is named as damaged (its
// original kept beside it), since the next save writes the default in its place.
// biblioteka.dat, below, is written in the same manner.

namespace {

constexpr int ArchivePathCapacity = 150;
constexpr int GusCodeCapacity = 7;

QString DefaultArchivePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\Archiwum");
#else
    return QDir::homePath() + QStringLiteral("/Archiwum");
#endif
}

// The file's lines without their ends; LF-only ends are accepted too. Nothing after
// the last line end is no line.
QStringList SettingLines(const QByteArray& bytes)
{
    QStringList lines = FromCp1250(bytes).split(QLatin1Char('\n'));
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

std::optional<QString> Line(const QStringList& lines, int number)
{
    if (number > lines.size())
        return std::nullopt;
    return lines[number - 1];
}

// Lines past those a file's settings take: the next save would drop them, so a file that
// holds any but blank ones is no file the program wrote.
bool HasLinesBeyond(const QStringList& lines, int known)
{
    return std::any_of(lines.begin() + std::min<qsizetype>(known, lines.size()), lines.end(),
        [](const QString& line) { return !line.trimmed().isEmpty(); });
}

std::optional<int32_t> IntegerSetting(const std::optional<QString>& line)
{
    return line ? StrToInt(*line) : std::nullopt;
}

// Read as a wide decimal integer and kept in 16 bits, as a word-sized setting always was:
// 65536 reads as 0, 70000 as 4464. A negative number is no such setting (-60 days would be
// kept as 65476) and does not convert.
std::optional<uint16_t> WordSetting(const std::optional<QString>& line)
{
    if (!line)
        return std::nullopt;
    bool ok = false;
    const qulonglong value = line->toULongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return static_cast<uint16_t>(value & 0xFFFFu);
}

std::optional<bool> SwitchSetting(const std::optional<QString>& line)
{
    if (line == QStringLiteral("1"))
        return true;
    if (line == QStringLiteral("0"))
        return false;
    return std::nullopt;
}

// The amount as written under this locale, or as written under the other separator.
std::optional<Currency> AmountSetting(const std::optional<QString>& line)
{
    if (!line)
        return std::nullopt;
    const QChar local = DecimalSeparator();
    if (const auto amount = ParseAmount(*line, local))
        return amount;
    return ParseAmount(*line, local == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
}

std::optional<TDateTime> DateSetting(const std::optional<QString>& line)
{
    return line ? ParseDateText(*line) : std::nullopt;
}

std::optional<QString> TextSetting(const std::optional<QString>& line, int capacity)
{
    return line ? std::optional<QString>(line->left(capacity)) : std::nullopt;
}

// The setting read, or its default; `damaged` is raised when it did not read.
template <typename T>
T SettingOr(const std::optional<T>& read, const T& fallback, bool& damaged)
{
    damaged = damaged || !read;
    return read.value_or(fallback);
}

// Each line ended by CR LF, in Windows-1250.
QByteArray SettingFileBytes(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return ToCp1250(text);
}

// A setting is one line: a line break typed or pasted into it would start the next one.
QString OneLine(const QString& text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

void Store::LoadSettings()
{
    const FileKind kind = FindDataFile(SettingsFileName);
    const QStringList lines = kind == FileKind::Regular
        ? SettingLines(ReadWholeFile(SettingsFileName).value_or(QByteArray()))
        : QStringList();

    bool damaged = HasLinesBeyond(lines, 9);
    AutosaveMinutes = SettingOr(IntegerSetting(Line(lines, 1)), 20, damaged);
    ArchivePath = SettingOr(TextSetting(Line(lines, 2), ArchivePathCapacity), DefaultArchivePath(), damaged);
    ArchiveIntervalDays = SettingOr<uint16_t>(WordSetting(Line(lines, 3)), 7, damaged);
    LastArchiveDate = SettingOr(DateSetting(Line(lines, 4)), ToDateTime(QDate(TodayYear, TodayMonth, TodayDay)), damaged);
    AutoCarryOver = SettingOr(SwitchSetting(Line(lines, 5)), false, damaged);
    FinePerDay = SettingOr(AmountSetting(Line(lines, 6)), CurrencyScale, damaged);
    LoanPeriodDays = SettingOr<uint16_t>(WordSetting(Line(lines, 7)), 60, damaged);
    GusCode = SettingOr(TextSetting(Line(lines, 8), GusCodeCapacity), QStringLiteral("000000"), damaged);
    UnitNumber = SettingOr<uint16_t>(WordSetting(Line(lines, 9)), 0, damaged);

    // The file always exists after the first start.
    if (kind == FileKind::Missing && !SaveSettings())
        UnwrittenFiles.append(SettingsFileName);
    if (kind == FileKind::Regular && damaged)
        NoteDamaged(SettingsFileName);
}

bool Store::SaveSettings()
{
    const QStringList lines = {
        QString::number(AutosaveMinutes),
        ArchivePath,
        QString::number(ArchiveIntervalDays),
        DateText(LastArchiveDate),
        AutoCarryOver ? QStringLiteral("1") : QStringLiteral("0"),
        AmountText(FinePerDay, DecimalSeparator()),
        QString::number(LoanPeriodDays),
        GusCode,
        QString::number(UnitNumber),
    };
    return WriteDataFile(SettingsFileName, SettingFileBytes(lines));
}

// biblioteka.dat: the library's name, street, postal code and town, one a line, in the
// manner of opc.dat. A line that is missing reads as empty.

void Store::LoadLibraryAddress()
{
    const QStringList lines = FindDataFile(LibraryAddressFileName) == FileKind::Regular
        ? SettingLines(ReadWholeFile(LibraryAddressFileName).value_or(QByteArray()))
        : QStringList();
    LibraryName = Line(lines, 1).value_or(QString());
    LibraryStreet = Line(lines, 2).value_or(QString());
    LibraryPostalCode = Line(lines, 3).value_or(QString());
    LibraryTown = Line(lines, 4).value_or(QString());
}

bool Store::SaveLibraryAddress()
{
    return WriteDataFile(LibraryAddressFileName,
        SettingFileBytes({ OneLine(LibraryName), OneLine(LibraryStreet),
            OneLine(LibraryPostalCode), OneLine(LibraryTown) }));
}

// welnarok.dat: the settings of the program's own that opc.dat has no line for, one a line
// in the manner of opc.dat: the retention years, then the loan limit. A file written before a
// setting had its line lacks it, and gets the default.

namespace {

// A whole number within [lowest, highest]; nullopt for anything else.
std::optional<int32_t> BoundedSetting(const QString& line, int32_t lowest, int32_t highest)
{
    const std::optional<int32_t> value = StrToInt(line.trimmed());
    if (!value || *value < lowest || *value > highest)
        return std::nullopt;
    return value;
}

} // namespace

void Store::LoadProgramSettings()
{
    const QStringList lines = FindDataFile(ProgramSettingsFileName) == FileKind::Regular
        ? SettingLines(ReadWholeFile(ProgramSettingsFileName).value_or(QByteArray()))
        : QStringList();
    bool damaged = false;
    const auto setting = [&](int number, int32_t lowest, int32_t highest, int32_t fallback) {
        const std::optional<QString> line = Line(lines, number);
        if (!line)
            return fallback;
        const std::optional<int32_t> value = BoundedSetting(*line, lowest, highest);
        damaged = damaged || !value;
        return value.value_or(fallback);
    };
    RetentionYears = setting(1, 1, MaxRetentionYears, DefaultRetentionYears);
    LoanLimit = setting(2, 0, MaxLoanLimit, 0);
    if (damaged || HasLinesBeyond(lines, 2))
        NoteDamaged(ProgramSettingsFileName);
}

bool Store::SaveProgramSettings()
{
    return WriteDataFile(ProgramSettingsFileName,
        SettingFileBytes({ QString::number(RetentionYears), QString::number(LoanLimit) }));
}

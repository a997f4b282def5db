/*
 * Reads books from a CSV file in steps the caller takes in turn. CsvFileRefusal checks the start
 * for a NUL byte or an endless line. DetectCsvFormat picks the separator and encoding.
 * CsvPreviewRows and GuessedCsvColumns show rows and propose columns, and ReadCsvBooks reads every
 * row through CsvRowReader into ImportedBooks. Fields stay bytes until a whole row is decoded with
 * the chosen encoding, and a row's number in the file names it in skip messages and in the
 * failure.
 */
#include "store/catalogue/CsvImport.h"

#include "store/catalogue/CatalogueSearch.h"
#include "store/catalogue/CsvRowReader.h"
#include "store/text/PolishText.h"
#include "store/text/QuotedExcerpt.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr qint64 BlockBytes = 64 * 1024;

QString Decoded(const QByteArray& field, CsvEncoding encoding)
{
    // Any encoding other than Utf8 is decoded as Windows-1250.
    return encoding == CsvEncoding::Utf8 ? QString::fromUtf8(field) : FromCp1250(field);
}

QStringList DecodedRow(const QByteArrayList& fields, CsvEncoding encoding)
{
    QStringList row;
    row.reserve(fields.size());
    for (const QByteArray& field : fields)
        row << Decoded(field, encoding);
    return row;
}

QString Column(const QStringList& row, int column)
{
    // A column of -1, or one beyond a short row, gives an empty field instead of failing, so that
    // book field is left blank.
    return column >= 0 && column < row.size() ? row[column] : QString();
}

char MostFrequentSeparator(QByteArrayView firstLine)
{
    std::array<int, CsvSeparators.size()> counts {};
    bool quoted = false;
    for (const char byte : firstLine) {
        // A quote flips the state, so separators inside quotes are not counted.
        quoted = byte == '"' ? !quoted : quoted;
        for (size_t i = 0; i < CsvSeparators.size(); ++i)
            counts[i] += !quoted && byte == CsvSeparators[i] ? 1 : 0;
    }
    size_t best = 0;
    // Only a strictly larger count wins, so ties, and a line with no separator, give the earliest
    // entry of CsvSeparators. For "a;b",c;d the quoted semicolon is skipped, leaving one comma and
    // one semicolon, and the semicolon wins.
    for (size_t i = 1; i < CsvSeparators.size(); ++i)
        best = counts[i] > counts[best] ? i : best;
    return CsvSeparators[best];
}

void TakeRow(const QStringList& row, int line, const CsvColumns& columns, ImportedBooks& imported)
{
    const QString place = QStringLiteral("wiersz %1").arg(line);
    // The number is trimmed before the check so the skip message quotes it without surrounding
    // blanks. An empty number column gives the "no number" message rather than the "not a number"
    // one.
    const QString numberText = Column(row, columns.Number).trimmed();
    const std::optional<int32_t> number = UsableBookNumber(numberText);
    if (!number) {
        imported.skip(line, numberText.isEmpty()
                ? QStringLiteral("%1: brak numeru książki").arg(place)
                : QStringLiteral("%1: %2 nie jest numerem książki").arg(place, QuotedExcerpt(numberText)));
        return;
    }
    // The other fields are passed untrimmed in CatalogueBook's order. take() stores them as
    // Cleaned gives them and skips a number given earlier in the file.
    imported.take({ *number, Column(row, columns.Author), Column(row, columns.Title),
                      Column(row, columns.Year), Column(row, columns.Isbn), Column(row, columns.Note) },
        line, place);
}

bool IsBlankRow(const QByteArrayList& fields)
{
    // A row whose fields are all empty or blank, such as ";;;" from a spreadsheet, is passed over
    // without counting as a record.
    return std::all_of(fields.begin(), fields.end(), [](const QByteArray& f) { return f.trimmed().isEmpty(); });
}

// The beginnings of the header names that name each field, folded as the search folds.
struct HeaderWords {
    // A pointer to member, so one loop can set whichever CsvColumns field the entry names.
    int CsvColumns::*Field;
    std::array<const char16_t*, 4> Beginnings;
};
// Entries are tried in this order, each taking the leftmost unnamed column whose folded name
// begins with one of its words. The words are lower case without diacritics because headers are
// compared after SearchFolded, so "Tytuł" matches "tytul". nullptr pads the fixed array.
const std::array<HeaderWords, 6> HeaderNames { {
    { &CsvColumns::Number, { u"numer", u"nr", u"inwentarz", u"number" } },
    { &CsvColumns::Author, { u"autor", u"author", u"tworca", u"creator" } },
    { &CsvColumns::Title, { u"tytul", u"title", nullptr, nullptr } },
    { &CsvColumns::Year, { u"rok", u"year", u"data wydania", nullptr } },
    { &CsvColumns::Isbn, { u"isbn", nullptr, nullptr, nullptr } },
    { &CsvColumns::Note, { u"uwagi", u"sygnatura", u"notatka", u"note" } },
} };

bool Names(const QString& folded, const HeaderWords& words)
{
    return std::any_of(words.Beginnings.begin(), words.Beginnings.end(),
        [&folded](const char16_t* beginning) { return beginning && folded.startsWith(QStringView(beginning)); });
}

} // namespace

CsvColumns GuessedCsvColumns(const QStringList& firstRow)
{
    CsvColumns columns;
    // Any field that reads as a usable book number marks the row as a book; then every column
    // stays -1 for the librarian to choose.
    columns.HeaderRow = std::none_of(firstRow.begin(), firstRow.end(),
        [](const QString& field) { return UsableBookNumber(field).has_value(); });
    if (!columns.HeaderRow)
        return columns;
    std::vector<bool> named(static_cast<size_t>(firstRow.size()), false);
    for (const HeaderWords& words : HeaderNames) {
        for (int column = 0; column < firstRow.size(); ++column) {
            // Once one field names a column, later fields skip it, and break takes the leftmost
            // match. With headers "Nr inw." and "Numer", the Number field takes the first column.
            if (!named[static_cast<size_t>(column)] && Names(SearchFolded(firstRow[column].trimmed()), words)) {
                columns.*words.Field = column;
                named[static_cast<size_t>(column)] = true;
                break;
            }
        }
    }
    return columns;
}

QString CsvFileRefusal(const QString& fileName)
{
    QFile file(fileName);
    // Reads one byte past the longest row so that a start with no line end at all can be told from
    // one whose first row just fits.
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(MostCsvRowBytes + 1) : QByteArray();
    // isOpen is checked because a failed open leaves start empty, which the checks below would
    // pass as CSV.
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        return QStringLiteral("Nie można odczytać pliku %1.").arg(fileName);
    if (start.contains('\0'))
        return QStringLiteral("Plik %1 nie jest plikiem CSV: zawiera bajty zerowe, jakich nie ma w "
                              "tekście.")
            .arg(fileName);
    if (start.size() > MostCsvRowBytes && !start.contains('\n'))
        return QStringLiteral("Plik %1 nie jest plikiem CSV: w jego pierwszych %2 KB nie kończy się "
                              "żaden wiersz.")
            .arg(fileName)
            .arg(MostCsvRowBytes / 1024);
    return {};
}

std::optional<CsvFormat> DetectCsvFormat(const QString& fileName, const ImportControl& control)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // peek leaves the position at the start, so the loop below still reads the whole file, these
    // bytes included.
    const QByteArray start = file.peek(BlockBytes);
    const qsizetype lineEnd = start.indexOf('\n');
    CsvFormat format { MostFrequentSeparator(lineEnd < 0 ? start : start.first(lineEnd)), CsvEncoding::Utf8 };
    // A UTF-8 byte order mark settles the encoding without reading further.
    if (start.startsWith("\xEF\xBB\xBF"))
        return format;
    QStringDecoder utf8(QStringDecoder::Utf8);
    for (QByteArray block = file.read(BlockBytes); !block.isEmpty() && !control.cancelled();
         block = file.read(BlockBytes)) {
        (void)QString(utf8.decode(block));
        control.report(file.pos(), file.size());
    }
    if (file.error() != QFileDevice::NoError || control.cancelled())
        return std::nullopt;
    (void)QString(utf8.decode(QByteArrayView()));
    if (utf8.hasError())
        format.Encoding = CsvEncoding::Windows1250;
    return format;
}

std::vector<QStringList> CsvPreviewRows(
    const QString& fileName, const CsvFormat& format, int rows, QString* failure)
{
    std::vector<QStringList> preview;
    CsvRowReader reader(fileName, format.Separator);
    QByteArrayList fields;
    // Stops after `rows` rows, at the end of the file or at a failure; a `rows` of 0 or less reads
    // nothing.
    while (static_cast<int>(preview.size()) < rows && reader.next(fields))
        preview.push_back(DecodedRow(fields, format.Encoding));
    if (failure)
        *failure = reader.failure().isEmpty()
            ? QString()
            : QStringLiteral("wiersz %1: %2").arg(reader.rowNumber()).arg(reader.failure());
    return preview;
}

ImportedBooks ReadCsvBooks(const QString& fileName, const CsvFormat& format,
    const CsvColumns& columns, const ImportControl& control)
{
    ImportedBooks imported;
    CsvRowReader reader(fileName, format.Separator);
    QByteArrayList fields;
    bool header = columns.HeaderRow;
    while (!control.cancelled() && reader.next(fields)) {
        // std::exchange passes over the first row once when it is a header and clears the flag.
        // Blank rows are skipped after it and not counted in Records.
        if (std::exchange(header, false) || IsBlankRow(fields))
            continue;
        ++imported.Records;
        TakeRow(DecodedRow(fields, format.Encoding), reader.rowNumber(), columns, imported);
        // Progress is reported after each row, as the bytes the reader has consumed so far.
        control.report(reader.bytesRead(), reader.fileBytes());
    }
    const QString where = QStringLiteral("wiersz %1").arg(reader.rowNumber());
    // A cancel takes precedence over a reader failure, and where names the row reached. A reading
    // that ended at the file's end leaves Failure empty.
    if (control.cancelled())
        imported.Failure = ImportStopped(fileName, where, {});
    else if (!reader.failure().isEmpty())
        imported.Failure = ImportStopped(fileName, where, reader.failure());
    return imported;
}

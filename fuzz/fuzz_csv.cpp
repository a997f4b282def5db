// Offers the input to the CSV import as the window does: the look at the file's start, the
// format detected, the dialog's first rows and the columns their header names, then the
// whole reading. Nothing may crash or hold more than a row at a time; what is refused or
// skipped is said in a few words; the books read are each number once and survive the
// catalogue's file.

#include "ImportChecks.h"
#include "ScratchDirectory.h"

#include "store/catalogue/CsvImport.h"
#include "store/catalogue/CsvRowReader.h"

#include <algorithm>

namespace {

constexpr int PreviewRows = 20;
// Longer than any message of a row or a refusal, each field in it cut, can be.
constexpr qsizetype MostMessageCharacters = 400;

bool Short(const QString& text)
{
    return text.size() <= MostMessageCharacters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CurrentDirectoryKept kept;
    const QString file = WriteOfferedFile(
        QStringLiteral("ksiazki.csv"), QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString refusal = CsvFileRefusal(file);
    Require(Short(refusal), "a refusal is short");
    if (!refusal.isEmpty())
        return 0;
    const std::optional<CsvFormat> format = DetectCsvFormat(file);
    Require(format.has_value(), "a file not refused has a format");

    QString stopped;
    const std::vector<QStringList> rows = CsvPreviewRows(file, *format, PreviewRows, &stopped);
    Require(rows.size() <= size_t(PreviewRows) && Short(stopped), "the dialog's rows are few, a stop said in short");
    Require(std::all_of(rows.begin(), rows.end(), [](const QStringList& row) { return row.size() <= MostCsvFields; }),
        "no row of the dialog has more fields than a CSV row may");
    CsvColumns columns = GuessedCsvColumns(rows.empty() ? QStringList() : rows.front());
    if (columns.Number < 0)
        columns = { 0, 1, 2, 3, 4, 5, columns.HeaderRow };

    const ImportedBooks imported = ReadCsvBooks(file, *format, columns, {});
    Require(Short(imported.Failure), "a stopped reading is said in short");
    Require(std::all_of(imported.Skipped.begin(), imported.Skipped.end(),
                [](const SkippedRecord& skipped) { return Short(skipped.Text); }),
        "a skipped row is named in short");
    CheckImportedBooks(imported);
    return 0;
}

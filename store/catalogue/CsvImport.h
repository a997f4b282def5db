#pragma once

#include "store/catalogue/CatalogueImport.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// Books from a CSV file another program wrote: fields separated by semicolons, commas or
// tabs, quoted or not, in UTF-8 (with or without a byte order mark) or Windows-1250; the
// librarian says which column holds what.

enum class CsvEncoding { Utf8, Windows1250 };

// The separators a CSV file may use, in the order a choice offers them.
inline constexpr std::array<char, 3> CsvSeparators { ';', ',', '\t' };

struct CsvFormat {
    char Separator = ';';
    CsvEncoding Encoding = CsvEncoding::Utf8;
    friend bool operator==(const CsvFormat&, const CsvFormat&) = default;
};

// The columns (from 0) that hold each field; -1 where none does.
struct CsvColumns {
    int Number = -1;
    int Author = -1;
    int Title = -1;
    int Year = -1;
    int Isbn = -1;
    int Note = -1;
    bool HeaderRow = true;   // the first row names the columns and holds no book
};

// Why the file is no CSV text, judged from its start (a NUL byte, no line end within the
// longest row a CSV file may have), as a sentence naming the file; empty when it may be
// one. Reads no more than that row, so it answers at once whatever the file's size.
QString CsvFileRefusal(const QString& fileName);

// The format the file is most likely in: UTF-8 when it has a byte order mark or is valid
// UTF-8 throughout, else Windows-1250; the separator the first line holds most often outside
// quotes (a semicolon when it holds none). nullopt when the file cannot be read or the
// reading was cancelled. The whole file is read, in blocks: `control` follows it.
std::optional<CsvFormat> DetectCsvFormat(const QString& fileName, const ImportControl& control = {});

// The columns the file's first row names, by the words of the catalogue's own file and of
// other programs' exports ("Numer", "Nr inw.", "Autor", "Tytuł", "Rok wydania", "ISBN",
// "Uwagi", "Sygnatura"), each column at most once. A first row that holds a book number
// is a book, not a header: then no column is named.
CsvColumns GuessedCsvColumns(const QStringList& firstRow);

// The file's first `rows` rows, split into fields, for choosing the columns; those before
// a row that stops the reading, and why it did into `failure` (empty when none did).
std::vector<QStringList> CsvPreviewRows(
    const QString& fileName, const CsvFormat& format, int rows, QString* failure = nullptr);

// Every book of the file; a row without a usable number in its column is listed in
// Skipped, a blank row is passed over.
ImportedBooks ReadCsvBooks(const QString& fileName, const CsvFormat& format,
    const CsvColumns& columns, const ImportControl& control);

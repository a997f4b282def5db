#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>

// The longest row and the most fields a CSV file of books may have: far beyond any
// catalogue's row, and small enough that a file that is no CSV (one endless line, binary
// data) is refused after a bounded read instead of being held in memory.
inline constexpr qint64 MostCsvRowBytes = 64 * 1024;
inline constexpr qsizetype MostCsvFields = 500;

// The rows of a CSV file one after another, split into fields as bytes (the separators,
// quotes and line ends are the same bytes in UTF-8 and in Windows-1250). A quoted field
// may hold separators, line breaks and doubled quotes. The file is read in blocks; a NUL
// byte, a row longer than MostCsvRowBytes or one of more than MostCsvFields fields stops
// the reading (failure()).
class CsvRowReader final {
public:
    CsvRowReader(const QString& fileName, char separator);

    // The next row; false at the end of the file and when reading stopped (failure()).
    bool next(QByteArrayList& fields);
    // The last row's number, from 1, as a spreadsheet numbers it (a quoted line break does
    // not start a row).
    int rowNumber() const;
    QString failure() const;
    qint64 bytesRead() const;
    qint64 fileBytes() const;

private:
    bool nextByte(char& byte);
    bool endField(QByteArrayList& fields, QByteArray& field);

    QFile File;
    char Separator;
    QByteArray Block;
    qsizetype Position = 0;
    int RowNumber = 0;
    qint64 RowBytes = 0;
    QString Failure;
};

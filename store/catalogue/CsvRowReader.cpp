/*
 * Splits a CSV file into rows of byte fields. next() runs a small state machine over bytes from
 * nextByte(), which refills a 64 KB block, counts the row's bytes and records a failure. Once
 * Failure is set, every later next() returns false at once. endField() appends a field and
 * enforces the field limit. bytesRead() subtracts the unread part of the block from the file
 * position.
 */
#include "store/catalogue/CsvRowReader.h"

namespace {

constexpr qint64 BlockBytes = 64 * 1024;

} // namespace

CsvRowReader::CsvRowReader(const QString& fileName, char separator)
    : File(fileName)
    , Separator(separator)
{
    if (!File.open(QIODevice::ReadOnly))
        Failure = QStringLiteral("nie można otworzyć pliku (%1)").arg(File.errorString());
    else if (File.peek(3) == "\xEF\xBB\xBF")
        File.skip(3);
}

bool CsvRowReader::nextByte(char& byte)
{
    // An empty block means the end of the file or a read error. Only the error sets Failure, so
    // callers tell the two apart by failure().
    if (Position == Block.size()) {
        Block = File.read(BlockBytes);
        Position = 0;
        if (Block.isEmpty()) {
            if (File.error() != QFileDevice::NoError)
                Failure = QStringLiteral("błąd odczytu pliku (%1)").arg(File.errorString());
            return false;
        }
    }
    byte = Block[Position++];
    if (byte == '\0')
        Failure = QStringLiteral("bajt zerowy, jakiego nie ma w tekście CSV");
    else if (++RowBytes > MostCsvRowBytes)
        Failure = QStringLiteral("dłuższy niż %1 KB (to nie jest plik CSV albo otwarty w nim "
                                 "cudzysłów się nie zamyka)")
                      .arg(MostCsvRowBytes / 1024);
    return Failure.isEmpty();
}

bool CsvRowReader::endField(QByteArrayList& fields, QByteArray& field)
{
    // Checked before appending, so a row may have exactly MostCsvFields fields; one more fails.
    if (fields.size() == MostCsvFields) {
        Failure = QStringLiteral("więcej niż %1 pól").arg(MostCsvFields);
        return false;
    }
    fields << field;
    field.clear();
    return true;
}

bool CsvRowReader::next(QByteArrayList& fields)
{
    if (!Failure.isEmpty() || !File.isOpen())
        return false;
    fields.clear();
    ++RowNumber;
    RowBytes = 0;
    QByteArray field;
    bool quoted = false;
    bool any = false;
    char byte = 0;
    while (nextByte(byte)) {
        any = true;
        if (quoted) {
            if (byte != '"') {
                field += byte;
                continue;
            }
            // A quote inside a quoted field either doubles into a literal quote or closes the
            // quoting. The byte after a closing quote is then handled as an unquoted byte, such as
            // a separator.
            char following = 0;
            const bool more = nextByte(following);
            if (more && following == '"') {
                field += '"';
                continue;
            }
            quoted = false;
            if (!more)
                break;
            byte = following;
        }
        // A quote opens quoting only at a field's start; elsewhere it is an ordinary byte. So
        // "ab"c gives the field abc.
        if (byte == '"' && field.isEmpty()) {
            quoted = true;
        } else if (byte == Separator) {
            if (!endField(fields, field))
                return false;
        } else if (byte == '\n') {
            // Removes the \r of a Windows line end.
            if (field.endsWith('\r'))
                field.chop(1);
            return endField(fields, field);
        } else {
            field += byte;
        }
    }
    if (quoted && Failure.isEmpty())
        Failure = QStringLiteral("otwarty tam cudzysłów nie zamyka się do końca pliku (plik ucięty?)");
    // any is false only when the file ended before the row's first byte, so a file ending in a
    // line break gives no extra empty row, while a last line without a line break still becomes a
    // row.
    if (!Failure.isEmpty() || !any)
        return false;
    return endField(fields, field);
}

int CsvRowReader::rowNumber() const
{
    return RowNumber;
}

QString CsvRowReader::failure() const
{
    return Failure;
}

qint64 CsvRowReader::bytesRead() const
{
    // The block is read ahead, so its unread bytes are subtracted from the file position.
    return File.isOpen() ? File.pos() - (Block.size() - Position) : 0;
}

qint64 CsvRowReader::fileBytes() const
{
    return File.isOpen() ? File.size() : 0;
}

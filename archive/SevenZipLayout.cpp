/*
 * Finds where the packed data of a 7z file end by reading only its 32-byte start header and the
 * first 16 bytes of the header it points to. ReadNumber decodes the variable-length number that an
 * encoded header begins with. Nothing beyond those bytes is read or checked.
 */
#include "archive/SevenZipLayout.h"

#include <QByteArrayView>
#include <QFile>
#include <QtEndian>

namespace {

constexpr qint64 StartHeaderBytes = 32;
constexpr char HeaderId = 0x01;
constexpr char EncodedHeaderId = 0x17;
constexpr char PackInfoId = 0x06;

// A number as 7z writes it: the leading one bits of the first byte count the bytes that
// follow (little-endian), the rest of the first byte is the top.
std::optional<quint64> ReadNumber(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    const quint8 first = quint8(bytes[0]);
    int following = 0;
    // Counts the leading one bits of the first byte, at most 8. For the bytes 0x81 0x02, one byte
    // follows: 0x02 plus (0x81 & 0x3F) << 8, which gives 258.
    while (following < 8 && (first & (0x80 >> following)))
        ++following;
    if (bytes.size() < 1 + following)
        return std::nullopt;
    quint64 value = 0;
    for (int i = 0; i < following; ++i)
        value |= quint64(quint8(bytes[1 + i])) << (8 * i);
    if (following < 8)
        value |= quint64(first & (0xFF >> (following + 1))) << (8 * following);
    return value;
}

} // namespace

std::optional<qint64> SevenZipPackedDataEnd(const QString& archiveFile)
{
    QFile file(archiveFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray start = file.read(StartHeaderBytes);
    if (start.size() != StartHeaderBytes || !start.startsWith("7z\xBC\xAF\x27\x1C"))
        return std::nullopt;
    // This is the next header's offset, counted from the end of the start header. It is checked
    // against the file size before the cast, so a huge value cannot become negative.
    const quint64 headerOffset = qFromLittleEndian<quint64>(start.constData() + 12);
    if (headerOffset > quint64(file.size()) || !file.seek(StartHeaderBytes + qint64(headerOffset)))
        return std::nullopt;
    const QByteArray header = file.read(16);
    if (header.startsWith(HeaderId))
        return StartHeaderBytes + qint64(headerOffset);
    // An encoded header opens with its pack info, whose first number is where the header's packed
    // bytes begin, counted from the end of the start header.
    if (header.size() > 2 && header[0] == EncodedHeaderId && header[1] == PackInfoId) {
        const std::optional<quint64> headerPacked = ReadNumber(QByteArrayView(header).sliced(2));
        if (headerPacked && *headerPacked <= headerOffset)
            return StartHeaderBytes + qint64(*headerPacked);
    }
    return std::nullopt;
}

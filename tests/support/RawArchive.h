#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMetaType>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

// An entry as a hostile or foreign archive may hold it.
struct RawEntry {
    QByteArray path;
    QByteArray data; // the link target for AE_IFLNK
    int type = AE_IFREG;
    qint64 zeros = 0; // zero bytes streamed after the data: a huge entry that costs no memory
};
Q_DECLARE_METATYPE(QList<RawEntry>)

// Builds a 7z archive with libarchive itself, taking every path as given. `options` are the
// writer's (e.g. a fast compression for large entries). False when it could not be written.
inline bool WriteRawArchive(
    const QString& file, const QList<RawEntry>& entries, const char* options = nullptr)
{
    archive* writer = archive_write_new();
    bool ok = archive_write_set_format_7zip(writer) == ARCHIVE_OK
        && (!options || archive_write_set_options(writer, options) == ARCHIVE_OK)
        && archive_write_open_filename(writer, QFile::encodeName(file).constData()) == ARCHIVE_OK;
    static const QByteArray Zeros(1 << 20, '\0');
    for (const RawEntry& raw : entries) {
        if (!ok)
            break;
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, raw.path.constData());
        archive_entry_set_filetype(entry, raw.type);
        archive_entry_set_perm(entry, 0644);
        if (raw.type == AE_IFLNK)
            archive_entry_set_symlink(entry, raw.data.constData());
        else if (raw.type == AE_IFREG)
            archive_entry_set_size(entry, raw.data.size() + raw.zeros);
        ok = archive_write_header(writer, entry) == ARCHIVE_OK;
        archive_entry_free(entry);
        if (raw.type != AE_IFREG)
            continue;
        ok = ok
            && archive_write_data(writer, raw.data.constData(), size_t(raw.data.size()))
                == raw.data.size();
        for (qint64 left = raw.zeros; ok && left > 0; left -= Zeros.size()) {
            const qint64 block = std::min<qint64>(left, Zeros.size());
            ok = archive_write_data(writer, Zeros.constData(), size_t(block)) == block;
        }
    }
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

namespace RawArchiveDetail {

inline quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A number as the 7z header writes it (values below 2^14).
inline QByteArray Number(int value)
{
    if (value < 0x80)
        return QByteArray(1, char(value));
    return QByteArray(1, char(0x80 | (value >> 8))) + char(value & 0xFF);
}

inline QByteArray LittleEndian(quint64 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

} // namespace RawArchiveDetail

// A 7z archive no archiver writes: one entry `name` stored without compression and without a
// CRC, its data `data`, its size in the header `declaredSize` (both below 16 KiB). 7-Zip's own
// test reports it damaged whenever the two sizes differ.
inline QByteArray StoredEntryArchive(const QByteArray& name, const QByteArray& data, int declaredSize)
{
    using namespace RawArchiveDetail;
    QByteArray utf16;
    for (const char c : name)
        utf16 += QByteArray(1, c) + '\0';
    utf16 += QByteArray(2, '\0');
    const QByteArray header = QByteArray("\x01\x04\x06", 3) + Number(0) + Number(1) + '\x09'
        + Number(int(data.size())) + '\0' // one packed stream of the data's size
        + QByteArray("\x07\x0B", 2) + Number(1) + '\0' + Number(1)
        + QByteArray("\x01\x00", 2) // one folder: the copy coder
        + '\x0C' + Number(declaredSize) + '\0' + QByteArray("\x08\x00", 2) + '\0'
        + '\x05' + Number(1) + '\x11' + Number(int(utf16.size()) + 1) + '\0' + utf16
        + QByteArray("\x15\x06\x01\x00\x20\x80\xA4\x81", 8) // a file, rw-r--r--
        + '\0' + '\0';
    const QByteArray next = LittleEndian(quint64(data.size()), 8)
        + LittleEndian(quint64(header.size()), 8) + LittleEndian(Crc32(header), 4);
    return QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8) + LittleEndian(Crc32(next), 4) + next
        + data + header;
}

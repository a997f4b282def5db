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

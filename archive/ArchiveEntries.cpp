/*
 * Reads a 7z archive through libarchive one header at a time and vets each entry before the caller
 * sees it. next() passes over folders and refuses, in order: bad names, links and special files,
 * duplicates by lower case, one file too many, and entries over their size limit. readData()
 * streams the current entry and holds its length to the header's size. The first refusal sticks,
 * so later calls return false without reading. At the end of the archive, refuseUntakenData
 * compares the bytes read with the packed-data end found by SevenZipLayout.
 */
#include "archive/ArchiveEntries.h"

#include "archive/DataFileName.h"
#include "archive/SevenZipLayout.h"
#include "archive/SizeText.h"
#include "store/register/Store.h"

#include <QFile>
#include <QLocale>

namespace {

constexpr size_t ReadBlockBytes = 64 * 1024;

QString EntryName(archive_entry* entry)
{
    // The UTF-8 form is tried first, then the wide form; the name is empty when neither exists.
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const wchar_t* wide = archive_entry_pathname_w(entry))
        return QString::fromWCharArray(wide);
    return {};
}

bool IsRegularFile(archive_entry* entry)
{
    // A hard link can report a regular file type, so the link targets are checked too.
    return archive_entry_filetype(entry) == AE_IFREG && !archive_entry_hardlink(entry)
        && !archive_entry_hardlink_w(entry);
}

QDateTime Modified(archive_entry* entry)
{
    if (!archive_entry_mtime_is_set(entry))
        return {};
    // Seconds and nanoseconds are combined into milliseconds: 1353425400 s with 500000000 ns gives
    // 1353425400500 ms.
    return QDateTime::fromMSecsSinceEpoch(
        qint64(archive_entry_mtime(entry)) * 1000 + archive_entry_mtime_nsec(entry) / 1'000'000);
}

QString Quoted(const QString& name)
{
    return QStringLiteral("„%1”").arg(ShownName(name));
}

} // namespace

// PackedDataEnd comes from reading the file's own layout, apart from libarchive. A failed open
// sets Refusal, so the first next() returns false at once.
ArchiveEntries::ArchiveEntries(const QString& archiveFile, const ArchiveLimits& limits)
    : ArchiveFile(archiveFile)
    , Reader(archive_read_new())
    , Limits(limits)
    , PackedDataEnd(SevenZipPackedDataEnd(archiveFile))
{
    // Only 7z: other formats are not ours, and some (mtree) would read files named inside them.
    if (archive_read_support_format_7zip(Reader.get()) != ARCHIVE_OK
        || archive_read_open_filename(
               Reader.get(), QFile::encodeName(archiveFile).constData(), ReadBlockBytes)
            != ARCHIVE_OK)
        unreadable();
}

bool ArchiveEntries::next()
{
    if (!Refusal.isEmpty())
        return false;
    for (;;) {
        archive_entry* entry = nullptr;
        // If the previous entry's data were still pending, the library skips them on the next
        // header. Once set, DataSkipped stays set, which turns off the end-of-archive check.
        DataSkipped = DataSkipped || DataPending;
        const int status = archive_read_next_header(Reader.get(), &entry);
        if (status == ARCHIVE_EOF) {
            refuseUntakenData();
            return false;
        }
        if (status != ARCHIVE_OK)
            return unreadable();
        // Folders are passed over before any name check, so their names are never vetted.
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        const QString name = EntryName(entry);
        if (const QString problem = DataFileNameProblem(name); !problem.isEmpty())
            return refuse(QStringLiteral("pozycja %1 %2").arg(Quoted(name), problem));
        if (!IsRegularFile(entry))
            return refuse(QStringLiteral("pozycja %1 jest dowiązaniem lub plikiem specjalnym")
                              .arg(Quoted(name)));
        // Where case does not matter (Windows, a USB stick) the two would be one file.
        if (const auto seen = Seen.constFind(name.toLower()); seen != Seen.cend())
            return refuse(*seen == name
                    ? QStringLiteral("pozycja %1 występuje w archiwum dwa razy").arg(Quoted(name))
                    : QStringLiteral("pozycja %1 różni się od pozycji %2 tylko wielkością liter")
                          .arg(Quoted(name), Quoted(*seen)));
        // This is checked before the insert: with a limit of 2, the third distinct entry is
        // refused.
        if (Seen.size() == Limits.files)
            return refuse(QStringLiteral("archiwum ma więcej plików danych, niż może ich być (%1)")
                              .arg(QLocale(QLocale::Polish).toString(Limits.files)));
        const qint64 size
            = archive_entry_size_is_set(entry) ? std::max<qint64>(archive_entry_size(entry), 0) : 0;
        // The settings file gets the smaller of both limits. Its name matches in any case, as
        // duplicates do.
        const qint64 limit = name.compare(SettingsFileName, Qt::CaseInsensitive) == 0
            ? std::min(Limits.settingsFileBytes, Limits.fileBytes)
            : Limits.fileBytes;
        if (size > limit)
            return refuse(QStringLiteral("pozycja %1 ma po rozpakowaniu %2, a ten plik może mieć "
                                         "najwyżej %3")
                              .arg(Quoted(name), SizeText(size), SizeText(limit)));
        Seen.insert(name.toLower(), name);
        Current = { name, size, Modified(entry) };
        // An empty entry never counts as pending, so moving past it is not a skip.
        DataPending = size > 0;
        return true;
    }
}

bool ArchiveEntries::readData(const std::function<bool(QByteArrayView block)>& take)
{
    // The block lives on the stack, 64 KiB per call.
    char block[ReadBlockBytes];
    qint64 total = 0;
    for (;;) {
        const la_ssize_t count = archive_read_data(Reader.get(), block, sizeof block);
        if (count < 0) {
            LogLibArchiveError(Reader.get(), ArchiveFile + QStringLiteral(", ") + Current.name);
            return refuse(QStringLiteral("pozycja %1 jest uszkodzona").arg(Quoted(Current.name)));
        }
        // A count of 0 ends the entry's data; only then is a short entry detected.
        if (count == 0) {
            if (total < Current.size)
                return refuse(QStringLiteral("pozycja %1 jest krótsza, niż podaje archiwum")
                                  .arg(Quoted(Current.name)));
            DataPending = false;
            if (total > 0)
                LastWithData = Current.name;
            return true;
        }
        total += count;
        // This is checked before take, so the caller never receives bytes beyond the declared
        // size.
        if (total > Current.size)
            return refuse(QStringLiteral("pozycja %1 jest dłuższa, niż podaje archiwum")
                              .arg(Quoted(Current.name)));
        // A false from take sets no refusal. DataPending stays true, so the next next() marks the
        // data as skipped.
        if (!take(QByteArrayView(block, count)))
            return false;
    }
}

// Runs only when next() reaches the end. Without a known PackedDataEnd, no check is made.
void ArchiveEntries::refuseUntakenData()
{
    // The library ends each entry at its declared size and passes over what follows, so an
    // entry declared shorter than its data (possible where no CRC guards it) would be restored
    // cut. Once every entry was read whole, packed data no entry took are such a rest; it
    // belongs to the last entry of its block, which is the last one read.
    if (!DataSkipped && !LastWithData.isEmpty() && PackedDataEnd && bytesRead() < *PackedDataEnd)
        refuse(QStringLiteral("pozycja %1 ma w archiwum więcej danych, niż podaje jej rozmiar")
                   .arg(Quoted(LastWithData)));
}

qint64 ArchiveEntries::bytesRead() const
{
    // Filter index -1 is the raw archive file, so this counts compressed bytes consumed.
    return archive_filter_bytes(Reader.get(), -1);
}

bool ArchiveEntries::refuse(const QString& reason)
{
    // Only the first reason is kept; later ones would follow from it.
    if (Refusal.isEmpty())
        Refusal = reason;
    return false;
}

bool ArchiveEntries::unreadable()
{
    LogLibArchiveError(Reader.get(), ArchiveFile);
    // Every open or header failure gets this one reason for the librarian; the library's own
    // message goes only to the log.
    return refuse(QStringLiteral("to nie jest archiwum 7z albo jest ono uszkodzone"));
}

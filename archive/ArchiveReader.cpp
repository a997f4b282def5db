#include "archive/ArchiveReader.h"

#include "archive/LibArchive.h"

#include <QDir>
#include <QFile>

namespace {

constexpr size_t ReadBlockBytes = 64 * 1024;

QString EntryName(archive_entry* entry)
{
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const wchar_t* wide = archive_entry_pathname_w(entry))
        return QString::fromWCharArray(wide);
    return {};
}

// Only a bare file name lands inside the working directory; ':' would be a drive
// prefix on Windows.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':'));
}

bool IsRegularFile(archive_entry* entry)
{
    return archive_entry_filetype(entry) == AE_IFREG && !archive_entry_hardlink(entry)
        && !archive_entry_hardlink_w(entry);
}

QString Quoted(const QString& name)
{
    return QStringLiteral("„%1”").arg(name);
}

class EntryReader final {
public:
    EntryReader(archive* reader, const ArchiveLimits& limits) : Reader(reader), Limits(limits) { }

    // The entry's bytes into file.bytes; a reason when it cannot be read or is too big.
    QString readInto(DataFile& file)
    {
        char block[ReadBlockBytes];
        for (;;) {
            const la_ssize_t count = archive_read_data(Reader, block, sizeof block);
            if (count < 0) {
                LogLibArchiveError(Reader, file.name);
                return QStringLiteral("pozycja %1 jest uszkodzona").arg(Quoted(file.name));
            }
            if (count == 0)
                return {};
            if (file.bytes.size() + count > Limits.entryBytes)
                return QStringLiteral("pozycja %1 jest większa niż %2 bajtów")
                    .arg(Quoted(file.name))
                    .arg(Limits.entryBytes);
            if (TotalBytes + count > Limits.totalBytes)
                return QStringLiteral("rozpakowane pliki przekraczają %1 bajtów")
                    .arg(Limits.totalBytes);
            file.bytes.append(block, count);
            TotalBytes += count;
        }
    }

private:
    archive* Reader;
    ArchiveLimits Limits;
    qint64 TotalBytes = 0;
};

} // namespace

ArchiveContents ReadArchive(const QString& archiveFile, const ArchiveLimits& limits)
{
    const auto refuse = [&archiveFile](const QString& reason) {
        return ArchiveContents { {},
            QStringLiteral("Nie można odczytać archiwum %1: %2.")
                .arg(QDir::toNativeSeparators(archiveFile), reason) };
    };
    const auto unreadable = [&refuse, &archiveFile](archive* reader) {
        LogLibArchiveError(reader, archiveFile);
        return refuse(QStringLiteral("to nie jest archiwum 7z albo jest ono uszkodzone"));
    };

    // Only 7z: other formats are not ours, and some (mtree) would read files named inside them.
    ArchiveReadHandle reader(archive_read_new());
    if (archive_read_support_format_7zip(reader.get()) != ARCHIVE_OK)
        return unreadable(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archiveFile).constData(),
            ReadBlockBytes)
        != ARCHIVE_OK)
        return unreadable(reader.get());

    ArchiveContents contents;
    EntryReader entryReader(reader.get(), limits);
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return contents;
        if (status != ARCHIVE_OK)
            return unreadable(reader.get());
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        DataFile file { EntryName(entry), {} };
        if (!IsPlainFileName(file.name))
            return refuse(QStringLiteral("pozycja %1 nie jest samą nazwą pliku (ścieżki są "
                                         "niedozwolone)")
                              .arg(Quoted(file.name)));
        if (!IsRegularFile(entry))
            return refuse(QStringLiteral("pozycja %1 jest dowiązaniem lub plikiem specjalnym")
                              .arg(Quoted(file.name)));
        if (const QString reason = entryReader.readInto(file); !reason.isEmpty())
            return refuse(reason);
        contents.files.append(std::move(file));
    }
}

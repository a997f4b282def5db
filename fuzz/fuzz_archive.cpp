// Restores an archive made of the input's bytes: reads it, writes its files into a fresh
// working directory and starts on them. A refused archive brings no files and names
// itself; an accepted one holds only plain file names, and nothing lands outside the
// working directory. Each input is tried as it is and, since nearly every mutation breaks
// the header checksums that guard the rest, once more with those checksums made right.

#include "ScratchDirectory.h"
#include "StartedStore.h"

#include "archive/ArchiveReader.h"
#include "archive/DataFileSet.h"
#include "store/FileIo.h"
#include "store/PolishText.h"
#include "store/Store.h"

#include <QDir>

#include <zlib.h>

#include <cstring>

namespace {

FuzzClock TheClock;

// Small enough that a packed bomb is refused quickly; the real limits take the same path.
const ArchiveLimits FuzzLimits { 8 << 20, 16 << 20 };

const QString ArchivesFolder = QStringLiteral("archives");
const QString RestoreFolder = QStringLiteral("restore");

bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

uint32_t Crc32(const char* data, uint64_t size)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// The 7z signature header: signature and version (8 bytes), the CRC of the next 20 bytes,
// then the next header's offset (from byte 32) and size (8 bytes each) and its CRC.
QByteArray WithHeaderChecksums(QByteArray bytes)
{
    constexpr qsizetype SignatureHeaderSize = 32;
    if (bytes.size() < SignatureHeaderSize)
        return bytes;
    uint64_t offset = 0;
    uint64_t size = 0;
    std::memcpy(&offset, bytes.constData() + 12, sizeof offset);
    std::memcpy(&size, bytes.constData() + 20, sizeof size);
    const auto room = static_cast<uint64_t>(bytes.size() - SignatureHeaderSize);
    if (offset <= room && size <= room - offset) {
        const uint32_t next = Crc32(bytes.constData() + SignatureHeaderSize + offset, size);
        std::memcpy(bytes.data() + 28, &next, sizeof next);
    }
    const uint32_t start = Crc32(bytes.constData() + 12, 20);
    std::memcpy(bytes.data() + 8, &start, sizeof start);
    return bytes;
}

void Restore(const QByteArray& bytes)
{
    const QString archives = ProcessScratch().enterEmpty(ArchivesFolder);
    const QString archiveFile = QDir(archives).filePath(QStringLiteral("2012-03-01-1000.7z"));
    Require(WriteWholeFile(archiveFile, bytes), "writing the input archive");
    const QString work = ProcessScratch().enterEmpty(RestoreFolder);

    const ArchiveContents contents = ReadArchive(archiveFile, FuzzLimits);
    if (!contents.ok()) {
        Require(contents.files.isEmpty(), "a refused archive brings no files");
        Require(contents.error.contains(QDir::toNativeSeparators(archiveFile)),
                "the refusal names the archive");
        return;
    }
    for (const DataFile& file : contents.files)
        Require(IsPlainName(file.name), "an accepted archive holds plain file names only");

    // A name the file system cannot take is reported by the writer, not a fault here.
    WriteDataFiles(contents.files, work);
    Require(QDir(ProcessScratch().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                == QStringList({ ArchivesFolder, RestoreFolder }),
            "nothing lands outside the working directory");
    Require(QDir(archives).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                == QStringList { QStringLiteral("2012-03-01-1000.7z") },
            "the archive folder is left alone");

    Store store(TheClock);
    StartLikeTheProgram(store);
    store.CheckArrears();
    store.BuildArrearReport();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetRegionalLocale(QStringLiteral("pl_PL"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CurrentDirectoryKept kept;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    Restore(input);
    if (const QByteArray checked = WithHeaderChecksums(input); checked != input)
        Restore(checked);
    return 0;
}

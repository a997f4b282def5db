// Restores an archive made of the input's bytes into a working directory that already holds
// a data file, and starts on the result. A refused archive names itself and leaves the
// working directory exactly as it was; an accepted one brings only data files (plain names
// ending in ".dat", never the lock file) within the limits, replaces all of them, leaves no
// temporary file, and nothing lands outside the working directory. Each input is tried as it
// is and, since nearly every mutation breaks the header checksums that guard the rest, once
// more with those checksums made right.

#include "ScratchDirectory.h"
#include "StartedStore.h"
#include "store/register/FolderStart.h"

#include "archive/ArchiveRestore.h"
#include "archive/DataFileName.h"
#include "store/register/FileIo.h"
#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include <QDir>
#include <QFileInfo>

#include <zlib.h>

#include <cstring>

namespace {

FuzzClock TheClock;

// Small enough that a packed bomb is refused quickly; the real limits take the same path.
const ArchiveLimits FuzzLimits { 8 << 20, 64, 64 * 1024 };

const QString ArchivesFolder = QStringLiteral("archives");
const QString RestoreFolder = QStringLiteral("restore");
// Present before every restore: refused, it stays as it is.
const QString OldFileName = QStringLiteral("czyt.dat");
const QByteArray OldBytes = QByteArrayLiteral("old readers");

QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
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
    Require(WriteWholeFile(OldFileName, OldBytes), "writing the data file already there");

    UnpackedArchive unpacked = UnpackArchive(archiveFile, work, FuzzLimits);
    const QString failure = unpacked.ok() ? unpacked.replaceDataFiles() : unpacked.error();
    Require(Listing(ProcessScratch().path()) == QStringList({ ArchivesFolder, RestoreFolder }),
        "nothing lands outside the working directory");
    Require(Listing(archives) == QStringList { QStringLiteral("2012-03-01-1000.7z") },
        "the archive folder is left alone");
    if (!failure.isEmpty()) {
        Require(unpacked.ok() || failure.contains(QDir::toNativeSeparators(archiveFile)),
            "a refusal names the archive");
        Require(
            Listing(work) == QStringList { OldFileName } && ReadWholeFile(OldFileName) == OldBytes,
            "a refused archive leaves the working directory as it was");
        return;
    }
    const QStringList restored = Listing(work);
    Require(restored.size() <= FuzzLimits.files + 1, "no more files than the limit");
    for (const QString& name : restored) {
        Require(DataFileNameProblem(name).isEmpty(), "an accepted archive brings data files only");
        Require(QFileInfo(QDir(work).filePath(name)).size() <= FuzzLimits.fileBytes,
            "no file beyond the limit");
    }

    Store store(TheClock);
    StartInFolder(store);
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

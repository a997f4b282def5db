// Restores an archive made of the input's bytes: reads it, writes its files into a fresh
// working directory and starts on them. A refused archive brings no files and names
// itself; an accepted one holds only plain file names, and nothing lands outside the
// working directory.

#include "ScratchDirectory.h"
#include "StartedStore.h"

#include "archive/ArchiveReader.h"
#include "archive/DataFileSet.h"
#include "store/FileIo.h"
#include "store/PolishText.h"
#include "store/Store.h"

#include <QDir>

namespace {

ScratchDirectory* Scratch = nullptr;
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetRegionalLocale(QStringLiteral("pl_PL"));
    Scratch = new ScratchDirectory;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CurrentDirectoryKept kept;
    const QString archives = Scratch->enterEmpty(ArchivesFolder);
    const QString archiveFile = QDir(archives).filePath(QStringLiteral("2012-03-01-1000.7z"));
    Require(WriteWholeFile(archiveFile, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))),
            "writing the input archive");
    const QString work = Scratch->enterEmpty(RestoreFolder);

    const ArchiveContents contents = ReadArchive(archiveFile, FuzzLimits);
    if (!contents.ok()) {
        Require(contents.files.isEmpty(), "a refused archive brings no files");
        Require(contents.error.contains(QDir::toNativeSeparators(archiveFile)),
                "the refusal names the archive");
        return 0;
    }
    for (const DataFile& file : contents.files)
        Require(IsPlainName(file.name), "an accepted archive holds plain file names only");

    // A name the file system cannot take is reported by the writer, not a fault here.
    WriteDataFiles(contents.files, work);
    Require(QDir(Scratch->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                == QStringList({ ArchivesFolder, RestoreFolder }),
            "nothing lands outside the working directory");
    Require(QDir(archives).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                == QStringList { QStringLiteral("2012-03-01-1000.7z") },
            "the archive folder is left alone");

    Store store(TheClock);
    StartLikeTheProgram(store);
    store.CheckArrears();
    store.BuildArrearReport();
    return 0;
}

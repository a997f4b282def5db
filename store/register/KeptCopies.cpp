#include "store/register/KeptCopies.h"

#include "store/register/FilePatches.h"
#include "store/register/RegisterYears.h"
#include "store/register/RestoreSwitch.h"
#include "store/register/SaveLeftovers.h"
#include "store/register/Store.h"
#include "store/register/YearFileRecords.h"
#include "store/rights/Anonymisation.h"
#include "store/rights/YearWorkplaces.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

enum class CopyOf { Readers, Year, Unknown };

// After the data file's name: a kept original's marker; or the whole name a stopped save's
// temporary, told as the start tells it.
bool IsCopy(const QString& name, qsizetype dataFileEnd)
{
    return QStringView(name).mid(dataFileEnd).startsWith(KeptOriginalMarker) || IsSaveLeftover(name);
}

std::optional<CopyOf> KindOfCopy(const QString& name)
{
    if (name.startsWith(MovedAsideCopyPrefix) && name.endsWith(MovedAsideCopySuffix))
        return CopyOf::Unknown;
    const qsizetype end = name.indexOf(QLatin1String(".dat.")) + 4;
    if (end < 4 || !IsCopy(name, end))
        return std::nullopt;
    const QString dataFile = name.left(end);
    if (dataFile == ReadersFileName)
        return CopyOf::Readers;
    if (YearOfFileName(dataFile))
        return CopyOf::Year;
    return std::nullopt;
}

bool SamePerson(const TReaderRecord& a, const TReaderRecord& b)
{
    return (a.Pesel.Length > 0 && a.Pesel.view() == b.Pesel.view())
        || (a.Surname.view() == b.Surname.view() && a.FirstName.view() == b.FirstName.view());
}

// A copy's patches, and whether it may hold what they do not reach.
struct CopyPatches {
    std::vector<FilePatch> Patches;
    bool MayHoldMore = false;
};

// The copy taken as a reader file: each reader's record at its number's place.
CopyPatches ReaderRecordPatches(const QString& file, std::span<const ForgottenReader> readers, TDateTime today)
{
    CopyPatches found;
    QFile copy(file);
    if (!copy.open(QIODevice::ReadOnly))
        return { {}, true };
    for (const ForgottenReader& reader : readers) {
        const qint64 offset = qint64(reader.Number - 1) * qint64(sizeof(TReaderRecord));
        if (offset >= copy.size())
            continue;
        TReaderRecord record;
        if (offset + qint64(sizeof record) > copy.size() || !copy.seek(offset)
            || copy.read(reinterpret_cast<char*>(&record), sizeof record) != qint64(sizeof record)) {
            found.MayHoldMore = true;   // a part of the record, or one that cannot be read
            continue;
        }
        if (!SamePerson(record, reader.Record))
            continue;
        const QByteArray held(reinterpret_cast<const char*>(&record), sizeof record);
        BlankPersonalData(record, today);
        QByteArray blanked(reinterpret_cast<const char*>(&record), sizeof record);
        if (blanked != held)   // a copy scrubbed before is left as it is
            found.Patches.push_back({ offset, std::move(blanked) });
    }
    return found;
}

// The copy taken as a year file: the readers' workplaces, when its members read whole.
CopyPatches WorkplacePatchesOfCopy(const QString& file, const std::unordered_set<int32_t>& numbers)
{
    std::vector<TYearMember> members;
    if (!ReadYearFileRecords(file, members, nullptr))
        return { {}, true };
    return { WorkplacePatches(members, numbers), false };
}

CopyPatches PatchesOfCopy(
    CopyOf kind, const QString& file, std::span<const ForgottenReader> readers, TDateTime today)
{
    std::unordered_set<int32_t> numbers;
    for (const ForgottenReader& reader : readers)
        numbers.insert(reader.Number);
    switch (kind) {
    case CopyOf::Readers:
        return ReaderRecordPatches(file, readers, today);
    case CopyOf::Year:
        return WorkplacePatchesOfCopy(file, numbers);
    case CopyOf::Unknown:
        break;
    }
    // A restore's copy is a reader file when it holds one of the readers where a reader
    // file would; otherwise it is read as a year file.
    const CopyPatches asReaders = ReaderRecordPatches(file, readers, today);
    if (!asReaders.Patches.empty())
        return asReaders;
    CopyPatches asYear = WorkplacePatchesOfCopy(file, numbers);
    asYear.MayHoldMore = asYear.MayHoldMore || asReaders.MayHoldMore;
    return asYear;
}

} // namespace

ScrubbedCopies ScrubKeptCopies(const QString& folder, std::span<const ForgottenReader> readers, TDateTime today)
{
    ScrubbedCopies scrubbed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const std::optional<CopyOf> kind = KindOfCopy(name);
        const QString file = dir.filePath(name);
        if (!kind || KindOfFile(file) != FileKind::Regular)
            continue;
        const CopyPatches found = PatchesOfCopy(*kind, file, readers, today);
        const bool written = !found.Patches.empty() && WritePatched(file, found.Patches);
        if (written)
            scrubbed.Scrubbed.append(name);
        if (found.MayHoldMore || (!found.Patches.empty() && !written))
            scrubbed.MayHoldThem.append(name);
    }
    return scrubbed;
}

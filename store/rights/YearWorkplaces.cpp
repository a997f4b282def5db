/*
 * Zeroes the workplace field of chosen readers in past year files, writing only the bytes of that
 * field. WorkplacePatches turns member positions into file offsets with zero bytes.
 * BlankWorkplaces does the same zeroing in memory. BlankWorkplacesInYearFiles applies the patches
 * file by file and sorts the file names into written, unwritten and damaged.
 */
#include "store/rights/YearWorkplaces.h"

#include "store/register/RegisterYears.h"
#include "store/register/Store.h"

#include <QDir>

#include <cstddef>
#include <cstring>

namespace {

// Where the first member of a year file begins: after its two counts.
constexpr qint64 FirstMemberOffset = 2 * sizeof(int32_t);

// Compares every byte against a value-initialised ShortText. A field whose length is zero but
// whose filler still holds old bytes counts as not blank and is patched.
bool IsBlank(const ShortText<50>& workplace)
{
    static const ShortText<50> blank {};
    return std::memcmp(&workplace, &blank, sizeof blank) == 0;
}

} // namespace

std::vector<FilePatch> WorkplacePatches(
    std::span<const TYearMember> members, const std::unordered_set<int32_t>& readers)
{
    std::vector<FilePatch> patches;
    for (size_t i = 0; i < members.size(); ++i) {
        const int32_t reader = members[i].ReaderNumber;   // a copy: the field is packed
        if (!readers.contains(reader) || IsBlank(members[i].Workplace))
            continue;
        // Offset of member i's field. Example: i = 2 gives 8 + 2 * sizeof(TYearMember) +
        // offsetof(Workplace); the patch is that many zero bytes as the field is long.
        patches.push_back({ FirstMemberOffset + qint64(i * sizeof(TYearMember) + offsetof(TYearMember, Workplace)),
            QByteArray(sizeof(TYearMember::Workplace), '\0') });
    }
    return patches;
}

bool BlankWorkplaces(std::vector<TYearMember>& members, const std::unordered_set<int32_t>& readers)
{
    bool changed = false;
    for (TYearMember& member : members) {
        const int32_t reader = member.ReaderNumber;
        // Members already blank are skipped, so the result is true only when some byte actually
        // changed.
        if (readers.contains(reader) && !IsBlank(member.Workplace)) {
            std::memset(&member.Workplace, 0, sizeof member.Workplace);
            changed = true;
        }
    }
    return changed;
}

WorkplacesBlanked BlankWorkplacesInYearFiles(
    const RegisterYears& years, const std::unordered_set<int32_t>& readers)
{
    WorkplacesBlanked blanked;
    const QDir folder(years.Folder);
    ForEachYear(years, [&](const YearRecords& year) {
        if (year.Year == years.WorkingYear)
            return;
        const QString name = YearFileName(QString::number(year.Year));
        // Damaged files are never patched, since their record positions cannot be relied on.
        if (year.Damaged) {
            blanked.Damaged.append(name);
            return;
        }
        const std::vector<FilePatch> patches = WorkplacePatches(year.Members, readers);
        // A file with nothing to change is not rewritten and appears in none of the lists.
        if (patches.empty())
            return;
        (WritePatched(folder.filePath(name), patches) ? blanked.Written : blanked.Unwritten).append(name);
    });
    return blanked;
}

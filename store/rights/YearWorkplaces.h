#pragma once

#include "store/register/FilePatches.h"
#include "store/register/Records.h"

#include <QStringList>

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

struct RegisterYears;

// Forgetting readers' workplaces ("Miejsce pracy") in the year files: every byte of the
// field, its length and the filler after the text, becomes zero in their member records;
// nothing else of a file changes.

// The patches of a year file whose members are `members` (as the file holds them, from the
// first on) for those of them who are `readers` and whose workplace is not blank yet.
std::vector<FilePatch> WorkplacePatches(
    std::span<const TYearMember> members, const std::unordered_set<int32_t>& readers);

// The same in memory; true when any member changed.
bool BlankWorkplaces(std::vector<TYearMember>& members, const std::unordered_set<int32_t>& readers);

struct WorkplacesBlanked {
    QStringList Written;     // year files rewritten
    QStringList Unwritten;   // year files that could not be rewritten: as they were
    // Year files that could not be read whole: left as they are, as a member cannot be told
    // there from a loan's bytes.
    QStringList Damaged;
};

// In every year file of the data folder but the working year's, which memory holds.
WorkplacesBlanked BlankWorkplacesInYearFiles(
    const RegisterYears& years, const std::unordered_set<int32_t>& readers);

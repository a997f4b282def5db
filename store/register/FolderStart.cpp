#include "store/register/FolderStart.h"

#include "store/register/Store.h"

void LoadDataFiles(Store& store)
{
    store.ClearStore();
    // Loading discards the changes in memory, so no flag may survive it: a flag left up
    // would later write the freshly loaded (or emptier) tables over a file.
    store.ClearChangeFlags();
    store.LoadAll();
    // The working year from the registry, also when it names no active year and the load
    // above read none.
    for (const TYearEntry& entry : store.Years) {
        if (entry.Active)
            store.ActiveYear = entry.Year;
    }
    if (!store.Years.empty())
        store.NextYear = static_cast<uint16_t>(store.Years.back().Year + 1);
    // LoadAll has just read the active year's file in most cases: read it only once.
    store.LoadActiveYearAtStart();
}

void StartInFolder(Store& store)
{
    store.StartUp();
    LoadDataFiles(store);
}

#include "StartedStore.h"

#include "store/Store.h"

QDateTime FuzzClock::now() const
{
    return QDateTime(QDate(2012, 3, 1), QTime(10, 0));
}

void StartLikeTheProgram(Store& store)
{
    store.StartUp();
    store.LoadAll();
    for (const TYearEntry& entry : store.Years) {
        if (entry.Active)
            store.ActiveYear = entry.Year;
    }
    if (!store.Years.empty())
        store.NextYear = static_cast<uint16_t>(store.Years.back().Year + 1);
    store.LoadYearFile(QString::number(store.ActiveYear));
}

/*
 * Serialises the store's tables in the byte layout of their data files, choosing the table by file
 * name, so a test can compare a saved file with memory.
 */
#include "MemoryImages.h"

#include "store/register/Store.h"

#include <QtEndian>

namespace {

template <typename T> QByteArray TableBytes(const std::vector<T>& table)
{
    return QByteArray(reinterpret_cast<const char*>(table.data()),
        static_cast<qsizetype>(table.size() * sizeof(T)));
}

} // namespace

QByteArray FileImageOfMemory(const Store& store, const QString& fileName)
{
    if (fileName == ReadersFileName)
        return TableBytes(store.Readers);
    if (fileName == YearsFileName)
        return TableBytes(store.Years);
    if (fileName == ReaderOrderFileName) {
        // The order file begins with its count as a four-byte little-endian integer, followed by
        // the order table's raw bytes.
        QByteArray count(sizeof(int32_t), '\0');
        qToLittleEndian<int32_t>(store.ReaderOrderCount(), count.data());
        return count + TableBytes(store.ReaderOrder);
    }
    return Store::YearFileBytes(store.Members, store.Loans);
}

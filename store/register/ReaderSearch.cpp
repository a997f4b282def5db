/*
 * Filters the readers for the window's show and search boxes. Every result walks store.ReaderOrder
 * through ReadersWhere, so results keep the displayed order, and only the predicate differs: the
 * withdrawn flag for ShownReaders, a field match for FindReaders. The two small switches map box
 * indices to search fields and fields to captions.
 */
#include "store/register/ReaderSearch.h"

#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include <functional>

namespace {

constexpr int SearchTextLength = 150;

// The numbers of ReaderOrder whose reader passes `keep`; a number that names no
// reader has nothing to test and is left out.
std::vector<int32_t> ReadersWhere(
    const Store& store, const std::function<bool(const TReaderRecord&)>& keep)
{
    std::vector<int32_t> found;
    for (const int32_t n : store.ReaderOrder) {
        if (store.hasReader(n) && keep(store.reader(n)))
            found.push_back(n);
    }
    return found;
}

} // namespace

std::vector<int32_t> ShownReaders(const Store& store, int choice)
{
    // A choice that is none of the enum's values matches no case and falls through to the empty
    // result.
    switch (static_cast<ReaderView>(choice)) {
    case ReaderView::All:
        return store.ReaderOrder;
    case ReaderView::Active:
        return ReadersWhere(store, [](const TReaderRecord& r) { return r.Withdrawn == 0; });
    case ReaderView::Withdrawn:
        return ReadersWhere(store, [](const TReaderRecord& r) { return r.Withdrawn != 0; });
    }
    return {};
}

ReaderSearchField ReaderSearchFieldAt(int boxIndex)
{
    switch (boxIndex) {
    case 0:
        return SearchBySurname;
    case 1:
        return SearchByFirstName;
    case 2:
        return SearchByPesel;
    default:
        return NoSearchField;
    }
}

QString SearchCaption(uint8_t mode)
{
    switch (mode) {
    case SearchBySurname:
        return QStringLiteral("Podaj nazwisko");
    case SearchByFirstName:
        return QStringLiteral("Podaj imię");
    case SearchByPesel:
        return QStringLiteral("Podaj PESEL");
    default:
        return {};
    }
}

std::vector<int32_t> FindReaders(const Store& store, uint8_t mode, QByteArrayView answer)
{
    // first() needs a length within the view, hence the min; an answer of 200 bytes keeps its
    // first 150.
    const QByteArrayView cut = answer.first(std::min<qsizetype>(answer.size(), SearchTextLength));
    if (mode == SearchByPesel) {
        // The PESEL is compared as the cut answer stands, neither upper-cased nor trimmed.
        return ReadersWhere(store, [&](const TReaderRecord& r) { return r.Pesel.bytes() == cut; });
    }
    if (mode != SearchBySurname && mode != SearchByFirstName)
        return {};
    const QByteArray name = TrimCp1250(UpperCp1250(cut));
    // Every text contains the empty one, so without this check an answer that is empty after
    // trimming would match every reader.
    if (name.isEmpty())
        return {};
    return ReadersWhere(store, [&](const TReaderRecord& r) {
        return (mode == SearchBySurname ? r.Surname.view() : r.FirstName.view()).contains(name);
    });
}

QByteArray SearchResultRow(const Store& store, int32_t readerNumber)
{
    return store.ReaderName(readerNumber).left(SearchTextLength);
}

/*
 * Serves the tabs of the main window from one place: it takes the chosen reader, member and year
 * before a reload, keeps two lists of list models to reset around a load, hands listings to a
 * modal text viewer and reports failed saves. Pages register their list models in the lists
 * through listOverLoadedData, and loadAnew picks one list by the kind of load. showListing takes
 * its lines from the store's viewer fields, so callers fill S.ViewerLines before calling it.
 */
#include "ui/window/SharedDesk.h"

#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/viewer/TextViewer.h"
#include "ui/window/StoreListModel.h"

#include <utility>

// The window is the QObject parent, so the desk is destroyed with the window.
SharedDesk::SharedDesk(Store& store, DesktopServices& services, QWidget& window)
    : QObject(&window)
    , S(store)
    , Services(services)
    , Window(window)
{
}

ChoicesBeforeLoad SharedDesk::choicesNow() const
{
    ChoicesBeforeLoad choices;
    // The reader number and record are copied only while the store still has that reader;
    // otherwise they stay 0 and empty. The year and member are copied in every case.
    if (S.hasReader(S.ChosenReader)) {
        choices.reader = S.ChosenReader;
        choices.readerRecord = S.reader(S.ChosenReader);
    }
    choices.year = S.ActiveYear;
    choices.member = S.ChosenMemberNumber;
    choices.memberRecord = S.ChosenMember;
    return choices;
}

void SharedDesk::listOverLoadedData(StoreListModel& list, Loaded reloadedBy)
{
    // Whatever a year switch reloads, loading everything reloads too.
    ListsOverEverything.push_back(&list);
    // A list registered for WorkingYear is added to both lists, so it is reset by either kind of
    // load.
    if (reloadedBy == Loaded::WorkingYear)
        ListsOverWorkingYear.push_back(&list);
}

void SharedDesk::loadAnew(Loaded what, const std::function<void()>& load)
{
    StoreListModel::resetTogether(
        what == Loaded::Everything ? ListsOverEverything : ListsOverWorkingYear, load);
}

QString SharedDesk::readerRow(int readerNumber) const
{
    return FromCp1250(S.ReaderName(readerNumber));
}

void SharedDesk::showListing(const QString& title)
{
    // The viewer takes the lines over: a listing may hold a million of them.
    TextViewer viewer(title, std::move(S.ViewerLines), std::exchange(S.ViewerCaptions, {}), Services, &Window);
    viewer.setPrintDate(DatePart(S.Today));
    Services.runModal(viewer);
    // A moved-from vector is valid but its contents are unspecified, so the lines are cleared to
    // leave them empty.
    S.ViewerLines.clear();
}

void SharedDesk::showListing(const QString& title, CaptionedLines listing)
{
    S.ViewerLines = std::move(listing.Lines);
    S.ViewerCaptions = std::move(listing.Captions);
    showListing(title);
}

QString SharedDesk::unwrittenFilesMessage(const QStringList& names)
{
    return QStringLiteral("Nie można zapisać plików: %1.").arg(names.join(QStringLiteral(", ")));
}

bool SharedDesk::writtenOrReported(const QStringList& failed)
{
    // For an empty list the result is true and no box is shown.
    if (failed.isEmpty())
        return true;
    Services.showFailure(&Window, unwrittenFilesMessage(failed));
    return false;
}

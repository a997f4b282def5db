#pragma once

// What the tabs of the main window share: the desk (SharedDesk) and the moments of a load.

#include "store/register/Records.h"
#include "store/reports/CaptionColumn.h"
#include "ui/window/ReaderEntry.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class DesktopServices;
class StoreListModel;
class Store;
class QWidget;

// The chosen reader and member as they stood before the data under them were loaded anew:
// after the load a choice stays only while it names the same record.
struct ChoicesBeforeLoad {
    int32_t reader = 0;
    TReaderRecord readerRecord {};
    uint16_t year = 0;
    int32_t member = 0;
    TYearMember memberRecord {};
};

// What a command that needs a chosen reader (or member) says when there is none.
inline const QString NoReaderChosen = QStringLiteral("Nie wybrano czytelnika.");

// What was loaded: the whole register (creation, reload, restore), or the working year
// and the registry (a year switch).
enum class Loaded { Everything, WorkingYear };

// What the tabs of the main window share, named once. The choices are the store's fields:
// the reader chosen on "Czytelnik" (S.ChosenReader; its record in S.CurrentReader unless a
// new reader is being typed there) is the one "Wypożyczenia" enrols; the member chosen there
// (S.ChosenMember, S.ChosenMemberNumber) is the one that lends and returns; one choice byte,
// S.SearchMode, is set alike by the reader search field, the loan search kind and the year
// sort direction. Here are what the store does not hold — what "Czytelnik" is typing, which
// that tab answers — and the moments one part of the window follows another, as signals: the
// tabs never call into each other, and the frame (MainWindow) answers what they ask of it.
class SharedDesk final : public QObject {
    Q_OBJECT
public:
    SharedDesk(Store& store, DesktopServices& services, QWidget& window);

    Store& S;
    DesktopServices& Services;
    // The main window: the parent of every dialog a tab opens.
    QWidget& Window;

    // What "Czytelnik" is typing now, and so what S.CurrentReader holds: the reader tab
    // answers, from when it joined the desk.
    std::function<ReaderEntry()> readerEntry;

    // The frame archives the data files now, as "Archiwum" does (before anonymising): true
    // when the archive was written, false when it was not (said why).
    std::function<bool()> archiveNow;

    // The choices as they stand, taken before the data under them are loaded anew.
    ChoicesBeforeLoad choicesNow() const;
    // A list box over data that `what` reloads: its rows are reset around every such load.
    void listOverLoadedData(StoreListModel& list, Loaded reloadedBy);
    // `load` rewrites the store's tables; every list over them sees one reset around it.
    void loadAnew(Loaded what, const std::function<void()>& load);

    // A reader's name as the lists show it.
    QString readerRow(int readerNumber) const;
    // S.ViewerLines with the captions of S.ViewerCaptions in the text viewer under `title`,
    // both emptied after.
    void showListing(const QString& title);
    // The listing so.
    void showListing(const QString& title, CaptionedLines listing);
    // The words of every failed save of the window, naming the files not written.
    static QString unwrittenFilesMessage(const QStringList& names);
    // True when nothing failed; otherwise the failure box names the files, and false.
    bool writtenOrReported(const QStringList& failed);

Q_SIGNALS:
    // --- The moments one part follows another ---------------------------------------------
    // "Czytelnik" chose a reader, or dropped the choice (S.ChosenReader 0).
    void readerChosen();
    // The frame's one refresh: each tab shows what is loaded.
    void dataLoaded(const ChoicesBeforeLoad& before, Loaded what);
    // The clock found another day.
    void dayChanged(QDate previous, QDate today);
    // "Katalog" added, corrected, removed or imported books: titles shown elsewhere follow.
    void catalogueChanged();

    // --- What a tab asks of the frame -------------------------------------------------------
    // A change in memory: the unsaved mark goes up.
    void changeMade();
    // Files were written: the mark shows whether a change flag is still raised.
    void changesWritten();
    // A short note on a success, in the status bar for a while.
    void noteToShow(const QString& note);
    // The numbers of readers, members or loans changed.
    void countsChanged();
    // The autosave counts anew with this many minutes (0 or less: never).
    void autosaveIntervalChosen(int32_t minutes);
    // The archive folder saved in the settings: where the restore's file dialog opens.
    void archiveFolderSaved();
    // The archive settings changed: the reminder shows or hides as due.
    void archiveSettingsChanged();
    // "Nowy rok" or the carry-over changed the registry: the working data stay.
    void registryChanged();
    // "Ustaw jako aktywny": this registered year becomes the working year, loaded.
    void workingYearChosen(int registryRow);
    // The readers were rewritten in memory (anonymised): the one refresh shows them.
    void readersRewritten(const ChoicesBeforeLoad& before);

private:
    std::vector<StoreListModel*> ListsOverEverything;
    std::vector<StoreListModel*> ListsOverWorkingYear;
};

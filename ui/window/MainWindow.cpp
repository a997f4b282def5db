#include "ui/window/MainWindow.h"

#include "store/register/FolderStart.h"
#include "store/register/SaveLeftovers.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/widgets/AnchoredControls.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/TextBeginnings.h"
#include "ui/widgets/WindowWideKeys.h"
#include "ui/window/AboutDialog.h"
#include "ui/window/ArchiveCommands.h"
#include "ui/window/ArchiveReminderBar.h"
#include "ui/window/ArrearsTab.h"
#include "ui/window/CatalogueTab.h"
#include "ui/window/ControlTable.h"
#include "ui/window/LoansTab.h"
#include "ui/window/ReaderTab.h"
#include "ui/window/SettingsTab.h"
#include "ui/window/SharedDesk.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <utility>

// The window's frame: creation and its steps, the status bar, the unsaved mark and the
// timers, the "Plik" menu, the exit and the About box, what the tabs ask of it, the loads and
// the one refresh, and the form's look and wiring with the keys of the whole window.

static void InitResources()
{
    // The pictures live in the ui library; a static library's resources need a nudge.
    Q_INIT_RESOURCE(resources);
}

namespace {

constexpr qint64 MsPerMinute = 60'000;
constexpr int ClientWidth = 950;
constexpr int ClientHeight = 711;
constexpr int ClockIntervalMs = 10'000;
constexpr int NoteShownMs = 20'000;

const QString StatusNotice = QStringLiteral("Welnarok — biblioteka publiczna, aktywny rok ");

} // namespace

MainWindow::MainWindow(Store& store, DesktopServices& services, QWidget* parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::MainWindow>())
    , S(store)
    , Services(services)
{
    SetUpForm();
    WorkingDirectory = QDir::currentPath();
    ui->StatusBar1->setToolTip(DataFolderCaption + QDir::toNativeSeparators(WorkingDirectory));

    ui->PageControl1->setCurrentIndex(0);
    Archive->reportInterruptedRestore(std::exchange(S.InterruptedRestore, {}));
    if (const QString notice = SaveLeftoversNotice(RemoveSaveLeftovers(WorkingDirectory)); !notice.isEmpty())
        Services.showMessage(this, notice);
    LoadEverything();
    ui->TabSheet3->showSettings();
    SetAutosaveInterval(S.AutosaveMinutes);
    ShowClock();
    ShowDayAndMonth();
    ShowLoadedData(ChoicesBeforeLoad {}, Loaded::Everything);
    ClockTimer->start();
    Archive->checkReminder();
}

MainWindow::~MainWindow() = default;

// --- What each control of the frame does ----------------------------------------------------

void MainWindow::ConnectFrame()
{
    using On = ControlTable::On;
    Controls->connect(*this, {
        { AutosaveTimer, On::Timeout, &MainWindow::autosave },
        { ClockTimer, On::Timeout, &MainWindow::updateClock },
        { NoteTimer, On::Timeout, &MainWindow::ShowStatusNotice },
        { ui->Zapisz1, On::Click, &MainWindow::saveChanges }, // "Plik" > "Zapisz"
        { ui->Wczytaj1, On::Click, &MainWindow::reloadFromFiles }, // "Plik" > "Wczytaj"
        { ui->Zakocz1, On::Click, &MainWindow::exitProgram }, // "Plik" > "Zakończ"
        { ui->BitBtn1, On::Click, &MainWindow::exitProgram }, // "Wyjście"
        { ui->Informacja1, On::Click, &MainWindow::showAbout }, // "O programie" > "Informacja"
    });
    // "Sortuj": each entry sorts a tab's list.
    connect(ui->Czytelnikw1, &QAction::triggered, ui->TabSheet1, &ReaderTab::sortReadersByName);
    connect(ui->Wywietlwszystkichczytelnikw1, &QAction::triggered, ui->TabSheet1,
        &ReaderTab::listAllReaders);
    connect(ui->Czytelnikwwaktualnymroku1, &QAction::triggered, ui->TabSheet2,
        &LoansTab::sortMembersByName);
    connect(ui->Wypoyczoneksiki1, &QAction::triggered, ui->TabSheet2, &LoansTab::sortLoansByDate);
}

void MainWindow::AnswerTheTabs()
{
    connect(Desk, &SharedDesk::readerChosen, this, &MainWindow::ShowChosenReader);
    connect(Desk, &SharedDesk::changeMade, this, &MainWindow::MarkUnsaved);
    connect(Desk, &SharedDesk::changesWritten, this, &MainWindow::ShowMarkOfFlags);
    connect(Desk, &SharedDesk::noteToShow, this, &MainWindow::ShowNote);
    connect(Desk, &SharedDesk::countsChanged, this, &MainWindow::ShowCounts);
    connect(Desk, &SharedDesk::autosaveIntervalChosen, this, &MainWindow::SetAutosaveInterval);
    connect(Desk, &SharedDesk::registryChanged, this, &MainWindow::ShowRegistryChanged);
    connect(Desk, &SharedDesk::workingYearChosen, this, &MainWindow::SwitchWorkingYear);
    connect(Desk, &SharedDesk::readersRewritten, this,
        [this](const ChoicesBeforeLoad& before) { ShowLoadedData(before, Loaded::Everything); });
}

void MainWindow::SetUpArchiveCommands()
{
    Archive = new ArchiveCommands(*Desk, *this,
        { .unsavedChanges = [this] { return AutosavePending || S.anyDirty(); },
            .mayDiscardUnsaved = [this] { return MayDiscardUnsavedChanges(); },
            .saveAll = [this] { return SaveAllReporting(); } });
    using On = ControlTable::On;
    Controls->connect(*Archive, {
        { ui->Button10, On::Click, &ArchiveCommands::archive }, // "Archiwum"
        { ui->Button25, On::Click, &ArchiveCommands::restoreFromArchive }, // "Przywróć z archiwum"
    });
    connect(Archive, &ArchiveCommands::archived, ui->TabSheet3, &SettingsTab::showLastArchiveDate);
    connect(Archive, &ArchiveCommands::dataFilesReplaced, this, &MainWindow::ShowRestoredData);
    connect(&Archive->reminderBar(), &ArchiveReminderBar::shownOrHidden, this, &MainWindow::FitWindowToContents);
    Desk->archiveNow = [this] { return Archive->archiveDataFiles(); };
}

// --- Creation steps ---------------------------------------------------------------------

void MainWindow::ShowClock()
{
    ui->Label20->setText(S.clock().now().time().toString(QStringLiteral("HH:mm")));
}

void MainWindow::ShowActiveYear()
{
    ui->Label22->setText(QString::number(S.ActiveYear));
    // The status bar's notice names the same year, once a note shown meanwhile is gone.
    if (!NoteTimer->isActive())
        ShowStatusNotice();
}

void MainWindow::ShowChosenReader()
{
    if (!S.hasReader(S.ChosenReader)) {
        ui->Label1->clear();
        ui->Label16->clear();
        return;
    }
    const TReaderRecord& r = S.reader(S.ChosenReader);
    ui->Label1->setText(FromCp1250(r.Surname.bytes()) + QLatin1Char('\n')
        + FromCp1250(r.FirstName.bytes()));
    // The age by the year alone: a birthday still to come does not count.
    ui->Label16->setText(QString::number(S.TodayYear - DatePart(r.BirthDate).year()));
}

void MainWindow::ShowDayAndMonth()
{
    ui->Label33->setText(DayName(DatePart(S.Today)) + QLatin1Char('\n')
        + MonthNames[S.TodayMonth % MonthNames.size()]);
}

void MainWindow::ShowCounts()
{
    Panels->setText(1, QString::number(S.ReaderCount()));
    Panels->setText(2, QString::number(S.MemberCount()));
    Panels->setText(3, QString::number(S.LoanCount()));
}

void MainWindow::ShowStatusPanels()
{
    Panels->setText(0, S.TodayText());
    ShowCounts();
    ShowStatusNotice();
}

void MainWindow::ShowStatusNotice()
{
    NoteTimer->stop();
    // The year the desk works in, as Label22 shows it: today's year would be taken for it.
    Panels->setText(4, StatusNotice + QString::number(S.ActiveYear));
}

void MainWindow::ShowNote(const QString& note)
{
    Panels->setText(4, note);
    NoteTimer->start();
}

void MainWindow::ReportDamagedFiles()
{
    const auto names = [](const QStringList& files) { return files.join(QStringLiteral(", ")); };
    QStringList lines;
    if (!S.DamagedFiles.isEmpty())
        lines << QStringLiteral("Uszkodzone pliki danych: %1. Wczytano z nich tylko to, co dało się odczytać.")
                     .arg(names(S.DamagedFiles));
    if (!S.KeptOriginals.isEmpty())
        lines << QStringLiteral("Oryginalną zawartość plików zachowano w folderze danych jako: %1.")
                     .arg(names(S.KeptOriginals));
    if (!S.UnkeptOriginals.isEmpty())
        lines << QStringLiteral("Nie udało się zachować oryginalnej zawartości plików: %1. "
                                "Nie zostaną zapisane, dopóki dane nie zostaną wczytane ponownie.")
                     .arg(names(S.UnkeptOriginals));
    if (!S.UnusableFiles.isEmpty())
        lines << QStringLiteral("Nie można użyć plików: %1. Nie są zwykłymi plikami (to dowiązanie, katalog, "
                                "potok lub urządzenie), więc nie zostały wczytane i nie będą zapisywane; "
                                "zastąp je zwykłymi plikami, np. przywracając archiwum.")
                     .arg(names(S.UnusableFiles));
    if (!S.UnwrittenFiles.isEmpty())
        lines << SharedDesk::unwrittenFilesMessage(S.UnwrittenFiles);
    if (!S.CatalogueNotice.isEmpty())
        lines << std::exchange(S.CatalogueNotice, {});
    for (QStringList* shown : { &S.DamagedFiles, &S.KeptOriginals, &S.UnkeptOriginals, &S.UnusableFiles, &S.UnwrittenFiles })
        shown->clear();
    if (!lines.isEmpty())
        Services.showFailure(this, lines.join(QLatin1Char('\n')));
}

// --- Status bar, mark and timers ----------------------------------------------------------

QString MainWindow::panelText(int panel) const
{
    return Panels->text(panel);
}

void MainWindow::SetAutosaveInterval(int32_t minutes)
{
    // QTimer fires without pause at 0 ms and holds at most INT_MAX ms.
    const qint64 ms = qint64 { minutes } * MsPerMinute;
    AutosaveFires = ms > 0;
    if (AutosaveFires)
        AutosaveTimer->setInterval(static_cast<int>(std::min<qint64>(ms, INT_MAX)));
    // A new interval starts the count anew, as long as the autosave is pending.
    if (AutosavePending && AutosaveFires)
        AutosaveTimer->start();
    else
        AutosaveTimer->stop();
}

void MainWindow::SetAutosavePending(bool pending)
{
    AutosavePending = pending;
    if (!pending || !AutosaveFires)
        AutosaveTimer->stop();
    else if (!AutosaveTimer->isActive())
        AutosaveTimer->start();
}

void MainWindow::ShowMarkOfFlags()
{
    if (S.anyDirty()) {
        MarkUnsaved();
        return;
    }
    SetAutosavePending(false);
    Panels->setText(5, QString());
}

void MainWindow::MarkUnsaved()
{
    // A running timer is not restarted: the autosave comes one interval after the
    // first change since the last save.
    SetAutosavePending(true);
    Panels->setText(5, QStringLiteral("*"));
}

bool MainWindow::SaveAllReporting()
{
    if (!Desk->writtenOrReported(S.SaveAll()))
        return false;
    ShowMarkOfFlags();
    return true;
}

void MainWindow::autosave()
{
    // No second autosave while a failure is being reported.
    AutosaveTimer->stop();
    if (!SaveAllReporting())
        SetAutosavePending(true); // the mark stays up: try again one interval later
}

void MainWindow::updateClock()
{
    ShowClock();
    // Any tick on another day renews it, also the first after the computer slept over
    // midnight, so the arrears, the report and new loans never use yesterday.
    const QDate previous = DatePart(S.Today);
    const QDate today = S.clock().now().date();
    if (today == previous)
        return;
    S.RenewToday();
    Panels->setText(0, DateText(S.Today));
    ShowDayAndMonth();
    Archive->checkReminder();
    // The loan and return dates still showing the day before as today follow it.
    Q_EMIT Desk->dayChanged(previous, today);
}

// --- "Plik", exit and About -----------------------------------------------------------------

void MainWindow::saveChanges()
{
    if (SaveAllReporting())
        ShowNote(QStringLiteral("Zapisano dane."));
}

void MainWindow::reloadFromFiles()
{
    if (!MayDiscardUnsavedChanges())
        return;
    const ChoicesBeforeLoad before = Desk->choicesNow();
    LoadEverything();
    ShowLoadedData(before, Loaded::Everything);
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every way out saves first; when that fails, the librarian decides whether the window
    // closes without the changes or stays, with the mark up, for another try.
    if (S.anyDirty() || AutosavePending) {
        const QStringList failed = S.SaveAll();
        if (failed.isEmpty()) {
            ShowMarkOfFlags();
        } else if (!Services.askYesNo(this,
                       SharedDesk::unwrittenFilesMessage(failed)
                           + QStringLiteral("\nZamknąć program bez zapisania zmian?"))) {
            event->ignore();
            return;
        }
    }
    AutosaveTimer->stop();
    ClockTimer->stop();
    event->accept();
}

void MainWindow::showAbout()
{
    AboutDialog about(WorkingDirectory, this);
    Services.runModal(about);
}

// The loads and the one refresh path. After creation, "&Wczytaj", a restore and "Ustaw jako
// aktywny" the whole window is brought to what is loaded: lists, labels and panels show the
// loaded data, a chosen reader or member stays chosen only while it names the same record
// (and is shown anew from it, its row highlighted), no loan stays selected, no arrears check
// of loans read anew is shown, and the unsaved mark is up exactly while a change flag is.
// Each tab shows its part when the desk says the data were loaded. "Nowy rok" and the
// carry-over change only the registry: the working data stay, and with them every choice and
// check. Beyond ending an entry and the return state, which controls are enabled is left to
// the commands.

void MainWindow::LoadEverything()
{
    Desk->loadAnew(Loaded::Everything, [this] { LoadDataFiles(S); });
}

void MainWindow::SwitchWorkingYear(int registryRow)
{
    const ChoicesBeforeLoad before = Desk->choicesNow();
    for (TYearEntry& entry : S.Years)
        entry.Active = 0;
    TYearEntry& chosen = S.Years[static_cast<size_t>(registryRow)];
    chosen.Active = 1;
    S.ActiveYear = chosen.Year;
    Desk->loadAnew(Loaded::WorkingYear, [this] { S.LoadYearFile(QString::number(S.ActiveYear)); });
    // Raised after the load, which lowers it.
    S.YearsDirty = true;
    ShowLoadedData(before, Loaded::WorkingYear);
}

void MainWindow::ShowLoadedData(const ChoicesBeforeLoad& before, Loaded loaded)
{
    ShowActiveYear();
    Q_EMIT Desk->dataLoaded(before, loaded);
    ShowStatusPanels();
    ShowMarkOfFlags();
    ReportDamagedFiles();
}

void MainWindow::ShowRestoredData(const QString& workingDirectory)
{
    const ChoicesBeforeLoad before = Desk->choicesNow();
    QDir::setCurrent(workingDirectory);
    LoadEverything();
    // The creation's steps, except that the tab shown stays. The settings in memory stay in
    // force: a restored settings file counts from the next start.
    ui->TabSheet3->showSettings();
    SetAutosaveInterval(S.AutosaveMinutes);
    ShowLoadedData(before, Loaded::Everything);
    ShowClock();
    ShowDayAndMonth();
}

void MainWindow::ShowRegistryChanged()
{
    ShowActiveYear();
    ShowMarkOfFlags();
}

bool MainWindow::MayDiscardUnsavedChanges()
{
    if (!AutosavePending && !S.anyDirty() && Desk->readerEntry() == ReaderEntry::None)
        return true;
    return Services.askYesNo(
        this, QStringLiteral("Niezapisane zmiany zostaną utracone. Kontynuować?"));
}

// --- The form's look and wiring, and the keys of the whole window --------------------------

void MainWindow::SetUpForm()
{
    InitResources();
    // Every window and dialog of the program, in the title bar and the task switcher: the
    // icon the package installs into the desktop's theme, else the same one built in.
    QApplication::setWindowIcon(QIcon::fromTheme(
        QStringLiteral("welnarok"), QIcon(QStringLiteral(":/icons/welnarok.png"))));
    ui->setupUi(this);
    // The "Sortuj" menu's entry without a caption is a line between its parts, not a place
    // a click can land.
    ui->N1->setSeparator(true);

    AutosaveTimer = new QTimer(this);
    AutosaveTimer->setObjectName(QStringLiteral("Timer1"));
    ClockTimer = new QTimer(this);
    ClockTimer->setObjectName(QStringLiteral("Timer2"));
    ClockTimer->setInterval(ClockIntervalMs);
    NoteTimer = new QTimer(this);
    NoteTimer->setObjectName(QStringLiteral("NoteTimer"));
    NoteTimer->setSingleShot(true);
    NoteTimer->setInterval(NoteShownMs);

    SetUpFonts();
    Panels = new StatusPanels(*ui->StatusBar1);
    Controls = new ControlTable(*this, [this] { focusNextChild(); });
    ConnectFrame();
    Desk = new SharedDesk(S, Services, *this);
    ui->TabSheet1->joinDesk(*Desk, *ui->Button1);
    ui->TabSheet2->joinDesk(*Desk);
    ui->TabSheet4->joinDesk(*Desk);
    ui->TabSheet3->joinDesk(*Desk);
    ui->TabSheet5->joinDesk(*Desk);
    AnswerTheTabs();
    SetUpArchiveCommands();
    // Over every control, the reminder bar's too.
    LetEnterPressButtons();
    LetWindowKeysWin();

    // The desk opens at choosing a reader, not at the reminder bar above the tabs, where
    // Enter would archive.
    ui->Button1->setFocus();

    // The window opens at its designed size and may grow, never shrink below it: the tabs
    // take the extra room, the left column keeps its place.
    const QSize client(ClientWidth, ClientHeight - StatusPanels::BarHeight);
    ui->centralwidget->setMinimumSize(client);
    (new AnchoredControls(*ui->centralwidget, client))->anchor(*ui->PageControl1, { .growX = 1, .growY = 1 });
    FitWindowToContents();
    resize(minimumSize());
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void MainWindow::FitWindowToContents()
{
    // The menu bar sits above the client area, as a window frame's menu does.
    const ArchiveReminderBar& bar = Archive->reminderBar();
    const int reminder = bar.isHidden() ? 0 : bar.sizeHint().height();
    const QSize designed(ClientWidth, menuBar()->sizeHint().height() + reminder + ClientHeight);
    // A window at its designed size stays at it, the bar shown or gone; a larger one keeps
    // its size.
    const bool atDesignedSize = size() == minimumSize();
    setMinimumSize(designed);
    if (isMaximized() || isFullScreen())
        return;
    resize(atDesignedSize ? designed : size().expandedTo(designed));
}

void MainWindow::SetUpFonts()
{
    using namespace DeskLook;
    setFont(ProportionalFont(TextPixels));
    KeepDisabledTextReadable(*this);
    ui->Label16->setFont(FixedPitchFont(24, true));
    ui->Label22->setFont(ProportionalFont(16, true));
    ui->Label20->setFont(FixedPitchFont(31, true));
    // A name too long for its place shows its beginning, the whole in a tooltip.
    ShowBeginnings(*ui->Label1);
}

void MainWindow::LetEnterPressButtons()
{
    // Outside a dialog a Qt push button takes only the space bar; this makes no button a
    // default that Enter in an edit would press.
    for (QPushButton* button : centralWidget()->findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

void MainWindow::LetWindowKeysWin()
{
    Keys = new WindowWideKeys(*this);
    // The tabs follow Ctrl+Tab and Ctrl+PgDn (back: Ctrl+Shift+Tab, Ctrl+PgUp) wherever the
    // focus is, the left column too, not only inside the tabs.
    const auto moveTab = [this](int step) {
        QTabWidget& tabs = *ui->PageControl1;
        tabs.setCurrentIndex((tabs.currentIndex() + step + tabs.count()) % tabs.count());
    };
    const std::pair<QKeySequence, int> tabKeys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_Tab), 1 },
        { QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1 },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1 },
        { QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1 },
    };
    for (const auto& [keys, step] : tabKeys)
        Keys->add(keys, [moveTab, step] { moveTab(step); });
    // An edit claims Ctrl+Z for its own undo; here Ctrl+Z is "&Zapisz" wherever the focus
    // is. A list claims Ctrl+PgDn for its own cursor.
    Keys->keepForWindow(ui->Zapisz1->shortcut());
    Keys->watch(*centralWidget());
}

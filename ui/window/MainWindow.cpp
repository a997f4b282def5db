#include "ui/window/MainWindow.h"

#include "store/register/SaveLeftovers.h"
#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/window/AboutDialog.h"
#include "ui/window/ArrearsTab.h"
#include "ui/window/ControlTable.h"
#include "ui/window/LoansTab.h"
#include "ui/window/ReaderTab.h"
#include "ui/window/SettingsTab.h"
#include "ui/window/SharedDesk.h"
#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <utility>

// The window's frame: creation and its steps, the status bar, the unsaved mark and the
// timers, the "Plik" menu, the exit and the About box, and what the tabs ask of it.

namespace {

constexpr qint64 MsPerMinute = 60'000;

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
    ReportInterruptedRestore(std::exchange(S.InterruptedRestore, {}));
    if (const QString notice = SaveLeftoversNotice(RemoveSaveLeftovers(WorkingDirectory)); !notice.isEmpty())
        Services.showMessage(this, notice);
    LoadEverything();
    ui->TabSheet3->showSettings();
    SetAutosaveInterval(S.AutosaveMinutes);
    ShowClock();
    ArchiveDialogFolder = S.ArchivePath;
    ShowDayAndMonth();
    ShowLoadedData(ChoicesBeforeLoad {}, Loaded::Everything);
    ClockTimer->start();
    CheckArchiveReminder();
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
        { ui->Button10, On::Click, &MainWindow::archiveDataFiles }, // "Archiwum"
        { ui->Button25, On::Click, &MainWindow::restoreFromArchive }, // "Przywróć z archiwum"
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
    connect(Desk, &SharedDesk::archiveFolderSaved, this, [this] { ArchiveDialogFolder = S.ArchivePath; });
    connect(Desk, &SharedDesk::archiveSettingsChanged, this, &MainWindow::CheckArchiveReminder);
    connect(Desk, &SharedDesk::registryChanged, this, &MainWindow::ShowRegistryChanged);
    connect(Desk, &SharedDesk::workingYearChosen, this, &MainWindow::SwitchWorkingYear);
    connect(Desk, &SharedDesk::readersRewritten, this,
        [this](const ChoicesBeforeLoad& before) { ShowLoadedData(before, Loaded::Everything); });
    Desk->archiveNow = [this] { return ArchiveDataFiles(); };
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
    setPanel(1, QString::number(S.ReaderCount()));
    setPanel(2, QString::number(S.MemberCount()));
    setPanel(3, QString::number(S.LoanCount()));
}

void MainWindow::ShowStatusPanels()
{
    setPanel(0, S.TodayText());
    ShowCounts();
    ShowStatusNotice();
}

void MainWindow::ShowStatusNotice()
{
    NoteTimer->stop();
    // The year the desk works in, as Label22 shows it: today's year would be taken for it.
    setPanel(4, StatusNotice + QString::number(S.ActiveYear));
}

void MainWindow::ShowNote(const QString& note)
{
    setPanel(4, note);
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
    return panel >= 0 && panel < PanelCount ? StatusPanels[panel]->text() : QString();
}

void MainWindow::setPanel(int panel, const QString& text)
{
    if (panel >= 0 && panel < PanelCount)
        StatusPanels[panel]->setText(text);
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
    setPanel(5, QString());
}

void MainWindow::MarkUnsaved()
{
    // A running timer is not restarted: the autosave comes one interval after the
    // first change since the last save.
    SetAutosavePending(true);
    setPanel(5, QStringLiteral("*"));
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
    setPanel(0, DateText(S.Today));
    ShowDayAndMonth();
    CheckArchiveReminder();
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

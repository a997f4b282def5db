#include "ui/bibl.h"

#include "store/DateTexts.h"
#include "store/NumberTexts.h"
#include "store/PolishText.h"
#include "store/Store.h"
#include "ui/About.h"
#include "ui/ControlChoices.h"
#include "ui/DesktopServices.h"
#include "ui/StoreListModel.h"
#include "ui_bibl.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

constexpr qint64 MsPerMinute = 60'000;

const QString StatusNotice = QStringLiteral("Welnarok — biblioteka publiczna, rok ");

QString UnwrittenFilesMessage(const QStringList& names)
{
    return QStringLiteral("Nie można zapisać plików: %1.").arg(names.join(QStringLiteral(", ")));
}

} // namespace

TForm1::TForm1(Store& store, DesktopServices& services, QWidget* parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm1>())
    , S(store)
    , Services(services)
{
    SetUpForm();
    WorkingDirectory = QDir::currentPath();
    ui->StatusBar1->setToolTip(DataFolderCaption + QDir::toNativeSeparators(WorkingDirectory));

    ui->PageControl1->setCurrentIndex(0);
    LoadEverything();
    ShowSettings();
    SetTimer1Interval(S.AutosaveMinutes);
    ShowClock();
    ArchiveDialogFolder = S.ArchivePath;
    ShowDayAndMonth();
    ShowLoadedData(ChoicesBeforeLoad {}, Loaded::Everything);
    Timer2->start();
    CheckArchiveReminder();
}

TForm1::~TForm1() = default;

// --- Creation steps ---------------------------------------------------------------------

void TForm1::FillFixedBoxes()
{
    ui->ComboBox1->clear();
    ui->ComboBox4->clear();
    for (const QString& gender : GenderNames)
        ui->ComboBox4->addItem(gender);
    for (const QString& code : OccupationCodes)
        ui->ComboBox1->addItem(code);
    ShowChoice(*ui->ComboBox1, -1);
    ShowChoice(*ui->ComboBox4, -1);
    FillShowBox();
    FillSearchFieldBox();
}

void TForm1::ShowSettings()
{
    ui->Edit7->setText(QString::number(S.AutosaveMinutes));
    ui->Edit8->setText(S.ArchivePath);
    ui->Edit9->setText(QString::number(S.NextYear));
    ui->Edit10->setText(QString::number(S.ArchiveIntervalDays));
    ui->Label19->setText(DateText(S.LastArchiveDate));
    ui->Edit15->setText(AmountText(S.FinePerDay, DecimalSeparator()));
    ui->Edit16->setText(QString::number(S.LoanPeriodDays));
    ui->Edit18->setText(S.GusCode);
    ui->Edit19->setText(QString::number(S.UnitNumber));
    ui->CheckBox3->setChecked(S.AutoCarryOver);
    ui->LibraryNameEdit->setText(S.LibraryName);
    ui->LibraryStreetEdit->setText(S.LibraryStreet);
    ui->LibraryPostalCodeEdit->setText(S.LibraryPostalCode);
    ui->LibraryTownEdit->setText(S.LibraryTown);
}

void TForm1::ShowClock()
{
    ui->Label20->setText(S.clock().now().time().toString(QStringLiteral("HH:mm")));
}

void TForm1::TakeYearsFromRegistry()
{
    for (const TYearEntry& entry : S.Years) {
        if (entry.Active)
            S.ActiveYear = entry.Year;
    }
    if (!S.Years.empty())
        S.NextYear = static_cast<uint16_t>(S.Years.back().Year + 1);
}

void TForm1::ShowActiveYear()
{
    ui->Label22->setText(QString::number(S.ActiveYear));
}

void TForm1::LoadActiveYear()
{
    S.LoadYearFile(QString::number(S.ActiveYear));
}

void TForm1::SetPickerDates()
{
    const QDate today = S.clock().now().date();
    ui->DateTimePicker1->setDate(DatePart(S.YearStart));
    for (QDateEdit* picker :
        { ui->DateTimePicker2, ui->DateTimePicker3, ui->DateTimePicker4, ui->DateTimePicker5 })
        picker->setDate(today);
}

void TForm1::ShowDayAndMonth()
{
    ui->Label33->setText(DayName(DatePart(S.Today)) + QLatin1Char('\n')
        + MonthNames[S.TodayMonth % MonthNames.size()]);
}

void TForm1::ShowCounts()
{
    setPanel(1, QString::number(S.ReaderCount()));
    setPanel(2, QString::number(S.MemberCount()));
    setPanel(3, QString::number(S.LoanCount()));
}

void TForm1::ShowStatusPanels()
{
    setPanel(0, S.TodayText());
    ShowCounts();
    ShowStatusNotice();
}

void TForm1::ShowStatusNotice()
{
    NoteTimer->stop();
    setPanel(4, StatusNotice + QString::number(S.TodayYear));
}

void TForm1::ShowNote(const QString& note)
{
    setPanel(4, note);
    NoteTimer->start();
}

void TForm1::ReportDamagedFiles()
{
    QStringList lines;
    if (!S.DamagedFiles.isEmpty())
        lines << QStringLiteral("Uszkodzone pliki danych: %1. Wczytano wszystkie pełne rekordy.")
                     .arg(S.DamagedFiles.join(QStringLiteral(", ")));
    if (!S.UnwrittenFiles.isEmpty())
        lines << UnwrittenFilesMessage(S.UnwrittenFiles);
    S.DamagedFiles.clear();
    S.UnwrittenFiles.clear();
    if (!lines.isEmpty())
        Services.showFailure(this, lines.join(QLatin1Char('\n')));
}

// --- Status bar, mark and timers ----------------------------------------------------------

QString TForm1::panelText(int panel) const
{
    return panel >= 0 && panel < PanelCount ? StatusPanels[panel]->text() : QString();
}

void TForm1::setPanel(int panel, const QString& text)
{
    if (panel >= 0 && panel < PanelCount)
        StatusPanels[panel]->setText(text);
}

void TForm1::SetTimer1Interval(int32_t minutes)
{
    // QTimer fires without pause at 0 ms and holds at most INT_MAX ms.
    const qint64 ms = qint64 { minutes } * MsPerMinute;
    Timer1Fires = ms > 0;
    if (Timer1Fires)
        Timer1->setInterval(static_cast<int>(std::min<qint64>(ms, INT_MAX)));
    // A new interval starts the count anew, as long as the autosave is pending.
    if (Timer1Enabled && Timer1Fires)
        Timer1->start();
    else
        Timer1->stop();
}

void TForm1::SetTimer1Enabled(bool enabled)
{
    Timer1Enabled = enabled;
    if (!enabled || !Timer1Fires)
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
}

void TForm1::ShowMarkOfFlags()
{
    if (S.anyDirty()) {
        MarkUnsaved();
        return;
    }
    SetTimer1Enabled(false);
    setPanel(5, QString());
}

void TForm1::MarkUnsaved()
{
    // A running timer is not restarted: the autosave comes one interval after the
    // first change since the last save.
    SetTimer1Enabled(true);
    setPanel(5, QStringLiteral("*"));
}

bool TForm1::SaveAllReporting()
{
    const QStringList failed = S.SaveAll();
    if (!failed.isEmpty()) {
        Services.showFailure(this, UnwrittenFilesMessage(failed));
        return false;
    }
    ShowMarkOfFlags();
    return true;
}

void TForm1::Timer1Timer()
{
    // No second autosave while a failure is being reported.
    Timer1->stop();
    if (!SaveAllReporting())
        SetTimer1Enabled(true); // the mark stays up: try again one interval later
}

void TForm1::Timer2Timer()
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
    // The loan and return dates still showing the day before as today follow it; a date the
    // librarian picked, or a lent loan's own date in the return state, stays.
    if (ui->Edit14->isEnabled() && ui->DateTimePicker4->date() == previous)
        ui->DateTimePicker4->setDate(today);
    if (ui->DateTimePicker5->date() == previous)
        ui->DateTimePicker5->setDate(today);
}

// --- "Plik", exit and About -----------------------------------------------------------------

void TForm1::Zapisz1Click()
{
    SaveAllReporting();
}

void TForm1::Wczytaj1Click()
{
    if (!MayDiscardUnsavedChanges())
        return;
    const ChoicesBeforeLoad before = TakeChoices();
    LoadEverything();
    ShowLoadedData(before, Loaded::Everything);
}

void TForm1::Zakocz1Click()
{
    close();
}

void TForm1::BitBtn1Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Every way out saves first; when that fails, the librarian decides whether the window
    // closes without the changes or stays, with the mark up, for another try.
    if (S.anyDirty() || Timer1Enabled) {
        const QStringList failed = S.SaveAll();
        if (failed.isEmpty()) {
            ShowMarkOfFlags();
        } else if (!Services.askYesNo(this,
                       UnwrittenFilesMessage(failed)
                           + QStringLiteral("\nZamknąć program bez zapisania zmian?"))) {
            event->ignore();
            return;
        }
    }
    Timer1->stop();
    Timer2->stop();
    event->accept();
}

void TForm1::Informacja1Click()
{
    TAboutBox about(WorkingDirectory, this);
    Services.runModal(about);
}


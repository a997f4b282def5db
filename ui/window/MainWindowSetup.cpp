#include "ui/window/MainWindow.h"

#include "store/register/Store.h"
#include "ui/widgets/AnchoredControls.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/TextBeginnings.h"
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
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

// The form's look and wiring: the frame's fonts, the status bar, the timers, the tabs joining
// the desk they share, and the keys of the whole window.

static void InitResources()
{
    // The pictures live in the ui library; a static library's resources need a nudge.
    Q_INIT_RESOURCE(resources);
}

namespace {

constexpr int ClientWidth = 950;
constexpr int ClientHeight = 711;
constexpr int StatusBarHeight = 19;
constexpr int ClockIntervalMs = 10'000;
constexpr int NoteShownMs = 20'000;

} // namespace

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
    SetUpStatusBar();
    Controls = new ControlTable(*this, [this] { focusNextChild(); });
    ConnectFrame();
    Desk = new SharedDesk(S, Services, *this);
    ui->TabSheet1->joinDesk(*Desk, *ui->Button1);
    ui->TabSheet2->joinDesk(*Desk);
    ui->TabSheet4->joinDesk(*Desk);
    ui->TabSheet3->joinDesk(*Desk);
    ui->TabSheet5->joinDesk(*Desk);
    AnswerTheTabs();
    SetUpArchiveReminder();
    // Over every control, the reminder bar's too.
    LetEnterPressButtons();
    LetWindowKeysWin();

    // The desk opens at choosing a reader, not at the reminder bar above the tabs, where
    // Enter would archive.
    ui->Button1->setFocus();

    // The window opens at its designed size and may grow, never shrink below it: the tabs
    // take the extra room, the left column keeps its place.
    const QSize client(ClientWidth, ClientHeight - StatusBarHeight);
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
    const int reminder = ArchiveReminder->isHidden() ? 0 : ArchiveReminder->sizeHint().height();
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

void MainWindow::SetUpStatusBar()
{
    struct PanelLook {
        int width;
        Qt::Alignment alignment;
    };
    const PanelLook looks[PanelCount] = {
        { 250, Qt::AlignCenter },
        { 100, Qt::AlignRight | Qt::AlignVCenter },
        { 100, Qt::AlignRight | Qt::AlignVCenter },
        { 100, Qt::AlignRight | Qt::AlignVCenter },
        { 350, Qt::AlignCenter },
        { 50, Qt::AlignCenter },
    };
    ui->StatusBar1->setFixedHeight(StatusBarHeight);
    // The panels sit side by side with no gaps, so all six fit the window's width.
    auto* panels = new QWidget(ui->StatusBar1);
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int panel = 0; panel < PanelCount; ++panel) {
        auto* label = new QLabel(panels);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setFixedWidth(looks[panel].width);
        label->setAlignment(looks[panel].alignment);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        row->addWidget(label);
        StatusPanels[panel] = label;
    }
    row->addStretch();
    ui->StatusBar1->setContentsMargins(0, 0, 0, 0);
    ui->StatusBar1->addWidget(panels, 1);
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
    for (const auto& [keys, step] : tabKeys) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [moveTab, step] { moveTab(step); });
        WindowKeys.append(keys);
    }
    // An edit claims Ctrl+Z for its own undo; here Ctrl+Z is "&Zapisz" wherever the focus
    // is. A list claims Ctrl+PgDn for its own cursor.
    WindowKeys.append(ui->Zapisz1->shortcut());
    for (QWidget* control : centralWidget()->findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride
        && WindowKeys.contains(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()))) {
        event->ignore(); // not claimed: the window's shortcut runs
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

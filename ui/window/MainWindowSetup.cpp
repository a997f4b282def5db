#include "ui/window/MainWindow.h"

#include "store/Store.h"
#include "ui/window/ArchiveReminderBar.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/RowHeightDelegate.h"
#include "ui/window/StoreListModel.h"
#include "ui/widgets/TextBeginnings.h"
#include "ui/widgets/TypedDates.h"
#include "ui_MainWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

// The form's look and wiring: frame, fonts, list views, status bar, timers, the running of
// the tabs' connection tables, and the shared Enter key.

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

    SetUpFontsAndLists();
    SetUpStatusBar();
    ConnectFrame();
    ConnectReaderTab();
    ConnectLoansTab();
    ConnectArrearsTab();
    ConnectSettingsTab();
    SetUpArchiveReminder();
    for (QDateEdit* picker : { ui->DateTimePicker1, ui->DateTimePicker2, ui->DateTimePicker3,
             ui->DateTimePicker4, ui->DateTimePicker5 })
        KeepTypedDatesWhole(*picker);
    // Over every control, the reminder bar's too.
    InstallEnterKeyHandler();
    LetWindowKeysWin();

    // The desk opens at choosing a reader, not at the reminder bar above the tabs, where
    // Enter would archive.
    ui->Button1->setFocus();

    ui->centralwidget->setFixedSize(ClientWidth, ClientHeight - StatusBarHeight);
    FitWindowToContents();
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void MainWindow::FitWindowToContents()
{
    // The menu bar sits above the client area, as a window frame's menu does.
    const int reminder = ArchiveReminder->isHidden() ? 0 : ArchiveReminder->sizeHint().height();
    setFixedSize(ClientWidth, menuBar()->sizeHint().height() + reminder + ClientHeight);
}

void MainWindow::SetUpFontsAndLists()
{
    using namespace DeskLook;
    setFont(ProportionalFont(TextPixels));
    KeepDisabledTextReadable(*this);
    ui->Label16->setFont(FixedPitchFont(24, true));
    ui->Label22->setFont(ProportionalFont(16, true));
    ui->Label20->setFont(FixedPitchFont(31, true));
    ui->Label35->setFont(ProportionalFont(ListPixels, true));
    ui->Label36->setFont(ProportionalFont(ListPixels, true));
    // The totals line up as fixed-width columns.
    for (QLabel* total : { ui->Label38, ui->Label40 }) {
        total->setFont(FixedPitchFont(ListPixels, true));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Names too long for their place show their beginning, the whole in a tooltip.
    for (QLabel* name : { ui->Label1, ui->Label35, ui->Label36 })
        ShowBeginnings(*name);
    for (QLineEdit* text :
        { ui->Edit1, ui->Edit2, ui->Edit4, ui->Edit6, ui->Edit8, ui->Edit12 })
        ShowBeginnings(*text);

    ReaderList = new StoreListModel(
        [this] { return S.ListedCount(); }, [this](int row) { return ReaderListRow(row); }, this);
    // Every refill of the reader list shows whole rows until a search cuts them again.
    connect(ReaderList, &QAbstractItemModel::modelAboutToBeReset, this, [this] { CutReaderRows = 0; });
    YearList = new StoreListModel([this] { return S.YearCount(); },
        [this](int row) { return QString::number(S.Years[static_cast<size_t>(row)].Year); }, this);
    MemberList = new StoreListModel([this] { return S.MemberOrderCount(); },
        [this](int row) {
            const int m = S.MemberOrder[static_cast<size_t>(row)];
            return m >= 1 && m <= S.MemberCount() ? ReaderRow(S.member(m).ReaderNumber)
                                                  : QStringLiteral("?");
        },
        this);
    LoanList = new StoreListModel([this] { return S.ListedLoanCount(); },
        [this](int row) { return LoanRow(S.ListedLoans[static_cast<size_t>(row)]); }, this);

    struct ListLook {
        QListView* view;
        StoreListModel* model;
        QFont font;
    };
    // Reader and loan rows keep a fixed pitch: the loan rows are columns that line up.
    const ListLook looks[] = {
        { ui->ListBox1, ReaderList, FixedPitchFont(ListPixels) },
        { ui->ListBox2, YearList, ProportionalFont(ListPixels) },
        { ui->ListBox3, MemberList, ProportionalFont(ListPixels) },
        { ui->ListBox4, LoanList, FixedPitchFont(ListPixels) },
    };
    for (const ListLook& look : looks) {
        look.view->setModel(look.model);
        look.view->setFont(look.font);
        look.view->setItemDelegate(new RowHeightDelegate(RowHeight(look.font), look.view));
        look.view->setUniformItemSizes(true);
        look.view->setSelectionMode(QAbstractItemView::SingleSelection);
    }

    // Typed text is no choice; nothing typed is completed or added to the entries.
    for (QComboBox* box : { ui->ComboBox1, ui->ComboBox2, ui->ComboBox3, ui->ComboBox4 })
        box->setCompleter(nullptr);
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

void MainWindow::ConnectControls(std::initializer_list<Connection> table)
{
    for (const auto& [control, event, handler] : table) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* list = qobject_cast<QAbstractItemView*>(control);
        switch (event) {
        case On::Click:
            if (button)
                connect(button, &QAbstractButton::clicked, this, handler);
            else if (auto* item = qobject_cast<QAction*>(control))
                connect(item, &QAction::triggered, this, handler);
            else
                ConnectRowChoice(*list, handler);
            break;
        case On::DoubleClick:
            connect(list, &QAbstractItemView::doubleClicked, this, handler);
            // Enter on a row does what a double-click on it does.
            RowEnterHandlers.insert(list, handler);
            list->installEventFilter(this);
            break;
        case On::Toggle:
            connect(button, &QAbstractButton::toggled, this, handler);
            break;
        case On::Choice: {
            auto* box = qobject_cast<QComboBox*>(control);
            connect(box, &QComboBox::activated, this, handler);
            connect(box->lineEdit(), &QLineEdit::textEdited, this, handler);
            break;
        }
        case On::Timeout:
            connect(qobject_cast<QTimer*>(control), &QTimer::timeout, this, handler);
            break;
        }
    }
}

void MainWindow::InstallEnterKeyHandler()
{
    const QList<QWidget*> controls = {
        ui->Edit1,
        ui->Edit2,
        ui->Edit3,
        ui->Edit4,
        ui->Edit5,
        ui->Edit6,
        ui->DateTimePicker1,
        ui->ComboBox4,
        ui->Edit11,
        ui->ComboBox1,
        ui->Edit12,
        ui->Edit13,
        ui->Edit14,
        ui->DateTimePicker4,
        ui->DateTimePicker5,
        ui->Button19,
        ui->Button20,
        ui->Edit17,
        ui->ListBox2,
        ui->Edit7,
        ui->Button3,
        ui->Edit8,
        ui->Edit9,
        ui->Button8,
        ui->Edit10,
        ui->Button14,
        ui->Edit15,
        ui->Edit16,
        ui->Edit18,
        ui->Edit19,
        ui->CheckBox3,
        ui->LibraryNameEdit,
        ui->LibraryStreetEdit,
        ui->LibraryPostalCodeEdit,
        ui->LibraryTownEdit,
    };
    // A focused push button takes Enter as a press of itself; outside a dialog a Qt push
    // button would take only the space bar. Outside a dialog this makes no button a default
    // that Enter in an edit would press.
    for (QPushButton* button : centralWidget()->findChildren<QPushButton*>())
        button->setAutoDefault(true);

    for (QWidget* control : controls) {
        // Drop-down and date boxes type into an edit of their own.
        QList<QObject*> receivers { control };
        for (QLineEdit* inner : control->findChildren<QLineEdit*>())
            receivers.append(inner);
        for (QObject* receiver : receivers) {
            receiver->installEventFilter(this);
            EnterKeyControls.insert(receiver);
        }
    }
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
    if (event->type() == QEvent::KeyPress && EnterKeyControls.contains(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            moveOnOrPress(qobject_cast<QWidget*>(watched));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && RowEnterHandlers.contains(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (this->*RowEnterHandlers.value(watched))();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ConnectRowChoice(QAbstractItemView& list, void (MainWindow::*handler)())
{
    // The row shown highlighted and the record the next command acts on never disagree:
    // the highlight moves by a click, a drag over the rows, the keys or a typed letter.
    // The row handler takes the highlighted row; with none it does nothing.
    connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, handler] {
        if (!HighlightingByProgram)
            (this->*handler)();
    });
    // A click on the row already highlighted chooses it again.
    connect(&list, &QAbstractItemView::clicked, this, handler);
}

void MainWindow::HighlightRow(QAbstractItemView& list, int row)
{
    const QModelIndex index = list.model()->index(row, 0);
    HighlightingByProgram = true;
    if (index.isValid()) {
        list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list.scrollTo(index);
    } else {
        list.selectionModel()->clear();
    }
    HighlightingByProgram = false;
}

void MainWindow::moveOnOrPress(QWidget* control)
{
    // A focused push button takes Enter as a press of itself.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->click();
        return;
    }
    focusNextChild();
}

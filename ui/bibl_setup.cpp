#include "ui/bibl.h"

#include "store/Store.h"
#include "ui/DeskLook.h"
#include "ui/ArchiveReminderBar.h"
#include "ui/RowHeightDelegate.h"
#include "ui/StoreListModel.h"
#include "ui/TypedDates.h"
#include "ui/TextBeginnings.h"
#include "ui_bibl.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

// The form's wiring: frame, fonts, list views, status bar, timers, the events of every
// control, and the shared Enter key.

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

void TForm1::SetUpForm()
{
    InitResources();
    ui->setupUi(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(ClockIntervalMs);
    NoteTimer = new QTimer(this);
    NoteTimer->setObjectName(QStringLiteral("NoteTimer"));
    NoteTimer->setSingleShot(true);
    NoteTimer->setInterval(NoteShownMs);

    SetUpFontsAndLists();
    SetUpStatusBar();
    ConnectEvents();
    SetUpArchiveReminder();
    ChooseRowsHighlightedByKeys();
    for (QDateEdit* picker : { ui->DateTimePicker1, ui->DateTimePicker2, ui->DateTimePicker3,
             ui->DateTimePicker4, ui->DateTimePicker5 })
        KeepTypedDatesWhole(*picker);
    // Over every control, the reminder bar's too.
    InstallEnterKeyHandler();
    LetSaveShortcutWin();

    // The desk opens at choosing a reader, not at the reminder bar above the tabs, where
    // Enter would archive.
    ui->Button1->setFocus();

    ui->centralwidget->setFixedSize(ClientWidth, ClientHeight - StatusBarHeight);
    FitWindowToContents();
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void TForm1::FitWindowToContents()
{
    // The menu bar sits above the client area, as a window frame's menu does.
    const int reminder = ArchiveReminder->isHidden() ? 0 : ArchiveReminder->sizeHint().height();
    setFixedSize(ClientWidth, menuBar()->sizeHint().height() + reminder + ClientHeight);
}

void TForm1::SetUpFontsAndLists()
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

void TForm1::SetUpStatusBar()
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

void TForm1::ConnectEvents()
{
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(NoteTimer, &QTimer::timeout, this, &TForm1::ShowStatusNotice);

    connect(ui->Zapisz1, &QAction::triggered, this, &TForm1::Zapisz1Click);
    connect(ui->Wczytaj1, &QAction::triggered, this, &TForm1::Wczytaj1Click);
    connect(ui->Zakocz1, &QAction::triggered, this, &TForm1::Zakocz1Click);
    connect(ui->Informacja1, &QAction::triggered, this, &TForm1::Informacja1Click);
    connect(ui->Czytelnikw1, &QAction::triggered, this, &TForm1::Czytelnikw1Click);
    connect(ui->Czytelnikwwaktualnymroku1, &QAction::triggered, this,
        &TForm1::Czytelnikwwaktualnymroku1Click);
    connect(ui->Wypoyczoneksiki1, &QAction::triggered, this, &TForm1::Wypoyczoneksiki1Click);

    const std::pair<QPushButton*, void (TForm1::*)()> buttons[] = {
        { ui->Button1, &TForm1::Button1Click },
        { ui->Button2, &TForm1::Button2Click },
        { ui->Button3, &TForm1::Button3Click },
        { ui->Button4, &TForm1::Button4Click },
        { ui->Button5, &TForm1::Button5Click },
        { ui->Button6, &TForm1::Button6Click },
        { ui->Button7, &TForm1::Button7Click },
        { ui->Button8, &TForm1::Button8Click },
        { ui->Button9, &TForm1::Button9Click },
        { ui->Button10, &TForm1::Button10Click },
        { ui->Button11, &TForm1::Button11Click },
        { ui->Button12, &TForm1::Button12Click },
        { ui->Button13, &TForm1::Button13Click },
        { ui->Button14, &TForm1::Button14Click },
        { ui->Button15, &TForm1::Button15Click },
        { ui->Button16, &TForm1::Button16Click },
        { ui->Button17, &TForm1::Button17Click },
        { ui->Button18, &TForm1::Button18Click },
        { ui->Button19, &TForm1::Button19Click },
        { ui->Button20, &TForm1::Button20Click },
        { ui->Button21, &TForm1::Button21Click },
        { ui->Button22, &TForm1::Button22Click },
        { ui->Button23, &TForm1::Button23Click },
        { ui->Button24, &TForm1::Button24Click },
        { ui->Button25, &TForm1::Button25Click },
        { ui->Button26, &TForm1::Button26Click },
        { ui->Button27, &TForm1::Button27Click },
        { ui->Button28, &TForm1::Button28Click },
        { ui->Button29, &TForm1::Button29Click },
        { ui->BitBtn1, &TForm1::BitBtn1Click },
        { ui->ShowYearStatisticsButton, &TForm1::ShowYearStatistics },
        { ui->SaveYearStatisticsCsvButton, &TForm1::SaveYearStatisticsCsv },
        { ui->RemindersButton, &TForm1::WriteReminderLetters },
        { ui->ExportCsvButton, &TForm1::ExportOverdueCsv },
        { ui->SaveLibraryAddressButton, &TForm1::SaveLibraryAddress },
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, handler);

    const std::pair<QRadioButton*, void (TForm1::*)()> radios[] = {
        { ui->RadioButton1, &TForm1::RadioButton1Click },
        { ui->RadioButton2, &TForm1::RadioButton2Click },
        { ui->RadioButton3, &TForm1::RadioButton3Click },
        { ui->RadioButton4, &TForm1::RadioButton4Click },
        { ui->RadioButton5, &TForm1::RadioButton5Click },
    };
    for (const auto& [radio, handler] : radios)
        connect(radio, &QRadioButton::clicked, this, handler);

    // A tick box's handler runs whenever its tick changes, by the user or the program.
    connect(ui->CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    connect(ui->CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);

    // A drop-down box changes when an entry is chosen or its text is edited.
    const std::pair<QComboBox*, void (TForm1::*)()> boxes[] = {
        { ui->ComboBox2, &TForm1::ComboBox2Change },
        { ui->ComboBox3, &TForm1::ComboBox3Change },
    };
    for (const auto& [box, handler] : boxes) {
        connect(box, &QComboBox::activated, this, handler);
        connect(box->lineEdit(), &QLineEdit::textEdited, this, handler);
    }

    connect(ui->ListBox1, &QListView::clicked, this, &TForm1::ListBox1Click);
    connect(ui->ListBox1, &QListView::doubleClicked, this, &TForm1::Button1Click);
    connect(ui->ListBox2, &QListView::clicked, this, &TForm1::ListBox2Click);
    connect(ui->ListBox3, &QListView::clicked, this, &TForm1::ListBox3Click);
    connect(ui->ListBox3, &QListView::doubleClicked, this, &TForm1::ListBox3DblClick);
    connect(ui->ListBox4, &QListView::clicked, this, &TForm1::ListBox4Click);
}

void TForm1::InstallEnterKeyHandler()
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

void TForm1::ChooseRowsHighlightedByKeys()
{
    RowClickHandlers = {
        { ui->ListBox1, &TForm1::ListBox1Click },
        { ui->ListBox2, &TForm1::ListBox2Click },
        { ui->ListBox3, &TForm1::ListBox3Click },
        { ui->ListBox4, &TForm1::ListBox4Click },
    };
    for (QObject* list : RowClickHandlers.keys())
        list->installEventFilter(this);
}

void TForm1::LetSaveShortcutWin()
{
    // An edit claims Ctrl+Z for its own undo; here Ctrl+Z is "&Zapisz" wherever the focus is.
    for (QWidget* control : centralWidget()->findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride
        && QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination())
            == ui->Zapisz1->shortcut()) {
        event->ignore(); // not claimed: the menu's shortcut runs
        return true;
    }
    if (event->type() == QEvent::KeyPress && EnterKeyControls.contains(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit14KeyPress(qobject_cast<QWidget*>(watched));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && RowClickHandlers.contains(watched)) {
        MoveHighlightByKey(*static_cast<QListView*>(watched), event);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::MoveHighlightByKey(QListView& list, QEvent* keyPress)
{
    // The list takes the key itself first (its own event handling, not a second round of
    // filters); a row it newly highlights is then chosen.
    const QPersistentModelIndex before = list.currentIndex();
    static_cast<QObject&>(list).event(keyPress);
    const QModelIndex now = list.currentIndex();
    if (now.isValid() && now != before && list.selectionModel()->isSelected(now))
        (this->*RowClickHandlers.value(&list))();
}

void TForm1::Edit14KeyPress(QWidget* control)
{
    // A focused push button takes Enter as a press of itself.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->click();
        return;
    }
    focusNextChild();
}

#include "ui/bibl.h"

#include "store/Store.h"
#include "ui/ArchiveReminderBar.h"
#include "ui/RowHeightDelegate.h"
#include "ui/StoreListModel.h"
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

QFont PixelFont(const QString& family, int pixelSize, bool bold = false,
    QFont::StyleHint hint = QFont::AnyStyle)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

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

    SetUpFontsAndLists();
    SetUpStatusBar();
    ConnectEvents();
    InstallEnterKeyHandler();
    SetUpArchiveReminder();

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
    setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    ui->Label16->setFont(PixelFont(QStringLiteral("Courier"), 24, true, QFont::TypeWriter));
    ui->Label22->setFont(PixelFont(QStringLiteral("Tahoma"), 16, true));
    ui->Label20->setFont(PixelFont(QStringLiteral("Courier New"), 31, true, QFont::TypeWriter));
    ui->Label35->setFont(PixelFont(QStringLiteral("Tahoma"), 13, true));
    ui->Label36->setFont(PixelFont(QStringLiteral("Tahoma"), 13, true));
    // The totals line up as fixed-width columns.
    for (QLabel* total : { ui->Label38, ui->Label40 }) {
        total->setFont(PixelFont(QStringLiteral("Courier New"), 13, true, QFont::TypeWriter));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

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
        int rowHeight;
    };
    const ListLook looks[] = {
        { ui->ListBox1, ReaderList,
            PixelFont(QStringLiteral("Courier New"), 12, false, QFont::TypeWriter), 15 },
        { ui->ListBox2, YearList, font(), 15 },
        { ui->ListBox3, MemberList, PixelFont(QStringLiteral("Tahoma"), 9), 11 },
        { ui->ListBox4, LoanList,
            PixelFont(QStringLiteral("Courier New"), 12, false, QFont::TypeWriter), 15 },
    };
    for (const ListLook& look : looks) {
        look.view->setModel(look.model);
        look.view->setFont(look.font);
        look.view->setItemDelegate(new RowHeightDelegate(look.rowHeight, look.view));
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

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && EnterKeyControls.contains(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit14KeyPress(qobject_cast<QWidget*>(watched));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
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

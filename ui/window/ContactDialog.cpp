#include "ui/window/ContactDialog.h"

#include "store/register/ContactLinks.h"
#include "store/register/Records.h"
#include "store/text/PolishText.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/widgets/DeskLook.h"
#include "ui/widgets/FieldCapacity.h"
#include "ui/widgets/IntegerInput.h"
#include "ui/widgets/TextBeginnings.h"
#include "ui_ContactDialog.h"

#include <QKeyEvent>

namespace {

constexpr int ClientWidth = 588;
constexpr int ClientHeight = 265;

// The telephone without the spaces that pad it (a new reader's is twelve of them), so that
// what is typed is not pushed past the field's twelve characters.
QString UnpaddedTelephone(const ShortText<12>& phone)
{
    QByteArray bytes = phone.bytes();
    while (bytes.endsWith(' '))
        bytes.chop(1);
    return FromCp1250(bytes);
}

} // namespace

ContactDialog::ContactDialog(TReaderRecord& reader, DesktopServices& services, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ContactDialog>())
    , Reader(reader)
    , Services(services)
{
    ui->setupUi(this);
    setFont(DeskLook::ProportionalFont(DeskLook::TextPixels));
    ui->Label5->setFont(DeskLook::ProportionalFont(DeskLook::TextPixels, true));
    // Opened over the main window, where Qt places a dialog with a parent.
    setFixedSize(ClientWidth, ClientHeight);

    connect(ui->Button1, &QPushButton::clicked, this, &ContactDialog::storeContactDetails);
    connect(ui->Button2, &QPushButton::clicked, this, &ContactDialog::contactByGg);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &ContactDialog::contactBySkype);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &ContactDialog::contactByEmail);
    // Enter moves on from an edit and presses a focused push button.
    const QList<QWidget*> controls = { ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Button1,
        ui->Button2, ui->BitBtn1, ui->BitBtn2 };
    for (QWidget* control : controls)
        control->installEventFilter(this);
    for (QLineEdit* address : { ui->Edit3, ui->Edit4 })
        ShowBeginnings(*address);
    HoldAtMost(*ui->Edit1, decltype(TReaderRecord::Phone)::Capacity);
    HoldAtMost(*ui->Edit3, decltype(TReaderRecord::SkypeName)::Capacity);
    HoldAtMost(*ui->Edit4, decltype(TReaderRecord::Email)::Capacity);

    ShowContactDetails();
}

ContactDialog::~ContactDialog() = default;

void ContactDialog::ShowContactDetails()
{
    ui->Edit1->setText(UnpaddedTelephone(Reader.Phone));
    ui->Edit2->setText(QString::number(Reader.GgNumber));
    ui->Edit3->setText(FromCp1250(Reader.SkypeName.bytes()));
    ui->Edit4->setText(FromCp1250(Reader.Email.bytes()));
}

void ContactDialog::storeContactDetails()
{
    // Stored field by field: a GG number that does not convert stops here, after the
    // telephone and before the Skype name and the e-mail.
    // As typed, padded with spaces to the field's width as the blank telephone is.
    Reader.Phone.fill(' ', decltype(Reader.Phone)::Capacity);
    Reader.Phone.assign(ToCp1250(ui->Edit1->text()));
    const std::optional<int32_t> gg = ReadInteger(*ui->Edit2, Services, this);
    if (!gg)
        return;
    Reader.GgNumber = *gg;
    Reader.SkypeName.assign(ToCp1250(ui->Edit3->text()));
    Reader.Email.assign(ToCp1250(ui->Edit4->text()));
    Q_EMIT stored();
    // Stored, the dialog has done its work.
    accept();
}

// The links use the stored values, not text typed and not yet stored.
void ContactDialog::contactByGg()
{
    OpenLink(GgLink(Reader.GgNumber), QStringLiteral("Numer GG"), QString::number(Reader.GgNumber));
}

void ContactDialog::contactBySkype()
{
    OpenLink(SkypeLink(Reader), QStringLiteral("Nazwę Skype"), FromCp1250(Reader.SkypeName.bytes()));
}

void ContactDialog::contactByEmail()
{
    OpenLink(EmailLink(Reader), QStringLiteral("Adres e-mail"), FromCp1250(Reader.Email.bytes()));
}

void ContactDialog::OpenLink(const QUrl& link, const QString& what, const QString& address)
{
    if (Services.openUrl(link))
        return;
    // With no program for the link the librarian still gets the address, to paste elsewhere.
    Services.setClipboardText(address);
    Services.showMessage(this,
        QStringLiteral("Nie znaleziono programu, który otwiera takie odnośniki. %1 „%2” skopiowano do schowka.")
            .arg(what, address));
}

bool ContactDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QPushButton*>(watched))
                button->click();
            else
                moveOnWithEnter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ContactDialog::moveOnWithEnter()
{
    // Enter moves on as Tab would, and goes no further.
    focusNextChild();
}

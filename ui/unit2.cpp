#include "ui/unit2.h"

#include "ui/DeskLook.h"
#include "ui/DesktopServices.h"
#include "ui_unit2.h"

#include <QScreen>
#include <QTextDocument>

TForm2::TForm2(
    const QString& title, const QStringList& lines, DesktopServices& services, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm2>())
    , Services(services)
{
    ui->setupUi(this);
    setWindowTitle(title);
    setFont(DeskLook::ProportionalFont(DeskLook::TextPixels));
    ui->Memo1->setFont(DeskLook::FixedPitchFont(DeskLook::ListPixels));
    // Each entry is one line; an empty entry is an empty line.
    ui->Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm2::Button2Click);

    // Resizable, but the text box and the buttons keep their size and place.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().topLeft());
}

TForm2::~TForm2() = default;

void TForm2::Button1Click()
{
    close();
}

void TForm2::Button2Click()
{
    // The whole text as it now stands, the user's own edits included.
    ui->Memo1->selectAll();
    // The raw text: the plain-text view would turn the no-break spaces of money amounts
    // into ordinary ones.
    QString text = ui->Memo1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    Services.setClipboardText(text);
}

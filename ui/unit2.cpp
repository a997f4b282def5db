#include "ui/unit2.h"

#include "store/DateTexts.h"
#include "ui/DeskLook.h"
#include "ui/DesktopServices.h"
#include "ui/ListingOutput.h"
#include "ui_unit2.h"

#include <QScreen>
#include <QTextDocument>

TForm2::TForm2(
    const QString& title, QStringList lines, DesktopServices& services, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm2>())
    , Services(services)
{
    ui->setupUi(this);
    setWindowTitle(title);
    setFont(DeskLook::ProportionalFont(DeskLook::TextPixels));
    ui->Memo1->setFont(DeskLook::FixedPitchFont(DeskLook::ListPixels));
    // Each entry is one line; an empty entry is an empty line.
    ui->Memo1->setLines(std::move(lines));

    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(ui->PrintButton, &QPushButton::clicked, this, &TForm2::printText);
    connect(ui->SaveButton, &QPushButton::clicked, this, &TForm2::saveText);

    // Resizable, but the text box and the buttons keep their size and place.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().topLeft());
}

TForm2::~TForm2() = default;

const QStringList& TForm2::lines() const
{
    return ui->Memo1->lines();
}

QString TForm2::text() const
{
    return ui->Memo1->toPlainText();
}

void TForm2::Button1Click()
{
    close();
}

void TForm2::Button2Click()
{
    // The whole text as it now stands, the user's own edits included.
    ui->Memo1->selectAll();
    Services.setClipboardText(text());
}

void TForm2::setPrintDate(QDate date)
{
    PrintDate = date;
}

ListingOutput TForm2::Listing() const
{
    return ListingOutput(windowTitle(), DateText(ToDateTime(PrintDate)), ui->Memo1->toPlainText(),
        ui->Memo1->font());
}

void TForm2::printText()
{
    Listing().print(this, Services);
}

void TForm2::saveText()
{
    Listing().save(this, Services);
}

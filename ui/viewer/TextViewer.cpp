#include "ui/viewer/TextViewer.h"

#include "store/text/DateTexts.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/paper/ListingOutput.h"
#include "ui/widgets/DeskLook.h"
#include "ui_TextViewer.h"

#include <QTextDocument>

TextViewer::TextViewer(
    const QString& title, QStringList lines, DesktopServices& services, QWidget* parent)
    : TextViewer(title, std::move(lines), CaptionColumn(), services, parent)
{
}

TextViewer::TextViewer(const QString& title, QStringList lines, CaptionColumn captions,
    DesktopServices& services, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TextViewer>())
    , Services(services)
{
    ui->setupUi(this);
    setWindowTitle(title);
    setFont(DeskLook::ProportionalFont(DeskLook::TextPixels));
    ui->Memo1->setFont(DeskLook::FixedPitchFont(DeskLook::ListPixels));
    // Each entry is one line; an empty entry is an empty line.
    ui->Memo1->setLines(std::move(lines), std::move(captions));

    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->Button2, &QPushButton::clicked, this, &TextViewer::copyToClipboard);
    connect(ui->PrintButton, &QPushButton::clicked, this, &TextViewer::printText);
    connect(ui->SaveButton, &QPushButton::clicked, this, &TextViewer::saveText);

    // Resizable: the text box grows with the window (its layout), the buttons keep to its
    // lower right corner. Opened over the main window, where Qt places a dialog with a parent.
}

TextViewer::~TextViewer() = default;

QStringList TextViewer::lines() const
{
    return ui->Memo1->lines();
}

QString TextViewer::text() const
{
    return ui->Memo1->toPlainText();
}

void TextViewer::copyToClipboard()
{
    // The whole text as it now stands, the user's own edits included.
    ui->Memo1->selectAll();
    Services.setClipboardText(text());
}

void TextViewer::setPrintDate(QDate date)
{
    PrintDate = date;
}

ListingOutput TextViewer::Listing() const
{
    return ListingOutput(windowTitle(), DateText(ToDateTime(PrintDate)), ui->Memo1->toPlainText(),
        ui->Memo1->font());
}

void TextViewer::printText()
{
    Listing().print(this, Services);
}

void TextViewer::saveText()
{
    Listing().save(this, Services);
}

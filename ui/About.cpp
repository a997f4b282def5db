/*
 * Builds the About dialog from its designer form, gives it the program's fonts and a fixed 298×213
 * size, and centres it in the available area of its screen.
 */
#include "ui/About.h"

#include "ui/DeskLook.h"
#include "ui_About.h"

#include <QScreen>

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    setFont(DeskLook::ProportionalFont(DeskLook::TextPixels));
    ui->ProductName->setFont(DeskLook::ProportionalFont(16));
    ui->Version->setFont(DeskLook::ProportionalFont(13));
    setFixedSize(298, 213);
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

TAboutBox::~TAboutBox() = default;

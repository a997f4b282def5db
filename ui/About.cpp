#include "ui/About.h"

#include "ui_About.h"

#include <QFont>
#include <QScreen>

namespace {

QFont SansSerif(int pixelHeight)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    setFont(SansSerif(11));
    ui->ProductName->setFont(SansSerif(16));
    ui->Version->setFont(SansSerif(13));
    setFixedSize(298, 213);
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

TAboutBox::~TAboutBox() = default;

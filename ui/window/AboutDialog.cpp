#include "ui/window/AboutDialog.h"

#include "ui/widgets/DeskLook.h"
#include "ui_AboutDialog.h"

#include <QDir>
#include <QFontMetrics>

AboutDialog::AboutDialog(const QString& dataFolder, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AboutDialog>())
{
    ui->setupUi(this);
    // Small print: four lines of it fill the fixed panel below the picture.
    setFont(DeskLook::ProportionalFont(DeskLook::TextPixels - 1));
    ui->ProductName->setFont(DeskLook::ProportionalFont(16));
    ui->Version->setFont(DeskLook::ProportionalFont(13));
    ui->Version->setText(QStringLiteral("Wersja " WELNAROK_VERSION));
    ShowDataFolder(QDir::toNativeSeparators(dataFolder));
    // Opened over the main window, where Qt places a dialog with a parent.
    setFixedSize(298, 213);
}

AboutDialog::~AboutDialog() = default;

// The caption above the path; a long path is cut in its middle, keeping the folder's own
// name, and the whole path is in the tooltip.
void AboutDialog::ShowDataFolder(const QString& folder)
{
    QLabel& label = *ui->DataFolder;
    const QString path
        = QFontMetrics(label.font()).elidedText(folder, Qt::ElideMiddle, label.width());
    label.setText(DataFolderCaption.trimmed() + QLatin1Char('\n') + path);
    label.setToolTip(DataFolderCaption + folder);
}

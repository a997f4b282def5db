#pragma once

#include <QDialog>
#include <QString>

#include <memory>

// How the data folder in use is introduced, in the About box and the status bar's tooltip.
inline const QString DataFolderCaption = QStringLiteral("Katalog danych: ");

namespace Ui {
class AboutDialog;
}

// The About box: the program's picture, name, version, a short notice and the data folder
// in use.
class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const QString& dataFolder, QWidget* parent = nullptr);
    ~AboutDialog() override;

private:
    void ShowDataFolder(const QString& folder);

    std::unique_ptr<Ui::AboutDialog> ui;
};

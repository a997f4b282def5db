#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class DesktopServices;

namespace Ui {
class TForm2;
}

// The text viewer: lines of a listing or report in a fixed-pitch text box the user may
// edit, closed with "Zamknij", copied whole to the clipboard with "Do pamięci".
class TForm2 final : public QDialog {
    Q_OBJECT
public:
    TForm2(const QString& title, const QStringList& lines, DesktopServices& services,
        QWidget* parent = nullptr);
    ~TForm2() override;

private Q_SLOTS:
    void Button1Click();
    void Button2Click();

private:
    std::unique_ptr<Ui::TForm2> ui;
    DesktopServices& Services;
};

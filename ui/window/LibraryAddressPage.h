#pragma once

#include "ui/window/SettingsPage.h"

#include <memory>

namespace Ui {
class LibraryAddressPage;
}

// The library's name and address, which the reminder letters carry: a file of their own,
// written by "Zapisz dane biblioteki".
class LibraryAddressPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit LibraryAddressPage(QWidget* parent = nullptr);
    ~LibraryAddressPage() override;

    void showSettings() override;

private Q_SLOTS:
    void saveLibraryAddress();

private:
    void SetUpControls() override;

    std::unique_ptr<Ui::LibraryAddressPage> ui;
};

#pragma once

#include "ui/window/SettingsPage.h"

#include <memory>

namespace Ui {
class GeneralSettingsPage;
}

// The settings kept in the settings file: the autosave interval, the archive folder and
// interval, the carry-over, the fine, the lending period, the GUS code and the unit number,
// taken by "Zapisz ustawienia".
class GeneralSettingsPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit GeneralSettingsPage(QWidget* parent = nullptr);
    ~GeneralSettingsPage() override;

    void showSettings() override;
    // After archiving: the date of the last archiving.
    void showLastArchiveDate();

private Q_SLOTS:
    void changeAutosaveInterval();
    void chooseArchiveFolder();
    void saveSettings();

private:
    void SetUpControls() override;

    std::unique_ptr<Ui::GeneralSettingsPage> ui;
};

#pragma once

#include <QWidget>

#include <array>
#include <memory>

class SettingsPage;
class SharedDesk;

namespace Ui {
class SettingsTab;
}

// The "Ustawienia" tab: its pages — the settings kept in the settings file, the year's
// statistics and most lent books, the year registry, the library's address, the readers'
// rules with the inactive readers — placed as the librarian knows them, joined to the desk.
class SettingsTab final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTab(QWidget* parent = nullptr);
    ~SettingsTab() override;

    // The tab starts work with the desk it shares with the other tabs.
    void joinDesk(SharedDesk& desk);
    // The settings in memory shown in their boxes (at creation and after a restore), and no
    // year waiting for "Ustaw jako aktywny".
    void showSettings();
    // After archiving: the date of the last archiving.
    void showLastArchiveDate();

private:
    // The pages in the order the keyboard goes through them.
    std::array<SettingsPage*, 6> Pages() const;

    std::unique_ptr<Ui::SettingsTab> ui;
};

#pragma once

#include "ui/window/DeskTab.h"

#include <functional>
#include <memory>

class SharedDesk;
class StoreListModel;
struct ChoicesBeforeLoad;
enum class Loaded;

namespace Ui {
class SettingsTab;
}

// The "Ustawienia" tab: the settings kept in the settings file and the library's address;
// the year registry (a new year, the working year, the year order, the carry-over); the
// year's statistics.
class SettingsTab final : public DeskTab {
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

private Q_SLOTS:
    void changeAutosaveInterval();
    void chooseArchiveFolder();
    void saveSettings();
    void saveLibraryAddress();
    void startNewYear();
    void enableActivatingYear();
    void activateSelectedYear();
    void pickAscendingYears();
    void pickDescendingYears();
    void sortYearList();
    void carryReadersOver();
    void showYearStatistics();
    void saveYearStatisticsCsv();
    void showMostLentBooks();
    void saveMostLentCsv();
    void saveReaderRules();
    void listInactiveReaders();

private:
    void SetUpControls();
    // The frame's one refresh: the registry's years and the next year as loaded.
    void ShowLoaded(const ChoicesBeforeLoad& before, Loaded what);
    // "Nowy rok" and the carry-over changed the registry; the working data stay.
    void ShowRegistryChanged();
    // The working year's file when it changed; false (reported) when it could not be written.
    bool SaveWorkingYearReporting();
    // A CSV file of `bytes`, where the librarian says, `proposedName` in the documents folder
    // proposed.
    void SaveCsv(const QString& caption, const QString& proposedName,
        const std::function<QByteArray()>& bytes);

    std::unique_ptr<Ui::SettingsTab> ui;
    StoreListModel* YearList = nullptr; // ListBox2 over Years
};

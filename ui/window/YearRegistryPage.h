#pragma once

#include "ui/window/SettingsPage.h"

#include <memory>

class StoreListModel;
struct ChoicesBeforeLoad;
enum class Loaded;

namespace Ui {
class YearRegistryPage;
}

// The registry of years: the list of registered years, "Nowy rok", the working year chosen
// by "Ustaw jako aktywny", the year order and the carry-over of the readers.
class YearRegistryPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit YearRegistryPage(QWidget* parent = nullptr);
    ~YearRegistryPage() override;

    // The next year, and no year waiting for "Ustaw jako aktywny".
    void showSettings() override;

private Q_SLOTS:
    void startNewYear();
    void enableActivatingYear();
    void activateSelectedYear();
    void pickAscendingYears();
    void pickDescendingYears();
    void sortYearList();
    void carryReadersOver();

private:
    void SetUpControls() override;
    // The frame's one refresh: the registry's years and the next year as loaded.
    void ShowLoaded(const ChoicesBeforeLoad& before, Loaded what);
    // "Nowy rok" and the carry-over changed the registry; the working data stay.
    void ShowRegistryChanged();
    // The working year's file when it changed; false (reported) when it could not be written.
    bool SaveWorkingYearReporting();

    std::unique_ptr<Ui::YearRegistryPage> ui;
    StoreListModel* YearList = nullptr; // ListBox2 over Years
};

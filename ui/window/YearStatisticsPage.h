#pragma once

#include "ui/window/SettingsPage.h"

#include <memory>

namespace Ui {
class YearStatisticsPage;
}

// "Statystyka roku": the working year's figures for the annual return, in the text viewer
// like every listing, and as a CSV file for a spreadsheet.
class YearStatisticsPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit YearStatisticsPage(QWidget* parent = nullptr);
    ~YearStatisticsPage() override;

private Q_SLOTS:
    void showYearStatistics();
    void saveYearStatisticsCsv();

private:
    void SetUpControls() override;

    std::unique_ptr<Ui::YearStatisticsPage> ui;
};

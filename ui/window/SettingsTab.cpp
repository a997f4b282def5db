#include "ui/window/SettingsTab.h"

#include "ui/widgets/KeyboardOrder.h"
#include "ui/window/SettingsPage.h"
#include "ui_SettingsTab.h"

SettingsTab::SettingsTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::SettingsTab>())
{
    ui->setupUi(this);
    // The form makes the annual return's two pages together, inside its box; the keys reach
    // the most lent books last, after the readers' rules.
    const std::array<SettingsPage*, 6> pages = Pages();
    LeadKeyboardThrough(std::vector<QWidget*>(pages.begin(), pages.end()));
}

SettingsTab::~SettingsTab() = default;

std::array<SettingsPage*, 6> SettingsTab::Pages() const
{
    return { ui->GeneralSettings, ui->YearStatistics, ui->YearRegistry, ui->LibraryAddress,
        ui->ReaderRules, ui->MostLentBooks };
}

void SettingsTab::joinDesk(SharedDesk& desk)
{
    for (SettingsPage* page : Pages())
        page->joinDesk(desk);
}

void SettingsTab::showSettings()
{
    for (SettingsPage* page : Pages())
        page->showSettings();
}

void SettingsTab::showLastArchiveDate()
{
    ui->GeneralSettings->showLastArchiveDate();
}

/*
 * Joining takes the desk before SetUpControls ties the controls to it; by default a page shows no
 * settings.
 */
#include "ui/window/SettingsPage.h"

SettingsPage::SettingsPage(QWidget* parent)
    : DeskTab(parent)
{
}

void SettingsPage::joinDesk(SharedDesk& desk)
{
    TakeDesk(desk);
    SetUpControls();
}

void SettingsPage::showSettings()
{
}

uint16_t SettingsPage::KeptIn16Bits(int32_t value)
{
    return static_cast<uint16_t>(value);
}

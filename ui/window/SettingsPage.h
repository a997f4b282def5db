#pragma once

#include "ui/window/DeskTab.h"

#include <cstdint>

class SharedDesk;

// A page of the "Ustawienia" tab: one part of what the tab does, with its own form. Like a
// tab it has the desk, the store and a connection table of its own; the tab places it,
// joins it to the desk and asks it to show the settings.
class SettingsPage : public DeskTab {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent);

    // The page starts work with the desk the tab shares with the other tabs.
    void joinDesk(SharedDesk& desk);
    // The settings in memory shown in the page's boxes (at creation and after a restore). A
    // page of listings shows none.
    virtual void showSettings();

protected:
    // The page's connection table and what else ties its controls to the desk.
    virtual void SetUpControls() = 0;

    // Word-sized settings keep their value modulo 65536, as the settings file does.
    static uint16_t KeptIn16Bits(int32_t value);
};

#pragma once

#include <QWidget>

class AnchoredControls;
class ControlTable;
class SharedDesk;
class Store;

// What every tab of the main window (and every page of a tab) has: the desk it shares with
// the other tabs, the store, and the table that connects its controls to its handlers. The
// form a tab is promoted into creates it; it starts work when it joins the desk.
class DeskTab : public QWidget {
    Q_OBJECT
public:
    explicit DeskTab(QWidget* parent);

protected:
    void TakeDesk(SharedDesk& desk);
    // Controls of the tab that follow a larger window: they move or grow as the window's tabs
    // grow beyond their size now, the designed size.
    AnchoredControls& GrowWithTheTabs();

    SharedDesk* Desk = nullptr;
    Store* S = nullptr;
    ControlTable* Controls = nullptr;
};

#include "ui/window/DeskTab.h"

#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"

DeskTab::DeskTab(QWidget* parent)
    : QWidget(parent)
{
}

void DeskTab::TakeDesk(SharedDesk& desk)
{
    Desk = &desk;
    S = &desk.S;
    // Enter in an edit moves on as Tab would, from the tab's place in the window.
    Controls = new ControlTable(*this, [this] { focusNextChild(); });
}

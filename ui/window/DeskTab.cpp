#include "ui/window/DeskTab.h"

#include "ui/widgets/AnchoredControls.h"
#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"

#include <QTabWidget>

DeskTab::DeskTab(QWidget* parent)
    : QWidget(parent)
{
}

AnchoredControls& DeskTab::GrowWithTheTabs()
{
    // The page's own size at the designed window depends on the style's tab bar; the tabs'
    // size does not.
    QWidget* tabs = parentWidget();
    while (tabs && !qobject_cast<QTabWidget*>(tabs))
        tabs = tabs->parentWidget();
    QWidget& measured = tabs ? *tabs : *this;
    return *new AnchoredControls(measured, measured.size());
}

void DeskTab::TakeDesk(SharedDesk& desk)
{
    Desk = &desk;
    S = &desk.S;
    // Enter in an edit moves on as Tab would, from the tab's place in the window.
    Controls = new ControlTable(*this, [this] { focusNextChild(); });
}

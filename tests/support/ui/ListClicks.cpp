#include "ListClicks.h"

#include <QListView>
#include <QTest>

void ClickRow(QListView& view, int row)
{
    QWidget* window = view.window();
    if (!window->isVisible()) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("the window of %s is never shown", qPrintable(view.objectName()));
    }
    const QModelIndex index = view.model()->index(row, 0);
    if (!index.isValid())
        qFatal("%s has no row %d", qPrintable(view.objectName()), row);
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
}

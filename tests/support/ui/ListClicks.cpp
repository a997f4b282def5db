/*
 * Drives list views with real mouse events on the viewport, aimed at the centre of a row's visual
 * rectangle, so the view's own mouse handling does the selecting.
 */
#include "ListClicks.h"

#include <QListView>
#include <QTest>

namespace {

// Where row `row` is on the screen, the window shown and the row scrolled into view.
QPoint RowCentre(QListView& view, int row)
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
    // Scrolling first puts the row inside the viewport; a row out of view would have a rectangle
    // outside it.
    view.scrollTo(index);
    return view.visualRect(index).center();
}

} // namespace

void ClickRow(QListView& view, int row)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, RowCentre(view, row));
}

void DragOverRows(QListView& view, int from, int to)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, RowCentre(view, from));
    // Moves one row at a time toward `to`, e.g. from 1 to 4 over rows 2, 3 and 4; when from equals
    // to there is no move at all.
    const int step = to < from ? -1 : 1;
    for (int row = from; row != to; row += step)
        QTest::mouseMove(view.viewport(), RowCentre(view, row + step));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, RowCentre(view, to));
}

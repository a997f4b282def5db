#pragma once

class QListView;

// A mouse click on row `row` of a list box, as a person makes it; the window is shown
// first when it is not yet, so that the row has a place on the screen.
void ClickRow(QListView& view, int row);
// The button pressed on row `from`, the mouse moved over the rows to row `to` and released
// there, as a person drags the highlight; the window is shown first as for a click.
void DragOverRows(QListView& view, int from, int to);

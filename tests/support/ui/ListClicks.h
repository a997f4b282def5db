#pragma once

class QListView;

// A mouse click on row `row` of a list box, as a person makes it; the window is shown
// first when it is not yet, so that the row has a place on the screen.
void ClickRow(QListView& view, int row);

#pragma once

#include <QFont>

class QWidget;

// The fonts and colours every window of the program uses. The families are those the
// project installs (fonts-liberation, fonts-dejavu-core; Qt shows nothing useful without an
// installed font), and at the sizes below every Polish capital keeps its mark (Ć, Ś, Ż, Ź,
// Ó, Ą, Ę, Ł, Ń stay distinct from C, S, Z, O, A, E, L, N) on an ordinary screen.
namespace DeskLook {

// Captions, edits and buttons.
constexpr int TextPixels = 12;
// List rows and the viewer's lines, which the librarian reads name by name.
constexpr int ListPixels = 13;

// Liberation Sans: narrow enough for the captions in the places the window gives them.
QFont ProportionalFont(int pixelSize, bool bold = false);
// For rows of aligned columns, where every character must take the same width.
QFont FixedPitchFont(int pixelSize, bool bold = false);
// The distance between list rows in `font`: room for the marks above the capitals and for
// the tails below the line, so no mark touches the row above or the list's border.
int RowHeight(const QFont& font);

// A disabled edit still shows the chosen reader: its text keeps a readable contrast,
// while its grey background tells that it cannot be edited.
void KeepDisabledTextReadable(QWidget& window);

} // namespace DeskLook

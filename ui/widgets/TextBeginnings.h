#pragma once

#include <QString>

class QFont;
class QLabel;
class QLineEdit;
class QSize;

// A name too long for its place shows its beginning, and its tooltip shows the whole text.
// The texts themselves are not changed, only how they are shown.

// A label whose text does not fit draws each line cut at the right with "…".
void ShowBeginnings(QLabel& label);
// An edit shows the beginning of a text the program puts into it (a line edit would show
// its end), until the librarian types there.
void ShowBeginnings(QLineEdit& edit);

// What a label of `size` in `font` draws for `text`: the text itself when it fits (wrapped
// at word boundaries when `wordWrap`), otherwise each of its lines cut to the width.
QString FittedText(const QString& text, const QFont& font, const QSize& size, bool wordWrap);

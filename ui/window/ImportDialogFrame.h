#pragma once

class QDialog;
class QPushButton;
class QString;
class QVBoxLayout;

// What both forms of "Importuj katalog" share: the title, the file named at the top, and
// "Importuj" and "Anuluj" at the bottom.

// Titles `dialog` and names the file; the dialog's layout, for its own controls.
QVBoxLayout* StartImportDialog(QDialog& dialog, const QString& fileName);
// Adds the buttons; "Importuj", which the dialog opens once its choices are complete.
QPushButton* FinishImportDialog(QDialog& dialog, QVBoxLayout& layout);

#pragma once

#include "store/catalogue/MarcBooks.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
struct MarcPreview;

// "Importuj katalog" for a MARC 21 file: the subfields of its first records with how many
// records have each and their first values, so the librarian sees where the file keeps the
// book numbers (systems differ: 852, 876, 952 $i, 995…) and picks that subfield. "Importuj"
// is open once one is picked.
class MarcImportDialog final : public QDialog {
    Q_OBJECT
public:
    MarcImportDialog(const QString& fileName, const MarcPreview& preview, QWidget* parent);

    // The subfield picked to give the book numbers.
    MarcSubfieldChoice numbering() const;

private:
    QTreeWidget* Subfields = nullptr;
    QPushButton* ImportButton = nullptr;
};

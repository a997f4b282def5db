#pragma once

#include "store/catalogue/CsvImport.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Importuj katalog" for a CSV file: its separator and encoding (as detected, to be
// corrected), whether its first row names the columns, its first rows as a table (and the
// row where the reading stopped, when one did), and which column holds each of the book's
// fields. "Importuj" is open once the number's and the
// title's columns are chosen.
class CsvImportDialog final : public QDialog {
    Q_OBJECT
public:
    CsvImportDialog(const QString& fileName, const CsvFormat& detected, QWidget* parent);

    CsvFormat format() const;
    CsvColumns columns() const;

private:
    // The first rows read in the format chosen.
    void ReadPreview();
    // The rows in the table; the columns' choices follow them.
    void ShowPreview();
    void ShowFormatChosen();
    void ShowColumnNames();
    void OpenImportWhenComplete();

    QString FileName;
    std::vector<QStringList> Rows;
    QComboBox* Separator = nullptr;
    QComboBox* Encoding = nullptr;
    QCheckBox* HeaderRow = nullptr;
    QTableWidget* Preview = nullptr;
    QLabel* PreviewStopped = nullptr;   // why the first rows end early, when they do
    // Number, author, title, year, ISBN, note: each "(brak)" or a column.
    std::array<QComboBox*, 6> FieldColumns {};
    QPushButton* ImportButton = nullptr;
};

/*
 * Shows how a CSV file will be read before it is imported: the first rows, read in the detected
 * separator and encoding, fill a table, and each of six book fields is mapped to a column or to
 * "(brak)". ReadPreview fills Rows, and ShowPreview draws them and calls ShowColumnNames, which
 * rebuilds the six column choices from the table's width. A new separator or encoding reads the
 * file again, while the header tick only redraws the rows already held. "Importuj" opens only
 * while the number and title columns are chosen.
 */
#include "ui/window/CsvImportDialog.h"

#include "store/text/QuotedExcerpt.h"
#include "ui/window/ImportDialogFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The most rows read for the table; one fewer shows when the first row is the header.
constexpr int PreviewRows = 20;
constexpr int MostColumnWidth = 260;

// The fields in the order of the dialog's choices.
constexpr std::array<int CsvColumns::*, 6> Fields { &CsvColumns::Number, &CsvColumns::Author,
    &CsvColumns::Title, &CsvColumns::Year, &CsvColumns::Isbn, &CsvColumns::Note };
// Index-aligned with Fields, FieldObjects and FieldColumns.
const std::array<const char*, 6> FieldNames { "Numer książki:", "Autor:", "Tytuł:",
    "Rok wydania:", "ISBN:", "Uwagi (sygnatura):" };
const std::array<const char*, 6> FieldObjects { "NumberColumn", "AuthorColumn", "TitleColumn",
    "YearColumn", "IsbnColumn", "NoteColumn" };

// Gives the field count of the longest row, so that rows of unequal length all fit; it is 0 with
// no rows.
qsizetype Width(const std::vector<QStringList>& rows)
{
    qsizetype width = 0;
    for (const QStringList& row : rows)
        width = std::max(width, row.size());
    return width;
}

} // namespace

CsvImportDialog::CsvImportDialog(const QString& fileName, const CsvFormat& detected, QWidget* parent)
    : QDialog(parent)
    , FileName(fileName)
{
    auto* layout = StartImportDialog(*this, fileName);

    auto* formatRow = new QHBoxLayout;
    Separator = new QComboBox(this);
    Separator->setObjectName(QStringLiteral("SeparatorChoice"));
    Separator->addItems({ QStringLiteral("średnik ;"), QStringLiteral("przecinek ,"), QStringLiteral("tabulator") });
    // The items must stay in CsvSeparators' order, since format() indexes that array by the
    // choice. A separator that is not found gives the end, index size, which the modulo turns to
    // 0: with three separators, 3 % 3 picks the first.
    Separator->setCurrentIndex(static_cast<int>(
        std::find(CsvSeparators.begin(), CsvSeparators.end(), detected.Separator) - CsvSeparators.begin())
        % static_cast<int>(CsvSeparators.size()));
    Encoding = new QComboBox(this);
    Encoding->setObjectName(QStringLiteral("EncodingChoice"));
    Encoding->addItems({ QStringLiteral("UTF-8"), QStringLiteral("Windows-1250") });
    Encoding->setCurrentIndex(detected.Encoding == CsvEncoding::Utf8 ? 0 : 1);
    HeaderRow = new QCheckBox(QStringLiteral("Pierwszy wiersz to nazwy kolumn"), this);
    HeaderRow->setObjectName(QStringLiteral("HeaderRowChoice"));
    formatRow->addWidget(new QLabel(QStringLiteral("Separator pól:"), this));
    formatRow->addWidget(Separator);
    formatRow->addSpacing(12);
    formatRow->addWidget(new QLabel(QStringLiteral("Kodowanie:"), this));
    formatRow->addWidget(Encoding);
    formatRow->addSpacing(12);
    formatRow->addWidget(HeaderRow);
    formatRow->addStretch();
    layout->addLayout(formatRow);

    Preview = new QTableWidget(this);
    Preview->setObjectName(QStringLiteral("CsvPreview"));
    Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Preview->setWordWrap(false);
    layout->addWidget(Preview, 1);
    PreviewStopped = new QLabel(this);
    PreviewStopped->setObjectName(QStringLiteral("PreviewStopped"));
    PreviewStopped->setWordWrap(true);
    layout->addWidget(PreviewStopped);

    auto* hint = new QLabel(QStringLiteral("Wskaż kolumny pliku. Wiersze bez numeru książki zostaną "
                                           "pominięte i wymienione."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* choices = new QFormLayout;
    for (size_t field = 0; field < Fields.size(); ++field) {
        FieldColumns[field] = new QComboBox(this);
        FieldColumns[field]->setObjectName(QString::fromLatin1(FieldObjects[field]));
        FieldColumns[field]->setMinimumContentsLength(24);
        choices->addRow(QString::fromUtf8(FieldNames[field]), FieldColumns[field]);
        connect(FieldColumns[field], &QComboBox::currentIndexChanged, this, &CsvImportDialog::OpenImportWhenComplete);
    }
    layout->addLayout(choices);
    ImportButton = FinishImportDialog(*this, *layout);

    // The first rows in the detected format, and the columns their header names.
    ReadPreview();
    const CsvColumns guessed = GuessedCsvColumns(Rows.empty() ? QStringList() : Rows.front());
    // Ticked before ShowPreview so that the first drawing already uses the header's names, and
    // before the toggled connection, so that nothing is drawn twice.
    HeaderRow->setChecked(guessed.HeaderRow);
    ShowPreview();
    for (size_t field = 0; field < Fields.size(); ++field)
        FieldColumns[field]->setCurrentIndex(guessed.*Fields[field] + 1);
    OpenImportWhenComplete();

    // Connected only now, so that setting the detected format above reads the file just once.
    connect(Separator, &QComboBox::currentIndexChanged, this, &CsvImportDialog::ShowFormatChosen);
    connect(Encoding, &QComboBox::currentIndexChanged, this, &CsvImportDialog::ShowFormatChosen);
    connect(HeaderRow, &QCheckBox::toggled, this, &CsvImportDialog::ShowPreview);
}

CsvFormat CsvImportDialog::format() const
{
    // With no current item the index is -1; max keeps it at the first separator.
    return { CsvSeparators[static_cast<size_t>(std::max(0, Separator->currentIndex()))],
        Encoding->currentIndex() == 1 ? CsvEncoding::Windows1250 : CsvEncoding::Utf8 };
}

CsvColumns CsvImportDialog::columns() const
{
    CsvColumns columns;
    columns.HeaderRow = HeaderRow->isChecked();
    for (size_t field = 0; field < Fields.size(); ++field)
        columns.*Fields[field] = FieldColumns[field]->currentIndex() - 1;
    return columns;
}

void CsvImportDialog::ReadPreview()
{
    QString stopped;
    // stopped is filled when the rows end early in this format; when it stays empty the note is
    // hidden.
    Rows = CsvPreviewRows(FileName, format(), PreviewRows, &stopped);
    PreviewStopped->setText(stopped.isEmpty()
            ? QString()
            : QStringLiteral("Dalej pliku nie da się odczytać w tym formacie: %1.").arg(stopped));
    PreviewStopped->setVisible(!stopped.isEmpty());
}

void CsvImportDialog::ShowFormatChosen()
{
    ReadPreview();
    ShowPreview();
}

void CsvImportDialog::ShowPreview()
{
    const bool header = HeaderRow->isChecked() && !Rows.empty();
    const auto firstBook = Rows.begin() + (header ? 1 : 0);
    // The header row counts toward the width, so a header wider than every book row keeps its
    // columns.
    const int width = static_cast<int>(Width(Rows));
    Preview->clear();
    Preview->setColumnCount(width);
    Preview->setRowCount(static_cast<int>(Rows.end() - firstBook));
    // Each row numbered as the file (and a spreadsheet, and the import's report) numbers it.
    QStringList numbers;
    for (auto row = firstBook; row != Rows.end(); ++row) {
        // Numbers count from the file's first row, header included: with a header, the first table
        // row is labelled 2.
        numbers << QString::number(row - Rows.begin() + 1);
        for (int column = 0; column < row->size(); ++column)
            Preview->setItem(static_cast<int>(row - firstBook), column, new QTableWidgetItem(Excerpt(row->at(column))));
    }
    Preview->setVerticalHeaderLabels(numbers);
    ShowColumnNames();
    // The first rows are few, their fields cut: each column as wide as they need, within reason.
    Preview->resizeColumnsToContents();
    for (int column = 0; column < Preview->columnCount(); ++column)
        Preview->setColumnWidth(column, std::min(Preview->columnWidth(column), MostColumnWidth));
}

// Each column as "1: Tytuł" (its header's name) or "Kolumna 1", in the table and the choices.
void CsvImportDialog::ShowColumnNames()
{
    const bool header = HeaderRow->isChecked() && !Rows.empty();
    QStringList names;
    for (int column = 0; column < Preview->columnCount(); ++column) {
        // A blank or missing header cell gives "Kolumna n" instead.
        const QString name = header && column < Rows.front().size() ? Excerpt(Rows.front()[column].trimmed()) : QString();
        names << (name.isEmpty() ? QStringLiteral("Kolumna %1").arg(column + 1)
                                 : QStringLiteral("%1: %2").arg(column + 1).arg(name));
    }
    Preview->setHorizontalHeaderLabels(names);
    for (QComboBox* choice : FieldColumns) {
        // While signals are blocked, clearing and refilling fire no currentIndexChanged; the
        // button is checked once, at the end.
        const QSignalBlocker quiet(choice);
        const int chosen = choice->currentIndex();
        choice->clear();
        choice->addItem(QStringLiteral("(brak)"));
        choice->addItems(names);
        // The choice keeps its position, not its column's name, and one past the new count falls
        // back to "(brak)": choice 5 with 3 columns (count 4) becomes 0.
        choice->setCurrentIndex(chosen >= 0 && chosen < choice->count() ? chosen : 0);
    }
    OpenImportWhenComplete();
}

void CsvImportDialog::OpenImportWhenComplete()
{
    const CsvColumns chosen = columns();
    // Author, year, ISBN and note may stay "(brak)"; number and title may not.
    ImportButton->setEnabled(chosen.Number >= 0 && chosen.Title >= 0);
}

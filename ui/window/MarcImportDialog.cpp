/*
 * Builds the MARC import dialog from a preview and reads back the subfield the librarian picked.
 * The constructor shows one row per subfield found in the preview. Each row keeps its tag and
 * subfield code in the item's user-role data, so numbering() rebuilds the choice from the selected
 * row without reading the shown name. The import button follows the selection, and a double-click
 * accepts at once.
 */
#include "ui/window/MarcImportDialog.h"

#include "store/catalogue/MarcImport.h"
#include "ui/window/ImportDialogFrame.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

MarcImportDialog::MarcImportDialog(const QString& fileName, const MarcPreview& preview, QWidget* parent)
    : QDialog(parent)
{
    auto* layout = StartImportDialog(*this, fileName);
    auto* hint = new QLabel(QStringLiteral("Pola i podpola pierwszych rekordów pliku (przejrzano %1). "
                                           "Wskaż to, w którym Twój system zapisuje numer książki "
                                           "(numer inwentarzowy, np. 852, 876, 952 $i, 995). "
                                           "Rekordy bez numeru w tym polu zostaną pominięte i "
                                           "wymienione, nie zgadywane.")
                                .arg(preview.Records),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    Subfields = new QTreeWidget(this);
    Subfields->setObjectName(QStringLiteral("MarcSubfieldList"));
    Subfields->setHeaderLabels({ QStringLiteral("Pole"), QStringLiteral("W rekordach"),
        QStringLiteral("Pierwsze wartości") });
    Subfields->setRootIsDecorated(false);
    Subfields->setUniformRowHeights(true);
    Subfields->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Subfields->header()->setStretchLastSection(true);
    for (const MarcSubfieldPreview& found : preview.Subfields) {
        auto* row = new QTreeWidgetItem(Subfields,
            { SubfieldName(found.Subfield),
                QStringLiteral("%1 z %2").arg(found.Records).arg(preview.Records),
                found.Values.join(QStringLiteral(" · ")) });
        // The tag goes in column 0's user data and the code in column 1's; numbering() reads both
        // back from there, never from the row's text.
        row->setData(0, Qt::UserRole, found.Subfield.Tag);
        // The one-byte code is kept as a QChar from Latin-1, and toLatin1 in numbering() turns it
        // back into the same byte.
        row->setData(1, Qt::UserRole, QChar::fromLatin1(found.Subfield.Code));
    }
    layout->addWidget(Subfields, 1);

    ImportButton = FinishImportDialog(*this, *layout);
    // Disabled until a row is selected, so the dialog cannot be accepted through the button with
    // no subfield picked.
    ImportButton->setEnabled(false);
    connect(Subfields, &QTreeWidget::itemSelectionChanged, this,
        [this] { ImportButton->setEnabled(!Subfields->selectedItems().isEmpty()); });
    // A double-click accepts without the button.
    connect(Subfields, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

MarcSubfieldChoice MarcImportDialog::numbering() const
{
    const QList<QTreeWidgetItem*> chosen = Subfields->selectedItems();
    // With nothing selected, a default-constructed choice comes back.
    if (chosen.isEmpty())
        return {};
    return { chosen.first()->data(0, Qt::UserRole).toString(),
        chosen.first()->data(1, Qt::UserRole).toChar().toLatin1() };
}

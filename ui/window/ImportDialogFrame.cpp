/*
 * Builds what both import dialogs share, in two calls around each dialog's own controls.
 * StartImportDialog titles and sizes the dialog and returns its vertical layout, which already
 * holds the file's label. FinishImportDialog then appends the buttons, wires them to accept and
 * reject, and returns "Importuj" for the dialog to enable.
 */
#include "ui/window/ImportDialogFrame.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* StartImportDialog(QDialog& dialog, const QString& fileName)
{
    dialog.setWindowTitle(QStringLiteral("Importuj katalog"));
    dialog.resize(760, 520);
    auto* layout = new QVBoxLayout(&dialog);
    // Only the file's name shows; the full path is in the tooltip.
    auto* file = new QLabel(QStringLiteral("Plik: %1").arg(QFileInfo(fileName).fileName()), &dialog);
    file->setToolTip(fileName);
    layout->addWidget(file);
    return layout;
}

QPushButton* FinishImportDialog(QDialog& dialog, QVBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* import = buttons->addButton(QStringLiteral("Importuj"), QDialogButtonBox::AcceptRole);
    import->setObjectName(QStringLiteral("ImportButton"));
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    layout.addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return import;
}

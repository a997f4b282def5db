#include "ui/DesktopServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

namespace {
const QString Title = QStringLiteral("Czytelnik");

// The extension of a filter's first pattern: "pdf" for "Dokument PDF (*.pdf)".
QString FilterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}
} // namespace

void QtDesktopServices::showMessage(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, Title, text, QMessageBox::Ok);
}

void QtDesktopServices::showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, Title, text, QMessageBox::Ok);
}

QString QtDesktopServices::inputText(QWidget* parent, const QString& caption,
                                     const QString& prompt, const QString& defaultText)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtDesktopServices::openFileName(QWidget* parent, const QString& startFolder,
                                        const QString& lastFile, const QString& defaultSuffix)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(startFolder);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!lastFile.isEmpty())
        dialog.selectFile(lastFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtDesktopServices::chooseFolder(QWidget* parent, const QString& prompt)
{
    return QFileDialog::getExistingDirectory(parent, prompt, QString(),
                                             QFileDialog::ShowDirsOnly);
}

QString QtDesktopServices::saveFileName(QWidget* parent, const QString& caption,
                                        const QString& suggestedName, const QString& filters)
{
    if (LastSaveFolder.isEmpty())
        LastSaveFolder = QDir::homePath();
    QFileDialog dialog(parent, caption, QDir(LastSaveFolder).filePath(suggestedName), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString file = dialog.selectedFiles().constFirst();
    LastSaveFolder = QFileInfo(file).absolutePath();
    return file;
}

bool QtDesktopServices::choosePrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int QtDesktopServices::askChoice(QWidget* parent, const QString& text, const QStringList& choices)
{
    QMessageBox box(QMessageBox::Question, Title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    box.exec();
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}

void QtDesktopServices::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void QtDesktopServices::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

void QtDesktopServices::runModal(QDialog& dialog)
{
    dialog.exec();
}

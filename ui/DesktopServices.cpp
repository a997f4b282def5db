#include "ui/DesktopServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {
const QString Title = QStringLiteral("Czytelnik");
}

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
                                        const QString& proposedFile, const QString& filter,
                                        const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    // The folder and the name apart: a whole path would be offered as a name to type over.
    const QFileInfo proposed(proposedFile);
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool QtDesktopServices::confirm(QWidget* parent, const QString& text, const QString& proceedText,
                                const QString& backText)
{
    QMessageBox box(QMessageBox::Warning, Title, text, QMessageBox::NoButton, parent);
    const QPushButton* proceed = box.addButton(proceedText, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(backText, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == proceed;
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

int RefuseStart(int& argc, char** argv, const QString& reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    QApplication app(argc, argv);
    QApplication::setApplicationName(Title);
    QtDesktopServices services;
    services.showMessage(nullptr, reason);
    return EXIT_FAILURE;
}

#include "ui/DesktopServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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

bool QtDesktopServices::askYesNo(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, Title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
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

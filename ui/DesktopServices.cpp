#include "ui/DesktopServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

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

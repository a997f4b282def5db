#include "ui/DesktopServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {
const QString Title = QStringLiteral("Czytelnik");
// Room beside the caption for the title bar's icon and buttons.
constexpr int TitleBarButtonsWidth = 160;
}

void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt)
{
    dialog.setWindowTitle(caption);
    // A window manager cuts a caption that is wider than the box; the prompt repeats it,
    // where nothing cuts it, when there is no prompt of its own.
    dialog.setLabelText(prompt.isEmpty() ? caption : prompt);
    // The box sizes itself to its contents: a wide enough edit makes room for the caption.
    dialog.setInputMode(QInputDialog::TextInput);
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(caption) + TitleBarButtonsWidth);
}

void PrepareFolderChooser(QFileDialog& dialog, const QString& prompt)
{
    dialog.setWindowTitle(prompt);
    dialog.setFileMode(QFileDialog::Directory);
    // Folders only, none preselected, and no making of new ones: the chooser starts at
    // the desktop and takes a folder that exists.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    dialog.setDirectory(QDir(desktop).exists() ? desktop : QDir::homePath());
    if (auto* makeFolder = dialog.findChild<QWidget*>(QStringLiteral("newFolderButton")))
        makeFolder->hide();
}

void QtDesktopServices::showMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, Title, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDesktopServices::showFailure(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, Title, text, QMessageBox::Ok);
}

void QtDesktopServices::showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, Title, text, QMessageBox::Ok);
}

QString QtDesktopServices::inputText(QWidget* parent, const QString& caption,
                                     const QString& prompt, const QString& defaultText)
{
    QInputDialog dialog(parent);
    PrepareInputDialog(dialog, caption, prompt);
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
    QFileDialog dialog(parent);
    PrepareFolderChooser(dialog, prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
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
    services.showFailure(nullptr, reason);
    return EXIT_FAILURE;
}

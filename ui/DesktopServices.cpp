/*
 * Qt implementations of the program's dialog services: message boxes captioned "Czytelnik", yes/no
 * and multiple-choice boxes, text input, file and folder choosers, printer choice, plus URL
 * opening and the clipboard. Every dialog is built on the stack, run modally with exec, and its
 * outcome turned into a return value: an empty string, false or -1 when cancelled.
 * PrepareInputDialog and PrepareFolderChooser hold the setup that inputText and chooseFolder apply
 * before running. ReportStartRefusal writes its reason to stderr as well as showing it.
 */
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
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdio>

namespace {
const QString Title = QStringLiteral("Czytelnik");

// The extension of a filter's first pattern: "pdf" for "Dokument PDF (*.pdf)".
QString FilterSuffix(const QString& filter)
{
    // Built once and reused; captured(1) is empty when there is no match, so "Wszystkie pliki (*)"
    // gives "" and no suffix is added.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

// Room beside the caption for the title bar's icon and buttons.
constexpr int TitleBarButtonsWidth = 160;
} // namespace


void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt)
{
    dialog.setWindowTitle(caption);
    // A window manager cuts a caption that is wider than the box; the prompt repeats it,
    // where nothing cuts it, when there is no prompt of its own.
    dialog.setLabelText(prompt.isEmpty() ? caption : prompt);
    // The box sizes itself to its contents: a wide enough edit makes room for the caption.
    dialog.setInputMode(QInputDialog::TextInput);
    // Finds the dialog's own line edit; with none found the box keeps its default width. A caption
    // 200 pixels wide makes the edit at least 360.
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
    // The desktop location may name a folder that does not exist, in which case the chooser starts
    // in the home folder instead.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    dialog.setDirectory(QDir(desktop).exists() ? desktop : QDir::homePath());
    // The button is looked up by object name; where no child has that name, nothing is hidden and
    // the chooser still works.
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
    // showFailure and showError show the same critical box.
    QMessageBox::critical(parent, Title, text, QMessageBox::Ok);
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
    // Enter, Esc and closing the box all end on "Nie", so true comes only from a click on "Tak".
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString QtDesktopServices::inputText(QWidget* parent, const QString& caption,
                                     const QString& prompt, const QString& defaultText)
{
    QInputDialog dialog(parent);
    PrepareInputDialog(dialog, caption, prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    // A cancel and an accepted empty text both give an empty string.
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
    // A cancel, or an accept with nothing chosen, gives an empty string.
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
    // With several filters ("…(*.pdf);;…(*.txt)"), a name typed bare gets the chosen one's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(FilterSuffix(chosen)); });
    // The folder and the name apart: a whole path would be offered as a name to type over.
    const QFileInfo proposed(proposedFile);
    // "/dane/statystyka-2012.csv" opens in "/dane" with "statystyka-2012.csv" in the name field; a
    // relative proposal is resolved against the current directory.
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
    // The back button is the default and the escape button, so Enter, Esc or closing never
    // proceeds.
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == proceed;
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
    // The clicked button's index in `buttons` is the index into `choices`: with {"A", "B"} a click
    // on "B" gives 1, while "Anuluj" or closing the box gives -1.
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

void ReportStartRefusal(DesktopServices& services, const QString& reason)
{
    // The reason goes to stderr before the box, and the box is shown with no parent window.
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    services.showFailure(nullptr, reason);
}

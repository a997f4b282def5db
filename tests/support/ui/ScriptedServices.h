#pragma once

#include "ui/desktop/DesktopServices.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>

#include <functional>

// The desktop as a test plays it: every message, error, question, link and clipboard
// text is recorded; questions, input boxes, file dialogs, the folder chooser and the print
// dialog answer from queues (an empty queue answers as a cancel does: a yes/no question
// with "Nie", a confirmation goes back); a modal window runs the queued action, if any, and
// returns at once. Nothing ever waits for a person. The print dialog's answer is a PDF file
// the printer then prints into, so a test reads back what was printed.
class ScriptedServices final : public DesktopServices {
public:
    using ModalAction = std::function<void(QDialog&)>;

    void showMessage(QWidget* parent, const QString& text) override;
    void showFailure(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& question) override;
    QString inputText(QWidget* parent, const QString& caption, const QString& prompt,
        const QString& defaultText) override;
    QString openFileName(QWidget* parent, const QString& startFolder, const QString& lastFile,
        const QString& defaultSuffix, const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& prompt) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedFile,
        const QString& filter, const QString& defaultSuffix) override;
    bool confirm(QWidget* parent, const QString& text, const QString& proceedText,
        const QString& backText) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    int askChoice(QWidget* parent, const QString& text, const QStringList& choices) override;
    bool openUrl(const QUrl& url) override;
    void setClipboardText(const QString& text) override;
    void runModal(QDialog& dialog) override;

    // Answers, used in order.
    QQueue<bool> YesNoAnswers;
    QQueue<QString> InputAnswers;
    QQueue<QString> FileAnswers;
    QQueue<QString> FolderAnswers;
    QQueue<QString> SaveFileAnswers;
    QQueue<bool> ConfirmAnswers; // true: go on; an empty queue goes back
    QQueue<QString> PrinterAnswers; // a PDF file to print into; empty cancels
    QQueue<int> ChoiceAnswers;      // the index of the choice; -1 cancels
    QQueue<ModalAction> ModalActions;
    bool LinksOpen = true; // false: the desktop has no program for any link

    // What the program showed or asked. Messages holds notices and failures alike, in
    // order; Failures the failures only (shown with the error icon).
    QStringList Messages;
    QStringList Failures;
    QStringList Errors;
    QStringList Questions; // yes/no questions and confirmations, in turn
    QStringList InputCaptions;
    QStringList FileDialogFolders;
    QStringList FileDialogFilters; // the filter each open-file dialog offered
    QStringList FolderPrompts;
    QStringList SaveFileProposals; // the file each save dialog offered
    QStringList SaveFileFilters;   // the filter each save dialog offered
    QStringList PrintedDocuments;  // the document name of each print dialog shown
    QStringList ChoiceQuestions;
    QList<QUrl> OpenedUrls;
    QString ClipboardText;
    QStringList ModalTitles;
};

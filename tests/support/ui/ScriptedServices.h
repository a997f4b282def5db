#pragma once

#include "ui/DesktopServices.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>

#include <functional>

// The desktop as a test plays it: every message, error, question, link and clipboard
// text is recorded; input boxes, file dialogs, the folder chooser and questions answer
// from queues (an empty queue answers as a cancel does: a question goes back); a modal
// window runs the queued action, if any, and returns at once. Nothing ever waits for a
// person.
class ScriptedServices final : public DesktopServices {
public:
    using ModalAction = std::function<void(QDialog&)>;

    void showMessage(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    QString inputText(QWidget* parent, const QString& caption, const QString& prompt,
        const QString& defaultText) override;
    QString openFileName(QWidget* parent, const QString& startFolder, const QString& lastFile,
        const QString& defaultSuffix) override;
    QString chooseFolder(QWidget* parent, const QString& prompt) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedFile,
        const QString& filter, const QString& defaultSuffix) override;
    bool confirm(QWidget* parent, const QString& text, const QString& proceedText,
        const QString& backText) override;
    void openUrl(const QUrl& url) override;
    void setClipboardText(const QString& text) override;
    void runModal(QDialog& dialog) override;

    // Answers, used in order.
    QQueue<QString> InputAnswers;
    QQueue<QString> FileAnswers;
    QQueue<QString> FolderAnswers;
    QQueue<QString> SaveFileAnswers;
    QQueue<bool> ConfirmAnswers; // true: go on; an empty queue goes back
    QQueue<ModalAction> ModalActions;

    // What the program showed or asked.
    QStringList Messages;
    QStringList Errors;
    QStringList InputCaptions;
    QStringList FileDialogFolders;
    QStringList FolderPrompts;
    QStringList SaveFileProposals; // the file each save dialog offered
    QStringList Questions;
    QList<QUrl> OpenedUrls;
    QString ClipboardText;
    QStringList ModalTitles;
};

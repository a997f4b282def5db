#include "ScriptedServices.h"

#include <QDialog>

void ScriptedServices::showMessage(QWidget*, const QString& text)
{
    Messages << text;
}

void ScriptedServices::showError(QWidget*, const QString& text)
{
    Errors << text;
}

QString ScriptedServices::inputText(
    QWidget*, const QString& caption, const QString&, const QString&)
{
    InputCaptions << caption;
    return InputAnswers.isEmpty() ? QString() : InputAnswers.dequeue();
}

QString ScriptedServices::openFileName(
    QWidget*, const QString& startFolder, const QString&, const QString&)
{
    FileDialogFolders << startFolder;
    return FileAnswers.isEmpty() ? QString() : FileAnswers.dequeue();
}

QString ScriptedServices::chooseFolder(QWidget*, const QString& prompt)
{
    FolderPrompts << prompt;
    return FolderAnswers.isEmpty() ? QString() : FolderAnswers.dequeue();
}

QString ScriptedServices::saveFileName(
    QWidget*, const QString&, const QString& proposedFile, const QString&, const QString&)
{
    SaveFileProposals << proposedFile;
    return SaveFileAnswers.isEmpty() ? QString() : SaveFileAnswers.dequeue();
}

bool ScriptedServices::confirm(QWidget*, const QString& text, const QString&, const QString&)
{
    Questions << text;
    return !ConfirmAnswers.isEmpty() && ConfirmAnswers.dequeue();
}

void ScriptedServices::openUrl(const QUrl& url)
{
    OpenedUrls << url;
}

void ScriptedServices::setClipboardText(const QString& text)
{
    ClipboardText = text;
}

void ScriptedServices::runModal(QDialog& dialog)
{
    ModalTitles << dialog.windowTitle();
    if (!ModalActions.isEmpty())
        ModalActions.dequeue()(dialog);
}

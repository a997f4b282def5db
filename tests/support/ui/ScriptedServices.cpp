/*
 * Each desktop call records its arguments in a public list, and where the program expects an
 * answer it takes the next one from the matching queue. An empty queue gives the cancel answer:
 * false, an empty string or -1. No answer is ever used twice.
 */
#include "ScriptedServices.h"

#include <QDialog>
#include <QPrinter>

void ScriptedServices::showMessage(QWidget*, const QString& text)
{
    Messages << text;
}

void ScriptedServices::showFailure(QWidget*, const QString& text)
{
    Messages << text;
    // Failures also go into Messages, so Messages keeps notices and failures together in the order
    // they were shown.
    Failures << text;
}

void ScriptedServices::showError(QWidget*, const QString& text)
{
    Errors << text;
}

bool ScriptedServices::askYesNo(QWidget*, const QString& question)
{
    Questions << question;
    // An empty queue answers false, as "Nie" would.
    return !YesNoAnswers.isEmpty() && YesNoAnswers.dequeue();
}

QString ScriptedServices::inputText(
    QWidget*, const QString& caption, const QString&, const QString&)
{
    InputCaptions << caption;
    return InputAnswers.isEmpty() ? QString() : InputAnswers.dequeue();
}

QString ScriptedServices::openFileName(
    QWidget*, const QString& startFolder, const QString&, const QString&, const QString& filter)
{
    FileDialogFolders << startFolder;
    FileDialogFilters << filter;
    return FileAnswers.isEmpty() ? QString() : FileAnswers.dequeue();
}

QString ScriptedServices::chooseFolder(QWidget*, const QString& prompt)
{
    FolderPrompts << prompt;
    return FolderAnswers.isEmpty() ? QString() : FolderAnswers.dequeue();
}

QString ScriptedServices::saveFileName(
    QWidget*, const QString&, const QString& proposedFile, const QString& filter, const QString&)
{
    SaveFileProposals << proposedFile;
    SaveFileFilters << filter;
    return SaveFileAnswers.isEmpty() ? QString() : SaveFileAnswers.dequeue();
}

bool ScriptedServices::confirm(QWidget*, const QString& text, const QString&, const QString&)
{
    // Confirmations are recorded in Questions together with the yes/no questions, but their
    // answers come from a queue of their own.
    Questions << text;
    return !ConfirmAnswers.isEmpty() && ConfirmAnswers.dequeue();
}

bool ScriptedServices::choosePrinter(QWidget*, QPrinter& printer)
{
    // The document name is recorded before the answer is taken, so a cancelled print dialog is
    // still counted.
    PrintedDocuments << printer.docName();
    const QString pdfFile = PrinterAnswers.isEmpty() ? QString() : PrinterAnswers.dequeue();
    if (pdfFile.isEmpty())
        return false;
    // The printer now writes PDF into the queued file, so whatever the program prints ends up in a
    // file the test can read back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    return true;
}

int ScriptedServices::askChoice(QWidget*, const QString& text, const QStringList&)
{
    ChoiceQuestions << text;
    return ChoiceAnswers.isEmpty() ? -1 : ChoiceAnswers.dequeue();
}

bool ScriptedServices::openUrl(const QUrl& url)
{
    OpenedUrls << url;
    // The URL is recorded whatever LinksOpen says.
    return LinksOpen;
}

void ScriptedServices::setClipboardText(const QString& text)
{
    ClipboardText = text;
}

void ScriptedServices::runModal(QDialog& dialog)
{
    ModalTitles << dialog.windowTitle();
    // The dialog is never executed: the queued action, if there is one, works it directly, and
    // then runModal returns.
    if (!ModalActions.isEmpty())
        ModalActions.dequeue()(dialog);
}

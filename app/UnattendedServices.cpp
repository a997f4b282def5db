/*
 * Serves every DesktopServices call of a --smoke-test run without a window. Each call writes one
 * stderr line through Tell: a label for the kind of call, any answer given, and the text. It then
 * returns what a cancelled dialog returns: false, an empty text, or -1 for a choice. Nothing is
 * shown and nothing blocks, so the run goes on as if a person had declined every prompt.
 */
#include "app/UnattendedServices.h"

#include <QDialog>

#include <cstdio>

namespace {

void Tell(const char* what, const QString& text)
{
    // qPrintable converts the text to local 8-bit for fprintf.
    std::fprintf(stderr, "Welnarok (--smoke-test), %s: %s\n", what, qPrintable(text));
}

} // namespace

void UnattendedServices::showMessage(QWidget*, const QString& text)
{
    Tell("komunikat", text);
}

void UnattendedServices::showFailure(QWidget*, const QString& text)
{
    Tell("błąd", text);
}

void UnattendedServices::showError(QWidget*, const QString& text)
{
    Tell("błąd", text);
}

bool UnattendedServices::askYesNo(QWidget*, const QString& question)
{
    Tell("pytanie, odpowiedź „Nie”", question);
    // false is the "Nie" answer.
    return false;
}

QString UnattendedServices::inputText(
    QWidget*, const QString& caption, const QString&, const QString&)
{
    Tell("pole do wpisania, anulowane", caption);
    return QString();
}

QString UnattendedServices::openFileName(
    QWidget*, const QString& startFolder, const QString&, const QString&, const QString&)
{
    Tell("wybór pliku, anulowany", startFolder);
    return QString();
}

QString UnattendedServices::chooseFolder(QWidget*, const QString& prompt)
{
    Tell("wybór katalogu, anulowany", prompt);
    return QString();
}

QString UnattendedServices::saveFileName(
    QWidget*, const QString& caption, const QString&, const QString&, const QString&)
{
    Tell("zapis pliku, anulowany", caption);
    return QString();
}

bool UnattendedServices::confirm(
    QWidget*, const QString& text, const QString&, const QString& backText)
{
    // The label names backText, the button whose path a false return takes.
    Tell(qPrintable(QStringLiteral("pytanie, odpowiedź „%1”").arg(backText)), text);
    return false;
}

bool UnattendedServices::choosePrinter(QWidget*, QPrinter&)
{
    Tell("wydruk", QStringLiteral("anulowany"));
    return false;
}

int UnattendedServices::askChoice(QWidget*, const QString& text, const QStringList&)
{
    Tell("wybór, anulowany", text);
    // -1 matches no index of the choices.
    return -1;
}

bool UnattendedServices::openUrl(const QUrl& url)
{
    Tell("odnośnik, nieotwarty", url.toString());
    return false;
}

void UnattendedServices::setClipboardText(const QString& text)
{
    Tell("do schowka", text);
}

void UnattendedServices::runModal(QDialog& dialog)
{
    // The dialog is never run; only its title is logged.
    Tell("okno, niepokazane", dialog.windowTitle());
}

/*
 * Answers the program's desktop dialogs during a benchmark with no one present. The texts of
 * messages, yes/no questions, confirmations and modal dialog titles are appended to Shown for the
 * caller to inspect. Each request gets a fixed reply at once.
 */
#include "bench/BenchDesktopServices.h"

#include <QApplication>
#include <QDialog>

void BenchDesktopServices::showMessage(QWidget*, const QString& text)
{
    Shown.append(text);
}

void BenchDesktopServices::showFailure(QWidget*, const QString& text)
{
    Shown.append(text);
}

void BenchDesktopServices::showError(QWidget*, const QString& text)
{
    Shown.append(text);
}

bool BenchDesktopServices::askYesNo(QWidget*, const QString& question)
{
    Shown.append(question);
    // Declines every yes/no question.
    return false;
}

QString BenchDesktopServices::inputText(QWidget*, const QString&, const QString&, const QString&)
{
    // Answer is whatever the caller set beforehand.
    return Answer;
}

QString BenchDesktopServices::openFileName(
    QWidget*, const QString&, const QString&, const QString&, const QString&)
{
    // An empty name, as a cancelled file dialog gives.
    return QString();
}

QString BenchDesktopServices::chooseFolder(QWidget*, const QString&)
{
    return QString();
}

QString BenchDesktopServices::saveFileName(
    QWidget*, const QString&, const QString&, const QString&, const QString&)
{
    return QString();
}

bool BenchDesktopServices::confirm(QWidget*, const QString& text, const QString&, const QString&)
{
    // Noted and answered "go on", so a measured command runs to its end.
    Shown.append(text);
    // Confirms every request.
    return true;
}

bool BenchDesktopServices::choosePrinter(QWidget*, QPrinter&)
{
    return false;
}

int BenchDesktopServices::askChoice(QWidget*, const QString&, const QStringList&)
{
    // No option is chosen.
    return -1;
}

bool BenchDesktopServices::openUrl(const QUrl&)
{
    return true;
}

void BenchDesktopServices::setClipboardText(const QString&)
{
}

void BenchDesktopServices::runModal(QDialog& dialog)
{
    Shown.append(dialog.windowTitle());
    // As the librarian first sees it: shown, laid out and painted.
    dialog.show();
    // Lets the events from show() be handled before repaint() paints the dialog at once.
    QApplication::processEvents();
    dialog.repaint();
    // Keeps the moment the dialog was painted for the caller.
    LastPainted = std::chrono::steady_clock::now();
    // Closed at once, so runModal returns without waiting on a person.
    dialog.close();
}

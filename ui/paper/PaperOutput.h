#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

class DesktopServices;
class PageSource;
class QWidget;

// Documents leaving the program: pages to a PDF file or to a printer, text to a file.
// The work runs off the window's thread behind a progress dialog the person may cancel;
// a file is replaced whole or not at all, so a cancelled or failed save leaves what was
// there; failures are reported in a message box.

// The pages as a PDF file on A4. True when the file was written.
bool WritePdfFile(QWidget* parent, DesktopServices& services, const QString& fileName,
    const QString& title, PageSource& pages);

// The print dialog, then the pages to the printer chosen there. True when printed.
bool PrintOnPrinter(
    QWidget* parent, DesktopServices& services, const QString& documentName, PageSource& pages);

// The text as UTF-8, every line ended as the platform's text files end them. True when
// written.
bool WriteTextFile(
    QWidget* parent, DesktopServices& services, const QString& fileName, QStringView text);

// The bytes that `build` makes off the window's thread (behind a progress dialog), as a
// file. True when written.
bool WriteBuiltFile(QWidget* parent, DesktopServices& services, const QString& fileName,
    const std::function<QByteArray()>& build);

// Asks (`question`) whether the pages go to a PDF file (the save dialog under
// `saveCaption`, proposing `title` in the documents folder) or to the printer, and sends
// them there; nothing when the librarian cancels. True when written or printed.
bool OfferOnPaper(QWidget* parent, DesktopServices& services, const QString& question,
    const QString& saveCaption, const QString& title, PageSource& pages);
// Where save dialogs propose to save: the user's documents folder where there is one, the
// home folder otherwise.
QString DocumentsFolder();

// A file name made of a title: the characters that no file system takes are left out;
// "wydruk" when nothing is left.
QString FileNameOfTitle(const QString& title);

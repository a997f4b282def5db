#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QPrinter;
class QFileDialog;
class QInputDialog;
class QWidget;

// Everything that leaves the window or waits for a person goes through here, so that
// tests can answer for the person and see what was shown or opened.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // The program's own notice: a plain box titled "Czytelnik" with one OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // The program's own message about something that failed: the same box with the error icon.
    virtual void showFailure(QWidget* parent, const QString& text) = 0;
    // The platform's error box for a text that does not convert (also titled "Czytelnik").
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A question with "Tak" and "Nie" ("Nie" the default): true only for "Tak".
    virtual bool askYesNo(QWidget* parent, const QString& question) = 0;
    // The input box: the typed text, or an empty text when cancelled.
    virtual QString inputText(QWidget* parent, const QString& caption, const QString& prompt,
                              const QString& defaultText) = 0;
    // The open-file dialog offering the files of `filter` ("Archiwum 7z (*.7z)", several
    // joined by ";;"), then all files: the chosen file's full path, or empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& startFolder,
                                 const QString& lastFile, const QString& defaultSuffix,
                                 const QString& filter) = 0;
    // The folder chooser: the chosen folder's full path, or empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& prompt) = 0;
    // The save-file dialog, offering `proposedFile` (folder and name) and the files of
    // `filter` ("Pliki CSV (*.csv)"): the chosen file's full path, with `defaultSuffix`
    // when none was typed, or empty when cancelled. Replacing a file is asked there. With
    // several filters ("Dokument PDF (*.pdf);;Tekst UTF-8 (*.txt)") a bare name gets the
    // extension of the filter chosen.
    virtual QString saveFileName(QWidget* parent, const QString& caption,
                                 const QString& proposedFile, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // A question with two answers: true when the librarian takes `proceedText`, false
    // for `backText`, which is also the answer of Enter, Escape and the close box.
    virtual bool confirm(QWidget* parent, const QString& text, const QString& proceedText,
                         const QString& backText) = 0;
    // The platform's print dialog, which sets up `printer`; false when cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // A question with one button per choice and "Anuluj": the index of the choice, or -1
    // when cancelled.
    virtual int askChoice(QWidget* parent, const QString& text, const QStringList& choices) = 0;
    // Hands a link to the desktop's opener; no shell is involved. False when no program
    // took it.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    // Shows one of the program's own windows modally and returns when it has closed.
    virtual void runModal(QDialog& dialog) = 0;
};

// The real desktop: Qt's dialogs, QDesktopServices and the clipboard.
class QtDesktopServices final : public DesktopServices {
public:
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
};

// How the real input box and folder chooser are set up, apart from running them.
void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt);
void PrepareFolderChooser(QFileDialog& dialog, const QString& prompt);

// For a start refused before any window exists: says why in the program's message box
// (and on standard error, for a terminal).
void ReportStartRefusal(DesktopServices& services, const QString& reason);

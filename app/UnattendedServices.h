#pragma once

#include "ui/desktop/DesktopServices.h"

// The desktop of a start nobody watches (--smoke-test): every message and question is
// written to standard error instead of waiting for a person; a question is answered as a
// cancel answers it ("Nie", nothing chosen), a window of the program is not shown.
class UnattendedServices final : public DesktopServices {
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

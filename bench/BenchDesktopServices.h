#pragma once

#include "ui/desktop/DesktopServices.h"

#include <QStringList>

#include <chrono>

// The desktop as a benchmark needs it: input boxes answered with a set text, messages and
// questions noted and passed over at once (a question as with "Nie"), modal windows noted,
// shown and painted once, then closed; nothing opened or copied.
class BenchDesktopServices final : public DesktopServices {
public:
    void answerInput(const QString& text) { Answer = text; }
    const QStringList& shown() const { return Shown; }   // messages, questions, window titles
    void forgetShown() { Shown.clear(); }
    // When the last modal window had been painted whole.
    std::chrono::steady_clock::time_point lastPainted() const { return LastPainted; }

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

private:
    QString Answer;
    QStringList Shown;
    std::chrono::steady_clock::time_point LastPainted;
};

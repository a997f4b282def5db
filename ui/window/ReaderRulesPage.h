#pragma once

#include "ui/window/SettingsPage.h"

#include <memory>

namespace Ui {
class ReaderRulesPage;
}

// The readers: the loan limit and the years their data are kept, in the program's own
// settings file; "Czytelnicy nieaktywni…" lists the readers past those years and anonymises
// the chosen ones, which cannot be undone but from an archive.
class ReaderRulesPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit ReaderRulesPage(QWidget* parent = nullptr);
    ~ReaderRulesPage() override;

    void showSettings() override;

private Q_SLOTS:
    void saveReaderRules();
    void listInactiveReaders();

private:
    void SetUpControls() override;

    std::unique_ptr<Ui::ReaderRulesPage> ui;
};

#pragma once

#include "ui/window/SettingsPage.h"

#include <memory>

namespace Ui {
class MostLentBooksPage;
}

// "Najczęściej wypożyczane": the working year's books by their number of loans, what a
// library reports for the public lending right, in the text viewer and as a CSV file.
class MostLentBooksPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit MostLentBooksPage(QWidget* parent = nullptr);
    ~MostLentBooksPage() override;

private Q_SLOTS:
    void showMostLentBooks();
    void saveMostLentCsv();

private:
    void SetUpControls() override;

    std::unique_ptr<Ui::MostLentBooksPage> ui;
};

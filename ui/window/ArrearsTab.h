#pragma once

#include "ui/window/DeskTab.h"

#include <memory>

class SharedDesk;
struct ChoicesBeforeLoad;
enum class Loaded;

namespace Ui {
class ArrearsTab;
}

// The "Zaległości" tab: the arrears check with its totals, its report, the reminder
// letters and the overdue list for a spreadsheet.
class ArrearsTab final : public DeskTab {
    Q_OBJECT
public:
    explicit ArrearsTab(QWidget* parent = nullptr);
    ~ArrearsTab() override;

    // The tab starts work with the desk it shares with the other tabs.
    void joinDesk(SharedDesk& desk);

private Q_SLOTS:
    void checkArrears();
    void showArrearReport();
    void writeReminderLetters();
    void exportOverdueCsv();

private:
    // The frame's one refresh: an arrears check belongs to the loans it was made on, and
    // these were read anew.
    void ForgetTheCheck(const ChoicesBeforeLoad& before, Loaded what);

    std::unique_ptr<Ui::ArrearsTab> ui;
};

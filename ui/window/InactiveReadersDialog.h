#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QTreeWidget;
struct InactiveReaders;

// "Czytelnicy nieaktywni": what anonymising would touch, before anything changes. The
// readers who may be anonymised, each with a tick (none ticked at first), and apart those
// kept for an unreturned loan, with the reason; "Anonimizuj zaznaczonych" closes the dialog
// accepted with the ticked readers.
class InactiveReadersDialog final : public QDialog {
    Q_OBJECT
public:
    InactiveReadersDialog(const InactiveReaders& found, QWidget* parent);

    // The reader numbers ticked.
    std::vector<int32_t> chosenReaders() const;

private:
    QTreeWidget* Inactive = nullptr;
};

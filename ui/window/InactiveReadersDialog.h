#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QTreeWidget;
struct InactiveReaders;

// "Czytelnicy nieaktywni": what anonymising would touch, before anything changes. The
// readers who may be anonymised, each with a tick (none ticked at first), and apart those
// kept for an unreturned loan, with the reason; "Anonimizuj zaznaczonych" closes the dialog
// accepted with the ticked readers. Below the lists, the archives that anonymising leaves as
// they are (`archivesNote`, none when empty).
class InactiveReadersDialog final : public QDialog {
    Q_OBJECT
public:
    InactiveReadersDialog(const InactiveReaders& found, const QString& archivesNote, QWidget* parent);

    // The reader numbers ticked.
    std::vector<int32_t> chosenReaders() const;

private:
    QTreeWidget* Inactive = nullptr;
};

// What is said of the archives of `folder` that hold readers' data: they are not changed.
// Empty when there are none.
QString ArchivesHoldingThemText(const QString& folder, const QStringList& archives);

/*
 * Builds the dialog shown before anonymising: a tickable list of inactive readers, a plain list of
 * those kept for an open loan with their reason, an optional note on archives, and the buttons.
 * Each tickable row carries its reader number as item data, and chosenReaders reads those numbers
 * back from the ticked rows. ArchivesHoldingThemText makes the note, which the constructor shows
 * only when it is non-empty.
 */
#include "ui/window/InactiveReadersDialog.h"

#include "store/rights/Anonymisation.h"
#include "store/rights/InactiveReaders.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both lists share this setup; the kept list differs only by its extra "Powód" column.
QTreeWidget* ReaderTable(const QStringList& headings, QWidget* parent)
{
    auto* table = new QTreeWidget(parent);
    table->setHeaderLabels(headings);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    // Every column as wide as its texts, the names whole (a name cut short could be taken
    // for another reader's); the last takes what room is left, a scroll bar what is lacking.
    table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->header()->setStretchLastSection(true);
    return table;
}

} // namespace

InactiveReadersDialog::InactiveReadersDialog(const InactiveReaders& found, const QString& archivesNote, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Czytelnicy nieaktywni"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    auto* rule = new QLabel(InactivityRuleText(found), this);
    rule->setWordWrap(true);
    layout->addWidget(rule);

    layout->addWidget(new QLabel(
        QStringLiteral("Do anonimizacji (zaznacz, kogo): %1").arg(found.Inactive.size()), this));
    Inactive = ReaderTable(InactiveReaderHeadings, this);
    Inactive->setObjectName(QStringLiteral("InactiveReadersList"));
    for (const InactiveReader& reader : found.Inactive) {
        auto* row = new QTreeWidgetItem(Inactive, InactiveReaderColumns(reader));
        // The reader number is held in column 0's UserRole, so chosenReaders need not parse the
        // shown texts.
        row->setData(0, Qt::UserRole, reader.ReaderNumber);
        // Setting a check state is what gives the row its tick box, and the box starts unticked.
        row->setCheckState(0, Qt::Unchecked);
    }
    layout->addWidget(Inactive, 3);

    layout->addWidget(new QLabel(
        QStringLiteral("Zostają, bo mają nie zwróconą książkę: %1").arg(found.WithOpenLoan.size()), this));
    QStringList keptHeadings = InactiveReaderHeadings;
    // The reason heading goes after the shared headings, matching OpenLoanReason appended at each
    // row's end.
    keptHeadings << QStringLiteral("Powód");
    QTreeWidget* kept = ReaderTable(keptHeadings, this);
    kept->setObjectName(QStringLiteral("KeptReadersList"));
    for (const InactiveReader& reader : found.WithOpenLoan)
        new QTreeWidgetItem(kept, InactiveReaderColumns(reader) << OpenLoanReason(reader));
    layout->addWidget(kept, 1);

    // An empty note, as ArchivesHoldingThemText gives when there are no archives, adds no label.
    if (!archivesNote.isEmpty()) {
        auto* archives = new QLabel(archivesNote, this);
        archives->setObjectName(QStringLiteral("ArchivesNote"));
        archives->setWordWrap(true);
        layout->addWidget(archives);
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* all = buttons->addButton(QStringLiteral("Zaznacz wszystkich"), QDialogButtonBox::ActionRole);
    QPushButton* anonymise = buttons->addButton(QStringLiteral("Anonimizuj zaznaczonych"), QDialogButtonBox::AcceptRole);
    anonymise->setObjectName(QStringLiteral("AnonymiseButton"));
    // Enter closes: nothing is anonymised by a key pressed in passing.
    QPushButton* close = buttons->addButton(QStringLiteral("Zamknij"), QDialogButtonBox::RejectRole);
    // With autoDefault off, focusing "Anonimizuj zaznaczonych" does not make it the button that
    // Enter presses.
    anonymise->setAutoDefault(false);
    close->setDefault(true);
    layout->addWidget(buttons);
    // Ticks every row of the inactive list; the kept list has no ticks.
    connect(all, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < Inactive->topLevelItemCount(); ++row)
            Inactive->topLevelItem(row)->setCheckState(0, Qt::Checked);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Returns reader numbers in list order, from ticked rows only; the result is empty when none is
// ticked.
std::vector<int32_t> InactiveReadersDialog::chosenReaders() const
{
    std::vector<int32_t> chosen;
    for (int row = 0; row < Inactive->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = Inactive->topLevelItem(row);
        if (item->checkState(0) == Qt::Checked)
            chosen.push_back(item->data(0, Qt::UserRole).toInt());
    }
    return chosen;
}

QString ArchivesHoldingThemText(const QString& folder, const QStringList& archives)
{
    if (archives.isEmpty())
        return {};
    return QStringLiteral("Archiwów nie zmienia się: dane osobowe tych czytelników pozostają w archiwach "
                          "katalogu %1: %2.")
        .arg(QDir::toNativeSeparators(folder), FileNamesText(archives));
}

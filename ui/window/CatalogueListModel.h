#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <vector>

class Catalogue;

// The catalogue's books as the "Katalog" tab lists them: one row per book number shown,
// its fields read from the catalogue every time, so rows and books cannot drift apart.
class CatalogueListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Author, Title, Year, ColumnCount };

    CatalogueListModel(const Catalogue& catalogue, QObject* parent);

    // The books shown, in this order; the views see one reset.
    void show(std::vector<int32_t> numbers);
    const std::vector<int32_t>& shown() const;
    // The row of a book, -1 when it is not shown.
    int rowOf(int32_t number) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Catalogue& Books;
    std::vector<int32_t> Shown;
};
